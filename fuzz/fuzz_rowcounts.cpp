// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The display-row counts of a text view's lines: after any series of counts set, the rows before each
// line and the line and row of every row (and rows outside) against sums taken line by line.

#include "fuzzcheck.h"
#include "toolkit/core/rowcounts.h"

#include <QList>

using tk::RowCounts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const qsizetype lines = input.ConsumeIntegralInRange<qsizetype>(1, 300);
    RowCounts rows(lines);
    QList<qsizetype> counts(lines, 1);
    while (input.remaining_bytes() > 0) {
        const qsizetype line = input.ConsumeIntegralInRange<qsizetype>(0, lines - 1);
        const qsizetype count = input.ConsumeIntegralInRange<qsizetype>(1, 40);
        rows.setCount(line, count);
        counts[line] = count;
    }

    qsizetype before = 0;
    for (qsizetype line = 0; line < lines; ++line) {
        FUZZ_CHECK(rows.count(line) == counts[line]);
        FUZZ_CHECK(rows.rowsBefore(line) == before);
        for (qsizetype r = 0; r < counts[line]; ++r) {
            const RowCounts::Place place = rows.placeOfRow(before + r);
            FUZZ_CHECK(place.line == line && place.row == r);
        }
        before += counts[line];
    }
    FUZZ_CHECK(rows.rowsBefore(rows.lineCount()) == before);
    const RowCounts::Place past = rows.placeOfRow(before + 3);
    FUZZ_CHECK(past.line == lines - 1 && past.row == counts[lines - 1] + 3);
    const RowCounts::Place above = rows.placeOfRow(-2);
    FUZZ_CHECK(above.line == 0 && above.row == 0);
    return 0;
}
