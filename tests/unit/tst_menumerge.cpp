// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/menumerge.h"

#include <QStringList>
#include <QTest>

using tk::menumerge::Slot;

// The merged bar written as "F0 C0 F1": the frame's item 0, the child's item 0, the frame's item 1.
static QString written(const QList<Slot> &bar)
{
    QStringList parts;
    for (const Slot &slot : bar)
        parts.append(QStringLiteral("%1%2").arg(slot.owner == Slot::Owner::Frame ? 'F' : 'C').arg(slot.index));
    return parts.join(QLatin1Char(' '));
}

// Checks tk::menumerge::merge, which merges the frame's and the child's menus, given as one group
// number per menu, into one bar of slots.
class TestMenuMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows expect the bar in ascending group order, with the menus of one owner and group kept
    // in their own order; a group the child has drops every frame menu of that group.
    void merge_data()
    {
        QTest::addColumn<QList<int>>("frame");
        QTest::addColumn<QList<int>>("child");
        QTest::addColumn<QString>("bar");
        // The program's frame: File 0, Window 4, Help 5.
        const QList<int> frame{0, 4, 5};
        // clang-format off
        QTest::newRow("no child: File Window Help")               << frame << QList<int>{}  << "F0 F1 F2";
        QTest::newRow("Bible window: File Bible Window Help")     << frame << QList<int>{1} << "F0 C0 F1 F2";
        QTest::newRow("notes editor: File Notes Window Help")     << frame << QList<int>{2} << "F0 C0 F1 F2";
        QTest::newRow("child's group 0 replaces File")            << frame << QList<int>{0} << "C0 F1 F2";
        QTest::newRow("child's group 4 replaces Window")          << frame << QList<int>{4} << "F0 C0 F2";
        QTest::newRow("child's group 5 replaces Help")            << frame << QList<int>{5} << "F0 F1 C0";
        QTest::newRow("child after every frame group")            << frame << QList<int>{7} << "F0 F1 F2 C0";
        // Both child menus of group 1 go together between the frame's groups 0 and 4, in their own
        // order.
        QTest::newRow("child's menus of one group stay together") << frame << QList<int>{1, 1} << "F0 C0 C1 F1 F2";
        QTest::newRow("child inserts one group, replaces another") << frame << QList<int>{1, 5} << "F0 C0 F1 C1";
        QTest::newRow("child replaces every frame menu")          << frame << QList<int>{0, 4, 5} << "C0 C1 C2";
        QTest::newRow("child menus between and after")            << frame << QList<int>{2, 3, 6} << "F0 C0 C1 F1 F2 C2";
        // The frame has two menus in group 4 (F1 and F2); the child's one group-4 menu replaces
        // both, leaving "F0 C0 F3".
        QTest::newRow("one child menu replaces two frame menus")  << QList<int>{0, 4, 4, 5} << QList<int>{4} << "F0 C0 F3";
        QTest::newRow("two child menus replace one frame menu")   << frame << QList<int>{4, 4} << "F0 C0 C1 F2";
        QTest::newRow("frame menus of one group stay together")  << QList<int>{0, 0, 5} << QList<int>{1} << "F0 F1 C0 F2";
        // The child's group 1 is lower than the frame's lowest group, 2, so the child's menu comes
        // first.
        QTest::newRow("child before every frame group")           << QList<int>{2, 4} << QList<int>{1} << "C0 F0 F1";
        QTest::newRow("frame without menus")                      << QList<int>{} << QList<int>{1, 2} << "C0 C1";
        // Two empty lists give an empty bar, which written() turns into an empty string.
        QTest::newRow("neither has menus")                        << QList<int>{} << QList<int>{} << "";
        // clang-format on
    }
    void merge()
    {
        QFETCH(QList<int>, frame);
        QFETCH(QList<int>, child);
        QFETCH(QString, bar);
        QCOMPARE(written(tk::menumerge::merge(frame, child)), bar);
    }
};

QTEST_APPLESS_MAIN(TestMenuMerge)
#include "tst_menumerge.moc"
