// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text/readview.h"

#include "toolkit/core/apperror.h"
#include "toolkit/core/codepage.h"
#include "toolkit/text/textmime.h"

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

} // namespace

// In readviewaccess.cpp.
void installReadViewAccessibility();
void notifyReadViewAccessibility(TReadView *view, bool selectionChanged, bool caretChanged);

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
    // The index ends at the first zero byte, and so does the text, keeping nothing past it.
    LineIndex lines(text);
    if (lines.textSize() > capacity())
        throw AppError(QStringLiteral("Text exceeds memo capacity"));
    if (lines.textSize() < text.size()) {
        text.truncate(lines.textSize());
        text.squeeze();
    }
    m_text = std::move(text);
    m_lines = std::move(lines);
    m_anchor = m_caret = 0;
    m_desiredX = -1;
    m_top = {};
    resetLayout();
    notifyReadViewAccessibility(this, true, true);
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

int TReadView::visibleRows() const
{
    return std::max(1, int((viewport()->height() - topMargin()) / rowHeight()));
}

void TReadView::updateScrollBar() const
{
    QScrollBar *bar = verticalScrollBar();
    const qsizetype total = m_rowCounts.rowsBefore(m_lines.lineCount());
    const int visible = visibleRows();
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
    const RowPlace last = step(placeOf(m_text.size()), -(visibleRows() - 1));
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
    const RowPlace place = placeOf(offset);
    if (place.line < m_top.line || (place.line == m_top.line && place.row < m_top.row)) {
        scrollTo(place);
        return;
    }
    const RowPlace bottom = step(m_top, visibleRows() - 1);
    if (place.line > bottom.line || (place.line == bottom.line && place.row > bottom.row))
        scrollTo(step(place, -(visibleRows() - 1)));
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
    const qsizetype selStart = SelStart();
    const qsizetype selEnd = selStart + SelLength();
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
        if (focused && selEnd > pieceStart && selStart < pieceStart + layout->text().size() && selStart != selEnd) {
            QTextLayout::FormatRange range;
            range.start = int(std::max<qsizetype>(0, selStart - pieceStart));
            range.length = int(std::min<qsizetype>(layout->text().size(), selEnd - pieceStart)) - range.start;
            range.format.setBackground(pal.brush(QPalette::Active, QPalette::Highlight));
            range.format.setForeground(pal.brush(QPalette::Active, QPalette::HighlightedText));
            selections.append(range);
        }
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
    qsizetype rowsDown = 0;
    if (place.line < m_top.line || (place.line == m_top.line && place.row < m_top.row))
        rowsDown = -(m_rowCounts.rowsBefore(m_top.line) + m_top.row - m_rowCounts.rowsBefore(place.line) - place.row);
    else
        rowsDown = m_rowCounts.rowsBefore(place.line) + place.row - m_rowCounts.rowsBefore(m_top.line) - m_top.row;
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

void TReadView::select(qsizetype anchor, qsizetype caret, bool reveal)
{
    // Never between a break's CR and its LF.
    const auto settle = [this](qsizetype offset) {
        const LineIndex::Position p = m_lines.positionOf(offset);
        return m_lines.lineStart(p.line) + p.column;
    };
    anchor = settle(anchor);
    caret = settle(caret);
    const bool selectionChanged = anchor != m_anchor || caret != m_caret;
    const bool caretChanged = caret != m_caret;
    m_anchor = anchor;
    m_caret = caret;
    if (reveal)
        ensureVisible(caret);
    restartBlink();
    viewport()->update();
    notifyReadViewAccessibility(this, selectionChanged, caretChanged);
}

void TReadView::moveCaret(qsizetype offset, bool extend)
{
    select(extend ? m_anchor : offset, offset);
}

void TReadView::setSelection(qsizetype start, qsizetype length)
{
    m_desiredX = -1;
    select(start, start + length);
}

void TReadView::selectAll()
{
    m_desiredX = -1;
    // As in the notes editor, the view stays where it is.
    select(0, m_text.size(), false);
    offerSelection();
}

void TReadView::copy()
{
    if (SelLength() > 0)
        QApplication::clipboard()->setMimeData(new TextMimeData(m_text, SelStart(), SelLength()));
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
    const qsizetype line = m_lines.lineOf(offset);
    const qsizetype start = m_lines.lineStart(line);
    const QString text = codepage::decode(QByteArrayView(m_text).sliced(start, m_lines.lineLength(line)));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype first = offset - start;
    for (; first > 0; --first) {
        finder.setPosition(int(first));
        if (first < text.size() && finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
            break;
    }
    qsizetype end = first;
    for (; end < text.size(); ++end) {
        finder.setPosition(int(end));
        if (finder.boundaryReasons().testFlag(QTextBoundaryFinder::EndOfItem))
            break;
    }
    return {start + first, start + end};
}

void TReadView::offerSelection() const
{
    // The X11 selection, which a middle click elsewhere pastes.
    if (QApplication::clipboard()->supportsSelection() && SelLength() > 0)
        QApplication::clipboard()->setMimeData(new TextMimeData(m_text, SelStart(), SelLength()),
                                               QClipboard::Selection);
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
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // Ctrl with Up or Down scrolls a row and leaves the caret, as in the notes editor.
        if (control && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            verticalScrollBar()->triggerAction(event->key() == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                                          : QAbstractSlider::SliderSingleStepAdd);
            return;
        }
        if (control)
            return;
        const bool page = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
        const bool down = event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown;
        if (m_desiredX < 0)
            m_desiredX = caretX();
        const RowPlace from = placeOf(m_caret);
        RowPlace target = step(from, down ? 1 : -1);
        if (page) {
            // The view scrolls a page; the caret moves to the row at the height it had in the view, or
            // to the end in that direction when there is no row to go to.
            const qreal caretY = characterRect(m_caret).top();
            scrollTo(step(m_top, (down ? 1 : -1) * visibleRows()));
            const qreal rows = (caretY - topMargin()) / rowHeight();
            target = step(m_top, qsizetype(std::ceil(rows)) - (down ? 0 : 1));
            if (target.line == from.line && target.row == from.row)
                to = down ? m_text.size() : 0;
            else
                to = offsetAtRow(target, m_desiredX);
        } else if (target.line != from.line || target.row != from.row) {
            to = offsetAtRow(target, m_desiredX);
        }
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
    moveCaret(to, shift);
    m_desiredX = keepX ? x : -1;
    if (shift)
        offerSelection();
}

void TReadView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_desiredX = -1;
    const qsizetype at = offsetAt(event->position().toPoint());
    moveCaret(at, event->modifiers().testFlag(Qt::ShiftModifier));
    m_selecting = true;
}

void TReadView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_dragPoint = event->position().toPoint();
    // Past the top or bottom edge the view scrolls on while the button is held, selecting as it goes.
    if (viewport()->rect().contains(m_dragPoint))
        m_scrollTimer.stop();
    else if (!m_scrollTimer.isActive())
        m_scrollTimer.start(50, this);
    moveCaret(offsetAt(m_dragPoint), true);
}

void TReadView::autoScroll()
{
    const int height = viewport()->height();
    const qsizetype rows = m_dragPoint.y() < 0 ? -1 : m_dragPoint.y() >= height ? 1 : 0;
    scrollTo(step(m_top, rows));
    const QPoint inside(m_dragPoint.x(), rows < 0 ? 0 : rows > 0 ? height - 1 : m_dragPoint.y());
    moveCaret(offsetAt(inside), true);
}

void TReadView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_scrollTimer.stop();
    m_selecting = false;
    offerSelection();
}

void TReadView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype at = offsetAt(event->position().toPoint());
    const auto [start, end] = wordAround(at);
    select(start, end);
    m_desiredX = -1;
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
