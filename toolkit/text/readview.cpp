// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text/readview.h"

#include "toolkit/core/codepage.h"
#include "toolkit/core/textunits.h"
#include "toolkit/text/readviewaccess.h"
#include "toolkit/text/viewface.h"
#include "toolkit/text/wraprule.h"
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

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace tk {

namespace {

// Milliseconds between the rows a drag-selection scrolls with the pointer so far past the view's edge:
// QPlainTextEdit's curve, ten rows a second up to 7 pixels past, faster with the square of the distance.
int autoScrollInterval(int pixelsPast)
{
    const int distance = std::max(7, pixelsPast);
    return 4900 / (distance * distance);
}

} // namespace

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
    m_layout.setRowCountChanged([this] { rowCountChanged(); });
    m_layout.setFont(font());
    m_layout.setWidth(wrap::rowWidth(viewport()->width()));
    m_layout.setText(&m_text, &m_lines);
}

TReadView::~TReadView() = default;

qsizetype TReadView::capacity() const
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qsizetype(pages) * pageSize : std::numeric_limits<qsizetype>::max();
}

void TReadView::replaceText(QByteArray text)
{
    LineIndex lines(text);
    m_text = std::move(text);
    m_lines = std::move(lines);
    m_anchor = m_caret = 0;
    m_desiredX = -1;
    m_top = {};
    m_fracture = 0;
    m_layout.setText(&m_text, &m_lines);
    viewport()->update();
    notifyReadViewAccessibility(this, -1, -1, true, true, true);
}

void TReadView::useViewFace()
{
    setFont(viewFace());
}

void TReadView::rowCountChanged()
{
    updateScrollBar();
}

void TReadView::relayout()
{
    // The top row's first character stays at the top; everything is wrapped anew.
    const qsizetype topOffset = m_layout.rowStart(m_top);
    m_layout.setFont(font());
    m_layout.setWidth(wrap::rowWidth(viewport()->width()));
    m_top = m_layout.placeOf(topOffset);
    m_fracture = 0;
    updateScrollBar();
    viewport()->update();
}

qreal TReadView::topMargin() const
{
    // Where the top row's top is in the view: below the margin above the text at its start, and
    // elsewhere where the notes editor's offset puts it.
    return m_top.row * m_layout.rowHeight() - verticalOffset();
}

qreal TReadView::lineOffset(Place top) const
{
    // QPlainTextEdit's offset of a top row from its line's top: it measures the rows above by the last
    // one's natural bottom (its text's height, a little less than the row's), and at the text's start
    // it is minus the margin above the text.
    if (top == Place{})
        return -wrap::kMargin;
    if (top.row == 0)
        return 0;
    return (top.row - 1) * m_layout.rowHeight() + m_layout.naturalRowHeight();
}

qreal TReadView::verticalOffset() const
{
    return lineOffset(m_top) + m_fracture;
}

qsizetype TReadView::rowsIn(qsizetype line)
{
    return m_layout.placeOf(m_lines.lineEnd(line)).row + 1;
}

qsizetype TReadView::rowsUpTo(qsizetype line, qsizetype most)
{
    // A long line is laid out only as far as the rows asked for.
    const Place probe = m_layout.step({line, 0}, most);
    return probe.line == line ? probe.row + 1 : rowsIn(line);
}

void TReadView::setTop(Place top)
{
    // As the editor scrolls: by whole pixels, keeping the remainder for the next time.
    const qreal moved =
        -(m_layout.rowNumber({top.line, 0}) - m_layout.rowNumber({m_top.line, 0})) * m_layout.rowHeight()
        + verticalOffset() - lineOffset(top);
    const int pixels = int(moved);
    m_fracture = pixels != 0 && viewport()->isVisible() ? moved - pixels : 0;
    m_top = top;
}

int TReadView::lastPageRows() const
{
    // As the notes editor reckons its last page: the rows that fit with the text's margins above and
    // below them, less a pixel.
    return std::max(1, int((viewport()->height() - 2 * wrap::kMargin - 1) / m_layout.rowHeight()));
}

qreal TReadView::rowTop(Place place) const
{
    return topMargin() + (m_layout.rowNumber(place) - m_layout.rowNumber(m_top)) * m_layout.rowHeight();
}

void TReadView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int visible = lastPageRows();
    m_settingScrollBar = true;
    bar->setRange(0, int(std::max<qsizetype>(0, m_layout.rowCount() - visible)));
    bar->setPageStep(visible);
    bar->setSingleStep(1);
    if (m_top.line < m_lines.lineCount())
        bar->setValue(int(m_layout.rowNumber(m_top)));
    m_settingScrollBar = false;
}

void TReadView::scrollTo(Place top)
{
    // No further than the last row at the bottom of the view: a page's rows down from the top tell
    // whether the end is near, without laying out the rest of a long last line.
    const int rows = lastPageRows() - 1;
    const Place bottom = m_layout.step(top, rows);
    if (m_layout.step(bottom, 1) == bottom)
        top = std::min(top, m_layout.step(bottom, -rows));
    if (top == m_top)
        return;
    setTop(top);
    updateScrollBar();
    viewport()->update();
}

void TReadView::scrollContentsBy(int, int)
{
    if (m_settingScrollBar)
        return;
    const Place top = m_layout.placeOfRow(verticalScrollBar()->value());
    if (top != m_top)
        setTop(top);
    viewport()->update();
}

void TReadView::ensureVisible(qsizetype offset)
{
    // As in the notes editor: a row above the view becomes its top row; a row whose text reaches the
    // view's bottom edge becomes its lowest row, with as many rows above it as wholly fit.
    const Place place = m_layout.placeOf(offset);
    const qreal top = rowTop(place);
    if (top + m_layout.naturalRowHeight() >= viewport()->height())
        scrollTo(topAbove(place));
    else if (top < 0)
        scrollTo(place);
}

TReadView::Place TReadView::topAbove(Place bottom)
{
    // The editor goes back over whole lines until they fill the view, then down to the first row of the
    // line reached from which the rest fits; the first line counts the margin above it.
    const qreal height = viewport()->height();
    const qreal rowHeight = m_layout.rowHeight();
    qreal filled = bottom.row * rowHeight + m_layout.naturalRowHeight();
    qsizetype line = bottom.line;
    qsizetype below = line;
    while (filled < height && line > 0) {
        below = line;
        --line;
        filled += rowsIn(line) * rowHeight;
    }
    const qreal margin = line == 0 ? wrap::kMargin : 0;
    const qsizetype rows = rowsIn(line);
    for (qsizetype row = 0; row < rows; ++row) {
        if (filled + margin - row * rowHeight <= height)
            return {line, row};
    }
    return {below, 0};
}

std::pair<qsizetype, qsizetype> TReadView::rowAt(qsizetype offset)
{
    const Place place = m_layout.placeOf(offset);
    return {m_layout.rowStart(place), m_layout.rowEnd(place)};
}

void TReadView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QPalette pal = palette();
    const qreal height = m_layout.rowHeight();
    const bool focused = hasFocus();
    // Found before any layout is held: finding it may lay out pieces of a long line, and the cache of
    // layouts lets the oldest go.
    const bool showCaret = focused && m_caretOn;
    const Place caretPlace = showCaret ? m_layout.placeOf(m_caret) : Place{-1, -1};
    Place place = m_top;
    for (qreal y = topMargin(); y < viewport()->height(); y += height) {
        const ReadLayout::Row row = m_layout.row(place);
        QTextLayout *layout = row.layout;
        const qsizetype pieceStart = row.pieceStart;
        const QPointF origin(wrap::kMargin, y - row.line.y());
        // Without the focus the selection is not shown, as in the notes editor.
        const QList<QTextLayout::FormatRange> selections = focused
            ? selectionRanges(place.line, pieceStart, layout->text().size())
            : QList<QTextLayout::FormatRange>();
        painter.setPen(pal.color(QPalette::Text));
        // Each row is drawn from the layout of its whole line, which paints neighbouring rows too, over this
        // row's selected text: kept to its own strip, the selection keeps its colours.
        const QRectF rowRect(0, y, viewport()->width(), height);
        painter.setClipRect(rowRect);
        layout->draw(&painter, origin, selections, rowRect);
        if (showCaret && place == caretPlace)
            layout->drawCursor(&painter, origin, int(m_caret - pieceStart), 1);
        const Place next = m_layout.step(place, 1);
        if (next == place)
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
    relayout();
}

QRect TReadView::characterRect(qsizetype offset)
{
    // Rows off screen lie above or below it, a row height each.
    const Place place = m_layout.placeOf(offset);
    const qsizetype rowsDown = m_layout.rowNumber(place) - m_layout.rowNumber(m_top);
    const auto [x, next] = m_layout.xOf(offset);
    const qreal height = m_layout.rowHeight();
    return QRectF(wrap::kMargin + x, topMargin() + rowsDown * height, std::max<qreal>(1, next - x), height)
        .toAlignedRect();
}

QRect TReadView::cursorRect()
{
    QRect r = characterRect(m_caret);
    r.setWidth(1);
    return r;
}

qsizetype TReadView::offsetAt(QPoint point)
{
    const qreal y = point.y() - topMargin();
    const qsizetype rows = y < 0 ? -1 : qsizetype(y / m_layout.rowHeight());
    if (rows < 0 && m_top == Place{})
        return 0;
    return m_layout.offsetAt(m_layout.step(m_top, rows), point.x() - wrap::kMargin);
}

qreal TReadView::caretX()
{
    return wrap::kMargin + m_layout.xOf(m_caret).first;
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
    // As in the notes editor, the view stays where it is; assistive technology hears of the selection
    // alone, and even when only its ends swap.
    const bool lengthChanged = SelLength() != m_text.size();
    select(0, m_text.size(), false, lengthChanged ? Report::ForcedSelectionOnly : Report::SelectionOnly);
    offerSelection();
}

void TReadView::copy()
{
    if (SelLength() > 0)
        QApplication::clipboard()->setMimeData(new TextMimeData(m_text, SelStart(), SelLength()));
}

QList<QByteArray> TReadView::displayRows() const
{
    // Laid out apart from what the view shows, which stays as it is.
    ReadLayout all;
    all.setFont(font());
    all.setWidth(wrap::rowWidth(viewport()->width()));
    all.setText(&m_text, &m_lines);
    return all.displayRows();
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

// clang-format off
const TReadView::KeyMotion TReadView::kKeyMotions[] = {
    {Qt::Key_Left,     &TReadView::charLeft,  false},
    {Qt::Key_Right,    &TReadView::charRight, false},
    {Qt::Key_Up,       &TReadView::rowUp,     true},
    {Qt::Key_Down,     &TReadView::rowDown,   true},
    {Qt::Key_PageUp,   &TReadView::pageUp,    true},
    {Qt::Key_PageDown, &TReadView::pageDown,  true},
    {Qt::Key_Home,     &TReadView::home,      false},
    {Qt::Key_End,      &TReadView::end,       false},
    {Qt::Key_Space,    &TReadView::space,     false},
};
// clang-format on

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
    const auto row = std::find_if(std::begin(kKeyMotions), std::end(kKeyMotions),
                                  [event](const KeyMotion &motion) { return motion.key == event->key(); });
    if (row == std::end(kKeyMotions)) {
        event->ignore();
        return;
    }
    if (row->keepsColumn && m_desiredX < 0)
        m_desiredX = caretX();
    const std::optional<qsizetype> to = (this->*row->motion)(event->modifiers());
    if (!to)
        return;
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const qreal x = m_desiredX;
    // As the notes editor tells assistive technology: the caret first, and a selection made with Shift
    // even where it stayed the same.
    select(shift ? m_anchor : *to, *to, true, shift ? Report::ForcedAfterCaret : Report::CaretFirst);
    m_desiredX = row->keepsColumn ? x : -1;
    if (shift)
        offerSelection();
}

std::optional<qsizetype> TReadView::charLeft(Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier))
        return m_layout.previousWord(m_caret);
    if (!modifiers.testFlag(Qt::ShiftModifier) && SelLength() > 0)
        return SelStart();
    // A line break is passed over whole.
    if (m_caret >= 2 && m_text[m_caret - 1] == '\n' && m_text[m_caret - 2] == '\r')
        return m_caret - 2;
    return std::max<qsizetype>(0, m_caret - 1);
}

std::optional<qsizetype> TReadView::charRight(Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier))
        return m_layout.nextWord(m_caret);
    if (!modifiers.testFlag(Qt::ShiftModifier) && SelLength() > 0)
        return SelStart() + SelLength();
    if (m_caret >= m_text.size())
        return m_caret;
    const bool atBreak = m_caret == m_lines.lineEnd(m_lines.lineOf(m_caret)) && m_caret + 1 < m_text.size();
    return m_caret + (atBreak ? 2 : 1);
}

std::optional<qsizetype> TReadView::lineMove(int direction, Qt::KeyboardModifiers modifiers)
{
    // Ctrl with Up or Down scrolls a row and leaves the caret, as in the notes editor.
    if (modifiers.testFlag(Qt::ControlModifier)) {
        verticalScrollBar()->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                                         : QAbstractSlider::SliderSingleStepAdd);
        return std::nullopt;
    }
    // With no row to go to, nothing changes: a selection stays, as in the notes editor.
    const Place from = m_layout.placeOf(m_caret);
    const Place target = m_layout.step(from, direction);
    if (target == from) {
        if (modifiers.testFlag(Qt::ShiftModifier))
            select(m_anchor, m_caret, false, Report::ForcedAfterCaret);
        return std::nullopt;
    }
    return m_layout.offsetAt(target, m_desiredX - wrap::kMargin);
}

std::optional<qsizetype> TReadView::pageMove(int direction, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier))
        return std::nullopt;
    // As the notes editor pages: the caret is shown first; its height in the view before the first of a
    // run of page keys is the height it goes back to, row by row, once the view has scrolled.
    ensureVisible(m_caret);
    if (!m_pageYValid)
        m_pageY = rowTop(m_layout.placeOf(m_caret));
    qreal target = m_pageY;
    if (direction > 0) {
        // At the text's end the caret goes as low as the view reaches, by the editor's measure of it.
        if (!scrollPageDown())
            target = viewport()->height() + verticalOffset();
    } else {
        // On the first page, to the first row.
        if (m_top == Place{})
            target = 0;
        scrollPageUp();
    }
    moveByRows(direction, target, modifiers.testFlag(Qt::ShiftModifier));
    return std::nullopt;
}

bool TReadView::scrollPageDown()
{
    // As the editor: the lines that wholly fit are passed, and the first row of the next whose text does
    // not wholly fit becomes the top row (its last row at most); the view stays where the text's last
    // line, with the margin below it, fits (false then).
    const qreal rowHeight = m_layout.rowHeight();
    const qreal bottom = verticalOffset() + viewport()->height();
    const qsizetype lastLine = m_lines.lineCount() - 1;
    qreal filled = 0;
    qsizetype line = m_top.line;
    for (;; ++line) {
        const qsizetype room = std::max<qsizetype>(0, qsizetype((bottom - filled) / rowHeight)) + 1;
        const qreal lineHeight = rowsUpTo(line, room) * rowHeight + (line == lastLine ? wrap::kMargin : 0);
        if (filled + lineHeight > bottom)
            break;
        if (line == lastLine)
            return false;
        filled += lineHeight;
    }
    const qsizetype rows = rowsUpTo(line, std::max<qsizetype>(0, qsizetype((bottom - filled) / rowHeight)) + 1);
    qsizetype row = 0;
    while (row < rows - 1 && row * rowHeight + m_layout.naturalRowHeight() <= bottom - filled)
        ++row;
    scrollTo({line, row});
    return true;
}

void TReadView::scrollPageUp()
{
    // As the editor: back over whole lines until a page above the view is reached, then down to the
    // first row of the line reached that starts within it (or the line's last row, where the next line
    // is the top row's own).
    const qreal rowHeight = m_layout.rowHeight();
    const qreal top = verticalOffset() - viewport()->height();
    qreal filled = 0;
    qsizetype line = m_top.line;
    while (filled >= top && line > 0) {
        --line;
        filled -= rowsIn(line) * rowHeight;
    }
    const qsizetype rows = rowsIn(line);
    qsizetype row = 0;
    while (row < rows && row * rowHeight < top - filled)
        ++row;
    if (row == rows) {
        if (line + 1 < m_lines.lineCount() && line + 1 != m_top.line) {
            ++line;
            row = 0;
        } else {
            --row;
        }
    }
    scrollTo({line, row});
}

void TReadView::moveByRows(int direction, qreal targetY, bool extend)
{
    const qreal x = m_desiredX;
    Place place = m_layout.placeOf(m_caret);
    qsizetype to = m_caret;
    do {
        const Place next = m_layout.step(place, direction);
        if (next == place)
            break;
        place = next;
        to = m_layout.offsetAt(place, x - wrap::kMargin);
    } while (direction > 0 ? rowTop(place) < targetY : rowTop(place) > targetY);
    select(extend ? m_anchor : to, to, true, Report::SelectionFirst);
    m_desiredX = x;
    m_pageYValid = true;
    if (extend)
        offerSelection();
}

std::optional<qsizetype> TReadView::home(Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier))
        return 0;
    return m_layout.rowStart(m_layout.placeOf(m_caret));
}

std::optional<qsizetype> TReadView::end(Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier))
        return m_text.size();
    const Place place = m_layout.placeOf(m_caret);
    const qsizetype to = m_layout.rowEnd(place);
    // A wrapped row ends before the blank it was broken after, as the notes editor's does.
    if (to < m_lines.lineEnd(place.line) && to > 0 && m_text[to - 1] == ' ')
        return to - 1;
    return to;
}

std::optional<qsizetype> TReadView::space(Qt::KeyboardModifiers modifiers)
{
    // A read-only QPlainTextEdit pages with the space bar, the caret staying where it is.
    verticalScrollBar()->triggerAction(modifiers.testFlag(Qt::ShiftModifier) ? QAbstractSlider::SliderPageStepSub
                                                                             : QAbstractSlider::SliderPageStepAdd);
    return std::nullopt;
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
    // There must be a word (none at a line's start, nor at its end after a blank or a stop), the pointer
    // over it, and the word within one row.
    const bool noWord = p.column == 0 || (p.column == line.size() && startColumn == p.column) || wordEnd == wordStart;
    if (noWord || m_layout.placeOf(wordStart) != m_layout.placeOf(wordEnd))
        return;
    const qreal startX = wrap::kMargin + m_layout.xOf(wordStart).first;
    const qreal endX = wrap::kMargin + m_layout.xOf(wordEnd).first;
    if (x < startX || x > endX)
        return;
    const qsizetype anchor = at < unitEnd ? unitEnd : unitStart;
    select(anchor, x - startX < endX - x ? wordStart : wordEnd, false, Report::ForcedAfterCaret);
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
    const Place place = m_layout.placeOf(at);
    auto [start, end] = std::pair{at, at};
    if (m_layout.rowEnd(place) > m_layout.rowStart(place))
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
    if (event->type() == QEvent::FontChange)
        relayout();
}

} // namespace tk
