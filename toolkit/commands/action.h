// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/commands/rows.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace tk {

class TTextView;
class TSearchFind;

/// What a command does: its own handler (a plain command), or a standard effect on a target found at the
/// moment it runs. Each kind's row in the kinds table (action.cpp) says when it is available, what it
/// does and whether it takes a handler.
enum class CommandKind {
    Plain,
    EditCopy,
    EditCut,
    EditPaste,
    EditSelectAll,
    EditUndo,
    EditDelete,
    WindowClose,
    WindowCascade,
    WindowTileHorizontal,
    WindowTileVertical,
    WindowMinimizeAll,
    WindowArrange,
    SearchFind,
    SearchFindNext,
    SearchFindFirst,
};

/// Whether a command of the kind runs a handler of its own: a plain command does, and is off without one;
/// a standard command's effect is its own, and a handler would hide it.
bool takesHandler(CommandKind kind);

/// In a menu item's or tool-bar control's row: the picture is its command's.
constexpr int kImageFromAction = -2;

/// One row of a window's command table.
struct ActionRow
{
    const char *name;
    const char *category; // as the window is described; nothing shows or sorts by it
    const char *caption;
    const char *hint; // short part, "|", long part; or one text for both
    int imageIndex;   // into the frame's image list; -1 for none
    quint16 shortcut; // shortcut code; 0 for none
    CommandKind kind;
};

class TActionList;

// A command: caption, hint, picture and key shared by the menu items and buttons bound to it, an enabled
// state brought up to date by its availability rule, and a handler or a standard effect.
class TAction : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    TAction(const ActionRow &row, TActionList *list);

    QString caption() const { return m_caption; }
    QString hint() const { return m_hint; }
    int imageIndex() const { return m_imageIndex; }
    quint16 shortcut() const { return m_shortcut; }
    bool isEnabled() const { return m_enabled; }

    /// The command's own handler; a plain command without one turns itself off at its first update.
    void setOnExecute(Handler handler) { m_onExecute = std::move(handler); }

    /// Brings the enabled state up to date by the command's availability rule.
    void update();
    /// Runs the command: update, then the handler or the standard effect on its target. Returns whether it ran.
    bool execute();

    /// The find command's dialog and the view it searches, made at its first use.
    TSearchFind &searchFind();

    /// Marks a control that shows this command, so the command is updated while the program is idle.
    void bindControl(QObject *control);

Q_SIGNALS:
    void changed();

private:
    friend class TActionList;
    bool hasVisibleControl() const;
    void setEnabled(bool enabled);

    QString m_caption;
    QString m_hint;
    int m_imageIndex;
    quint16 m_shortcut;
    CommandKind m_kind;
    TActionList *m_list;
    bool m_enabled = true;
    Handler m_onExecute;
    TSearchFind *m_searchFind = nullptr;
    QList<QPointer<QObject>> m_controls;
};

// A window's command list, in its declared order: a key is looked up in this order, first match decides.
class TActionList : public QObject
{
    Q_OBJECT

public:
    TActionList(QWidget *owner, Rows<ActionRow> rows);
    ~TActionList() override;

    /// The window whose commands these are.
    QWidget *owner() const { return m_owner; }
    const QList<TAction *> &actions() const { return m_actions; }
    TAction *action(const QString &name) const;
    /// The command list of the window, or nullptr.
    static TActionList *ownedBy(const QWidget *window);
    /// Updates the commands bound to visible controls; run when the program falls idle.
    void updateVisible();

    /// Every command list alive, for the idle update.
    static const QList<TActionList *> &all();

private:
    QWidget *m_owner;
    QList<TAction *> m_actions;
};

/// What a menu item or tool-bar control shows where its row leaves the value to its command: the row's
/// own hint (nullptr: the command's), its own picture (kImageFromAction: the command's, -1: none).
QString hintOrCommands(const char *own, const TAction *command);
int imageOrCommands(int own, const TAction *command);

} // namespace tk
