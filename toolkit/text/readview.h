// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/core/lineindex.h"
#include "toolkit/core/rowcounts.h"
#include "toolkit/text/textview.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>
#include <QCache>
#include <QTextLayout>

#include <memory>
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
    void setText(QByteArray text) override;
    QByteArray text() const override { return m_text; }
    bool isEmpty() const override { return m_text.isEmpty(); }
    qsizetype SelStart() const override { return std::min(m_anchor, m_caret); }
    qsizetype SelLength() const override { return std::abs(m_caret - m_anchor); }
    void setSelection(qsizetype start, qsizetype length) override;
    QByteArray selectedText() const override { return m_text.mid(SelStart(), SelLength()); }
    QList<QByteArray> displayRows() const override;
    bool isReadOnly() const override { return true; }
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
    QRect cursorRect() const;
    /// The caret's offset (the selection's moving end).
    qsizetype caret() const { return m_caret; }
    /// The selection's fixed end.
    qsizetype anchor() const { return m_anchor; }
    /// The offset of the character at a viewport point, as a click there places the caret.
    qsizetype offsetAt(QPoint point) const;
    /// The rectangle, in viewport coordinates, of the character at an offset.
    QRect characterRect(qsizetype offset) const;
    /// Moves the caret to an offset, the anchor too unless extending; scrolls it into view.
    void moveCaret(qsizetype offset, bool extend);
    /// Scrolls the rows of an offset range into view.
    void ensureVisible(qsizetype offset);
    const LineIndex &lines() const { return m_lines; }
    /// The display row holding an offset, as the start and end offsets of its characters.
    std::pair<qsizetype, qsizetype> rowAt(qsizetype offset) const;

protected:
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
    // A line's display rows as far as they are laid out: the offsets where they start, and the offsets
    // where the pieces laid out together start (a long line is laid out a piece at a time, each piece
    // beginning at a row's start, so its rows are those of the whole line).
    struct LineRows
    {
        QList<qsizetype> rowStarts;
        QList<qsizetype> pieceStarts;
        qsizetype next = 0; // where the next piece starts, when not complete
        bool complete = false;
    };
    struct RowPlace
    {
        qsizetype line = 0;
        qsizetype row = 0;
    };
    static bool same(RowPlace a, RowPlace b) { return a.line == b.line && a.row == b.row; }
    // What assistive technology hears of a selection change, in the notes editor's order: the caret's
    // move first (keys, clicks) or the selection first (pages, set selections), or the selection alone
    // (select all); "forced" reports the selection even where it stayed the same.
    enum class Report { CaretFirst, ForcedAfterCaret, SelectionFirst, Forced, SelectionOnly, ForcedSelectionOnly };

    qreal layoutWidth() const;
    QTextOption textOption() const;
    std::unique_ptr<QTextLayout> layPiece(qsizetype start, qsizetype end) const;
    qsizetype pieceEnd(qsizetype line, qsizetype start) const;
    const LineRows &rowsOf(qsizetype line, qsizetype neededRows = 0, qsizetype neededOffset = -1) const;
    QTextLayout *pieceLayout(qsizetype line, qsizetype pieceStart) const;
    // The layout holding a row and that row's line within it.
    std::pair<QTextLayout *, QTextLine> rowLine(qsizetype line, qsizetype row) const;
    RowPlace placeOf(qsizetype offset) const;
    RowPlace placeOfRow(qsizetype row) const;
    RowPlace step(RowPlace place, qsizetype rows) const;
    void resetLayout();
    void updateScrollBar() const;
    void scrollTo(RowPlace top);
    int lastPageRows() const;
    qsizetype rowsFromTop(RowPlace place) const;
    // The height of a row's top in the view.
    qreal rowTop(RowPlace place) const;
    // The top row that shows a row at the bottom of the view.
    RowPlace topAbove(RowPlace bottom) const;
    void pageDown(bool extend);
    void pageUp(bool extend);
    // Moves the caret row by row in a direction until its row's top passes a height in the view.
    void moveByRows(qsizetype direction, qreal targetY, bool extend);
    qreal rowHeight() const;
    qreal measureRowHeight() const;
    qreal topMargin() const;
    qsizetype offsetAtRow(RowPlace place, qreal x) const;
    qreal caretX() const;
    /// The word at the offset, as a double-click selects it: its start and end.
    std::pair<qsizetype, qsizetype> wordAround(qsizetype offset) const;
    QByteArrayView lineBytes(qsizetype line) const;
    QList<QTextLayout::FormatRange> selectionRanges(qsizetype line, qsizetype pieceStart, qsizetype pieceLength) const;
    void dragTo(QPoint point);
    void extendByUnits(qsizetype at, qreal x);
    void clearMouseUnits();
    qreal xOf(qsizetype offset) const;
    void offerSelection() const;
    qsizetype nextWord(qsizetype offset) const;
    qsizetype previousWord(qsizetype offset) const;
    qsizetype rowEnd(RowPlace place) const;
    void select(qsizetype anchor, qsizetype caret, bool reveal = true, Report report = Report::SelectionFirst);
    void autoScroll();
    void restartBlink();

    QByteArray m_text;
    LineIndex m_lines;
    // Display rows per line: the scroll bar's range is known at once and grows as lines are laid out.
    mutable RowCounts m_rowCounts;
    mutable QCache<qsizetype, LineRows> m_rowCache{4096};
    mutable QCache<qsizetype, QTextLayout> m_layoutCache{256};
    mutable bool m_settingScrollBar = false;
    int m_laidWidth = -1;
    qreal m_rowHeight = 1;
    RowPlace m_top;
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
