// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/tiling.h"

#include <QTest>

using namespace tk::tiling;

// The client area of the frame at its designed size.
static const QRect designClient(0, 0, 583, 369);

// How many windows stand in each line of a tiling, lines in order: columns (by left edge) for side by
// side, rows (by top edge) for one above the other.
static QList<int> lineSizes(const QList<QRect> &places, bool columns)
{
    // Counts are built in one pass over the list, so a line is a run of consecutive places sharing
    // the same edge; places must come line by line. For 5 side by side, lefts 0, 0, 291, 291, 291
    // give {2, 3}.
    QList<int> sizes;
    int lineEdge = -1;
    for (const QRect &place : places) {
        const int edge = columns ? place.left() : place.top();
        // The empty check starts the first line whatever its edge is, so the -1 start value never
        // has to match a real edge.
        if (sizes.isEmpty() || edge != lineEdge) {
            sizes.append(0);
            lineEdge = edge;
        }
        ++sizes.last();
    }
    return sizes;
}

// Checks the pure geometry functions of tk::tiling (tiling, cascading, icon rows and cascade
// sizing) against fixed client areas, with no widgets involved.
class TestTiling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each case names its line sizes in order. Windows that do not divide evenly go to the last
    // lines: 10 gives {3, 3, 4} and 17 gives {4, 4, 4, 5}.
    void tiles_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("lines");
        const QRect offset(12, 30, 500, 301); // not at the origin, sizes that do not divide evenly
        // clang-format off
        for (const bool side : {true, false}) {
            // Here true means tileVertically, whose lines are columns, and false means
            // tileHorizontally, whose lines are rows.
            const char *mode = side ? "vertically" : "horizontally";
            QTest::addRow("%s, 1 window", mode)   << designClient << side << 1  << QList<int>{1};
            QTest::addRow("%s, 2 windows", mode)  << designClient << side << 2  << QList<int>{1, 1};
            QTest::addRow("%s, 3 windows", mode)  << designClient << side << 3  << QList<int>{1, 1, 1};
            QTest::addRow("%s, 4 windows", mode)  << designClient << side << 4  << QList<int>{2, 2};
            QTest::addRow("%s, 5 windows", mode)  << designClient << side << 5  << QList<int>{2, 3};
            QTest::addRow("%s, 8 windows", mode)  << designClient << side << 8  << QList<int>{2, 2, 2, 2};
            QTest::addRow("%s, 9 windows", mode)  << designClient << side << 9  << QList<int>{3, 3, 3};
            QTest::addRow("%s, 10 windows", mode) << designClient << side << 10 << QList<int>{3, 3, 4};
            QTest::addRow("%s, 17 windows", mode) << designClient << side << 17 << QList<int>{4, 4, 4, 5};
            QTest::addRow("%s, 7 windows, offset client", mode) << offset << side << 7 << QList<int>{2, 2, 3};
        }
        // clang-format on
    }
    // This checks the structure of a tiling: the window count, how the windows group into lines
    // and exact coverage of the client area, but not the exact rectangles.
    void tiles()
    {
        QFETCH(QRect, client);
        QFETCH(bool, sideBySide);
        QFETCH(int, count);
        QFETCH(QList<int>, lines);
        // The flag picks both the tiling function and, at the comparison below, whether lineSizes
        // groups by left or by top edge.
        const QList<QRect> places = sideBySide ? tileVertically(client, count) : tileHorizontally(client, count);
        QCOMPARE(places.size(), count);
        QCOMPARE(lineSizes(places, sideBySide), lines);
        // The windows cover the client area exactly: each inside it, none overlapping, areas adding up.
        qint64 area = 0;
        for (qsizetype i = 0; i < places.size(); ++i) {
            QVERIFY2(client.contains(places[i]), qPrintable(QStringLiteral("window %1 outside").arg(i)));
            QVERIFY(!places[i].isEmpty());
            // QRect::intersects treats rectangles that only share a border line as apart, so
            // neighbours placed edge to edge pass.
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(!places[i].intersects(places[j]), qPrintable(QStringLiteral("%1 overlaps %2").arg(i).arg(j)));
            // The area is summed in qint64 so that large client areas cannot overflow int.
            // Together with containment and no overlap, an equal total means no gap is left.
            area += qint64(places[i].width()) * places[i].height();
        }
        QCOMPARE(area, qint64(client.width()) * client.height());
        // The first window takes the top-left corner.
        QCOMPARE(places.first().topLeft(), client.topLeft());
    }

    // Exact places, the last row or column taking what division leaves.
    void exactPlaces_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QRect>>("places");
        // clang-format off
        QTest::newRow("one window fills the client area") << designClient << true << 1 << QList<QRect>{designClient};
        // Integer division gives the first half 583 / 2 = 291, and the second takes the rest, 583
        // - 291 = 292.
        QTest::newRow("2 side by side")
            << designClient << true << 2 << QList<QRect>{{0, 0, 291, 369}, {291, 0, 292, 369}};
        QTest::newRow("2 one above the other")
            << designClient << false << 2 << QList<QRect>{{0, 0, 583, 184}, {0, 184, 583, 185}};
        // The columns are 291 and 292 wide. The first splits 369 into 184 and 185, and the second
        // into three of 123, since 369 divides by 3.
        QTest::newRow("5 side by side: columns of 2 and 3, filled top to bottom")
            << designClient << true << 5
            << QList<QRect>{{0, 0, 291, 184}, {0, 184, 291, 185}, {291, 0, 292, 123}, {291, 123, 292, 123}, {291, 246, 292, 123}};
        // The rows are 184 and 185 high. The second row splits 583 into 194, 194 and 583 - 388 =
        // 195.
        QTest::newRow("5 one above the other: rows of 2 and 3, filled left to right")
            << designClient << false << 5
            << QList<QRect>{{0, 0, 291, 184}, {291, 0, 292, 184}, {0, 184, 194, 185}, {194, 184, 194, 185}, {388, 184, 195, 185}};
        // 584 / 3 = 194, so the last column gets 584 - 2 * 194 = 196.
        QTest::newRow("3 side by side: the last column takes the rounding")
            << QRect(0, 0, 584, 100) << true << 3 << QList<QRect>{{0, 0, 194, 100}, {194, 0, 194, 100}, {388, 0, 196, 100}};
        // 20 / 3 = 6, so the tops are 7, 13 and 19, and the last row is 20 - 12 = 8 high.
        QTest::newRow("3 one above the other, client away from the origin")
            << QRect(5, 7, 50, 20) << false << 3 << QList<QRect>{{5, 7, 50, 6}, {5, 13, 50, 6}, {5, 19, 50, 8}};
        // clang-format on
    }
    void exactPlaces()
    {
        QFETCH(QRect, client);
        QFETCH(bool, sideBySide);
        QFETCH(int, count);
        QFETCH(QList<QRect>, places);
        QCOMPARE(sideBySide ? tileVertically(client, count) : tileHorizontally(client, count), places);
    }

    // A count of zero must give an empty list from all four functions, whatever the sizes passed.
    void noWindows()
    {
        QVERIFY(tileVertically(designClient, 0).isEmpty());
        QVERIFY(tileHorizontally(designClient, 0).isEmpty());
        QVERIFY(cascade(designClient, 0, QSize(100, 100), 20).isEmpty());
        QVERIFY(arrangeIcons(designClient, 0, QSize(160, 24)).isEmpty());
    }

    void cascades_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<QPoint>>("topLefts");
        // clang-format off
        QTest::newRow("one window at the corner")
            << designClient << QSize(400, 250) << 20 << QList<QPoint>{{0, 0}};
        // 60 + 300 = 360 still fits in 369, but the next offset of 80 would reach 380, so the
        // fifth window goes back to the corner.
        QTest::newRow("starts over when the bottom would be crossed")
            << designClient << QSize(400, 300) << 20
            << QList<QPoint>{{0, 0}, {20, 20}, {40, 40}, {60, 60}, {0, 0}, {20, 20}};
        // 40 + 540 = 580 fits within 583, while 60 + 540 = 600 does not.
        QTest::newRow("starts over when the right side would be crossed")
            << designClient << QSize(540, 100) << 20 << QList<QPoint>{{0, 0}, {20, 20}, {40, 40}, {0, 0}};
        // 40 + 60 reaches 100, exactly the client's edge, and that still counts as fitting.
        QTest::newRow("last step exactly fits")
            << QRect(0, 0, 100, 100) << QSize(60, 60) << 20 << QList<QPoint>{{0, 0}, {20, 20}, {40, 40}, {0, 0}};
        // Even the first step would not fit a 150-wide window in 100, so every window stays at the
        // corner.
        QTest::newRow("window larger than the client area stays at the corner")
            << QRect(0, 0, 100, 100) << QSize(150, 80) << 20 << QList<QPoint>{{0, 0}, {0, 0}, {0, 0}};
        // Offsets are counted from the client's top left: 30 + 70 = 100 fits, 45 + 70 = 115 does
        // not.
        QTest::newRow("client area away from the origin")
            << QRect(10, 5, 100, 100) << QSize(70, 70) << 15 << QList<QPoint>{{10, 5}, {25, 20}, {40, 35}, {10, 5}};
        // clang-format on
    }
    void cascades()
    {
        QFETCH(QRect, client);
        QFETCH(QSize, size);
        QFETCH(int, step);
        QFETCH(QList<QPoint>, topLefts);
        // The count comes from the expected list, so each case only has to list its positions.
        const QList<QRect> places = cascade(client, topLefts.size(), size, step);
        QList<QPoint> got;
        for (const QRect &place : places) {
            QCOMPARE(place.size(), size);
            got.append(place.topLeft());
        }
        QCOMPARE(got, topLefts);
    }

    void cascadeSizes_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("step");
        QTest::addColumn<QSize>("size");
        // 369 / 60 = 6 steps to a round, so seven windows before starting over.
        QTest::newRow("design client area") << QSize(583, 369) << 20 << QSize(463, 249);
        QTest::newRow("too low for a step") << QSize(583, 59) << 20 << QSize(583, 59);
        // 50 - 120 falls below zero, and the expected width is 0 while the height is still
        // reduced.
        QTest::newRow("narrower than the steps") << QSize(50, 369) << 20 << QSize(0, 249);
        QTest::newRow("no step") << QSize(583, 369) << 0 << QSize(583, 369);
    }
    void cascadeSizes()
    {
        QFETCH(QSize, client);
        QFETCH(int, step);
        QFETCH(QSize, size);
        QCOMPARE(cascadeSize(client, step), size);
    }

    // A full round of a cascade at the computed size fits and then starts over.
    void cascadeRoundFits()
    {
        // With the computed size the offsets run from 0 to 120. 120 + 249 = 369 and 120 + 463 =
        // 583 both end exactly at the client's edges.
        const int step = 20;
        const QSize size = cascadeSize(designClient.size(), step);
        const QList<QRect> places = cascade(designClient, 8, size, step);
        for (qsizetype i = 0; i < 7; ++i) {
            QCOMPARE(places[i].topLeft(), QPoint(int(i) * step, int(i) * step));
            QVERIFY(designClient.contains(places[i]));
        }
        // The eighth window would start at 140, and 140 + 249 exceeds 369, so it goes back to the
        // corner.
        QCOMPARE(places[7].topLeft(), QPoint(0, 0));
    }

    void icons_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPoint>>("topLefts");
        const QSize icon(160, 24);
        // clang-format off
        QTest::newRow("one icon at the bottom left") << designClient << 1 << QList<QPoint>{{0, 345}};
        // 583 / 160 leaves room for three icons in a row, at x = 0, 160 and 320.
        QTest::newRow("a full row") << designClient << 3 << QList<QPoint>{{0, 345}, {160, 345}, {320, 345}};
        QTest::newRow("new rows above")
            << designClient << 7
            << QList<QPoint>{{0, 345}, {160, 345}, {320, 345}, {0, 321}, {160, 321}, {320, 321}, {0, 297}};
        // Even when an icon is wider than the client area, one icon still goes in each row, and
        // the rows climb by 24 from 200 - 24 = 176.
        QTest::newRow("narrower than an icon: one to a row")
            << QRect(0, 0, 100, 200) << 3 << QList<QPoint>{{0, 176}, {0, 152}, {0, 128}};
        // The bottom row sits at 20 + 100 - 24 = 96, and 330 holds two icons, at 10 and 170.
        QTest::newRow("client area away from the origin")
            << QRect(10, 20, 330, 100) << 3 << QList<QPoint>{{10, 96}, {170, 96}, {10, 72}};
        // clang-format on
    }
    void icons()
    {
        QFETCH(QRect, client);
        QFETCH(int, count);
        QFETCH(QList<QPoint>, topLefts);
        const QSize icon(160, 24);
        QList<QPoint> got;
        for (const QRect &place : arrangeIcons(client, count, icon)) {
            QCOMPARE(place.size(), icon);
            got.append(place.topLeft());
        }
        QCOMPARE(got, topLefts);
    }
};

// No application object is created, since the functions under test only compute rectangles.
QTEST_APPLESS_MAIN(TestTiling)
#include "tst_tiling.moc"
