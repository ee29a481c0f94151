// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text/readview.h"

#include "toolkit/core/apperror.h"
#include "toolkit/core/codepage.h"
#include "toolkit/core/textunits.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include <cmath>

#include <unistd.h>

namespace tk {

namespace {

// A line longer than this is laid out a piece at a time; a Bible's verse is some hundred characters.
constexpr qsizetype kPiece = 16 * 1024;
// As the notes editor's document keeps its text off the view's edges.
constexpr qreal kMargin = 4;

// Milliseconds between the rows a drag-selection scrolls with the pointer so far past the view's edge:
// QPlainTextEdit's curve, ten rows a second up to 7 pixels past, faster with the square of the distance.
int autoScrollInterval(int pixelsPast)
{
    const int distance = std::max(7, pixelsPast);
    return 4900 / (distance * distance);
}

} // namespace

// In readviewaccess.cpp.
void installReadViewAccessibility();
void notifyReadViewAccessibility(TReadView *view, qsizetype oldAnchor, qsizetype oldCaret, bool selectionFirst,
                                 bool forceSelection, bool reportCaret);

TReadView::TReadView(QWidget *parent) : QAbstractScrollArea(parent)
{
    installReadViewAccessibility();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setAcceptDrops(false);
    resetLayout();
}

TReadView::~TReadView() = default;

qsizetype TReadView::capacity() const
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qsizetype(pages) * pageSize : std::numeric_limits<qsizetype>::max();
}

void TReadView::setText(QByteArray text)
{
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    if (text.size() > capacity())
        throw AppError(QStringLiteral("Text exceeds memo capacity"));
    m_text = std::move(text);
    m_lines = LineIndex(m_text);
    m_anchor = m_caret = 0;
    m_desiredX = -1;
    m_top = {};
    resetLayout();
    notifyReadViewAccessibility(this, -1, -1, true, true, true);
}

void TReadView::useViewFace()
{
    setFont(viewFace());
}

qreal TReadView::layoutWidth() const
{
    return viewport()->width() - 2 * kMargin;
}

QTextOption TReadView::textOption() const
{
    // The notes editor's document option: word wrap, or anywhere when a word is wider than the view.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(80);
    return option;
}

std::unique_ptr<QTextLayout> TReadView::layPiece(qsizetype start, qsizetype end) const
{
    auto layout =
        std::make_unique<QTextLayout>(codepage::decode(QByteArrayView(m_text).sliced(start, end - start)), font());
    layout->setTextOption(textOption());
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(layoutWidth());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

qsizetype TReadView::pieceEnd(qsizetype line, qsizetype start) const
{
    return std::min(start + kPiece, m_lines.lineEnd(line));
}

const TReadView::LineRows &TReadView::rowsOf(qsizetype line, qsizetype neededRows, qsizetype neededOffset) const
{
    LineRows *rows = m_rowCache.object(line);
    if (!rows) {
        rows = new LineRows;
        rows->next = m_lines.lineStart(line);
        m_rowCache.insert(line, rows);
        rows = m_rowCache.object(line);
    }
    const qsizetype before = m_rowCounts.count(line);
    while (!rows->complete && (rows->rowStarts.size() <= neededRows || rows->next <= neededOffset)) {
        const qsizetype start = rows->next;
        const qsizetype end = pieceEnd(line, start);
        std::unique_ptr<QTextLayout> layout = layPiece(start, end);
        const int count = layout->lineCount();
        const bool last = end == m_lines.lineEnd(line);
        // The last row of a piece cut short may be longer in the whole line: the next piece starts there.
        const int kept = last || count == 1 ? count : count - 1;
        rows->pieceStarts.append(start);
        for (int i = 0; i < kept; ++i)
            rows->rowStarts.append(start + layout->lineAt(i).textStart());
        rows->complete = last;
        if (!last) {
            const QTextLine cut = layout->lineAt(kept - 1);
            rows->next =
                kept < count ? start + layout->lineAt(kept).textStart() : start + cut.textStart() + cut.textLength();
        }
        m_layoutCache.insert(start, layout.release());
    }
    qsizetype count = rows->rowStarts.size();
    if (!rows->complete) {
        // Estimated from the part laid out so far.
        const qsizetype done = rows->next - m_lines.lineStart(line);
        count = std::max(count + 1, count * m_lines.lineLength(line) / std::max<qsizetype>(1, done));
    }
    if (count != before) {
        m_rowCounts.setCount(line, count);
        updateScrollBar();
    }
    return *rows;
}

QTextLayout *TReadView::pieceLayout(qsizetype line, qsizetype pieceStart) const
{
    if (QTextLayout *layout = m_layoutCache.object(pieceStart))
        return layout;
    m_layoutCache.insert(pieceStart, layPiece(pieceStart, pieceEnd(line, pieceStart)).release());
    return m_layoutCache.object(pieceStart);
}

std::pair<QTextLayout *, QTextLine> TReadView::rowLine(qsizetype line, qsizetype row) const
{
    const LineRows rows = rowsOf(line, row);
    row = std::min(row, rows.rowStarts.size() - 1);
    const qsizetype rowStart = rows.rowStarts[row];
    const qsizetype pieceStart = *(std::upper_bound(rows.pieceStarts.cbegin(), rows.pieceStarts.cend(), rowStart) - 1);
    const qsizetype first =
        std::lower_bound(rows.rowStarts.cbegin(), rows.rowStarts.cend(), pieceStart) - rows.rowStarts.cbegin();
    QTextLayout *layout = pieceLayout(line, pieceStart);
    return {layout, layout->lineAt(int(row - first))};
}

TReadView::RowPlace TReadView::placeOf(qsizetype offset) const
{
    const LineIndex::Position p = m_lines.positionOf(offset);
    const qsizetype at = m_lines.lineStart(p.line) + p.column;
    const LineRows &rows = rowsOf(p.line, 0, at);
    const qsizetype row =
        std::upper_bound(rows.rowStarts.cbegin(), rows.rowStarts.cend(), at) - rows.rowStarts.cbegin() - 1;
    return {p.line, std::max<qsizetype>(0, row)};
}

TReadView::RowPlace TReadView::placeOfRow(qsizetype row) const
{
    const RowCounts::Place place = m_rowCounts.placeOfRow(row);
    // The row may lie past the line's end when the line's count was estimated.
    const LineRows &rows = rowsOf(place.line, place.row);
    return {place.line, std::min<qsizetype>(place.row, rows.rowStarts.size() - 1)};
}

TReadView::RowPlace TReadView::step(RowPlace place, qsizetype rows) const
{
    while (rows > 0) {
        const LineRows &lineRows = rowsOf(place.line, place.row + rows);
        if (place.row + rows < lineRows.rowStarts.size())
            return {place.line, place.row + rows};
        if (place.line + 1 >= m_lines.lineCount())
            return {place.line, lineRows.rowStarts.size() - 1};
        rows -= lineRows.rowStarts.size() - place.row;
        place = {place.line + 1, 0};
    }
    while (rows < 0) {
        if (place.row + rows >= 0)
            return {place.line, place.row + rows};
        if (place.line == 0)
            return {0, 0};
        rows += place.row + 1;
        const qsizetype line = place.line - 1;
        place = {line, rowsOf(line, std::numeric_limits<qsizetype>::max()).rowStarts.size() - 1};
    }
    return place;
}

qsizetype TReadView::rowEnd(RowPlace place) const
{
    const LineRows &rows = rowsOf(place.line, place.row + 1);
    return place.row + 1 < rows.rowStarts.size() ? rows.rowStarts[place.row + 1] : m_lines.lineEnd(place.line);
}

void TReadView::resetLayout()
{
    // Every line one row until it is laid out at this width: the counts and their tree from scratch.
    m_rowCache.clear();
    m_layoutCache.clear();
    m_rowHeight = measureRowHeight();
    m_rowCounts = RowCounts(m_lines.lineCount());
    updateScrollBar();
    viewport()->update();
}

qreal TReadView::topMargin() const
{
    // The margin above the first row, as in the notes editor: it scrolls away with that row.
    return m_top.line == 0 && m_top.row == 0 ? kMargin : 0;
}

qreal TReadView::rowHeight() const
{
    return m_rowHeight;
}

qreal TReadView::measureRowHeight() const
{
    // Every row has the height of an empty one: one font, its leading included.
    QTextLayout probe(QString(), font());
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(layoutWidth());
    probe.endLayout();
    return std::max<qreal>(1, line.height());
}

int TReadView::lastPageRows() const
{
    // As the notes editor reckons its last page: the rows that fit with the text's margins above and
    // below them, less a pixel.
    return std::max(1, int((viewport()->height() - 2 * kMargin - 1) / rowHeight()));
}

qsizetype TReadView::rowsFromTop(RowPlace place) const
{
    return m_rowCounts.rowsBefore(place.line) + place.row - m_rowCounts.rowsBefore(m_top.line) - m_top.row;
}

qreal TReadView::rowTop(RowPlace place) const
{
    return topMargin() + rowsFromTop(place) * rowHeight();
}

void TReadView::updateScrollBar() const
{
    QScrollBar *bar = verticalScrollBar();
    const qsizetype total = m_rowCounts.rowsBefore(m_lines.lineCount());
    const int visible = lastPageRows();
    m_settingScrollBar = true;
    bar->setRange(0, int(std::max<qsizetype>(0, total - visible)));
    bar->setPageStep(visible);
    bar->setSingleStep(1);
    if (m_top.line < m_lines.lineCount())
        bar->setValue(int(m_rowCounts.rowsBefore(m_top.line) + m_top.row));
    m_settingScrollBar = false;
}

void TReadView::scrollTo(RowPlace top)
{
    // No further than the last row at the bottom of the view.
    const RowPlace last = step(placeOf(m_text.size()), -(lastPageRows() - 1));
    if (top.line > last.line || (top.line == last.line && top.row > last.row))
        top = last;
    if (top.line == m_top.line && top.row == m_top.row)
        return;
    m_top = top;
    updateScrollBar();
    viewport()->update();
}

void TReadView::scrollContentsBy(int, int)
{
    if (m_settingScrollBar)
        return;
    m_top = placeOfRow(verticalScrollBar()->value());
    viewport()->update();
}

void TReadView::ensureVisible(qsizetype offset)
{
    // As in the notes editor: a row above the view becomes its top row; a row that reaches the view's
    // bottom edge becomes its lowest row, with as many rows above it as wholly fit.
    const RowPlace place = placeOf(offset);
    if (place.line < m_top.line || (place.line == m_top.line && place.row < m_top.row))
        scrollTo(place);
    else if (rowTop(place) + rowHeight() >= viewport()->height())
        scrollTo(topAbove(place));
}

TReadView::RowPlace TReadView::topAbove(RowPlace bottom) const
{
    // The first line's rows count the margin above it, wherever the view starts.
    const qreal height = viewport()->height();
    RowPlace top = bottom;
    for (qsizetype rows = 2;; ++rows) {
        const RowPlace above = step(top, -1);
        if (same(above, top) || rows * rowHeight() + (above.line == 0 ? kMargin : 0) > height)
            return top;
        top = above;
    }
}

std::pair<qsizetype, qsizetype> TReadView::rowAt(qsizetype offset) const
{
    const RowPlace place = placeOf(offset);
    return {rowsOf(place.line, place.row).rowStarts[place.row], rowEnd(place)};
}

void TReadView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QPalette pal = palette();
    const qreal height = rowHeight();
    const bool focused = hasFocus();
    // Found before any layout is held: finding it may lay out pieces of a long line, and the cache of
    // layouts lets the oldest go.
    const bool showCaret = focused && m_caretOn;
    const RowPlace caretPlace = showCaret ? placeOf(m_caret) : RowPlace{-1, -1};
    RowPlace place = m_top;
    for (qreal y = topMargin(); y < viewport()->height(); y += height) {
        const auto [layout, line] = rowLine(place.line, place.row);
        const LineRows &rows = rowsOf(place.line, place.row);
        const qsizetype rowStart = rows.rowStarts[std::min(place.row, rows.rowStarts.size() - 1)];
        const qsizetype pieceStart = rowStart - line.textStart();
        const QPointF origin(kMargin, y - line.y());
        QList<QTextLayout::FormatRange> selections;
        // Without the focus the selection is not shown, as in the notes editor.
        if (focused)
            selections = selectionRanges(place.line, pieceStart, layout->text().size());
        painter.setPen(pal.color(QPalette::Text));
        // Each row is drawn from the layout of its whole line, which paints neighbouring rows too, over this
        // row's selected text: kept to its own strip, the selection keeps its colours.
        const QRectF rowRect(0, y, viewport()->width(), height);
        painter.setClipRect(rowRect);
        layout->draw(&painter, origin, selections, rowRect);
        if (showCaret && place.line == caretPlace.line && place.row == caretPlace.row)
            layout->drawCursor(&painter, origin, int(m_caret - pieceStart), 1);
        const RowPlace next = step(place, 1);
        if (next.line == place.line && next.row == place.row)
            break;
        place = next;
    }
}

QList<QTextLayout::FormatRange> TReadView::selectionRanges(qsizetype line, qsizetype pieceStart,
                                                           qsizetype pieceLength) const
{
    // A selected line break is one character past its line's text, which the layout draws as a blank's
    // width of highlight, as the notes editor's does.
    const qsizetype selStart = SelStart();
    const qsizetype selEnd = selStart + SelLength();
    const bool lastPiece = pieceStart + pieceLength == m_lines.lineEnd(line);
    const qsizetype end = std::min(pieceLength + (lastPiece ? 1 : 0), selEnd - pieceStart);
    const qsizetype start = std::max<qsizetype>(0, selStart - pieceStart);
    if (end <= start)
        return {};
    QTextLayout::FormatRange range;
    range.start = int(start);
    range.length = int(end - start);
    const QPalette pal = palette();
    range.format.setBackground(pal.brush(QPalette::Active, QPalette::Highlight));
    range.format.setForeground(pal.brush(QPalette::Active, QPalette::HighlightedText));
    return {range};
}

void TReadView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() == m_laidWidth) {
        updateScrollBar();
        return;
    }
    m_laidWidth = viewport()->width();
    // The top row's first character stays at the top; everything is wrapped anew.
    const qsizetype topOffset = rowsOf(m_top.line, m_top.row).rowStarts.value(m_top.row);
    resetLayout();
    m_top = placeOf(topOffset);
    updateScrollBar();
}

QRect TReadView::characterRect(qsizetype offset) const
{
    // Rows off screen lie above or below it, a row height each.
    const RowPlace place = placeOf(offset);
    const qsizetype rowsDown = rowsFromTop(place);
    const auto [layout, line] = rowLine(place.line, place.row);
    const qsizetype pieceStart = rowsOf(place.line, place.row).rowStarts[place.row] - line.textStart();
    const int column = int(offset - pieceStart);
    const qreal x = line.cursorToX(column);
    const qreal next = column < line.textStart() + line.textLength() ? line.cursorToX(column + 1) : x + 1;
    const qreal height = rowHeight();
    return QRectF(kMargin + x, topMargin() + rowsDown * height, std::max<qreal>(1, next - x), height).toAlignedRect();
}

QRect TReadView::cursorRect() const
{
    QRect r = characterRect(m_caret);
    r.setWidth(1);
    return r;
}

qsizetype TReadView::offsetAtRow(RowPlace place, qreal x) const
{
    const auto [layout, line] = rowLine(place.line, place.row);
    const qsizetype pieceStart = rowsOf(place.line, place.row).rowStarts[place.row] - line.textStart();
    return pieceStart + line.xToCursor(x - kMargin);
}

qsizetype TReadView::offsetAt(QPoint point) const
{
    const qreal y = point.y() - topMargin();
    const qsizetype rows = y < 0 ? -1 : qsizetype(y / rowHeight());
    const RowPlace place = step(m_top, rows);
    if (rows < 0 && m_top.line == 0 && m_top.row == 0)
        return 0;
    return offsetAtRow(place, point.x());
}

qreal TReadView::caretX() const
{
    const RowPlace place = placeOf(m_caret);
    const auto [layout, line] = rowLine(place.line, place.row);
    const qsizetype pieceStart = rowsOf(place.line, place.row).rowStarts[place.row] - line.textStart();
    return kMargin + line.cursorToX(int(m_caret - pieceStart));
}

void TReadView::select(qsizetype anchor, qsizetype caret, bool reveal, Report report)
{
    // Never between a break's CR and its LF.
    const auto settle = [this](qsizetype offset) {
        const LineIndex::Position p = m_lines.positionOf(offset);
        return m_lines.lineStart(p.line) + p.column;
    };
    anchor = settle(anchor);
    caret = settle(caret);
    const qsizetype oldAnchor = m_anchor;
    const qsizetype oldCaret = m_caret;
    if (caret != m_caret)
        m_pageYValid = false;
    m_anchor = anchor;
    m_caret = caret;
    if (reveal)
        ensureVisible(caret);
    restartBlink();
    viewport()->update();
    const bool selectionFirst = report != Report::CaretFirst && report != Report::ForcedAfterCaret;
    const bool forced =
        report == Report::ForcedAfterCaret || report == Report::Forced || report == Report::ForcedSelectionOnly;
    const bool caretReported = report != Report::SelectionOnly && report != Report::ForcedSelectionOnly;
    notifyReadViewAccessibility(this, oldAnchor, oldCaret, selectionFirst, forced, caretReported);
}

void TReadView::moveCaret(qsizetype offset, bool extend)
{
    select(extend ? m_anchor : offset, offset);
}

void TReadView::clearMouseUnits()
{
    m_wordOnDoubleClick.reset();
    m_lineOnTripleClick.reset();
}

void TReadView::setSelection(qsizetype start, qsizetype length)
{
    m_desiredX = -1;
    select(start, start + length);
}

void TReadView::selectAll()
{
    m_desiredX = -1;
    // As in the notes editor, the view stays where it is; assistive technology hears of it even when
    // only the ends swap.
    const bool lengthChanged = SelLength() != m_text.size();
    select(0, m_text.size(), false, lengthChanged ? Report::ForcedSelectionOnly : Report::SelectionOnly);
    offerSelection();
}

void TReadView::copy()
{
    if (SelLength() > 0)
        QApplication::clipboard()->setText(codepage::decode(selectedText()));
}

QList<QByteArray> TReadView::displayRows() const
{
    QList<QByteArray> rows;
    for (qsizetype line = 0; line < m_lines.lineCount(); ++line) {
        if (m_lines.lineLength(line) == 0) {
            if (line + 1 < m_lines.lineCount())
                rows.append(QByteArray());
            continue;
        }
        const LineRows lineRows = rowsOf(line, std::numeric_limits<qsizetype>::max());
        for (qsizetype r = 0; r < lineRows.rowStarts.size(); ++r) {
            const qsizetype start = lineRows.rowStarts[r];
            const qsizetype end = r + 1 < lineRows.rowStarts.size() ? lineRows.rowStarts[r + 1] : m_lines.lineEnd(line);
            rows.append(m_text.mid(start, end - start));
        }
    }
    return rows;
}

qsizetype TReadView::nextWord(qsizetype offset) const
{
    const RowPlace place = placeOf(offset);
    if (offset >= m_lines.lineEnd(place.line))
        return place.line + 1 < m_lines.lineCount() ? m_lines.lineStart(place.line + 1) : offset;
    const auto [layout, line] = rowLine(place.line, place.row);
    const qsizetype pieceStart = rowsOf(place.line, place.row).rowStarts[place.row] - line.textStart();
    return pieceStart + layout->nextCursorPosition(int(offset - pieceStart), QTextLayout::SkipWords);
}

qsizetype TReadView::previousWord(qsizetype offset) const
{
    const RowPlace place = placeOf(offset);
    if (offset <= m_lines.lineStart(place.line))
        return place.line > 0 ? m_lines.lineEnd(place.line - 1) : offset;
    const auto [layout, line] = rowLine(place.line, place.row);
    const qsizetype pieceStart = rowsOf(place.line, place.row).rowStarts[place.row] - line.textStart();
    return pieceStart + layout->previousCursorPosition(int(offset - pieceStart), QTextLayout::SkipWords);
}

std::pair<qsizetype, qsizetype> TReadView::wordAround(qsizetype offset) const
{
    const LineIndex::Position p = m_lines.positionOf(offset);
    const qsizetype start = m_lines.lineStart(p.line);
    const auto [first, end] = textunits::wordAt(lineBytes(p.line), p.column);
    return {start + first, start + end};
}

QByteArrayView TReadView::lineBytes(qsizetype line) const
{
    return QByteArrayView(m_text).sliced(m_lines.lineStart(line), m_lines.lineLength(line));
}

void TReadView::offerSelection() const
{
    // The X11 selection, which a middle click elsewhere pastes.
    if (QApplication::clipboard()->supportsSelection() && SelLength() > 0)
        QApplication::clipboard()->setText(codepage::decode(selectedText()), QClipboard::Selection);
}

bool TReadView::event(QEvent *event)
{
    // Tab and Shift+Tab keep the focus here: this is the window's only control.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TReadView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const qsizetype selStart = SelStart();
    const qsizetype selEnd = selStart + SelLength();
    bool keepX = false;
    qsizetype to = m_caret;
    switch (event->key()) {
    case Qt::Key_Left:
        if (control)
            to = previousWord(m_caret);
        else if (!shift && selStart != selEnd)
            to = selStart;
        else
            to = m_caret > 0 && m_text[m_caret - 1] == '\n' && m_caret >= 2 && m_text[m_caret - 2] == '\r'
                ? m_caret - 2
                : std::max<qsizetype>(0, m_caret - 1);
        break;
    case Qt::Key_Right:
        if (control)
            to = nextWord(m_caret);
        else if (!shift && selStart != selEnd)
            to = selEnd;
        else if (m_caret < m_text.size())
            to = m_caret == m_lines.lineEnd(m_lines.lineOf(m_caret)) && m_caret + 1 < m_text.size() ? m_caret + 2
                                                                                                    : m_caret + 1;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!control) {
            if (event->key() == Qt::Key_PageDown)
                pageDown(shift);
            else
                pageUp(shift);
            if (shift)
                offerSelection();
        }
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Ctrl with Up or Down scrolls a row and leaves the caret, as in the notes editor.
        if (control) {
            verticalScrollBar()->triggerAction(event->key() == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                                          : QAbstractSlider::SliderSingleStepAdd);
            return;
        }
        if (m_desiredX < 0)
            m_desiredX = caretX();
        // With no row to go to, nothing changes: a selection stays, as in the notes editor.
        const RowPlace from = placeOf(m_caret);
        const RowPlace target = step(from, event->key() == Qt::Key_Down ? 1 : -1);
        if (same(target, from)) {
            if (shift)
                select(m_anchor, m_caret, false, Report::ForcedAfterCaret);
            return;
        }
        to = offsetAtRow(target, m_desiredX);
        keepX = true;
        break;
    }
    case Qt::Key_Space:
        // A read-only QPlainTextEdit pages with the space bar, the caret staying where it is.
        verticalScrollBar()->triggerAction(shift ? QAbstractSlider::SliderPageStepSub
                                                 : QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_Home:
        to = control ? 0 : rowsOf(placeOf(m_caret).line, placeOf(m_caret).row).rowStarts[placeOf(m_caret).row];
        break;
    case Qt::Key_End:
        if (control) {
            to = m_text.size();
        } else {
            const RowPlace place = placeOf(m_caret);
            to = rowEnd(place);
            // A wrapped row ends before the blank it was broken after, as the notes editor's does.
            if (to < m_lines.lineEnd(place.line) && to > 0 && m_text[to - 1] == ' ')
                --to;
        }
        break;
    default:
        event->ignore();
        return;
    }
    const qreal x = m_desiredX;
    // As the notes editor tells assistive technology: the caret first, and a selection made with Shift
    // even where it stayed the same.
    select(shift ? m_anchor : to, to, true, shift ? Report::ForcedAfterCaret : Report::CaretFirst);
    m_desiredX = keepX ? x : -1;
    if (shift)
        offerSelection();
}

void TReadView::pageDown(bool extend)
{
    // As the notes editor pages: the first row the view did not wholly show becomes its top row (it stays
    // where the text's end is in view), and the caret goes down row by row, keeping its column, until it
    // is as low in the view as it was (paging on, as it was before the first page key).
    ensureVisible(m_caret);
    if (!m_pageYValid)
        m_pageY = rowTop(placeOf(m_caret));
    const qreal height = viewport()->height();
    qreal target = m_pageY;
    RowPlace row = m_top;
    for (qreal y = topMargin();; y += rowHeight()) {
        const RowPlace next = step(row, 1);
        if (y + rowHeight() > height || (same(next, row) && y + rowHeight() + kMargin > height)) {
            scrollTo(row);
            break;
        }
        if (same(next, row)) {
            // The editor's measure of "as low as the view reaches" then.
            target = height + (topMargin() > 0 ? -kMargin : m_top.row * rowHeight());
            break;
        }
        row = next;
    }
    moveByRows(1, target, extend);
}

void TReadView::pageUp(bool extend)
{
    // As the notes editor pages up: the rows that fit above the top row come into view, and the caret
    // goes up row by row, keeping its column, until it is as high in the view as it was; on the first
    // page, to the first row.
    ensureVisible(m_caret);
    if (!m_pageYValid)
        m_pageY = rowTop(placeOf(m_caret));
    const qreal target = topMargin() > 0 ? 0 : m_pageY;
    RowPlace top = m_top;
    for (qsizetype rows = 1;; ++rows) {
        const RowPlace above = step(top, -1);
        if (same(above, top))
            break;
        if (rows * rowHeight() > viewport()->height()) {
            // The editor goes to whole lines: a line's first row that is the top row's own line's is
            // passed for the row above it.
            if (top.row == 0 && top.line == m_top.line)
                top = above;
            break;
        }
        top = above;
    }
    scrollTo(top);
    moveByRows(-1, target, extend);
}

void TReadView::moveByRows(qsizetype direction, qreal targetY, bool extend)
{
    // Row by row, at least one, while the caret's row is short of the height in the view.
    if (m_desiredX < 0)
        m_desiredX = caretX();
    const qreal x = m_desiredX;
    RowPlace place = placeOf(m_caret);
    qsizetype to = m_caret;
    do {
        const RowPlace next = step(place, direction);
        if (same(next, place))
            break;
        place = next;
        to = offsetAtRow(place, x);
    } while (direction > 0 ? rowTop(place) < targetY : rowTop(place) > targetY);
    select(extend ? m_anchor : to, to, true, Report::SelectionFirst);
    m_desiredX = x;
    m_pageYValid = true;
}

void TReadView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_desiredX = -1;
    m_selecting = true;
    const QPoint point = event->position().toPoint();
    // A third click soon after a double click, where it was, selects the line with its break.
    if (m_tripleClick.isActive()
        && (point - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        m_tripleClick.stop();
        const qsizetype line = m_lines.lineOf(m_caret);
        const qsizetype end = line + 1 < m_lines.lineCount() ? m_lines.lineStart(line + 1) : m_lines.lineEnd(line);
        m_lineOnTripleClick = std::pair{m_lines.lineStart(line), end};
        select(m_lines.lineStart(line), end, false, Report::CaretFirst);
        return;
    }
    const qsizetype at = offsetAt(point);
    if (event->modifiers() != Qt::ShiftModifier)
        clearMouseUnits();
    if (event->modifiers() == Qt::ShiftModifier && (m_lineOnTripleClick || m_wordOnDoubleClick))
        extendByUnits(at, point.x());
    else
        select(event->modifiers() == Qt::ShiftModifier ? m_anchor : at, at, false, Report::CaretFirst);
}

void TReadView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !(m_selecting || m_wordOnDoubleClick || m_lineOnTripleClick))
        return;
    m_dragPoint = event->position().toPoint();
    // Past the top or bottom edge the view scrolls on while the button is held, selecting as it goes.
    if (viewport()->rect().contains(m_dragPoint))
        m_scrollTimer.stop();
    else if (!m_scrollTimer.isActive())
        m_scrollTimer.start(100, this);
    dragTo(m_dragPoint);
}

void TReadView::dragTo(QPoint point)
{
    const qsizetype at = offsetAt(point);
    if (m_lineOnTripleClick || m_wordOnDoubleClick)
        extendByUnits(at, point.x());
    else if (m_selecting)
        select(m_anchor, at, false, Report::ForcedAfterCaret);
}

void TReadView::extendByUnits(qsizetype at, qreal x)
{
    // As the notes editor extends a selection begun with a double or triple click: by whole lines, or by
    // whole words, to the end of the word under the pointer that the pointer is nearer to, while the
    // word first selected stays selected.
    const auto [unitStart, unitEnd] = m_lineOnTripleClick ? *m_lineOnTripleClick : *m_wordOnDoubleClick;
    if (at >= unitStart && at <= unitEnd) {
        select(unitStart, unitEnd, true, Report::SelectionFirst);
        return;
    }
    if (m_lineOnTripleClick) {
        const qsizetype line = m_lines.lineOf(at);
        if (at < unitEnd)
            select(unitEnd, m_lines.lineStart(line), false, Report::ForcedAfterCaret);
        else
            select(unitStart, line + 1 < m_lines.lineCount() ? m_lines.lineStart(line + 1) : m_lines.lineEnd(line),
                   false, Report::ForcedAfterCaret);
        return;
    }
    const LineIndex::Position p = m_lines.positionOf(at);
    const QByteArrayView line = lineBytes(p.line);
    const qsizetype lineStart = m_lines.lineStart(p.line);
    const qsizetype startColumn = textunits::wordAt(line, p.column).first;
    const qsizetype endColumn = textunits::wordEnd(line, startColumn);
    const qsizetype wordStart = lineStart + startColumn;
    const qsizetype wordEnd = lineStart + endColumn;
    // The pointer must be over the word, and the word within one row.
    if (wordStart == at || wordEnd == wordStart || !same(placeOf(wordStart), placeOf(wordEnd)))
        return;
    const qreal startX = xOf(wordStart);
    const qreal endX = xOf(wordEnd);
    if (x < startX || x > endX)
        return;
    const qsizetype anchor = at < unitEnd ? unitEnd : unitStart;
    select(anchor, x - startX < endX - x ? wordStart : wordEnd, false, Report::ForcedAfterCaret);
}

qreal TReadView::xOf(qsizetype offset) const
{
    const RowPlace place = placeOf(offset);
    const auto [layout, line] = rowLine(place.line, place.row);
    const qsizetype pieceStart = rowsOf(place.line, place.row).rowStarts[place.row] - line.textStart();
    return kMargin + line.cursorToX(int(offset - pieceStart));
}

void TReadView::autoScroll()
{
    // As the notes editor: the selection follows the pointer, and the view scrolls a row, the sooner the
    // further the pointer is past the edge.
    dragTo(m_dragPoint);
    const QRect visible = viewport()->rect();
    const int past = std::max(m_dragPoint.y() - visible.top(), visible.bottom() - m_dragPoint.y()) - visible.height();
    if (past < 0)
        return;
    m_scrollTimer.start(autoScrollInterval(past), this);
    verticalScrollBar()->triggerAction(m_dragPoint.y() < visible.center().y() ? QAbstractSlider::SliderSingleStepSub
                                                                              : QAbstractSlider::SliderSingleStepAdd);
}

void TReadView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_scrollTimer.isActive()) {
        m_scrollTimer.stop();
        ensureVisible(m_caret);
    }
    if (!m_selecting)
        return;
    m_selecting = false;
    offerSelection();
    select(m_anchor, m_caret, false, Report::Forced);
}

void TReadView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The word under the pointer, as the notes editor finds it; none in an empty row, or past a line's
    // end after a blank or a stop. A third click may follow.
    const QPoint point = event->position().toPoint();
    const qsizetype at = offsetAt(point);
    clearMouseUnits();
    const RowPlace place = placeOf(at);
    auto [start, end] = std::pair{at, at};
    if (rowEnd(place) > rowsOf(place.line, place.row).rowStarts[place.row])
        std::tie(start, end) = wordAround(at);
    select(start, end, false, Report::SelectionFirst);
    if (end > start)
        m_wordOnDoubleClick = std::pair{start, end};
    m_desiredX = -1;
    m_tripleClickPoint = point;
    m_tripleClick.start(QApplication::doubleClickInterval(), this);
    offerSelection();
}

void TReadView::wheelEvent(QWheelEvent *event)
{
    // With Ctrl a read-only QPlainTextEdit zooms, which does nothing to a font sized in pixels.
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TReadView::contextMenuEvent(QContextMenuEvent *event)
{
    // As a read-only QPlainTextEdit's own menu.
    QMenu menu(this);
    QAction *copyItem =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, &TReadView::copy);
    copyItem->setShortcut(QKeySequence::Copy);
    copyItem->setEnabled(SelLength() > 0);
    menu.addSeparator();
    QAction *all =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this, &TReadView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!m_text.isEmpty());
    menu.exec(event->globalPos());
}

void TReadView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void TReadView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    m_caretOn = false;
    viewport()->update();
}

void TReadView::restartBlink()
{
    m_caretOn = hasFocus();
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        m_blink.start(period, this);
    else
        m_blink.stop();
}

void TReadView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretOn = !m_caretOn;
        viewport()->update(cursorRect().adjusted(-1, -1, 1, 1));
    } else if (event->timerId() == m_scrollTimer.timerId()) {
        autoScroll();
    } else if (event->timerId() == m_tripleClick.timerId()) {
        m_tripleClick.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TReadView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        const qsizetype topOffset = rowsOf(m_top.line, m_top.row).rowStarts.value(m_top.row);
        resetLayout();
        m_top = placeOf(topOffset);
        updateScrollBar();
    }
}

} // namespace tk
