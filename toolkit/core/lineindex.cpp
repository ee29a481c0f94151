// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/lineindex.h"

#include <algorithm>
#include <cstring>

namespace tk {

LineIndex::LineIndex(QByteArrayView text) : m_size(text.size())
{
    // memchr finds each LF at the C library's speed; a Bible has one every hundred bytes or so.
    const char *begin = text.data();
    const char *end = begin + text.size();
    for (const char *p = begin; p < end;) {
        const auto *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf)
            break;
        if (lf > begin && lf[-1] == '\r')
            m_starts.append(lf + 1 - begin);
        p = lf + 1;
    }
}

qsizetype LineIndex::lineOf(qsizetype offset) const
{
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), offset);
    return std::max<qsizetype>(0, (after - m_starts.cbegin()) - 1);
}

LineIndex::Position LineIndex::positionOf(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_size);
    const qsizetype line = lineOf(offset);
    return {line, std::min(offset, lineEnd(line)) - lineStart(line)};
}

qsizetype LineIndex::offsetOf(qsizetype line, qsizetype column) const
{
    line = std::clamp<qsizetype>(line, 0, lineCount() - 1);
    return lineStart(line) + std::clamp<qsizetype>(column, 0, lineLength(line));
}

qsizetype LineIndex::characterOf(qsizetype offset) const
{
    const Position p = positionOf(offset);
    return lineStart(p.line) - p.line + p.column;
}

qsizetype LineIndex::offsetOfCharacter(qsizetype character) const
{
    // Line k starts at character lineStart(k) - k: the last line starting at or before the character.
    qsizetype low = 0, high = lineCount() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (m_starts[mid] - mid <= character)
            low = mid;
        else
            high = mid - 1;
    }
    return offsetOf(low, character - (m_starts[low] - low));
}

} // namespace tk
