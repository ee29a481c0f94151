// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/lineindex.h"

#include <QTest>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

using tk::LineIndex;

// Checks tk::LineIndex against hand-counted line starts and ends, including a text too large to
// hold in memory, and checks the mapping between byte offsets, line and column positions and
// character numbers.
class TestLineIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only CR LF breaks a line; a lone CR or LF is an ordinary character. lineEnd is where the
    // line's break begins, or the text's end for the last line. A text ending in a break has an
    // empty last line after it. A zero byte ends the text, so nothing from it on is indexed.
    void lines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<qsizetype>>("starts");
        QTest::addColumn<QList<qsizetype>>("ends");
        // clang-format off
        QTest::newRow("empty text")          << QByteArray("")                 << QList<qsizetype>{0}        << QList<qsizetype>{0};
        QTest::newRow("one line")            << QByteArray("abc")              << QList<qsizetype>{0}        << QList<qsizetype>{3};
        QTest::newRow("two lines")           << QByteArray("ab\r\ncd")         << QList<qsizetype>{0, 4}     << QList<qsizetype>{2, 6};
        QTest::newRow("break at the end")    << QByteArray("ab\r\n")           << QList<qsizetype>{0, 4}     << QList<qsizetype>{2, 4};
        QTest::newRow("only a break")        << QByteArray("\r\n")             << QList<qsizetype>{0, 2}     << QList<qsizetype>{0, 2};
        QTest::newRow("empty lines")         << QByteArray("\r\n\r\nx")        << QList<qsizetype>{0, 2, 4}  << QList<qsizetype>{0, 2, 5};
        QTest::newRow("lone LF is a char")   << QByteArray("a\nb\r\nc")        << QList<qsizetype>{0, 5}     << QList<qsizetype>{3, 6};
        QTest::newRow("lone CR is a char")   << QByteArray("a\rb\r\r\nc")      << QList<qsizetype>{0, 6}     << QList<qsizetype>{4, 7};
        QTest::newRow("LF first")            << QByteArray("\nx")              << QList<qsizetype>{0}        << QList<qsizetype>{2};
        QTest::newRow("high bytes")          << QByteArray("\xe9\r\n\x80\x81") << QList<qsizetype>{0, 3}     << QList<qsizetype>{1, 5};
        // The zero at 6 ends the text, so the break at 8 is never seen and the last line ends at
        // 6.
        QTest::newRow("zero ends the text")  << QByteArray("ab\r\ncd\0e\r\nf", 11) << QList<qsizetype>{0, 4} << QList<qsizetype>{2, 6};
        QTest::newRow("zero after a break")  << QByteArray("ab\r\n\0\r\n", 7)   << QList<qsizetype>{0, 4}     << QList<qsizetype>{2, 4};
        // A zero as the first byte leaves one empty line.
        QTest::newRow("zero first")          << QByteArray("\0ab\r\n", 5)      << QList<qsizetype>{0}        << QList<qsizetype>{0};
        // clang-format on
    }
    void lines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<qsizetype>, starts);
        QFETCH(QList<qsizetype>, ends);
        const LineIndex index(text);
        QCOMPARE(index.lineCount(), starts.size());
        for (qsizetype k = 0; k < starts.size(); ++k) {
            QCOMPARE(index.lineStart(k), starts[k]);
            QCOMPARE(index.lineEnd(k), ends[k]);
        }
        QCOMPARE(index.lineEnd(index.lineCount() - 1), ends.last());
    }

    void zeroPastTheFirstBlock()
    {
        // 200 KiB of 'x' with a break at 70 KiB, a zero at 150 KiB and a second break at 160 KiB:
        // the zero lies deep in the text yet still ends it, so the later break is not counted and
        // the text ends at 150 KiB.
        QByteArray text(200 * 1024, 'x');
        text.replace(70 * 1024, 2, "\r\n");
        text[150 * 1024] = '\0';
        text.replace(160 * 1024, 2, "\r\n");
        const LineIndex index(text);
        QCOMPARE(index.lineCount(), 2);
        QCOMPARE(index.lineStart(1), 70 * 1024 + 2);
        QCOMPARE(index.lineEnd(index.lineCount() - 1), 150 * 1024);
    }

    // A text past 4 GiB, made of one 2 MiB tile mapped over and over, so that it takes 2 MiB of memory:
    // each tile one line ending in CR LF. Line 2048 starts at 4 GiB exactly.
    void pastFourGiB()
    {
        // 2060 tiles of 2 MiB make 4120 MiB, a little past 4 GiB; tile k starts at k × 2 MiB, so
        // tile 2048 starts at 4 GiB.
        constexpr qsizetype kTile = 2 * 1024 * 1024, kTiles = 2060;
        // A memory file is one set of pages that can be mapped many times; without one, or if it
        // can't be sized, the test is skipped rather than failed.
        const int fd = ::memfd_create("tile", MFD_CLOEXEC);
        if (fd < 0 || ::ftruncate(fd, kTile) != 0)
            QSKIP("No memory file here");
        // The tile is filled through a writable shared mapping, which is then dropped; the bytes
        // stay in the file for the read-only mappings below.
        auto *tile = static_cast<char *>(::mmap(nullptr, kTile, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        QVERIFY(tile != MAP_FAILED);
        std::memset(tile, 'x', kTile);
        std::memcpy(tile + kTile - 2, "\r\n", 2);
        ::munmap(tile, kTile);
        // The whole range is first reserved with no access and no backing, so it costs no memory;
        // each slice is then mapped over it from the file with MAP_FIXED, which replaces that part
        // of the reservation.
        auto *text = static_cast<char *>(
            ::mmap(nullptr, kTile * kTiles, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
        if (text == MAP_FAILED)
            QSKIP("No room for 4 GiB of address space");
        for (qsizetype k = 0; k < kTiles; ++k)
            QVERIFY(::mmap(text + k * kTile, kTile, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED);
        ::close(fd);

        // The text is unmapped right after the index is built, so every query below must be
        // answered from the index alone, without reading the text.
        const LineIndex index(QByteArrayView(text, kTile * kTiles));
        ::munmap(text, kTile * kTiles);
        // Each tile ends in CR LF, so 2060 breaks give 2061 lines, the last one empty and starting
        // at the text's end.
        QCOMPARE(index.lineCount(), kTiles + 1);
        QCOMPARE(index.lineEnd(index.lineCount() - 1), kTile * kTiles);
        for (const qsizetype line : {qsizetype(0), qsizetype(2047), qsizetype(2048), qsizetype(2049), kTiles}) {
            QCOMPARE(index.lineStart(line), line * kTile);
            QCOMPARE(index.lineOf(line * kTile), line);
            QCOMPARE(index.lineOf(line * kTile - 1), std::max<qsizetype>(0, line - 1));
            // Going to a character number and back keeps an offset 5 bytes into the line, except
            // on the empty last line, where that offset lies past the end and comes back as the
            // text's end.
            QCOMPARE(index.offsetOfCharacter(index.characterOf(line * kTile + 5)),
                     std::min(line * kTile + 5, index.lineEnd(index.lineCount() - 1)));
        }
        QCOMPARE(index.lineEnd(2047), 2048 * kTile - 2);
        QCOMPARE(index.positionOf(4 * 1024 * qsizetype(1024 * 1024) + 7), (LineIndex::Position{2048, 7}));
    }

    void positions_data()
    {
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<qsizetype>("line");
        QTest::addColumn<qsizetype>("column");
        QTest::addColumn<qsizetype>("back");
        // "abc CR LF de CR LF CR LF f": a0 b1 c2 CR3 LF4 d5 e6 CR7 LF8 CR9 LF10 f11, end 12
        // clang-format off
        QTest::newRow("start")                << qsizetype(0)  << qsizetype(0) << qsizetype(0) << qsizetype(0);
        QTest::newRow("inside first line")    << qsizetype(2)  << qsizetype(0) << qsizetype(2) << qsizetype(2);
        QTest::newRow("at the CR")            << qsizetype(3)  << qsizetype(0) << qsizetype(3) << qsizetype(3);
        // Offset 4 is the LF of a break, which maps to the column of the CR before it; going back
        // gives 3, not 4.
        QTest::newRow("between CR and LF")    << qsizetype(4)  << qsizetype(0) << qsizetype(3) << qsizetype(3);
        QTest::newRow("start of second line") << qsizetype(5)  << qsizetype(1) << qsizetype(0) << qsizetype(5);
        QTest::newRow("empty line")           << qsizetype(9)  << qsizetype(2) << qsizetype(0) << qsizetype(9);
        QTest::newRow("last line")            << qsizetype(11) << qsizetype(3) << qsizetype(0) << qsizetype(11);
        QTest::newRow("end of text")          << qsizetype(12) << qsizetype(3) << qsizetype(1) << qsizetype(12);
        QTest::newRow("past the end")         << qsizetype(99) << qsizetype(3) << qsizetype(1) << qsizetype(12);
        QTest::newRow("before the start")     << qsizetype(-5) << qsizetype(0) << qsizetype(0) << qsizetype(0);
        // clang-format on
    }
    void positions()
    {
        QFETCH(qsizetype, offset);
        QFETCH(qsizetype, line);
        QFETCH(qsizetype, column);
        QFETCH(qsizetype, back);
        const LineIndex index(QByteArrayView("abc\r\nde\r\n\r\nf"));
        QCOMPARE(index.positionOf(offset), (LineIndex::Position{line, column}));
        QCOMPARE(index.offsetOf(line, column), back);
        // A break as one character: "abc" 0-2, break 3, "de" 4-5, break 6, break 7, "f" 8, end 9.
        const qsizetype character = index.characterOf(offset);
        QCOMPARE(character, back - line);
        QCOMPARE(index.offsetOfCharacter(character), back);
    }

    void clampsLineAndColumn()
    {
        const LineIndex index(QByteArrayView("abc\r\nde"));
        QCOMPARE(index.offsetOf(0, 10), 3);
        QCOMPARE(index.offsetOf(5, 0), 5);
        QCOMPARE(index.offsetOf(-1, -1), 0);
    }
};

QTEST_APPLESS_MAIN(TestLineIndex)
#include "tst_lineindex.moc"
