// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/commands/action.h"

#include "toolkit/focus/focus.h"
#include "toolkit/text/searchfind.h"
#include "toolkit/focus/textview.h"
#include "toolkit/focus/frame.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>

#include <iterator>

namespace tk {

namespace {

// The clipboard may hold no data at all, and only text counts, so paste stays off while it holds
// nothing readable as text.
bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// Every live command list, in the order made: a list adds itself when built and removes itself
// when destroyed, so ownedBy and the idle update see only lists still alive.
QList<TActionList *> &registry()
{
    static QList<TActionList *> lists;
    return lists;
}

// When a command is available.
bool always()
{
    return true;
}
// The availability of a command that must stay off whatever has focus.
bool never()
{
    return false;
}
bool hasSelection()
{
    const TTextView *view = focusedTextView();
    return view && view->SelLength() > 0;
}
bool canPaste()
{
    return focusedTextView() && clipboardHasText();
}
bool hasText()
{
    const TTextView *view = focusedTextView();
    return view && !view->isEmpty();
}
bool canUndo()
{
    const TTextView *view = focusedTextView();
    return view && view->isUndoAvailable();
}
bool hasChildWindows()
{
    const Frame *frame = Frame::current();
    return frame && frame->hasChildWindows();
}

// What a standard command acts on; an effect returns false when its target is missing.
struct Target
{
    TTextView *view;
    Frame *frame;
    TAction *command;
};

// Wraps a view member as a row effect: the member is fixed at compile time, so each row gets a
// plain function pointer that fits KindRow's effect slot.
template<void (TTextView::*edit)()>
bool onView(const Target &target)
{
    if (!target.view)
        return false;
    (target.view->*edit)();
    return true;
}

template<void (Frame::*command)()>
bool onFrame(const Target &target)
{
    if (!target.frame)
        return false;
    (target.frame->*command)();
    return true;
}

// The dialog comes from the command itself, made at its first use, and is run on the view focused
// at this moment.
bool find(const Target &target)
{
    if (!target.view)
        return false;
    target.command->searchFind().run(target.view);
    return true;
}

// One kind's behaviour; execute and update read it through rowOf.
struct KindRow
{
    CommandKind kind;
    bool (*available)();
    bool (*effect)(const Target &); // nullptr: the handler's, or nothing
    bool takesHandler;              // without one the command is off
};

// clang-format off
constexpr KindRow kKinds[] = {
    // kind                               available        effect                                   handler
    {CommandKind::Plain,                  always,          nullptr,                                 true},
    {CommandKind::EditCopy,               hasSelection,    onView<&TTextView::copy>,                false},
    {CommandKind::EditCut,                hasSelection,    onView<&TTextView::cut>,                 false},
    {CommandKind::EditPaste,              canPaste,        onView<&TTextView::paste>,               false},
    {CommandKind::EditSelectAll,          hasText,         onView<&TTextView::selectAll>,           false},
    {CommandKind::EditUndo,               canUndo,         onView<&TTextView::undo>,                false},
    {CommandKind::EditDelete,             hasSelection,    onView<&TTextView::deleteSelection>,     false},
    {CommandKind::WindowClose,            hasChildWindows, onFrame<&Frame::closeActiveChild>,       false},
    {CommandKind::WindowCascade,          hasChildWindows, onFrame<&Frame::cascade>,                false},
    {CommandKind::WindowTileHorizontal,   hasChildWindows, onFrame<&Frame::tileHorizontally>,       false},
    {CommandKind::WindowTileVertical,     hasChildWindows, onFrame<&Frame::tileVertically>,         false},
    {CommandKind::WindowMinimizeAll,      hasChildWindows, onFrame<&Frame::minimizeAll>,            false},
    {CommandKind::WindowArrange,          hasChildWindows, onFrame<&Frame::arrangeAll>,             false},
    {CommandKind::SearchFind,             hasText,         find,                                    false},
    // Repeats no search: its key goes on as if no command held it.
    {CommandKind::SearchFindNext,         never,           nullptr,                                 false},
    // Reached by nothing.
    {CommandKind::SearchFindFirst,        always,          nullptr,                                 false},
};
// clang-format on

constexpr bool rowsInKindOrder()
{
    // rowOf indexes the table by the kind's value, so row i must hold kind i; a row out of place
    // stops the build.
    for (int i = 0; i < int(std::size(kKinds)); ++i) {
        if (int(kKinds[i].kind) != i)
            return false;
    }
    return true;
}
static_assert(rowsInKindOrder(), "one row per command kind, in the kinds' order");

const KindRow &rowOf(CommandKind kind)
{
    return kKinds[int(kind)];
}

} // namespace

bool takesHandler(CommandKind kind)
{
    return rowOf(kind).takesHandler;
}

// The command is a child of its list, so it is destroyed with it.
TAction::TAction(const ActionRow &row, TActionList *list)
    : QObject(list), m_caption(QString::fromUtf8(row.caption)), m_hint(QString::fromUtf8(row.hint)),
      m_imageIndex(row.imageIndex), m_shortcut(row.shortcut), m_kind(row.kind), m_list(list)
{
    setObjectName(QString::fromUtf8(row.name));
}

void TAction::setEnabled(bool enabled)
{
    // changed is emitted only on a real change, so repeated idle updates that find the same state
    // send nothing.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

void TAction::update()
{
    const KindRow &row = rowOf(m_kind);
    // For example, a plain command without a handler is off whatever available() says; EditCopy
    // takes no handler, so it follows hasSelection alone.
    setEnabled((!row.takesHandler || m_onExecute) && row.available());
}

bool TAction::execute()
{
    // Checked again here, since the last idle update may have seen a target that has since gone.
    update();
    if (!m_enabled)
        return false;
    // A handler, once set, runs in place of any standard effect.
    if (m_onExecute) {
        m_onExecute();
        return true;
    }
    const KindRow &row = rowOf(m_kind);
    // Reached by SearchFindNext and SearchFindFirst, whose rows have no effect.
    if (!row.effect)
        return false;
    // The target is gathered at the moment of running, not when the command was made.
    if (row.effect({focusedTextView(), Frame::current(), this}))
        return true;
    // No target: the command waits for a later update that finds one.
    setEnabled(false);
    return false;
}

TSearchFind &TAction::searchFind()
{
    // Made at the first call with the command's name and the list's owner window; later calls
    // return the same one.
    if (!m_searchFind)
        m_searchFind = new TSearchFind(objectName(), m_list->owner());
    return *m_searchFind;
}

void TAction::bindControl(QObject *control)
{
    // Held by QPointer, so a destroyed control turns null and hasVisibleControl skips it.
    m_controls.append(control);
}

bool TAction::hasVisibleControl() const
{
    // Controls that are not widgets never count as visible.
    for (const QPointer<QObject> &control : m_controls) {
        const auto *widget = qobject_cast<const QWidget *>(control.data());
        if (widget && widget->isVisible())
            return true;
    }
    return false;
}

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

// A null window returns nullptr; otherwise the first registered list owned by the window, in
// registry order.
TActionList *TActionList::ownedBy(const QWidget *window)
{
    if (!window)
        return nullptr;
    for (TActionList *list : registry()) {
        if (list->owner() == window)
            return list;
    }
    return nullptr;
}

TAction *TActionList::action(const QString &name) const
{
    // A linear search in declared order; the first command with the name wins, nullptr when none
    // has it.
    for (TAction *a : m_actions) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

void TActionList::updateVisible()
{
    // Commands with no visible control keep their last state until execute updates them.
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
    // A row's own hint, even an empty one, wins over the command's; with neither, the text is
    // empty.
    if (own)
        return QString::fromUtf8(own);
    return command ? command->hint() : QString();
}

int imageOrCommands(int own, const TAction *command)
{
    // For example, own 3 gives 3 and own -1 gives -1 (none); kImageFromAction gives the command's
    // index, or -1 without a command.
    if (own != kImageFromAction)
        return own;
    return command ? command->imageIndex() : -1;
}

} // namespace tk
