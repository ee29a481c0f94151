// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text/readlayout.h"

#include "toolkit/core/codepage.h"
#include "toolkit/text/wraprule.h"

#include <algorithm>
#include <limits>

namespace tk {

namespace {

// A line longer than this is laid out a piece at a time; a Bible's verse is some hundred characters.
constexpr qsizetype kPiece = 16 * 1024;

} // namespace

// The owner sets text, font and width before asking for rows; every setter clears all laid-out
// rows, so each change costs a new layout of whatever is asked for next.
ReadLayout::ReadLayout() = default;
ReadLayout::~ReadLayout() = default;

// Only the pointers are kept: the text and index are not copied, and the row counts restart from
// the index's line count.
void ReadLayout::setText(const QByteArray *text, const LineIndex *lines)
{
    m_text = text;
    m_lines = lines;
    reset();
}

void ReadLayout::setFont(const QFont &font)
{
    m_font = font;
    reset();
}

void ReadLayout::setWidth(qreal width)
{
    m_width = width;
    reset();
}

// Layouts and row starts depend on font and width, so both caches go. An empty layout line
// measures the height one row has in this font, its leading included; both heights are kept at
// least one pixel.
void ReadLayout::reset()
{
    // Every line one row until it is laid out anew.
    m_rowCache.clear();
    m_layoutCache.clear();
    QTextLayout probe(QString(), m_font);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(m_width);
    probe.endLayout();
    m_rowHeight = std::max<qreal>(1, line.height());
    m_naturalRowHeight = std::max<qreal>(1, line.naturalTextRect().height());
    // Without a line index the text counts as one line.
    m_rowCounts = RowCounts(m_lines ? m_lines->lineCount() : 1);
    if (m_rowCountChanged)
        m_rowCountChanged();
}

// The piece's bytes are decoded on their own and its rows are stacked from y = 0, so row positions
// are relative to the piece, not to the line.
std::unique_ptr<QTextLayout> ReadLayout::layPiece(qsizetype start, qsizetype end) const
{
    auto layout =
        std::make_unique<QTextLayout>(codepage::decode(QByteArrayView(*m_text).sliced(start, end - start)), m_font);
    layout->setTextOption(wrap::textOption());
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(m_width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

// A piece ends kPiece bytes after its start or at the line's end, whichever comes first;
// pieceLayout relies on this giving the same end each time.
qsizetype ReadLayout::pieceEnd(qsizetype line, qsizetype start) const
{
    return std::min(start + kPiece, m_lines->lineEnd(line));
}

const ReadLayout::LineRows &ReadLayout::rowsOf(qsizetype line, qsizetype neededRows, qsizetype neededOffset)
{
    // QCache takes ownership on insert and may evict other entries, so the pointer is read back
    // from the cache.
    LineRows *rows = m_rowCache.object(line);
    if (!rows) {
        rows = new LineRows;
        rows->next = m_lines->lineStart(line);
        m_rowCache.insert(line, rows);
        rows = m_rowCache.object(line);
    }
    const qsizetype before = m_rowCounts.count(line);
    // Only the last piece laid out is kept: it holds the rows asked for, the others only told where rows start.
    std::unique_ptr<QTextLayout> last;
    qsizetype lastStart = 0;
    // Pieces are laid out until row neededRows is known and the next piece starts past
    // neededOffset, or the line is complete. The default offset of -1 is always behind next, so it
    // asks for nothing.
    while (!rows->complete && (rows->rowStarts.size() <= neededRows || rows->next <= neededOffset)) {
        const qsizetype start = rows->next;
        const qsizetype end = pieceEnd(line, start);
        std::unique_ptr<QTextLayout> layout = layPiece(start, end);
        const int count = layout->lineCount();
        const bool lineEnds = end == m_lines->lineEnd(line);
        // The last row of a piece cut short may be longer in the whole line: the next piece starts there.
        const int kept = lineEnds || count == 1 ? count : count - 1;
        rows->pieceStarts.append(start);
        for (int i = 0; i < kept; ++i)
            rows->rowStarts.append(start + layout->lineAt(i).textStart());
        rows->complete = lineEnds;
        if (!lineEnds) {
            const QTextLine cut = layout->lineAt(kept - 1);
            rows->next =
                kept < count ? start + layout->lineAt(kept).textStart() : start + cut.textStart() + cut.textLength();
        }
        last = std::move(layout);
        lastStart = start;
    }
    // Only the last piece goes into the layout cache: it holds the rows just asked for.
    if (last)
        m_layoutCache.insert(lastStart, last.release());
    qsizetype count = rows->rowStarts.size();
    if (!rows->complete) {
        // Estimated from the part laid out so far.
        const qsizetype done = rows->next - m_lines->lineStart(line);
        // The rows found so far are scaled up by the share of the line still to do. Example: 199
        // rows from 16300 bytes of a 65000-byte line give 199 * 65000 / 16300 = 793. The estimate
        // is at least one more than the rows known.
        count = std::max(count + 1, count * m_lines->lineLength(line) / std::max<qsizetype>(1, done));
    }
    // The count changes only on the first visit or as more of the line is laid out; the callback
    // hears only real changes.
    if (count != before) {
        m_rowCounts.setCount(line, count);
        if (m_rowCountChanged)
            m_rowCountChanged();
    }
    return *rows;
}

QTextLayout *ReadLayout::pieceLayout(qsizetype line, qsizetype pieceStart)
{
    // An evicted piece is laid out again; it gets the same end, so its rows match the row starts
    // already recorded.
    if (QTextLayout *layout = m_layoutCache.object(pieceStart))
        return layout;
    m_layoutCache.insert(pieceStart, layPiece(pieceStart, pieceEnd(line, pieceStart)).release());
    return m_layoutCache.object(pieceStart);
}

ReadLayout::Row ReadLayout::row(Place place)
{
    const LineRows rows = rowsOf(place.line, place.row);
    // A row past the known rows, as an estimated count allows, becomes the last row known.
    const qsizetype index = std::min(place.row, rows.rowStarts.size() - 1);
    const qsizetype rowStart = rows.rowStarts[index];
    // Pieces start at row starts and in ascending order: the last piece starting at or before the
    // row holds it. The row's index in that piece is its index in the line less the index of the
    // piece's first row.
    const qsizetype pieceStart = *(std::upper_bound(rows.pieceStarts.cbegin(), rows.pieceStarts.cend(), rowStart) - 1);
    const qsizetype first =
        std::lower_bound(rows.rowStarts.cbegin(), rows.rowStarts.cend(), pieceStart) - rows.rowStarts.cbegin();
    QTextLayout *layout = pieceLayout(place.line, pieceStart);
    return {layout, layout->lineAt(int(index - first)), pieceStart};
}

ReadLayout::Place ReadLayout::placeOf(qsizetype offset)
{
    const LineIndex::Position p = m_lines->positionOf(offset);
    const qsizetype at = m_lines->lineStart(p.line) + p.column;
    // Lays the line out at least up to the offset's column, so the row holding it is known.
    const LineRows &rows = rowsOf(p.line, 0, at);
    const qsizetype row =
        std::upper_bound(rows.rowStarts.cbegin(), rows.rowStarts.cend(), at) - rows.rowStarts.cbegin() - 1;
    return {p.line, std::max<qsizetype>(0, row)};
}

ReadLayout::Place ReadLayout::placeOfRow(qsizetype row)
{
    const Place place = m_rowCounts.placeOfRow(row);
    // The row may lie past the line's end when the line's count was estimated.
    const LineRows &rows = rowsOf(place.line, place.row);
    return {place.line, std::min<qsizetype>(place.row, rows.rowStarts.size() - 1)};
}

ReadLayout::Place ReadLayout::step(Place place, qsizetype rows)
{
    // Example, going down 4 from row 2 of a line with 5 rows: rows 3 and 4 take 2, so 1 remains at
    // the next line's row 0, and the result is row 1 there.
    while (rows > 0) {
        const LineRows &lineRows = rowsOf(place.line, place.row + rows);
        if (place.row + rows < lineRows.rowStarts.size())
            return {place.line, place.row + rows};
        if (place.line + 1 >= m_lines->lineCount())
            return {place.line, lineRows.rowStarts.size() - 1};
        rows -= lineRows.rowStarts.size() - place.row;
        place = {place.line + 1, 0};
    }
    while (rows < 0) {
        if (place.row + rows >= 0)
            return {place.line, place.row + rows};
        if (place.line == 0)
            return {0, 0};
        // Going up passes this line's rows and lands on the previous line's last row, which takes
        // the whole previous line to be laid out. Example: up 3 from row 1 leaves 1 to go from
        // that last row.
        rows += place.row + 1;
        const qsizetype line = place.line - 1;
        place = {line, rowsOf(line, std::numeric_limits<qsizetype>::max()).rowStarts.size() - 1};
    }
    return place;
}

qsizetype ReadLayout::rowStart(Place place)
{
    const LineRows &rows = rowsOf(place.line, place.row);
    return rows.rowStarts[std::min(place.row, rows.rowStarts.size() - 1)];
}

qsizetype ReadLayout::rowEnd(Place place)
{
    const LineRows &rows = rowsOf(place.line, place.row + 1);
    // The last row ends at its line's end, not at the next line's start.
    return place.row + 1 < rows.rowStarts.size() ? rows.rowStarts[place.row + 1] : m_lines->lineEnd(place.line);
}

qsizetype ReadLayout::offsetAt(Place place, qreal x)
{
    // xToCursor counts within the piece's text, so the piece's start turns it into an offset.
    const Row shown = row(place);
    return shown.pieceStart + shown.line.xToCursor(x);
}

std::pair<qreal, qreal> ReadLayout::xOf(qsizetype offset)
{
    const Row shown = row(placeOf(offset));
    const int column = int(offset - shown.pieceStart);
    const qreal x = shown.line.cursorToX(column);
    // At or past the row's end there is no next character; the caret's character is then taken as
    // one pixel wide.
    const bool last = column >= shown.line.textStart() + shown.line.textLength();
    return {x, last ? x + 1 : shown.line.cursorToX(column + 1)};
}

qsizetype ReadLayout::nextWord(qsizetype offset)
{
    const Place place = placeOf(offset);
    // From a line's end the next word starts the next line; on the last line the offset stays
    // where it is.
    if (offset >= m_lines->lineEnd(place.line))
        return place.line + 1 < m_lines->lineCount() ? m_lines->lineStart(place.line + 1) : offset;
    const Row shown = row(place);
    return shown.pieceStart + shown.layout->nextCursorPosition(int(offset - shown.pieceStart), QTextLayout::SkipWords);
}

qsizetype ReadLayout::previousWord(qsizetype offset)
{
    const Place place = placeOf(offset);
    if (offset <= m_lines->lineStart(place.line))
        return place.line > 0 ? m_lines->lineEnd(place.line - 1) : offset;
    const Row shown = row(place);
    return shown.pieceStart
        + shown.layout->previousCursorPosition(int(offset - shown.pieceStart), QTextLayout::SkipWords);
}

QList<QByteArray> ReadLayout::displayRows()
{
    QList<QByteArray> rows;
    for (qsizetype line = 0; line < m_lines->lineCount(); ++line) {
        if (m_lines->lineLength(line) == 0) {
            if (line + 1 < m_lines->lineCount())
                rows.append(QByteArray());
            continue;
        }
        // Each non-empty line is laid out to its end. Rows are cut from the 8-bit text as it is,
        // with no decoding.
        const LineRows lineRows = rowsOf(line, std::numeric_limits<qsizetype>::max());
        for (qsizetype r = 0; r < lineRows.rowStarts.size(); ++r) {
            const qsizetype start = lineRows.rowStarts[r];
            const qsizetype end =
                r + 1 < lineRows.rowStarts.size() ? lineRows.rowStarts[r + 1] : m_lines->lineEnd(line);
            rows.append(m_text->mid(start, end - start));
        }
    }
    return rows;
}

} // namespace tk
