// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Offsets in a text view's text, where a line break counts two (CR LF) and the text document keeps one
// position between two blocks: from every position to its offset and back, and from every offset to a
// position, over texts with every kind of break as loading makes them (normalised, cut at a zero byte),
// against a walk over the text's bytes.

#include "fuzzcheck.h"
#include "textfile/textfile.h"
#include "toolkit/core/offsets.h"

#include <QList>

using namespace tk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray text = textfile::NormalizeLineBreaks(textfile::upToZero(raw).toByteArray());

    // The document the view makes of it: one block per line, and for each offset the position a walk
    // over the bytes finds, an offset between CR and LF counting as the end of its line.
    QList<qsizetype> blockStarts{0};
    QList<qsizetype> positionAt; // by offset
    qsizetype position = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        positionAt << position;
        if (text[i] == '\r') {
            positionAt << position; // between CR and LF
            ++i;
            blockStarts << ++position;
        } else {
            ++position;
        }
    }
    positionAt << position;
    const qsizetype endPosition = position;
    const auto blockStart = [&](qsizetype k) { return blockStarts[k]; };

    for (qsizetype offset = 0; offset < positionAt.size(); ++offset)
        FUZZ_CHECK(offsets::positionOf(offset, blockStarts.size(), endPosition, blockStart) == positionAt[offset]);
    FUZZ_CHECK(offsets::positionOf(text.size() + 1, blockStarts.size(), endPosition, blockStart) == endPosition);
    FUZZ_CHECK(offsets::positionOf(-1, blockStarts.size(), endPosition, blockStart) == 0);

    qsizetype block = 0;
    for (qsizetype p = 0; p <= endPosition; ++p) {
        while (block + 1 < blockStarts.size() && blockStarts[block + 1] <= p)
            ++block;
        const qsizetype offset = offsets::offsetOf(p, block);
        FUZZ_CHECK(offset < positionAt.size() && positionAt[offset] == p);
        FUZZ_CHECK(offsets::positionOf(offset, blockStarts.size(), endPosition, blockStart) == p);
    }
    return 0;
}
