// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text/readview.h"

#include "toolkit/core/codepage.h"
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
    m_layout.setText(&m_text, &m_lines);
    viewport()->update();
    notifyReadViewAccessibility(this, true, true);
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
    updateScrollBar();
    viewport()->update();
}

qreal TReadView::topMargin() const
{
    // The margin above the first row, as in the notes editor: it scrolls away with that row.
    return m_top == Place{} ? wrap::kMargin : 0;
}

int TReadView::visibleRows() const
{
    return std::max(1, int((viewport()->height() - topMargin()) / m_layout.rowHeight()));
}

void TReadView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int visible = visibleRows();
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
    // No further than the last row at the bottom of the view: a view's rows down from the top tell
    // whether the end is near, without laying out the rest of a long last line.
    const int rows = visibleRows() - 1;
    const Place bottom = m_layout.step(top, rows);
    if (m_layout.step(bottom, 1) == bottom)
        top = std::min(top, m_layout.step(bottom, -rows));
    if (top == m_top)
        return;
    m_top = top;
    updateScrollBar();
    viewport()->update();
}

void TReadView::scrollContentsBy(int, int)
{
    if (m_settingScrollBar)
        return;
    m_top = m_layout.placeOfRow(verticalScrollBar()->value());
    viewport()->update();
}

void TReadView::ensureVisible(qsizetype offset)
{
    const Place place = m_layout.placeOf(offset);
    if (place < m_top)
        scrollTo(place);
    else if (place > m_layout.step(m_top, visibleRows() - 1))
        scrollTo(m_layout.step(place, -(visibleRows() - 1)));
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
    const qsizetype selStart = SelStart();
    const qsizetype selEnd = selStart + SelLength();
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
        if (showCaret && place == caretPlace)
            layout->drawCursor(&painter, origin, int(m_caret - pieceStart), 1);
        const Place next = m_layout.step(place, 1);
        if (next == place)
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
    // Laid out apart from what the view shows, which stays as it is.
    ReadLayout all;
    all.setFont(font());
    all.setWidth(wrap::rowWidth(viewport()->width()));
    all.setText(&m_text, &m_lines);
    return all.displayRows();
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
    moveCaret(*to, shift);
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
    const Place from = m_layout.placeOf(m_caret);
    const Place target = m_layout.step(from, direction);
    return target == from ? m_caret : m_layout.offsetAt(target, m_desiredX - wrap::kMargin);
}

std::optional<qsizetype> TReadView::pageMove(int direction, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier))
        return std::nullopt;
    // The view scrolls a page; the caret moves to the row at the height it had in the view, or to the
    // end in that direction when there is no row to go to.
    const Place from = m_layout.placeOf(m_caret);
    const qreal caretY = characterRect(m_caret).top();
    scrollTo(m_layout.step(m_top, direction * visibleRows()));
    const qreal rows = (caretY - topMargin()) / m_layout.rowHeight();
    const Place target = m_layout.step(m_top, qsizetype(std::ceil(rows)) - (direction > 0 ? 0 : 1));
    if (target == from)
        return direction > 0 ? m_text.size() : 0;
    return m_layout.offsetAt(target, m_desiredX - wrap::kMargin);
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
    scrollTo(m_layout.step(m_top, rows));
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
    if (event->type() == QEvent::FontChange)
        relayout();
}

} // namespace tk
