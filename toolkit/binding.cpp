// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/binding.h"

#include "toolkit/core/accel.h"

#include <QSet>
#include <QWidget>

namespace tk {

namespace {

QSet<QByteArray> commandNames(const WindowTables &tables)
{
    QSet<QByteArray> names;
    for (const ActionRow &row : tables.commands)
        names.insert(row.name);
    return names;
}

QString quoted(const char *name)
{
    return QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"');
}

} // namespace

QStringList unresolvedNames(const QString &window, const WindowTables &tables, const QList<const char *> &handlers)
{
    const QSet<QByteArray> commands = commandNames(tables);
    QSet<QByteArray> clickable = commands; // what a handler may be bound to
    QStringList problems;
    const auto needCommand = [&](const char *what, const char *row, const char *command) {
        if (command && !commands.contains(command))
            problems << QStringLiteral("%1: %2 %3 names the command %4, which the window does not have")
                            .arg(window, QLatin1String(what), quoted(row), quoted(command));
    };
    for (const MenuRow &menu : tables.menus) {
        for (const MenuItemRow &item : menu.items) {
            needCommand("menu item", item.name, item.action);
            if (!item.caption || !accel::isSeparator(QString::fromUtf8(item.caption)))
                clickable.insert(item.name);
        }
    }
    for (const ToolRow &control : tables.toolBar) {
        needCommand("tool-bar control", control.name, control.action);
        if (control.kind == ToolRow::Button || control.kind == ToolRow::SpeedButton)
            clickable.insert(control.name);
    }
    for (const char *handler : handlers) {
        if (!clickable.contains(handler))
            problems << QStringLiteral(
                            "%1: the handler row %2 names no command, menu item or tool-bar button of the window")
                            .arg(window, quoted(handler));
    }
    return problems;
}

BoundWindow bindTables(QWidget *window, const WindowTables &tables, const QList<NamedHandler> &handlers,
                       const TImageList *images)
{
    QList<const char *> names;
    for (const NamedHandler &handler : handlers)
        names.append(handler.name);
    const QStringList problems = unresolvedNames(window->objectName(), tables, names);
    if (!problems.isEmpty())
        qFatal("%s", qPrintable(problems.join(QLatin1Char('\n'))));

    BoundWindow bound;
    bound.commands = new TActionList(window, tables.commands);
    bound.menuBar = new TMainMenu(QString::fromUtf8(tables.menuBar), tables.menus, bound.commands, images, window);
    bound.toolBar = tables.toolBar.isEmpty() ? nullptr : new TToolBar(tables.toolBar, bound.commands, images, window);

    // A name is a command's first, then a menu item's, then a tool-bar button's.
    for (const NamedHandler &handler : handlers) {
        const QString name = QString::fromUtf8(handler.name);
        if (TAction *command = bound.commands->action(name))
            command->setOnExecute(handler.run);
        else if (TMenuItem *item = bound.menuBar->item(name))
            item->setOnClick(handler.run);
        else
            bound.toolBar->setOnClick(name, handler.run);
    }
    return bound;
}

} // namespace tk
