// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/commands/action.h"
#include "toolkit/commands/rows.h"
#include "toolkit/menus/menu.h"
#include "toolkit/menus/toolbar.h"
#include "toolkit/windows/forms.h"

#include <QStringList>
#include <functional>

namespace tk {

class TImageList;
class TMDIChildForm;
class TMDIFrame;

/// A window's tables, row for row as the window is described.
struct WindowTables
{
    const char *menuBar; // the menu bar's name
    Rows<ActionRow> commands;
    Rows<MenuRow> menus;              // each with its items and group number
    Rows<ToolRow> toolBar;            // empty for a window without one
    const char *windowMenu = nullptr; // the frame's menu that lists the child windows
};

/// One row of a window's handler table: the command, menu item or tool-bar control of that name runs
/// the window's member function.
template<class Form>
struct HandlerRow
{
    const char *name;
    void (Form::*handler)();
};

/// A handler by the name of what runs it.
struct NamedHandler
{
    const char *name;
    std::function<void()> run;
};

/// What is wrong with a window's tables and handler rows, one message per row that names the window and
/// the row: a name that resolves to nothing in the window, a name given twice, a handler for a standard
/// command (whose effect is its own). Empty when nothing is wrong.
QStringList tableProblems(const QString &window, const WindowTables &tables, const QList<const char *> &handlers);

/// Makes the window's command list, menu bar and tool bar from its tables, binds every handler (each runs
/// through the command runner) and gives them to the window: a child window takes its commands and menu,
/// a frame also its window menu and tool bar. Tables with a problem stop the program with the messages
/// of tableProblems, and so do a child window's tables with a tool bar or a window menu.
BoundWindow bindTables(TMDIChildForm *window, const WindowTables &tables, const QList<NamedHandler> &handlers,
                       const TImageList *images);
BoundWindow bindTables(TMDIFrame *window, const WindowTables &tables, const QList<NamedHandler> &handlers,
                       const TImageList *images);

/// bindTables with the window's handler table; the window's class chooses the child's or the frame's.
template<class Form>
BoundWindow bindWindow(Form *window, const WindowTables &tables, Rows<HandlerRow<Form>> handlers,
                       const TImageList *images = nullptr)
{
    QList<NamedHandler> named;
    for (const HandlerRow<Form> &row : handlers)
        named.append({row.name, [window, handler = row.handler] { (window->*handler)(); }});
    return bindTables(window, tables, named, images);
}

} // namespace tk
