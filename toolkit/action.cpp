// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/action.h"

#include "toolkit/focus.h"
#include "toolkit/textview.h"
#include "toolkit/searchfind.h"
#include "toolkit/windowcommands.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>

namespace tk {

namespace {

// Text counts only when the clipboard has mime data and that data has text. A clipboard with no
// mime data reads as empty, so Paste stays disabled.
bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// This relies on the enum order: every kind between WindowCascade and WindowArrange counts as a
// window command. Moving a kind into or out of that span changes how perform routes it.
bool isWindowCommand(CommandKind kind)
{
    return kind >= CommandKind::WindowCascade && kind <= CommandKind::WindowArrange;
}

// Every kind between EditCopy and EditDelete counts as an edit command. Only execute uses this, to
// disable an edit command that found no target.
bool isEditCommand(CommandKind kind)
{
    return kind >= CommandKind::EditCopy && kind <= CommandKind::EditDelete;
}

// A function-local static holding every live TActionList. Constructors add to it, destructors
// remove from it, and all() hands it out.
QList<TActionList *> &registry()
{
    static QList<TActionList *> lists;
    return lists;
}

} // namespace

// The action is parented to its list, so the list deletes it. The row's name becomes the
// objectName that action() and the handler binding look up.
TAction::TAction(const ActionRow &row, TActionList *list)
    : QObject(list), m_caption(QString::fromUtf8(row.caption)), m_category(QString::fromUtf8(row.category)),
      m_hint(QString::fromUtf8(row.hint)), m_imageIndex(row.imageIndex), m_shortcut(row.shortcut), m_kind(row.kind),
      m_list(list)
{
    setObjectName(QString::fromUtf8(row.name));
}

void TAction::setEnabled(bool enabled)
{
    // Emits changed only on a real change, so repeated updates with the same result stay silent.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

// Recomputes the enabled state from the focused text view. For example, a view whose selection
// length is 0 disables Copy, Cut and Delete. With no focused view, every edit and search kind is
// disabled.
void TAction::update()
{
    TTextView *memo = focusedTextView();
    switch (m_kind) {
    case CommandKind::Plain:
        // A plain command with a handler keeps whatever state it has; without one it is disabled.
        if (!m_onExecute)
            setEnabled(false);
        return;
    case CommandKind::EditCopy:
    case CommandKind::EditCut:
    case CommandKind::EditDelete:
        setEnabled(memo && memo->SelLength() > 0);
        return;
    case CommandKind::EditPaste:
        setEnabled(memo && clipboardHasText());
        return;
    case CommandKind::EditSelectAll:
        setEnabled(memo && !memo->isEmpty());
        return;
    case CommandKind::EditUndo:
        setEnabled(memo && memo->isUndoAvailable());
        return;
    case CommandKind::SearchFind:
        setEnabled(memo && !memo->isEmpty());
        return;
    case CommandKind::SearchFindNext:
        setEnabled(false);
        return;
    case CommandKind::WindowClose:
    case CommandKind::WindowCascade:
    case CommandKind::WindowTileHorizontal:
    case CommandKind::WindowTileVertical:
    case CommandKind::WindowMinimizeAll:
    case CommandKind::WindowArrange: {
        const WindowCommandTarget *windows = WindowCommandTarget::current();
        setEnabled(windows && windows->hasChildWindows());
        return;
    }
    // These kinds keep whatever enabled state they already have.
    case CommandKind::SearchFindFirst:
    case CommandKind::FileOpen:
    case CommandKind::PrintDlg:
        return;
    }
}

// Calls update first, so a stale enabled flag cannot run a command. A handler takes the place of
// the standard effect. Returns true only when something ran.
bool TAction::execute(QObject *sender)
{
    update();
    if (!m_enabled)
        return false;
    if (m_onExecute) {
        m_onExecute(sender);
        return true;
    }
    // Without a handler, the standard effect runs on the focused text view.
    if (perform(focusedTextView()))
        return true;
    // No target: a standard edit command waits for a later update that finds a text view.
    if (isEditCommand(m_kind))
        setEnabled(false);
    return false;
}

// Window kinds go to the current window target, SearchFind to its search, and edit kinds to memo.
// Returns false when the needed target is absent or the kind has no standard effect.
bool TAction::perform(TTextView *memo)
{
    if (isWindowCommand(m_kind) || m_kind == CommandKind::WindowClose) {
        WindowCommandTarget *windows = WindowCommandTarget::current();
        if (!windows)
            return false;
        switch (m_kind) {
        case CommandKind::WindowCascade:
            windows->cascade();
            break;
        case CommandKind::WindowTileHorizontal:
            windows->tileHorizontally();
            break;
        case CommandKind::WindowTileVertical:
            windows->tileVertically();
            break;
        case CommandKind::WindowMinimizeAll:
            windows->minimizeAll();
            break;
        case CommandKind::WindowArrange:
            windows->arrangeAll();
            break;
        // Any kind not named above, WindowClose among them, closes the active child window.
        default:
            windows->closeActiveChild();
            break;
        }
        return true;
    }
    if (m_kind == CommandKind::SearchFind) {
        if (!memo)
            return false;
        // Created on first use and kept for later runs, parented to the list's owner widget.
        if (!m_searchFind)
            m_searchFind = new TSearchFind(objectName(), m_list->owner());
        m_searchFind->run(memo);
        return true;
    }
    if (!memo)
        return false;
    switch (m_kind) {
    case CommandKind::EditCopy:
        memo->copy();
        return true;
    case CommandKind::EditCut:
        memo->cut();
        return true;
    case CommandKind::EditPaste:
        memo->paste();
        return true;
    case CommandKind::EditSelectAll:
        memo->selectAll();
        return true;
    case CommandKind::EditUndo:
        memo->undo();
        return true;
    case CommandKind::EditDelete:
        memo->deleteSelection();
        return true;
    default:
        return false;
    }
}

void TAction::bindControl(QObject *control)
{
    // A deleted control's pointer turns null; hasVisibleControl then skips it.
    m_controls.append(control);
}

// True when at least one bound control is a visible widget. Controls that are not widgets never
// count.
bool TAction::hasVisibleControl() const
{
    for (const QPointer<QObject> &control : m_controls) {
        const auto *widget = qobject_cast<const QWidget *>(control.data());
        if (widget && widget->isVisible())
            return true;
    }
    return false;
}

// Makes one TAction per row in row order, each a child of this list, then registers the list.
TActionList::TActionList(QWidget *owner, Rows<ActionRow> rows) : QObject(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("ActionList1"));
    for (const ActionRow &row : rows)
        m_actions.append(new TAction(row, this));
    registry().append(this);
}

TActionList::~TActionList()
{
    registry().removeOne(this);
}

// A linear search by objectName; the first match wins, and nullptr is returned when none matches.
TAction *TActionList::action(const QString &name) const
{
    for (TAction *a : m_actions) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

// Only actions with a visible control are refreshed, which spares the work for hidden ones.
void TActionList::updateVisible()
{
    for (TAction *a : m_actions) {
        if (a->hasVisibleControl())
            a->update();
    }
}

const QList<TActionList *> &TActionList::all()
{
    return registry();
}

QString hintOrCommands(const char *own, const TAction *command)
{
    // A non-null own hint wins, even an empty one. Otherwise the command's hint is used, or an
    // empty string when there is no command.
    if (own)
        return QString::fromUtf8(own);
    return command ? command->hint() : QString();
}

int imageOrCommands(int own, const TAction *command)
{
    // kImageFromAction asks for the command's image; without a command the result is -1.
    if (own != kImageFromAction)
        return own;
    return command ? command->imageIndex() : -1;
}

} // namespace tk
