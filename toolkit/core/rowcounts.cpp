// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/rowcounts.h"

#include <algorithm>

namespace tk {

RowCounts::RowCounts(qsizetype lines) : m_lines(lines), m_tree((lines + kBlock - 1) / kBlock + 1, 0)
{}

qsizetype RowCounts::count(qsizetype line) const
{
    const auto it = m_extra.find(line);
    return it == m_extra.end() ? 1 : 1 + it->second;
}

void RowCounts::setCount(qsizetype line, qsizetype rows)
{
    const qsizetype extra = std::max<qsizetype>(1, rows) - 1;
    const qsizetype delta = extra - (count(line) - 1);
    if (delta == 0)
        return;
    if (extra == 0)
        m_extra.erase(line);
    else
        m_extra[line] = extra;
    m_extraTotal += delta;
    for (qsizetype i = line / kBlock + 1; i < m_tree.size(); i += i & -i)
        m_tree[i] += delta;
}

qsizetype RowCounts::rowsBefore(qsizetype line) const
{
    qsizetype sum = line;
    for (qsizetype i = line / kBlock; i > 0; i -= i & -i)
        sum += m_tree[i];
    // The block's own lines before this one.
    for (auto it = m_extra.lower_bound(line / kBlock * kBlock); it != m_extra.end() && it->first < line; ++it)
        sum += it->second;
    return sum;
}

RowCounts::Place RowCounts::placeOfRow(qsizetype row) const
{
    row = std::max<qsizetype>(0, row);
    // Down the tree: the most blocks whose rows all lie before the row (counting every block whole).
    qsizetype block = 0;
    qsizetype left = row;
    qsizetype bit = 1;
    while (bit * 2 < m_tree.size())
        bit *= 2;
    for (; bit > 0; bit /= 2) {
        const qsizetype next = block + bit;
        if (next < m_tree.size() && m_tree[next] + bit * kBlock <= left) {
            block = next;
            left -= m_tree[next] + bit * kBlock;
        }
    }
    // Then line by line through the block, one row each but for the lines of more rows.
    qsizetype line = block * kBlock;
    for (auto it = m_extra.lower_bound(line); it != m_extra.end(); ++it) {
        if (left < it->first - line)
            break;
        left -= it->first - line;
        const qsizetype rows = 1 + it->second;
        if (left < rows)
            return {it->first, left};
        left -= rows;
        line = it->first + 1;
    }
    line += left;
    if (line >= m_lines)
        return {m_lines - 1, row - rowsBefore(m_lines - 1)};
    return {line, 0};
}

} // namespace tk
