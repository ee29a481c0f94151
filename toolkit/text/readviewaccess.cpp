// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The read-only view as assistive technology reads it: what a read-only QPlainTextEdit with a keyboard
// caret offers (an editable-text role marked read-only and multi-line, and the text interface). Its
// character indices count a line break as one "\n", as a text document does.
#include "toolkit/text/readviewaccess.h"

#include "toolkit/core/codepage.h"
#include "toolkit/core/textunits.h"
#include "toolkit/text/readview.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBoundaryFinder>

namespace tk {

namespace {

// Every index this interface takes or gives is a character index, turned to and from the view's
// byte offsets by the LineIndex's characterOf and offsetOfCharacter. A CR LF counts one character
// but two bytes, so in "ab\r\ncd" the 'c' is byte 4 but character 3.
class ReadViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // The role is the editable-text one; state() then marks it read-only and not editable.
    explicit ReadViewAccessible(TReadView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    TReadView *view() const { return static_cast<TReadView *>(widget()); }
    const LineIndex &lines() const { return view()->lines(); }

    // The text interface is this object itself; every other interface kind goes to
    // QAccessibleWidget.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        // The widget's own state is kept, with the read-only, multi-line and selectable-text flags
        // set over it.
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // The whole text is the value only on request, never as part of a walk over the windows.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The view has at most one selection, so any index but 0, or an empty selection, gives the
        // pair 0, 0 set above.
        if (selectionIndex != 0 || view()->SelLength() == 0)
            return;
        *startOffset = character(view()->SelStart());
        *endOffset = character(view()->SelStart() + view()->SelLength());
    }
    int selectionCount() const override { return view()->SelLength() > 0 ? 1 : 0; }
    // With only one selection possible, adding one replaces whatever was selected.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // Moving the caret to where it already is, without extending, brings the anchor to it and
        // so leaves no selection.
        if (selectionIndex == 0)
            view()->moveCaret(view()->caret(), false);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        // Both ends become byte offsets before the length is taken, so a CR LF inside the range
        // adds two. Characters 1 to 4 of "ab\r\ncd" become bytes 1 to 5, a length of 4.
        const qsizetype start = offset(startOffset);
        view()->setSelection(start, offset(endOffset) - start);
    }
    int cursorPosition() const override { return character(view()->caret()); }
    void setCursorPosition(int position) override { view()->moveCaret(offset(position), false); }
    QString text(int startOffset, int endOffset) const override
    {
        // Ends are turned into bytes first, so the slice holds the raw CR LF pairs.
        const qsizetype start = offset(startOffset);
        const qsizetype end = offset(endOffset);
        if (end <= start)
            return QString();
        QString text = codepage::decode(QByteArrayView(view()->text()).sliced(start, end - start));
        // Each CR LF becomes one "\n", so the string's length matches the character indices asked
        // for.
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    // The count is the character index of the end of the text.
    int characterCount() const override { return character(view()->text().size()); }
    QRect characterRect(int charOffset) const override
    {
        // The view gives viewport coordinates; assistive technology takes the rectangle on the
        // screen.
        const QRect r = view()->characterRect(offset(charOffset));
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // The point arrives in screen coordinates; anything outside the viewport, scroll bars
        // included, gives -1.
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return character(view()->offsetAt(local));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The end is brought into view first, so that when the range is taller than the view its
        // start is what stays shown.
        view()->ensureVisible(offset(endIndex));
        view()->ensureVisible(offset(startIndex));
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        const auto [start, end] = boundsAt(offset, type);
        *startOffset = start;
        *endOffset = end;
        return text(start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        // Words and sentences as QPlainTextEdit's interface gives them: the piece around the character
        // before this one's piece (around this one when there is none).
        if (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary) {
            const int start = boundsAt(offset, type).first;
            // At the very start there is no earlier character, so the piece around the offset
            // itself is given.
            return textAtOffset(start > 0 ? start - 1 : offset, type, startOffset, endOffset);
        }
        const int start = boundsAt(offset, type).first;
        // A piece that starts the text has nothing before it, which is reported as -1, -1.
        if (start <= 0) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return textAtOffset(start - 1, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        // As QPlainTextEdit's interface: the piece around the character where this one's ends.
        if (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary)
            return textAtOffset(boundsAt(offset, type).second, type, startOffset, endOffset);
        const int end = boundsAt(offset, type).second;
        // Nothing follows a piece that reaches the end of the text, and a piece that ends at or
        // before the offset would give the same piece again; both report -1, -1.
        if (end >= characterCount() || end <= offset) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return textAtOffset(end, type, startOffset, endOffset);
    }

private:
    // Byte offset to character index.
    int character(qsizetype offset) const { return int(lines().characterOf(offset)); }
    // Character index to byte offset.
    qsizetype offset(int character) const { return lines().offsetOfCharacter(character); }

    // The piece of text of the kind asked for around a character, in characters; a line (display row) or
    // paragraph takes its break with it.
    std::pair<int, int> boundsAt(int at, QAccessible::TextBoundaryType type) const
    {
        const int count = characterCount();
        // An index past either end is treated as the nearest end; at the end a character piece is
        // empty, as in {count, count}.
        at = std::clamp(at, 0, count);
        switch (type) {
        case QAccessible::CharBoundary:
            return {at, std::min(at + 1, count)};
        case QAccessible::NoBoundary:
            return {0, count};
        case QAccessible::LineBoundary: {
            const auto [start, end] = view()->rowAt(offset(at));
            const qsizetype line = lines().lineOf(start);
            const int withBreak = end == lines().lineEnd(line) && line + 1 < lines().lineCount() ? 1 : 0;
            return {character(start), character(end) + withBreak};
        }
        case QAccessible::ParagraphBoundary: {
            const qsizetype line = lines().lineOf(offset(at));
            // A paragraph is a whole line, with its break unless it is the last line.
            const int withBreak = line + 1 < lines().lineCount() ? 1 : 0;
            return {character(lines().lineStart(line)), character(lines().lineEnd(line)) + withBreak};
        }
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary:
            break;
        }
        // Words and sentences are sought only in the character's own line, so neither runs across
        // a line break; textunits gives columns within that line, which are moved back to the
        // line's start.
        const qsizetype line = lines().lineOf(offset(at));
        const qsizetype lineStart = lines().lineStart(line);
        const QByteArrayView bytes = QByteArrayView(view()->text()).sliced(lineStart, lines().lineLength(line));
        const qsizetype column = offset(at) - lineStart;
        const auto [start, end] =
            type == QAccessible::WordBoundary ? textunits::wordAt(bytes, column) : textunits::sentenceAt(bytes, column);
        return {character(lineStart + start), character(lineStart + end)};
    }
};

// Only a TReadView gets this interface; any other object gets nullptr, which leaves it to the
// other factories.
QAccessibleInterface *readViewFactory(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<TReadView *>(object))
        return new ReadViewAccessible(view);
    return nullptr;
}

} // namespace

void installReadViewAccessibility()
{
    // The static's initialiser runs once, so repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(readViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void notifyReadViewAccessibility(TReadView *view, qsizetype oldAnchor, qsizetype oldCaret, bool selectionFirst,
                                 bool forceSelection, bool reportCaret)
{
    // As QPlainTextEdit reports: the caret when it moved; the selection (anchor, then caret) when it
    // appeared, went or changed, or when forced.
    if (!QAccessible::isActive())
        return;
    const LineIndex &lines = view->lines();
    const qsizetype anchor = view->anchor();
    const qsizetype caret = view->caret();
    // A selection is there whenever anchor and caret differ.
    const bool hadSelection = oldAnchor != oldCaret;
    const bool hasSelection = anchor != caret;
    // A caret that moves with no selection before or after, such as 5,5 to 7,7, reports no
    // selection change, only the caret's move.
    const bool selectionChanged =
        forceSelection || hadSelection != hasSelection || (hasSelection && (anchor != oldAnchor || caret != oldCaret));
    const auto reportSelection = [&] {
        if (!selectionChanged)
            return;
        // The anchor is sent as the start and the caret as the end, so a backwards selection gives
        // a start after its end.
        QAccessibleTextSelectionEvent event(view, int(lines.characterOf(anchor)), int(lines.characterOf(caret)));
        QAccessible::updateAccessibility(&event);
    };
    if (selectionFirst)
        reportSelection();
    // The caret is reported only when asked for and only when it moved.
    if (reportCaret && caret != oldCaret) {
        QAccessibleTextCursorEvent event(view, int(lines.characterOf(caret)));
        QAccessible::updateAccessibility(&event);
    }
    if (!selectionFirst)
        reportSelection();
}

} // namespace tk
