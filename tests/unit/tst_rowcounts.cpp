// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/rowcounts.h"

#include <QTest>

using tk::RowCounts;

class TestRowCounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    }
    void places()
    {
        QFETCH(QList<qsizetype>, counts);
        QFETCH(qsizetype, row);
        QFETCH(qsizetype, line);
        QFETCH(qsizetype, rowInLine);
        RowCounts rows(counts.size());
        for (qsizetype k = 0; k < counts.size(); ++k)
            rows.setCount(k, counts[k]);
        const RowCounts::Place place = rows.placeOfRow(row);
        QCOMPARE(place.line, line);
        QCOMPARE(place.row, rowInLine);
    }

    void countsChangeTheSums()
    {
        RowCounts rows(5);
        QCOMPARE(rows.rowsBefore(rows.lineCount()), 5);
        rows.setCount(2, 4);
        QCOMPARE(rows.rowsBefore(2), 2);
        QCOMPARE(rows.rowsBefore(3), 6);
        QCOMPARE(rows.rowsBefore(rows.lineCount()), 8);
        rows.setCount(2, 1); // an estimate taken back
        QCOMPARE(rows.rowsBefore(rows.lineCount()), 5);
        QCOMPARE(rows.placeOfRow(3).line, 3);
    }
};

QTEST_APPLESS_MAIN(TestRowCounts)
#include "tst_rowcounts.moc"
