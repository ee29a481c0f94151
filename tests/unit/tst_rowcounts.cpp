// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/rowcounts.h"

#include <QTest>

using tk::RowCounts;

class TestRowCounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each case gives the per-line row counts, an absolute row, and the expected line and row
    // within that line; rows out of range are placed in the first line at row 0, or in the last
    // line counted on past its end.
    void places_data()
    {
        QTest::addColumn<QList<qsizetype>>("counts");
        QTest::addColumn<qsizetype>("row");
        QTest::addColumn<qsizetype>("line");
        QTest::addColumn<qsizetype>("rowInLine");
        // Lines of 3, 1, 2 and 4 rows: rows 0-2, 3, 4-5, 6-9.
        const QList<qsizetype> counts{3, 1, 2, 4};
        // clang-format off
        QTest::newRow("first row")            << counts << qsizetype(0)  << qsizetype(0) << qsizetype(0);
        QTest::newRow("inside the first line") << counts << qsizetype(2)  << qsizetype(0) << qsizetype(2);
        QTest::newRow("a one-row line")       << counts << qsizetype(3)  << qsizetype(1) << qsizetype(0);
        QTest::newRow("start of a line")      << counts << qsizetype(4)  << qsizetype(2) << qsizetype(0);
        QTest::newRow("last row")             << counts << qsizetype(9)  << qsizetype(3) << qsizetype(3);
        QTest::newRow("past the last row")    << counts << qsizetype(12) << qsizetype(3) << qsizetype(6);
        QTest::newRow("before the first row") << counts << qsizetype(-1) << qsizetype(0) << qsizetype(0);
        QTest::newRow("one line")             << QList<qsizetype>{5} << qsizetype(4) << qsizetype(0) << qsizetype(4);
        // clang-format on
        // Two hundred lines, over blocks of lines: 63 of 3 rows, 64 of 2, 130 of 5, 199 of 4.
        QList<qsizetype> many(200, 1);
        many[63] = 3;
        many[64] = 2;
        many[130] = 5;
        many[199] = 4;
        // clang-format off
        QTest::newRow("many: a one-row line")     << many << qsizetype(62)  << qsizetype(62)  << qsizetype(0);
        QTest::newRow("many: end of a block")     << many << qsizetype(65)  << qsizetype(63)  << qsizetype(2);
        QTest::newRow("many: start of a block")   << many << qsizetype(66)  << qsizetype(64)  << qsizetype(0);
        QTest::newRow("many: after two long")     << many << qsizetype(68)  << qsizetype(65)  << qsizetype(0);
        QTest::newRow("many: a later block")      << many << qsizetype(135) << qsizetype(130) << qsizetype(2);
        QTest::newRow("many: after it")           << many << qsizetype(138) << qsizetype(131) << qsizetype(0);
        QTest::newRow("many: last row")           << many << qsizetype(209) << qsizetype(199) << qsizetype(3);
        QTest::newRow("many: past the last row")  << many << qsizetype(215) << qsizetype(199) << qsizetype(9);
        // clang-format on
    }
    void places()
    {
        QFETCH(QList<qsizetype>, counts);
        QFETCH(qsizetype, row);
        QFETCH(qsizetype, line);
        QFETCH(qsizetype, rowInLine);
        // The constructor takes the number of lines; each line's count is then set to the case's.
        RowCounts rows(counts.size());
        for (qsizetype k = 0; k < counts.size(); ++k)
            rows.setCount(k, counts[k]);
        const RowCounts::Place place = rows.placeOfRow(row);
        QCOMPARE(place.line, line);
        QCOMPARE(place.row, rowInLine);
        // Only a place inside a real line maps back: a negative row or a row past the end gives a
        // place that rowOf cannot return to the same row.
        if (row >= 0 && place.row < counts[place.line])
            QCOMPARE(rows.rowOf(place), row);
    }

    void countsChangeTheSums()
    {
        // Five lines of one row each, as the total of 5 shows.
        RowCounts rows(5);
        QCOMPARE(rows.total(), 5);
        rows.setCount(2, 4);
        QCOMPARE(rows.rowsBefore(2), 2);
        QCOMPARE(rows.rowsBefore(3), 6);
        QCOMPARE(rows.total(), 8);
        rows.setCount(2, 1); // an estimate taken back
        QCOMPARE(rows.total(), 5);
        QCOMPARE(rows.placeOfRow(3).line, 3);
    }
};

// Runs the tests without creating a Qt application object.
QTEST_APPLESS_MAIN(TestRowCounts)
#include "tst_rowcounts.moc"
