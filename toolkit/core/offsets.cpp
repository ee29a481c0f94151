// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/offsets.h"

#include <algorithm>

namespace tk::offsets {

qsizetype positionOf(qsizetype offset, qsizetype blockCount, qsizetype endPosition,
                     const std::function<qsizetype(qsizetype)> &blockStart)
{
    if (offset <= 0 || blockCount <= 0)
        return 0;
    // The last block whose first offset is at or before the offset.
    qsizetype lo = 0, hi = blockCount - 1;
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo + 1) / 2;
        if (blockStart(mid) + mid <= offset)
            lo = mid;
        else
            hi = mid - 1;
    }
    const qsizetype lineEnd = lo + 1 < blockCount ? blockStart(lo + 1) - 1 : endPosition;
    return std::min(offset - lo, lineEnd);
}

} // namespace tk::offsets
