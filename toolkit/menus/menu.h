// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/commands/rows.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace tk {

class TAction;
class TActionList;
class TImageList;

/// One row of a menu's item table. Fields left empty are taken from the bound command.
struct MenuItemRow
{
    const char *name;
    const char *caption; // own caption, "-" for a separator, or nullptr: the command's
    quint16 shortcut;    // own key, or 0: the command's
    int imageIndex;      // own picture, -1 for none, or kImageFromAction
    const char *hint;    // own hint, or nullptr: the command's
    const char *action;  // the bound command, or nullptr
    bool enabled = true;
};

// A menu item: shows its caption with its key's name at the right, runs its own click handler or its
// command, and is enabled while the command is (always, with a handler of its own).
class TMenuItem : public QObject
{
    Q_OBJECT

public:
    TMenuItem(const MenuItemRow &row, TActionList *actions, QObject *parent);

    QString caption() const;
    quint16 shortcut() const;
    QString hint() const { return m_hint; }
    int imageIndex() const { return m_imageIndex; }
    bool isSeparator() const;
    TAction *action() const { return m_action; }

    void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }
    /// Brings the bound command up to date and returns whether the item is enabled.
    bool update();
    /// Chooses the item, as a click does: its handler, or its command.
    void click();

    QAction *qaction() const { return m_qaction; }

private:
    friend class TMenu; // which shows the item through its QAction

    QString m_caption;
    quint16 m_shortcut;
    TAction *m_action;
    int m_imageIndex;
    QString m_hint;
    bool m_enabled;
    std::function<void()> m_onClick;
    QAction *m_qaction = nullptr;
};

/// One top-level menu of a menu bar.
struct MenuRow
{
    const char *name;
    const char *caption;
    int groupIndex;
    const char *hint;
    Rows<MenuItemRow> items;
};

// A top-level menu with its items, shown as a QMenu. Its items' states, access letters and separators
// are brought up to date each time it opens.
class TMenu : public QObject
{
    Q_OBJECT

public:
    TMenu(const MenuRow &row, TActionList *actions, const TImageList *images, QWidget *owner);

    QString caption() const { return m_caption; }
    int groupIndex() const { return m_groupIndex; }
    const QList<TMenuItem *> &items() const { return m_items; }
    TMenuItem *item(const QString &name) const;
    QMenu *menu() const { return m_menu; }

    /// Extra entries shown below the items (the Window menu's list of child windows), and their check.
    struct Extra
    {
        QString caption;
        bool checked;
        std::function<void()> choose;
        QString spokenName = {}; // what a screen reader hears, when the caption shows less; else the caption
    };
    void setExtras(const QList<Extra> &extras);
    /// Called as the menu opens, before its items are brought up to date.
    void setOnOpen(std::function<void()> handler) { m_onOpen = std::move(handler); }
    /// Brings every item's state up to date and lays the menu out; run as it opens.
    void refresh();
    /// Captions with their access letters and keys, and the separators to hide.
    void layout();

private:
    QString m_caption;
    int m_groupIndex;
    QMenu *m_menu;
    QList<TMenuItem *> m_items;
    QList<QAction *> m_extraActions;
    std::function<void()> m_onOpen;
};

// A window's menu bar: its top-level menus in ascending group order.
class TMainMenu : public QObject
{
    Q_OBJECT

public:
    TMainMenu(const QString &name, Rows<MenuRow> menus, TActionList *actions, const TImageList *images, QWidget *owner);

    const QList<TMenu *> &menus() const { return m_menus; }
    TMenu *menu(const QString &name) const;
    TMenuItem *item(const QString &name) const;

private:
    QList<TMenu *> m_menus;
};

} // namespace tk
