// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

namespace tk {

// How many display rows each line of a text has, as far as a view knows them (a line it has not laid
// out yet counts one), summed in a Fenwick tree: the rows above a line, and the line holding a row,
// each in logarithmic time, so a scroll bar over rows works before most lines are laid out.
class RowCounts
{
public:
    struct Place
    {
        qsizetype line = 0;
        qsizetype row = 0; // within the line
    };

    /// Every line one row.
    explicit RowCounts(qsizetype lines = 1);

    qsizetype lineCount() const { return m_counts.size(); }
    qsizetype count(qsizetype line) const { return m_counts[line]; }
    /// A line's rows, one at least.
    void setCount(qsizetype line, qsizetype rows);
    /// The rows of the lines before a line; lineCount() gives them all.
    qsizetype rowsBefore(qsizetype line) const;
    /// The line holding a row counted from the first, and the row within it; a row past the last is
    /// placed in the last line, past its rows.
    Place placeOfRow(qsizetype row) const;

private:
    QList<qsizetype> m_counts;
    QList<qsizetype> m_tree; // 1-based: m_tree[i] sums the counts of lines i - (i & -i) to i - 1
};

} // namespace tk
