// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bible/core/search.h"

#include "corpus.h"

#include <QList>
#include <QRegularExpression>
#include <QTest>

namespace {

// Adds one row to the current data table; the values fill the columns text, start, findText and
// expected, in that order.
void row(const char *name, const QByteArray &text, qsizetype start, const QByteArray &findText, qsizetype expected)
{
    QTest::newRow(name) << text << start << findText << expected;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowSearch_data()
    {
        // Each row asks windowSearch for the first offset at or after start where findText occurs
        // in text; expected is that byte offset, or -1 when there is none.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<QByteArray>("findText");
        QTest::addColumn<qsizetype>("expected");
        // clang-format off
        row("aaaa: first press",              "aaaa",                        0,  "aa",           0);
        // A hit may begin exactly at start: with "aa" in "aaaa", start 2 finds 2, while start 4
        // leaves no bytes to match.
        row("aaaa: second press after 0..1",  "aaaa",                        2,  "aa",           2);
        row("aaaa: third press after 2..3",   "aaaa",                        4,  "aa",           -1);
        row("aaaa: from the caret at 1",      "aaaa",                        1,  "aa",           1);
        // Bytes are compared as they are, with no case folding: "god" passes over the "God" at 0
        // and lands on 7, and "GOD" finds nothing.
        row("case differs: god",              "God en god",                  0,  "god",          7);
        row("case differs: GOD",              "God en god",                  0,  "GOD",          -1);
        row("case differs: God",              "God en god",                  0,  "God",          0);
        // The same byte-exact rule holds above 0x7F, so a high byte matches only itself.
        row("accented capital differs",       "\xC9xodo",                    0,  "\xE9xodo",     -1);
        row("accented letters found exactly", "el \xC9xodo",                 0,  "\xC9xodo",     3);
        // In "abcabc abc" the pair "bc" sits at 1, 4 and 8; start 6 skips the first two, and start
        // 9 leaves only "c", too short for a hit.
        row("selection 0..5 skipped",         "abcabc abc",                  6,  "bc",           8);
        row("hit ends at the last character", "abcabc abc",                  8,  "bc",           8);
        row("hit is the whole rest",          "xyz",                         1,  "yz",           1);
        row("last occurrence selected",       "abcabc abc",                  10, "bc",           -1);
        row("caret back at 0",                "abcabc abc",                  0,  "bc",           1);
        row("rest shorter than find text",    "abcabc abc",                  9,  "bc",           -1);
        // A start at or past the text's size gives -1 instead of reading beyond the end.
        row("start at the end",               "abc",                         3,  "c",            -1);
        row("start past the end",             "abc",                         7,  "c",            -1);
        row("last character alone",           "abc",                         2,  "c",            2);
        // An empty find text never matches, not even at offset 0 of an empty text, so a loop that
        // moves on by the find text's size cannot stay in place.
        row("empty find text",                "abc",                         0,  "",             -1);
        row("empty text",                     "",                            0,  "a",            -1);
        row("empty text and find text",       "",                            0,  "",             -1);
        row("find text longer than the text", "abc",                         0,  "abcd",         -1);
        row("parts of words",                 "in den beginne",              0,  "gin",          9);
        // Line breaks are plain bytes: "abc", CR, LF, "xyz", CR and LF fill offsets 0 to 9, so
        // "god" starts at 10, and a find text may span a break.
        row("later line, CR LF counts two",   "abc\r\nxyz\r\ngod",           0,  "god",          10);
        row("across a line break",            "abc\r\nxyz",                  0,  "c\r\nx",       2);
        // In "ab\r\nab" the CR is at 2 and the LF at 3; a start on the LF needs no line boundary
        // and finds the "ab" at 4.
        row("start between CR and LF",        "ab\r\nab",                    3,  "ab",           4);
        // The "aab" at 0 nearly matches "aabb"; that failed attempt must not carry the search past
        // the real hit at 4.
        row("partial match before the hit",   "aab aabb",                    0,  "aabb",         4);
        // From start 2 the first copy of the three high bytes, at 1, is skipped and the second,
        // after "x", three bytes, a space and "y", is found at 6.
        row("high bytes and undefined bytes", "x\x81\x9D\xFF y\x81\x9D\xFF", 2,  "\x81\x9D\xFF", 6);
        // clang-format on
    }
    void windowSearch()
    {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, start);
        QFETCH(QByteArray, findText);
        QFETCH(qsizetype, expected);
        QCOMPARE(bible::windowSearch(text, start, findText), expected);
    }

    // Pressing Find Next over and over from the caret: each search starts after the previous hit.
    void stepping_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("findText");
        QTest::addColumn<QList<qsizetype>>("hits");
        // clang-format off
        QTest::newRow("hits never overlap")     << QByteArray("aaaa") << QByteArray("aa") << QList<qsizetype>{0, 2};
        QTest::newRow("odd run")                << QByteArray("aaaaa") << QByteArray("aa") << QList<qsizetype>{0, 2};
        // Each CR LF counts two bytes, giving hits at 0, 5 and 12.
        QTest::newRow("over lines")             << QByteArray("god\r\ngod\r\n\r\ngod") << QByteArray("god") << QList<qsizetype>{0, 5, 12};
        QTest::newRow("none")                   << QByteArray("abc") << QByteArray("d") << QList<qsizetype>{};
        // clang-format on
    }
    void stepping()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, findText);
        QFETCH(QList<qsizetype>, hits);
        QList<qsizetype> found;
        // Each step resumes at the hit plus the find text's size, so hits never overlap: in
        // "aaaaa" the hits at 0 and 2 leave one "a" at 4, too short for a third.
        for (qsizetype p = bible::windowSearch(text, 0, findText); p >= 0;
             p = bible::windowSearch(text, p + findText.size(), findText)) {
            found.append(p);
            // There cannot be more non-overlapping hits than bytes, so a search that kept
            // returning hits fails here instead of looping forever.
            QVERIFY(found.size() <= text.size());
        }
        QCOMPARE(found, hits);
    }

    // Every occurrence in a whole Bible, against a regular expression's matches; the words cannot
    // overlap themselves, so both find the same places.
    void wholeBible_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("findText");
        // clang-format off
        QTest::newRow("KJV God")       << "KJV.BIB" << QByteArray("God");
        QTest::newRow("KJV LORD")      << "KJV.BIB" << QByteArray("LORD");
        QTest::newRow("KJV the")       << "KJV.BIB" << QByteArray("the");
        // This row holds '.', a regular-expression metacharacter, and a line break, so it relies
        // on the escaping below and on matches that span lines.
        QTest::newRow("KJV verse end") << "KJV.BIB" << QByteArray(".\r\nGenesis");
        QTest::newRow("RV1909 Jehov\xE1") << "RV1909.BIB" << QByteArray("JEHOV\xC1");
        // clang-format on
    }
    void wholeBible()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, findText);
        const QByteArray text = fileBytes(corpusPath(file));
        // A missing or empty corpus file fails here and names its path, instead of passing with no
        // hits.
        QVERIFY2(!text.isEmpty(), qPrintable(corpusPath(file)));

        // Latin-1 keeps one character per byte, so the offsets agree.
        const QRegularExpression pattern(QRegularExpression::escape(QString::fromLatin1(findText)));
        QList<qsizetype> expected;
        for (auto it = pattern.globalMatch(QString::fromLatin1(text)); it.hasNext();)
            expected.append(it.next().capturedStart());
        // Each row must occur at least once, otherwise the comparison below would pass on two
        // empty lists.
        QVERIFY(!expected.isEmpty());

        QList<qsizetype> found;
        for (qsizetype p = bible::windowSearch(text, 0, findText); p >= 0;
             p = bible::windowSearch(text, p + findText.size(), findText))
            found.append(p);
        // Comparing the counts first gives a plain count mismatch before the full list comparison.
        QCOMPARE(found.size(), expected.size());
        QCOMPARE(found, expected);
    }
};

// Runs the slots without constructing an application object.
QTEST_APPLESS_MAIN(TestSearch)
#include "tst_search.moc"
