#include "toolkit/action.h"

#include "toolkit/focus.h"
#include "toolkit/forms.h"
#include "toolkit/memo.h"
#include "toolkit/searchfind.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>

namespace tk {

namespace {

bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool isWindowCommand(Standard kind)
{
    return kind >= Standard::WindowCascade && kind <= Standard::WindowArrange;
}

bool isEditCommand(Standard kind)
{
    return kind >= Standard::EditCopy && kind <= Standard::EditDelete;
}

QList<TActionList *> &registry()
{
    static QList<TActionList *> lists;
    return lists;
}

} // namespace

TAction::TAction(const ActionRow &row, TActionList *list)
    : QObject(list), m_caption(QString::fromUtf8(row.caption)), m_category(QString::fromUtf8(row.category)),
      m_hint(QString::fromUtf8(row.hint)), m_imageIndex(row.imageIndex), m_shortcut(row.shortcut), m_kind(row.kind)
{
    setObjectName(QString::fromUtf8(row.name));
}

void TAction::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

void TAction::update()
{
    TMemo *memo = focusedMemo();
    switch (m_kind) {
    case Standard::None:
        if (!m_onExecute)
            setEnabled(false);
        return;
    case Standard::EditCopy:
    case Standard::EditCut:
    case Standard::EditDelete:
        setEnabled(memo && memo->textCursor().hasSelection());
        return;
    case Standard::EditPaste:
        setEnabled(memo && clipboardHasText());
        return;
    case Standard::EditSelectAll:
        setEnabled(memo && !memo->isEmpty());
        return;
    case Standard::EditUndo:
        setEnabled(memo && memo->document()->isUndoAvailable());
        return;
    case Standard::SearchFind:
        setEnabled(memo && !memo->isEmpty());
        return;
    case Standard::SearchFindNext:
        setEnabled(false);
        return;
    case Standard::WindowClose:
    case Standard::WindowCascade:
    case Standard::WindowTileHorizontal:
    case Standard::WindowTileVertical:
    case Standard::WindowMinimizeAll:
    case Standard::WindowArrange: {
        const TMDIFrame *frame = TMDIFrame::mainFrame();
        setEnabled(frame && !frame->childForms().isEmpty());
        return;
    }
    case Standard::SearchFindFirst:
    case Standard::FileOpen:
    case Standard::PrintDlg:
        return;
    }
}

bool TAction::execute(QObject *sender)
{
    update();
    if (!m_enabled)
        return false;
    if (m_onExecute) {
        m_onExecute(sender);
        return true;
    }
    if (perform(focusedMemo()))
        return true;
    // No target: a standard edit command waits for a later update that finds a text view.
    if (isEditCommand(m_kind))
        setEnabled(false);
    return false;
}

bool TAction::perform(TMemo *memo)
{
    if (isWindowCommand(m_kind) || m_kind == Standard::WindowClose) {
        TMDIFrame *frame = TMDIFrame::mainFrame();
        if (!frame)
            return false;
        switch (m_kind) {
        case Standard::WindowCascade: frame->cascade(); break;
        case Standard::WindowTileHorizontal: frame->tileHorizontally(); break;
        case Standard::WindowTileVertical: frame->tileVertically(); break;
        case Standard::WindowMinimizeAll: frame->minimizeAll(); break;
        case Standard::WindowArrange: frame->arrangeAll(); break;
        default: frame->closeActiveChild(); break;
        }
        return true;
    }
    if (m_kind == Standard::SearchFind) {
        if (!memo)
            return false;
        if (!m_searchFind)
            m_searchFind = new TSearchFind(objectName(), qobject_cast<QWidget *>(parent()->parent()));
        m_searchFind->run(memo);
        return true;
    }
    if (!memo)
        return false;
    switch (m_kind) {
    case Standard::EditCopy: memo->copy(); return true;
    case Standard::EditCut: memo->cut(); return true;
    case Standard::EditPaste: memo->paste(); return true;
    case Standard::EditSelectAll: memo->selectAll(); return true;
    case Standard::EditUndo: memo->undo(); return true;
    case Standard::EditDelete:
        if (!memo->isReadOnly())
            memo->textCursor().removeSelectedText();
        return true;
    default: return false;
    }
}

void TAction::bindControl(QObject *control)
{
    m_controls.append(control);
}

bool TAction::hasVisibleControl() const
{
    for (const QPointer<QObject> &control : m_controls) {
        const auto *widget = qobject_cast<const QWidget *>(control.data());
        if (widget && widget->isVisible())
            return true;
    }
    return false;
}

TActionList::TActionList(QObject *owner, const ActionRow *rows, qsizetype count) : QObject(owner)
{
    setObjectName(QStringLiteral("ActionList1"));
    for (qsizetype i = 0; i < count; ++i)
        m_actions.append(new TAction(rows[i], this));
    registry().append(this);
}

TActionList::~TActionList()
{
    registry().removeOne(this);
}

TAction *TActionList::action(const QString &name) const
{
    for (TAction *a : m_actions) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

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

} // namespace tk
