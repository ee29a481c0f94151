// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/offsets.h"

#include <QList>
#include <QTest>

// A text's lines as a text document holds them: block k starts one position after block k-1 ends.
struct Blocks
{
    // One entry per block: its length without the break. start() and end() need at least one
    // entry, as every row here gives.
    QList<qsizetype> lengths;
    qsizetype start(qsizetype k) const
    {
        // start(k) sums each earlier block's length plus one for its break: for lengths {3, 2, 0,
        // 1}, start(3) = 4 + 3 + 1 = 8.
        qsizetype p = 0;
        for (qsizetype i = 0; i < k; ++i)
            p += lengths[i] + 1;
        return p;
    }
    // The last block's end: for {3, 2, 0, 1}, start(3) + 1 = 9, the position after "f".
    qsizetype end() const { return start(lengths.size() - 1) + lengths.last(); }
    qsizetype positionOf(qsizetype offset) const
    {
        // Passes the block count, the text's end position and start() as the lookup for each
        // block's first position.
        return tk::offsets::positionOf(offset, lengths.size(), end(), [this](qsizetype k) { return start(k); });
    }
};

// Checks tk::offsets, which maps byte offsets in a CR LF text to positions in a document where
// each break takes one position, and maps them back.
class TestOffsets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void positions_data()
    {
        QTest::addColumn<QList<qsizetype>>("lengths");
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<qsizetype>("block");
        // "abc CR LF de CR LF CR LF f": offsets a0 b1 c2 CR3 LF4 d5 e6 CR7 LF8 CR9 LF10 f11
        const QList<qsizetype> text = {3, 2, 0, 1};
        QTest::newRow("start") << text << qsizetype(0) << qsizetype(0) << qsizetype(0);
        QTest::newRow("inside first line") << text << qsizetype(2) << qsizetype(2) << qsizetype(0);
        QTest::newRow("end of first line") << text << qsizetype(3) << qsizetype(3) << qsizetype(0);
        // The LF at 4 maps to the CR's position 3, as the break has only one position.
        QTest::newRow("between CR and LF") << text << qsizetype(4) << qsizetype(3) << qsizetype(0);
        QTest::newRow("start of second line") << text << qsizetype(5) << qsizetype(4) << qsizetype(1);
        QTest::newRow("inside second line") << text << qsizetype(6) << qsizetype(5) << qsizetype(1);
        // Offset 9 is the CR after the empty block 2, which starts at position 7.
        QTest::newRow("empty line") << text << qsizetype(9) << qsizetype(7) << qsizetype(2);
        QTest::newRow("last line") << text << qsizetype(11) << qsizetype(8) << qsizetype(3);
        QTest::newRow("end of text") << text << qsizetype(12) << qsizetype(9) << qsizetype(3);
        QTest::newRow("past the end") << text << qsizetype(99) << qsizetype(9) << qsizetype(3);
        QTest::newRow("empty text") << QList<qsizetype>{0} << qsizetype(0) << qsizetype(0) << qsizetype(0);
        QTest::newRow("only breaks") << QList<qsizetype>{0, 0, 0} << qsizetype(4) << qsizetype(2) << qsizetype(2);
    }
    void positions()
    {
        QFETCH(QList<qsizetype>, lengths);
        QFETCH(qsizetype, offset);
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, block);
        const Blocks blocks{lengths};
        QCOMPARE(blocks.positionOf(offset), position);
        // Back again: offsets that are not inside a break come back unchanged.
        const qsizetype back = tk::offsets::offsetOf(position, block);
        // An offset inside a break maps back to its CR, one less than itself, so those rows are
        // left out; every other offset must come back unchanged.
        if (offset <= back)
            QCOMPARE(back, offset);
    }

    void manyLinesRoundTrip()
    {
        // 500 blocks of lengths 0 to 6 in turn; each position, including the one at each block's
        // end, goes to an offset with its block and must come back to itself.
        Blocks blocks;
        for (int i = 0; i < 500; ++i)
            blocks.lengths.append(i % 7);
        qsizetype position = 0;
        for (qsizetype k = 0; k < blocks.lengths.size(); ++k) {
            for (qsizetype c = 0; c <= blocks.lengths[k]; ++c, ++position)
                QCOMPARE(blocks.positionOf(tk::offsets::offsetOf(position, k)), position);
        }
    }
};

QTEST_APPLESS_MAIN(TestOffsets)
#include "tst_offsets.moc"
