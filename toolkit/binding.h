// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/action.h"
#include "toolkit/menu.h"
#include "toolkit/rows.h"
#include "toolkit/toolbar.h"

#include <QStringList>
#include <functional>

namespace tk {

class TImageList;

/// A window's tables, row for row as the window is described.
struct WindowTables
{
    const char *menuBar; // the menu bar's name
    Rows<ActionRow> commands;
    Rows<MenuRow> menus;   // each with its items and group number
    Rows<ToolRow> toolBar; // empty for a window without one
};

/// One row of a window's handler table: the command, menu item or tool-bar control of that name runs
/// the window's member function.
template<class Form>
struct HandlerRow
{
    const char *name;
    void (Form::*handler)(QObject *sender);
};

/// What binding a window's tables made; all of it is owned by the window.
struct BoundWindow
{
    TActionList *commands;
    TMainMenu *menuBar;
    TToolBar *toolBar; // nullptr without tool-bar rows
};

/// A handler by the name of what runs it.
struct NamedHandler
{
    const char *name;
    std::function<void(QObject *sender)> run;
};

/// Every name in the tables and the handler rows that resolves to nothing in the window, as one message
/// per row that names the window and the row. Empty when everything resolves.
QStringList unresolvedNames(const QString &window, const WindowTables &tables, const QList<const char *> &handlers);

/// Makes the window's command list, menu bar and tool bar from its tables and binds every handler; each
/// handler runs through the command runner. A row naming something the window lacks stops the program
/// with the messages of unresolvedNames.
BoundWindow bindTables(QWidget *window, const WindowTables &tables, const QList<NamedHandler> &handlers,
                       const TImageList *images);

/// bindTables with the window's handler table.
template<class Form>
BoundWindow bindWindow(Form *window, const WindowTables &tables, Rows<HandlerRow<Form>> handlers,
                       const TImageList *images = nullptr)
{
    QList<NamedHandler> named;
    for (const HandlerRow<Form> &row : handlers)
        named.append({row.name, [window, handler = row.handler](QObject *sender) { (window->*handler)(sender); }});
    return bindTables(window, tables, named, images);
}

} // namespace tk
