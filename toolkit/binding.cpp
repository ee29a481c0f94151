// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/binding.h"

#include "toolkit/core/accel.h"
#include "toolkit/windows/forms.h"

#include <QHash>
#include <QSet>
#include <QWidget>

namespace tk {

namespace {

// Wraps a name in double quotes for the problem messages.
QString quoted(const char *name)
{
    return QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"');
}

} // namespace

// The window classes let the binding alone give them what it made.
class WindowBinder
{
public:
    static void attach(TMDIChildForm *child, const BoundWindow &bound) { child->attach(bound); }
    // windowMenu may be null when the tables name no window menu.
    static void attach(TMDIFrame *frame, const BoundWindow &bound, TMenu *windowMenu)
    {
        frame->attach(bound, windowMenu);
    }
};

// Collects every problem instead of stopping at the first. Commands, menus, menu items and
// tool-bar controls share one name space, so a command and a menu item both named "Save" are
// reported.
QStringList tableProblems(const QString &window, const WindowTables &tables, const QList<const char *> &handlers)
{
    QStringList problems;
    QHash<QByteArray, CommandKind> commands;
    QSet<QByteArray> names;
    // Each repeat of a name after its first use adds a message.
    const auto named = [&](const char *name) {
        if (names.contains(name))
            problems << QStringLiteral("%1: the name %2 is given to two rows").arg(window, quoted(name));
        names.insert(name);
    };
    for (const ActionRow &row : tables.commands) {
        named(row.name);
        commands.insert(row.name, row.kind);
    }
    QSet<QByteArray> clickable; // what a handler may be bound to, besides the commands
    // A row that names no command (null) is allowed.
    const auto needCommand = [&](const char *what, const char *row, const char *command) {
        if (command && !commands.contains(command))
            problems << QStringLiteral("%1: %2 %3 names the command %4, which the window does not have")
                            .arg(window, QLatin1String(what), quoted(row), quoted(command));
    };
    // With no window menu in the tables, there is nothing to find, so it counts as found.
    bool windowMenuFound = !tables.windowMenu;
    for (const MenuRow &menu : tables.menus) {
        named(menu.name);
        windowMenuFound = windowMenuFound || QByteArray(menu.name) == tables.windowMenu;
        for (const MenuItemRow &item : menu.items) {
            named(item.name);
            needCommand("menu item", item.name, item.action);
            // Separators cannot take a handler; an item with no caption can.
            if (!item.caption || !accel::isSeparator(QString::fromUtf8(item.caption)))
                clickable.insert(item.name);
        }
    }
    if (!windowMenuFound)
        problems << QStringLiteral("%1: the window menu %2 is none of the window's menus")
                        .arg(window, quoted(tables.windowMenu));
    for (const ToolRow &control : tables.toolBar) {
        named(control.name);
        needCommand("tool-bar control", control.name, control.action);
        // Of the tool-bar controls, only buttons and speed buttons take a handler.
        if (control.kind == ToolRow::Button || control.kind == ToolRow::SpeedButton)
            clickable.insert(control.name);
    }
    QSet<QByteArray> handled;
    for (const char *handler : handlers) {
        if (handled.contains(handler))
            problems << QStringLiteral("%1: the handler row %2 is given twice").arg(window, quoted(handler));
        handled.insert(handler);
        // A handler on a command is allowed only for kinds where takesHandler is true. Any other
        // name must be a clickable menu item or button.
        if (const auto command = commands.constFind(handler); command != commands.constEnd()) {
            if (!takesHandler(*command))
                problems << QStringLiteral("%1: the handler row %2 names a standard command, whose effect is its own")
                                .arg(window, quoted(handler));
        } else if (!clickable.contains(handler)) {
            problems << QStringLiteral(
                            "%1: the handler row %2 names no command, menu item or tool-bar button of the window")
                            .arg(window, quoted(handler));
        }
    }
    return problems;
}

namespace {

BoundWindow bind(QWidget *window, const WindowTables &tables, const QList<NamedHandler> &handlers,
                 const TImageList *images)
{
    QList<const char *> names;
    for (const NamedHandler &handler : handlers)
        names.append(handler.name);
    const QStringList problems = tableProblems(window->objectName(), tables, names);
    // Stops the program with every message, one per line, before anything is built.
    if (!problems.isEmpty())
        qFatal("%s", qPrintable(problems.join(QLatin1Char('\n'))));

    BoundWindow bound;
    bound.commands = new TActionList(window, tables.commands);
    bound.menuBar = new TMainMenu(QString::fromUtf8(tables.menuBar), tables.menus, bound.commands, images, window);
    // The tool bar stays null when its table is empty.
    bound.toolBar = tables.toolBar.isEmpty() ? nullptr : new TToolBar(tables.toolBar, bound.commands, images, window);

    // A name is a command's first, then a menu item's, then a tool-bar button's.
    for (const NamedHandler &handler : handlers) {
        const QString name = QString::fromUtf8(handler.name);
        // By this point validation has checked each handler name, so a name that is neither a
        // command nor a menu item is a tool-bar button.
        if (TAction *command = bound.commands->action(name))
            command->setOnExecute(handler.run);
        else if (TMenuItem *item = bound.menuBar->item(name))
            item->setOnClick(handler.run);
        else
            bound.toolBar->setOnClick(name, handler.run);
    }
    return bound;
}

} // namespace

BoundWindow bindTables(TMDIChildForm *window, const WindowTables &tables, const QList<NamedHandler> &handlers,
                       const TImageList *images)
{
    // Checked before binding, so a child's tables with a tool bar or a window menu stop the
    // program and nothing is built for it.
    if (!tables.toolBar.isEmpty() || tables.windowMenu)
        qFatal("%s: a child window has no tool bar and no window menu", qPrintable(window->objectName()));
    const BoundWindow bound = bind(window, tables, handlers, images);
    WindowBinder::attach(window, bound);
    return bound;
}

BoundWindow bindTables(TMDIFrame *window, const WindowTables &tables, const QList<NamedHandler> &handlers,
                       const TImageList *images)
{
    const BoundWindow bound = bind(window, tables, handlers, images);
    // The window menu is looked up by name in the new menu bar; validation has already checked
    // that it is one of the menus. It is nullptr when the tables name none.
    WindowBinder::attach(window, bound,
                         tables.windowMenu ? bound.menuBar->menu(QString::fromUtf8(tables.windowMenu)) : nullptr);
    return bound;
}

} // namespace tk
