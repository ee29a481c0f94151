// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The read-only view as assistive technology reads it: what a read-only QPlainTextEdit with a keyboard
// caret offers (an editable-text role marked read-only and multi-line, and the text interface). Its
// character indices count a line break as one "\n", as a text document does.
#include "toolkit/text/readviewaccess.h"

#include "toolkit/core/codepage.h"
#include "toolkit/text/readview.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBoundaryFinder>

namespace tk {

namespace {

class ReadViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ReadViewAccessible(TReadView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    TReadView *view() const { return static_cast<TReadView *>(widget()); }
    const LineIndex &lines() const { return view()->lines(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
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
        if (selectionIndex != 0 || view()->SelLength() == 0)
            return;
        *startOffset = character(view()->SelStart());
        *endOffset = character(view()->SelStart() + view()->SelLength());
    }
    int selectionCount() const override { return view()->SelLength() > 0 ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            view()->moveCaret(view()->caret(), false);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        const qsizetype start = offset(startOffset);
        view()->setSelection(start, offset(endOffset) - start);
    }
    int cursorPosition() const override { return character(view()->caret()); }
    void setCursorPosition(int position) override { view()->moveCaret(offset(position), false); }
    QString text(int startOffset, int endOffset) const override
    {
        const qsizetype start = offset(startOffset);
        const qsizetype end = offset(endOffset);
        if (end <= start)
            return QString();
        QString text = codepage::decode(QByteArrayView(view()->text()).sliced(start, end - start));
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    int characterCount() const override { return character(view()->text().size()); }
    QRect characterRect(int charOffset) const override
    {
        const QRect r = view()->characterRect(offset(charOffset));
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return character(view()->offsetAt(local));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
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
        const int start = boundsAt(offset, type).first;
        if (start <= 0) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return textAtOffset(start - 1, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        const int end = boundsAt(offset, type).second;
        if (end >= characterCount() || end <= offset) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return textAtOffset(end, type, startOffset, endOffset);
    }

private:
    // How far around a character a word or sentence is looked for.
    static constexpr int kAround = 4096;

    int character(qsizetype offset) const { return int(lines().characterOf(offset)); }
    qsizetype offset(int character) const { return lines().offsetOfCharacter(character); }

    // The piece of text of the kind asked for around a character, in characters; a line (display row) or
    // paragraph takes its break with it.
    std::pair<int, int> boundsAt(int at, QAccessible::TextBoundaryType type) const
    {
        const int count = characterCount();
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
            const int withBreak = line + 1 < lines().lineCount() ? 1 : 0;
            return {character(lines().lineStart(line)), character(lines().lineEnd(line)) + withBreak};
        }
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary:
            break;
        }
        // Words and sentences within the line, found as the Unicode rules find them in the part of the line
        // around the character: a long line is never decoded whole. That part starts and ends at a blank
        // or the line's ends, so its words are the line's; a longer sentence is read a part at a time.
        const qsizetype line = lines().lineOf(offset(at));
        int lineStart = character(lines().lineStart(line));
        int lineEnd = character(lines().lineEnd(line));
        if (at >= lineEnd)
            return {at, std::min(at + 1, count)};
        const QByteArray &bytes = view()->text();
        if (lineStart < at - kAround) {
            qsizetype from = offset(at - kAround);
            while (from < offset(at) && bytes[from] != ' ')
                ++from;
            lineStart = character(from);
        }
        if (lineEnd > at + kAround) {
            qsizetype to = offset(at + kAround);
            while (to > offset(at) + 1 && bytes[to - 1] != ' ')
                --to;
            lineEnd = character(to);
        }
        const QString text = this->text(lineStart, lineEnd);
        QTextBoundaryFinder finder(
            type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence, text);
        finder.setPosition(at - lineStart);
        const int start = finder.isAtBoundary() ? at - lineStart : int(finder.toPreviousBoundary());
        finder.setPosition(at - lineStart);
        const qsizetype next = finder.toNextBoundary();
        return {lineStart + std::max(0, start), lineStart + int(next < 0 ? text.size() : next)};
    }
};

QAccessibleInterface *readViewFactory(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<TReadView *>(object))
        return new ReadViewAccessible(view);
    return nullptr;
}

} // namespace

void installReadViewAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(readViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void notifyReadViewAccessibility(TReadView *view, bool selectionChanged, bool caretChanged)
{
    if (!QAccessible::isActive())
        return;
    const LineIndex &lines = view->lines();
    const int caret = int(lines.characterOf(view->caret()));
    if (selectionChanged) {
        QAccessibleTextSelectionEvent event(view, int(lines.characterOf(view->SelStart())),
                                            int(lines.characterOf(view->SelStart() + view->SelLength())));
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    }
    if (caretChanged) {
        QAccessibleTextCursorEvent event(view, caret);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace tk
