// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/rowcounts.h"

#include <algorithm>

namespace tk {

RowCounts::RowCounts(qsizetype lines) : m_counts(lines, 1), m_tree(lines + 1)
{
    for (qsizetype i = 1; i <= lines; ++i)
        m_tree[i] = i & -i;
}

void RowCounts::setCount(qsizetype line, qsizetype rows)
{
    const qsizetype delta = rows - m_counts[line];
    m_counts[line] = rows;
    for (qsizetype i = line + 1; i < m_tree.size(); i += i & -i)
        m_tree[i] += delta;
}

qsizetype RowCounts::rowsBefore(qsizetype line) const
{
    qsizetype sum = 0;
    for (qsizetype i = line; i > 0; i -= i & -i)
        sum += m_tree[i];
    return sum;
}

RowCounts::Place RowCounts::placeOfRow(qsizetype row) const
{
    // Down the tree: the most lines whose rows all lie before the row.
    qsizetype line = 0;
    qsizetype left = std::max<qsizetype>(0, row);
    qsizetype bit = 1;
    while (bit * 2 < m_tree.size())
        bit *= 2;
    for (; bit > 0; bit /= 2) {
        if (line + bit < m_tree.size() && m_tree[line + bit] <= left) {
            line += bit;
            left -= m_tree[line];
        }
    }
    if (line == lineCount()) {
        --line;
        left += m_counts[line];
    }
    return {line, left};
}

} // namespace tk
