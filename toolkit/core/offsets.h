// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <functional>

// A text view's offsets count each line break as two characters (CR LF); a text document keeps one
// position between two blocks. So offset = position + block number, and back by a search over blocks.
namespace tk::offsets {

/// The offset of a document position lying in block number blockNumber.
inline qsizetype offsetOf(qsizetype position, qsizetype blockNumber)
{
    return position + blockNumber;
}

/// The document position of an offset. blockStart(k) gives the position of block k's first character;
/// endPosition is the position after the last character. An offset between the CR and the LF of a
/// break, or past the end, maps to the end of that line or of the text.
qsizetype positionOf(qsizetype offset, qsizetype blockCount, qsizetype endPosition,
                     const std::function<qsizetype(qsizetype)> &blockStart);

} // namespace tk::offsets
