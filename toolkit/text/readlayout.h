// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/core/lineindex.h"
#include "toolkit/core/rowcounts.h"

#include <QByteArray>
#include <QCache>
#include <QFont>
#include <QList>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <utility>

namespace tk {

// The display rows of a read-only 8-bit text (Windows-1252, every line break CR LF) wrapped at a width
// in a font by the text views' wrap rule (wraprule.h), as far as they are asked for: only the lines a
// question reaches are decoded and laid out, and a long line only a piece at a time. It knows no
// widget: its owner gives it the text, the font and the width, and hears through a callback when the
// number of rows it knows of has changed.
class ReadLayout
{
public:
    using Place = RowCounts::Place;

    // A laid-out row: the layout of the piece of its line that holds it, the row in it, and the
    // offset of the piece's first character.
    struct Row
    {
        QTextLayout *layout = nullptr;
        QTextLine line;
        qsizetype pieceStart = 0;
    };

    ReadLayout();
    ~ReadLayout();

    /// The text and its line index, which the owner keeps as long as the layout has them.
    void setText(const QByteArray *text, const LineIndex *lines);
    void setFont(const QFont &font);
    /// The width rows wrap at, in pixels.
    void setWidth(qreal width);
    /// Called whenever rowCount() has changed.
    void setRowCountChanged(std::function<void()> changed) { m_rowCountChanged = std::move(changed); }

    qreal width() const { return m_width; }
    /// The height of every row: one font, its leading included.
    qreal rowHeight() const { return m_rowHeight; }
    /// The height of a row's text without the rounding up to whole pixels (a QTextLine's natural height).
    qreal naturalRowHeight() const { return m_naturalRowHeight; }
    /// The rows of the whole text, estimated for the lines not laid out yet.
    qsizetype rowCount() const { return m_rowCounts.total(); }
    /// A row's number from the first, as far as the rows before it are known.
    qsizetype rowNumber(Place place) const { return m_rowCounts.rowOf(place); }

    /// The row holding an offset; between a break's CR and LF is the end of its line.
    Place placeOf(qsizetype offset);
    /// The row of a row number, as rowNumber counts them.
    Place placeOfRow(qsizetype row);
    /// The row so many rows further down (or up, when negative), stopping at the first and last.
    Place step(Place place, qsizetype rows);
    /// The offsets of a row's first character and just after its last.
    qsizetype rowStart(Place place);
    qsizetype rowEnd(Place place);
    /// The offset nearest to a distance from the row's left edge.
    qsizetype offsetAt(Place place, qreal x);
    /// The distance from its row's left edge of the caret before an offset, and of the character after it.
    std::pair<qreal, qreal> xOf(qsizetype offset);
    /// The layout that shows a row.
    Row row(Place place);
    /// The offset at the start of the next or previous word from an offset, as Ctrl+Right and Ctrl+Left go.
    qsizetype nextWord(qsizetype offset);
    qsizetype previousWord(qsizetype offset);
    /// Every row's characters, each without its line break; an empty last row is not counted.
    QList<QByteArray> displayRows();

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

    void reset();
    std::unique_ptr<QTextLayout> layPiece(qsizetype start, qsizetype end) const;
    qsizetype pieceEnd(qsizetype line, qsizetype start) const;
    const LineRows &rowsOf(qsizetype line, qsizetype neededRows = 0, qsizetype neededOffset = -1);
    QTextLayout *pieceLayout(qsizetype line, qsizetype pieceStart);

    const QByteArray *m_text = nullptr;
    const LineIndex *m_lines = nullptr;
    QFont m_font;
    qreal m_width = 0;
    qreal m_rowHeight = 1;
    qreal m_naturalRowHeight = 1;
    std::function<void()> m_rowCountChanged;
    // Display rows per line: the row count is known at once and grows as lines are laid out.
    RowCounts m_rowCounts;
    QCache<qsizetype, LineRows> m_rowCache{4096};
    QCache<qsizetype, QTextLayout> m_layoutCache{256};
};

} // namespace tk
