// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/lineindex.h"

#include <algorithm>
#include <cstring>

namespace tk {

LineIndex::LineIndex(QByteArrayView text)
{
    // A block at a time, so that the search for a zero byte and the one for line breaks (memchr, at the C
    // library's speed; a Bible has a break every hundred bytes or so) read the same bytes, the second
    // time from the cache.
    constexpr qsizetype kBlock = 64 * 1024;
    const char *begin = text.data();
    qsizetype size = text.size();
    for (qsizetype block = 0; block < size; block += kBlock) {
        qsizetype blockEnd = std::min(block + kBlock, size);
        if (const void *zero = std::memchr(begin + block, 0, size_t(blockEnd - block)))
            size = blockEnd = static_cast<const char *>(zero) - begin;
        const char *end = begin + blockEnd;
        for (const char *p = begin + block; p < end;) {
            const auto *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!lf)
                break;
            if (lf > begin && lf[-1] == '\r')
                addStart(lf + 1 - begin);
            p = lf + 1;
        }
    }
    m_size = size;
}

void LineIndex::addStart(qsizetype start)
{
    while (m_steps.size() < (start >> 32))
        m_steps.append(m_starts.size());
    m_starts.append(quint32(start));
}

qsizetype LineIndex::lineOf(qsizetype offset) const
{
    // The last line starting at or before the offset.
    qsizetype low = 0, high = lineCount() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (lineStart(mid) <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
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
        if (lineStart(mid) - mid <= character)
            low = mid;
        else
            high = mid - 1;
    }
    return offsetOf(low, character - (lineStart(low) - low));
}

} // namespace tk
