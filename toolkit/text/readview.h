// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/core/lineindex.h"
#include "toolkit/focus/textview.h"
#include "toolkit/text/readlayout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>

#include <optional>
#include <utility>

namespace tk {

// A read-only multi-line text view over the program's 8-bit text as it was loaded (Windows-1252, every
// line break CR LF): the bytes are kept as they are, so an offset into them is the view's offset. Only
// the rows it shows are decoded and laid out, the same way the notes editor's view lays out its text, so
// both wrap the same text into the same rows. The user scrolls, moves the caret, selects and copies;
// nothing changes the text. Tab stays in the view, and no text is dragged out or dropped in.
class TReadView : public QAbstractScrollArea, public TTextView
{
    Q_OBJECT

public:
    explicit TReadView(QWidget *parent = nullptr);
    ~TReadView() override;

    QWidget *viewWidget() override { return this; }
    /// The machine's physical memory: the view keeps the bytes and some twenty bytes a line of its own.
    qsizetype capacity() const override;
    QByteArray text() const override { return m_text; }
    bool isEmpty() const override { return m_text.isEmpty(); }
    qsizetype SelStart() const override { return std::min(m_anchor, m_caret); }
    qsizetype SelLength() const override { return std::abs(m_caret - m_anchor); }
    void setSelection(qsizetype start, qsizetype length) override;
    QByteArray selectedText() const { return m_text.mid(SelStart(), SelLength()); }
    QList<QByteArray> displayRows() const;
    void copy() override;
    void cut() override {}
    void paste() override {}
    void selectAll() override;
    void undo() override {}
    bool isUndoAvailable() const override { return false; }
    void deleteSelection() override {}

    /// The face every window's text view shows (viewFace()).
    void useViewFace();

    /// The caret's rectangle in viewport coordinates.
    QRect cursorRect();
    /// The caret's offset (the selection's moving end).
    qsizetype caret() const { return m_caret; }
    /// The selection's fixed end.
    qsizetype anchor() const { return m_anchor; }
    /// The offset of the character at a viewport point, as a click there places the caret.
    qsizetype offsetAt(QPoint point);
    /// The rectangle, in viewport coordinates, of the character at an offset.
    QRect characterRect(qsizetype offset);
    /// Moves the caret to an offset, the anchor too unless extending; scrolls it into view.
    void moveCaret(qsizetype offset, bool extend);
    /// Scrolls the rows of an offset range into view.
    void ensureVisible(qsizetype offset);
    const LineIndex &lines() const { return m_lines; }
    /// The display row holding an offset, as the start and end offsets of its characters.
    std::pair<qsizetype, qsizetype> rowAt(qsizetype offset);

protected:
    void replaceText(QByteArray text) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using Place = ReadLayout::Place;
    // What assistive technology hears of a selection change, in the notes editor's order: the caret's
    // move first (keys, clicks) or the selection first (pages, set selections), or the selection alone
    // (select all); "forced" reports the selection even where it stayed the same.
    enum class Report { CaretFirst, ForcedAfterCaret, SelectionFirst, Forced, SelectionOnly, ForcedSelectionOnly };
    // A key's caret motion: the offset the caret goes to, or none when the key has done all it does
    // (scrolled, paged, or found no row to go to).
    using Motion = std::optional<qsizetype> (TReadView::*)(Qt::KeyboardModifiers modifiers);
    struct KeyMotion
    {
        int key;
        Motion motion;
        bool keepsColumn; // the caret keeps to the column it had before the first of such moves
    };
    static const KeyMotion kKeyMotions[];

    std::optional<qsizetype> charLeft(Qt::KeyboardModifiers modifiers);
    std::optional<qsizetype> charRight(Qt::KeyboardModifiers modifiers);
    std::optional<qsizetype> rowUp(Qt::KeyboardModifiers modifiers) { return lineMove(-1, modifiers); }
    std::optional<qsizetype> rowDown(Qt::KeyboardModifiers modifiers) { return lineMove(1, modifiers); }
    std::optional<qsizetype> pageUp(Qt::KeyboardModifiers modifiers) { return pageMove(-1, modifiers); }
    std::optional<qsizetype> pageDown(Qt::KeyboardModifiers modifiers) { return pageMove(1, modifiers); }
    std::optional<qsizetype> home(Qt::KeyboardModifiers modifiers);
    std::optional<qsizetype> end(Qt::KeyboardModifiers modifiers);
    std::optional<qsizetype> space(Qt::KeyboardModifiers modifiers);
    /// A row up or down; with Ctrl, the view scrolls a row and the caret stays.
    std::optional<qsizetype> lineMove(int direction, Qt::KeyboardModifiers modifiers);
    /// A page up or down: the view scrolls a page, the caret keeps its height in the view.
    std::optional<qsizetype> pageMove(int direction, Qt::KeyboardModifiers modifiers);
    bool scrollPageDown();
    void scrollPageUp();
    /// Moves the caret row by row in a direction, at least one, until its row's top passes a height.
    void moveByRows(int direction, qreal targetY, bool extend);

    void rowCountChanged();
    void relayout();
    void updateScrollBar();
    void scrollTo(Place top);
    int lastPageRows() const;
    /// The height of a row's top in the view.
    qreal rowTop(Place place) const;
    /// The top row that shows a row at the bottom of the view.
    Place topAbove(Place bottom);
    qreal topMargin() const;
    qreal lineOffset(Place top) const;
    /// QPlainTextEdit's vertical offset: the top row's offset from its line's top, with the remainder
    /// of its scrolling by whole pixels.
    qreal verticalOffset() const;
    qsizetype rowsIn(qsizetype line);
    /// A line's rows, or more than so many where it has more.
    qsizetype rowsUpTo(qsizetype line, qsizetype most);
    void setTop(Place top);
    qreal caretX();
    /// The word at the offset, as a double-click selects it: its start and end.
    std::pair<qsizetype, qsizetype> wordAround(qsizetype offset) const;
    QByteArrayView lineBytes(qsizetype line) const;
    QList<QTextLayout::FormatRange> selectionRanges(qsizetype line, qsizetype pieceStart, qsizetype pieceLength) const;
    void dragTo(QPoint point);
    void extendByUnits(qsizetype at, qreal x);
    void clearMouseUnits();
    void offerSelection() const;
    void select(qsizetype anchor, qsizetype caret, bool reveal = true, Report report = Report::SelectionFirst);
    void autoScroll();
    void restartBlink();

    QByteArray m_text;
    LineIndex m_lines;
    ReadLayout m_layout;
    bool m_settingScrollBar = false;
    int m_laidWidth = -1;
    Place m_top;
    // The part of a pixel the editor's view would be scrolled past its top row (see setTop).
    qreal m_fracture = 0;
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    qreal m_desiredX = -1;
    bool m_caretOn = false;
    bool m_selecting = false;
    QPoint m_dragPoint;
    QBasicTimer m_blink;
    QBasicTimer m_scrollTimer;
    // Where the caret was in the view before the first of a run of page keys.
    qreal m_pageY = 0;
    bool m_pageYValid = false;
    // The word a double click selected and the line a third click selected, which a drag extends.
    std::optional<std::pair<qsizetype, qsizetype>> m_wordOnDoubleClick;
    std::optional<std::pair<qsizetype, qsizetype>> m_lineOnTripleClick;
    QBasicTimer m_tripleClick;
    QPoint m_tripleClickPoint;
};

} // namespace tk
