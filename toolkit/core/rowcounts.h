// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

#include <map>

namespace tk {

// How many display rows each line of a text has, as far as a view knows them (a line it has not laid
// out yet counts one): the rows above a line, and the line holding a row, each in logarithmic time, so
// a scroll bar over rows works before most lines are laid out. Only the lines of more than one row
// cost memory; the rest is a Fenwick tree of their extra rows over blocks of lines, so starting afresh
// costs next to nothing however many lines there are.
class RowCounts
{
public:
    /// A display row: its line, and the row within that line.
    struct Place
    {
        qsizetype line = 0;
        qsizetype row = 0;

        friend bool operator==(Place a, Place b) { return a.line == b.line && a.row == b.row; }
        friend bool operator!=(Place a, Place b) { return !(a == b); }
        friend bool operator<(Place a, Place b) { return a.line < b.line || (a.line == b.line && a.row < b.row); }
        friend bool operator>(Place a, Place b) { return b < a; }
        friend bool operator<=(Place a, Place b) { return !(b < a); }
        friend bool operator>=(Place a, Place b) { return !(a < b); }
    };

    /// Every line one row.
    explicit RowCounts(qsizetype lines = 1);

    qsizetype lineCount() const { return m_lines; }
    qsizetype count(qsizetype line) const;
    /// A line's rows, one at least.
    void setCount(qsizetype line, qsizetype rows);
    /// The rows of the lines before a line; lineCount() gives them all.
    qsizetype rowsBefore(qsizetype line) const;
    qsizetype total() const { return m_lines + m_extraTotal; }
    /// The row's number counted from the first row.
    qsizetype rowOf(Place place) const { return rowsBefore(place.line) + place.row; }
    /// The line holding a row counted from the first, and the row within it; a row past the last is
    /// placed in the last line, past its rows.
    Place placeOfRow(qsizetype row) const;

private:
    static constexpr qsizetype kBlock = 64;

    qsizetype m_lines = 1;
    qsizetype m_extraTotal = 0;
    std::map<qsizetype, qsizetype> m_extra; // the rows past the first, of the lines that have such
    QList<qsizetype> m_tree; // 1-based over blocks: m_tree[i] sums the extra rows of blocks i - (i & -i) to i - 1
};

} // namespace tk
