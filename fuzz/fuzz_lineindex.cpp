// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The line index of a text view over CR LF text, against a walk over the bytes: every line's start and
// end, and for every offset (and just outside the text) its line and column and the offset back.

#include "fuzzcheck.h"
#include "toolkit/core/lineindex.h"

#include <QList>

using tk::LineIndex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const LineIndex index(bytes);
    // The text ends at its first zero byte.
    const QByteArray text = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));

    // Byte by byte: a CR followed by an LF ends a line; any other byte is a character of its line.
    QList<qsizetype> starts{0}, ends;
    QList<LineIndex::Position> at; // by offset
    qsizetype line = 0, column = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            at << LineIndex::Position{line, column} << LineIndex::Position{line, column};
            ends << i;
            starts << i + 2;
            ++i;
            ++line;
            column = 0;
        } else {
            at << LineIndex::Position{line, column++};
        }
    }
    at << LineIndex::Position{line, column};
    ends << text.size();

    FUZZ_CHECK(index.lineCount() == starts.size());
    for (qsizetype k = 0; k < starts.size(); ++k) {
        FUZZ_CHECK(index.lineStart(k) == starts[k]);
        FUZZ_CHECK(index.lineEnd(k) == ends[k]);
    }
    for (qsizetype offset = 0; offset <= text.size(); ++offset) {
        const LineIndex::Position p = index.positionOf(offset);
        FUZZ_CHECK(p == at[offset]);
        FUZZ_CHECK(index.lineOf(offset) == p.line);
        const qsizetype back = index.offsetOf(p.line, p.column);
        // Back to the same offset, except from between a CR and its LF, which is the end of its line.
        FUZZ_CHECK(back == offset || (back == offset - 1 && text[back] == '\r'));
        // Counting a break as one character: the offset less one for each break before it.
        FUZZ_CHECK(index.characterOf(offset) == back - p.line);
        FUZZ_CHECK(index.offsetOfCharacter(back - p.line) == back);
    }
    FUZZ_CHECK(index.positionOf(-1) == at.first());
    FUZZ_CHECK(index.positionOf(text.size() + 1) == at.last());
    return 0;
}
