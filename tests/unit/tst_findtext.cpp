// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/findtext.h"

#include "corpus.h"
#include "toolkit/core/codepage.h"

#include <QList>
#include <QRegularExpression>
#include <QTest>

using tk::findtext::Options;

namespace {

// Bit flags for the rows; Up is 0, so a flags value without Down searches upward.
enum Flag { Down = 1, Up = 0, MatchCase = 2, WholeWord = 4 };

// Turns the bit flags into Options, each field true when its bit is set.
Options optionsOf(int flags)
{
    Options options;
    options.down = flags & Down;
    options.matchCase = flags & MatchCase;
    options.wholeWord = flags & WholeWord;
    return options;
}

// Rows: text, selection start and length, find text, flags, expected start.
void addColumns()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");
    QTest::addColumn<QByteArray>("findText");
    QTest::addColumn<int>("flags");
    QTest::addColumn<qsizetype>("expected");
}

// Adds one row with its values in the column order that addColumns declares.
void row(const char *name, const QByteArray &text, qsizetype selStart, qsizetype selLength, const QByteArray &findText,
         int flags, qsizetype expected)
{
    QTest::newRow(name) << text << selStart << selLength << findText << flags << expected;
}

} // namespace

class TestFindText : public QObject
{
    Q_OBJECT

private:
    // A private non-slot member, so QTest does not run it as a test; the three table-driven slots
    // share it. find returns the start offset of the hit, or -1 when there is none.
    void runRow()
    {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, selStart);
        QFETCH(qsizetype, selLength);
        QFETCH(QByteArray, findText);
        QFETCH(int, flags);
        QFETCH(qsizetype, expected);
        QCOMPARE(tk::findtext::find(text, selStart, selLength, findText, optionsOf(flags)), expected);
    }

private Q_SLOTS:
    // The code page's upper case, byte by byte.
    void upperCase_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("upper");
        // clang-format off
        QTest::newRow("a")                      << 0x61 << 0x41;
        QTest::newRow("z")                      << 0x7A << 0x5A;
        // Only small letters change; the rows that stay cover capitals, the punctuation just
        // around the letter ranges, control bytes and signs that are no letters.
        QTest::newRow("A stays")                << 0x41 << 0x41;
        QTest::newRow("digit stays")            << 0x35 << 0x35;
        QTest::newRow("at sign before A")       << 0x40 << 0x40;
        QTest::newRow("bracket after Z")        << 0x5B << 0x5B;
        QTest::newRow("grave before a")         << 0x60 << 0x60;
        QTest::newRow("brace after z")          << 0x7B << 0x7B;
        QTest::newRow("CR stays")               << 0x0D << 0x0D;
        QTest::newRow("zero stays")             << 0x00 << 0x00;
        // 0xE0..0xFE map down by 0x20, as ASCII does, e.g. 0xE9 to 0xC9.
        QTest::newRow("a grave")                << 0xE0 << 0xC0;
        QTest::newRow("e acute")                << 0xE9 << 0xC9;
        QTest::newRow("o diaeresis")            << 0xF6 << 0xD6;
        // 0xF7 in the middle of that block is the division sign and does not move.
        QTest::newRow("division sign stays")    << 0xF7 << 0xF7;
        QTest::newRow("o stroke")               << 0xF8 << 0xD8;
        QTest::newRow("thorn")                  << 0xFE << 0xDE;
        // ÿ's capital lies at 0x9F, outside the 0xC0..0xDE block, so no single offset describes
        // the mapping.
        QTest::newRow("y diaeresis")            << 0xFF << 0x9F;
        // s caron, oe and z caron each map down by 0x10 to their capitals.
        QTest::newRow("s caron")                << 0x9A << 0x8A;
        QTest::newRow("oe ligature")            << 0x9C << 0x8C;
        QTest::newRow("z caron")                << 0x9E << 0x8E;
        QTest::newRow("S caron stays")          << 0x8A << 0x8A;
        QTest::newRow("Y diaeresis stays")      << 0x9F << 0x9F;
        QTest::newRow("E acute stays")          << 0xC9 << 0xC9;
        QTest::newRow("multiplication stays")   << 0xD7 << 0xD7;
        // Sharp s and micro stay because their capitals have no byte in the code page.
        QTest::newRow("sharp s stays")          << 0xDF << 0xDF;
        QTest::newRow("micro stays")            << 0xB5 << 0xB5;
        QTest::newRow("f hook stays")           << 0x83 << 0x83;
        QTest::newRow("feminine ordinal stays") << 0xAA << 0xAA;
        QTest::newRow("undefined 81 stays")     << 0x81 << 0x81;
        QTest::newRow("undefined 9D stays")     << 0x9D << 0x9D;
        QTest::newRow("no-break space stays")   << 0xA0 << 0xA0;
        // clang-format on
    }
    void upperCase()
    {
        QFETCH(int, byte);
        QFETCH(int, upper);
        QCOMPARE(int(tk::codepage::toUpper(uchar(byte))), upper);
        // The single-byte and whole-array forms must agree.
        QCOMPARE(tk::codepage::toUpper(QByteArray(1, char(byte))), QByteArray(1, char(upper)));
    }

    // Against Unicode: a byte's capital is the byte of its character's capital when the code page
    // holds one; otherwise the byte stays.
    void upperCaseAgreesWithUnicode()
    {
        int changed = 0;
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b) {
            all[b] = char(b);
            // The expected capital comes from Unicode: decode the byte, upper-case the character,
            // then look for a byte holding it.
            const char16_t capital = tk::codepage::toUnicode(uchar(b)).toUpper().unicode();
            uchar expected;
            // When the capital has no byte, the byte itself is expected.
            if (!tk::codepage::fromUnicode(capital, &expected))
                expected = uchar(b);
            QCOMPARE(int(tk::codepage::toUpper(uchar(b))), int(expected));
            // Counts the bytes that move, to pin the total below.
            if (expected != b)
                ++changed;
        }
        // a-z, the 30 small letters 0xE0..0xFE less the division sign, and ÿ š œ ž.
        QCOMPARE(changed, 26 + 30 + 4);
        // The array form is checked on all 256 bytes at once against the single-byte form.
        const QByteArray upper = tk::codepage::toUpper(all);
        QCOMPARE(upper.size(), 256);
        for (int b = 0; b < 256; ++b)
            QCOMPARE(uchar(upper[b]), tk::codepage::toUpper(uchar(b)));
        // An empty view gives an empty array.
        QCOMPARE(tk::codepage::toUpper(QByteArrayView()), QByteArray());
    }

    void directions_data()
    {
        addColumns();
        // clang-format off
        row("down from the caret",                 "abcabc", 0, 0, "abc", Down, 0);
        // Downward, the search starts where the selection ends: selection 0..3 moves the start to
        // 3, so the match at 0 is passed.
        row("down skips the selection",            "abcabc", 0, 3, "abc", Down, 3);
        // Even a selection that matches only partly is skipped whole: the start becomes 1 and the
        // next match is at 3.
        row("down skips a partly matching selection", "abcabc", 0, 1, "abc", Down, 3);
        // Candidates step by one byte: with byte 0 selected, aa is found at 1.
        row("down candidates move by one",         "aaaa",   0, 1, "aa",  Down, 1);
        row("down stepping: after 0..1",           "aaaa",   0, 2, "aa",  Down, 2);
        // Selection 2..3 leaves the search at 4, the end, so nothing is found; repeated presses on
        // aaaa give 0, 2, then none.
        row("down stepping: after 2..3",           "aaaa",   2, 2, "aa",  Down, -1);
        row("down hit ends at the end",            "xyz",    0, 0, "yz",  Down, 1);
        row("down last candidate only",            "xyz",    1, 0, "yz",  Down, 1);
        // From 2 the hit would run past the end, so there is none.
        row("down past the last candidate",        "xyz",    2, 0, "yz",  Down, -1);
        row("down from the end",                   "xyz",    3, 0, "z",   Down, -1);
        row("down selection to the end",           "xyz",    1, 2, "z",   Down, -1);
        // A later start is never wrapped to the beginning; the a at 0 is not found.
        row("down never wraps",                    "abc x",  1, 0, "a",   Down, -1);
        // A partial match at 0 (aab) does not stop the scan; the full aabb at 4 is found.
        row("down partial match first",            "aab aabb", 0, 0, "aabb", Down, 4);
        // Upward, the hit must end at or before the selection start: from 6 the abc at 3 ends
        // exactly at 6.
        row("up from the end",                     "abcabc", 6, 0, "abc", Up, 3);
        row("up hit ends at the selection start",  "abcabc", 3, 0, "abc", Up, 0);
        row("up skips the selection",              "abcabc", 3, 3, "abc", Up, 0);
        // The selection length does not matter upward; from start 5, abc at 3 would end at 6, so
        // the abc at 0 is found.
        row("up candidates move by one",           "abcabc", 5, 1, "abc", Up, 0);
        // From caret 3 the aa at 1 is the last to end by 3; upward candidates also move by one
        // byte.
        row("up overlapping by one",               "aaaa",   3, 0, "aa",  Up, 1);
        row("up from offset 0",                    "abc",    0, 0, "a",   Up, -1);
        // From start 2 no abc ends by 2, so the search gives -1.
        row("up selection starts too early",       "abcabc", 2, 1, "abc", Up, -1);
        row("up over the whole text",              "abc",    3, 0, "abc", Up, 0);
        row("up never wraps",                      "x ab",   2, 0, "ab",  Up, -1);
        row("up ignores the selection length",     "abab",   2, 2, "ab",  Up, 0);
        // An empty find text never matches in either direction.
        row("empty find text down",                "abc",    0, 0, "",    Down, -1);
        row("empty find text up",                  "abc",    3, 0, "",    Up, -1);
        row("empty text down",                     "",       0, 0, "a",   Down, -1);
        row("empty text up",                       "",       0, 0, "a",   Up, -1);
        // A find text longer than the whole text finds nothing.
        row("find text longer than the text",      "ab",     0, 0, "abc", Down, -1);
        // CR LF bytes count as ordinary bytes in offsets: the second line starts at 4 and the
        // third at 8.
        row("down on a later line",                "ab\r\ncd\r\nab", 0, 2, "ab", Down, 8);
        row("up on an earlier line",               "ab\r\ncd\r\nab", 8, 2, "cd", Up, 4);
        // A find text may span a line break.
        row("down across a line break",            "ab\r\ncd",  0, 0, "b\r\nc", Down, 1);
        // clang-format on
    }
    void directions() { runRow(); }

    void letterCase_data()
    {
        addColumns();
        // clang-format off
        row("any case finds God",              "God en god", 0, 0, "god", Down, 0);
        // With match case, God at 0 is passed and god at 7 found; without it, case is ignored both
        // in the text and in the find text.
        row("match case skips God",            "God en god", 0, 0, "god", Down | MatchCase, 7);
        row("match case GOD nowhere",          "God en god", 0, 0, "GOD", Down | MatchCase, -1);
        row("any case GOD",                    "God en god", 0, 0, "GOD", Down, 0);
        row("any case up from the end",        "God en god", 10, 0, "GOD", Up, 7);
        row("match case up from the end",      "God en god", 10, 0, "God", Up | MatchCase, 0);
        row("any case mixed in the text",      "x gOd",      0, 0, "GoD", Down, 2);
        // Case is ignored per byte: from 4, the candidates at 4 and 5 fail before Gg at 6 matches
        // gg.
        row("any case: first byte either way", "Gx gg Gg",   0, 0, "gg",  Down, 3);
        row("any case: second variant first",  "Gx gg Gg",   4, 0, "gg",  Down, 6);
        // Case-blind search uses the code page's own letter cases, so é and É match each other.
        row("accented: small finds capital",   "\xC9XODO 1:1", 0, 0, "\xE9xodo", Down, 0);
        row("accented: capital finds small",   "\xE9xodo",   0, 0, "\xC9XODO", Down, 0);
        row("accented: match case",            "\xC9XODO 1:1", 0, 0, "\xE9xodo", Down | MatchCase, -1);
        row("accented: up",                    "a \xC9xodo", 7, 0, "\xE9XODO", Up, 2);
        // ÿ and Ÿ pair up across the 0xFF/0x9F gap shown in upperCase_data.
        row("y diaeresis finds Y diaeresis",   "x\x9F",     0, 0, "\xFF",  Down, 1);
        row("Y diaeresis finds y diaeresis",   "x\xFF",     0, 0, "\x9F",  Down, 1);
        row("y diaeresis match case",          "x\x9F",     0, 0, "\xFF",  Down | MatchCase, -1);
        row("s caron finds S caron",           "x\x8A",     0, 0, "\x9A",  Down, 1);
        row("S caron finds s caron up",        "\x9Ax",     2, 0, "\x8A",  Up, 0);
        row("s caron match case",              "x\x8A",     0, 0, "\x9A",  Down | MatchCase, -1);
        row("oe finds OE",                     "\x8C",      0, 0, "\x9C",  Down, 0);
        row("z caron finds Z caron",           "\x8E",      0, 0, "\x9E",  Down, 0);
        // No letter expands to two: ß does not match SS.
        row("sharp s is not SS",               "SS",        0, 0, "\xDF",  Down, -1);
        // The pairs below sit 0x20 apart or share a letter's look, but are no case pairs, so they
        // must not match.
        row("sharp s is not inverted question", "\xBF",     0, 0, "\xDF",  Down, -1);
        row("division is not multiplication",  "\xD7",      0, 0, "\xF7",  Down, -1);
        row("micro is not M",                  "M",         0, 0, "\xB5",  Down, -1);
        row("bracket is not brace",            "{",         0, 0, "[",     Down, -1);
        row("undefined byte only itself",      "\x81\xA1",  0, 0, "\xA1",  Down, 1);
        // clang-format on
    }
    void letterCase() { runRow(); }

    void wholeWords_data()
    {
        addColumns();
        // "in den beginne": i0 n1 _2 d3 e4 n5 _6 b7 e8 g9 i10 n11 n12 e13
        const QByteArray dutch("in den beginne");
        // clang-format off
        row("den from the caret at 2",               dutch, 2, 0, "den",   Down | WholeWord, 3);
        // Whole-word hits need a separator or the text's edge on both sides; begin is followed by
        // n, so it fails.
        row("begin is followed by a letter",         dutch, 2, 0, "begin", Down | WholeWord, -1);
        row("begin as part of a word",               dutch, 2, 0, "begin", Down, 7);
        // Downward, a word starting at the search start is passed over: from 3, den itself is
        // skipped, though the part-word search finds it.
        row("down passes over the word at the caret", dutch, 3, 0, "den",  Down | WholeWord, -1);
        row("parts of words take the caret's place", dutch, 3, 0, "den",   Down, 3);
        row("down passes over the first word",       dutch, 0, 0, "in",    Down | WholeWord, -1);
        // From inside a word the next word start is tried, here 7.
        row("down from inside a word",               dutch, 4, 0, "beginne", Down | WholeWord, 7);
        row("down after a selection ending mid-word", dutch, 3, 1, "beginne", Down | WholeWord, 7);
        // Upward, the in at 10 inside beginne is rejected and the search goes on to the in at 0.
        row("up from the end finds the first word",  dutch, 14, 0, "in",   Up | WholeWord, 0);
        row("up parts of words",                     dutch, 14, 0, "in",   Up, 10);
        // From caret 6, den at 3 ends exactly there and is the first candidate.
        row("up tries its first candidate",          dutch, 6, 0, "den",   Up | WholeWord, 3);
        // nne at 11 ends the text but starts inside a word, so it fails.
        row("up candidate inside a word skipped",    dutch, 14, 0, "nne",  Up | WholeWord, -1);
        row("up whole last word",                    dutch, 14, 0, "beginne", Up | WholeWord, 7);
        // The selection 0..1 moves the start past God's first byte, and GOD at 7 is found
        // case-blind.
        row("whole words, any case",                 "God en GOD", 0, 1, "god", Down | WholeWord, 7);
        row("whole words, match case",               "God en GOD x", 0, 1, "god", Down | WholeWord | MatchCase, -1);
        // Only ASCII letters and digits join a word: a digit after or before abc rejects it.
        row("digit after the word joins it",         "x abc1 abc", 0, 0, "abc", Down | WholeWord, 7);
        row("digit after: parts of words",           "x abc1 abc", 0, 0, "abc", Down, 2);
        row("digit before the word joins it",        "x 1abc abc", 0, 0, "abc", Down | WholeWord, 7);
        row("digit before, up",                      "abc 1abc", 8, 0, "abc",   Up | WholeWord, 0);
        // Numbers are words too: the 2 at 3 stands alone, and the colon separates the 2 at 7.
        row("numbers are words",                     "12 2 1:2", 0, 0, "2",     Down | WholeWord, 3);
        row("numbers are words, up",                 "12 2 1:2", 8, 0, "2",     Up | WholeWord, 7);
        // Bytes above 0x7F, even accented letters, separate words, as do underscore, the
        // apostrophe byte and line breaks.
        row("accented letter after separates",       "- caf\xE9 caf", 0, 0, "caf", Down | WholeWord, 2);
        row("accented letter before separates",      "\xE9" "caf", 0, 0, "caf", Down | WholeWord, 1);
        row("underscore separates",                  "x_abc_", 0, 0, "abc", Down | WholeWord, 2);
        row("apostrophe separates",                  "x Lord\x92s", 0, 0, "Lord", Down | WholeWord, 2);
        row("line breaks separate, down",            "in\r\nden\r\n", 0, 0, "den", Down | WholeWord, 4);
        row("line breaks separate, up",              "in\r\nden\r\n", 9, 0, "in",  Up | WholeWord, 0);
        row("end of text separates",                 "a den", 0, 0, "den", Down | WholeWord, 2);
        // The word must end where the find text ends; dens runs on, so nothing is found.
        row("word runs on to the end",               "a dens", 0, 0, "den", Down | WholeWord, -1);
        // After rejecting dens at 6, the scan goes on to the next word start, 11.
        row("later candidate after a rejected one",  "x den dens den", 2, 0, "den", Down | WholeWord, 11);
        // A find text that begins with a separator: downward, candidates are word starts only, so it is
        // never tried; upward, a candidate after a separator is tried.
        row("separator first, down",                 "a -b", 0, 0, "-b", Down | WholeWord, -1);
        // The upward try fails too, so such a find text matches in neither direction.
        row("separator first, up",                   "a -b", 4, 0, "-b", Up | WholeWord, -1);
        // clang-format on
    }
    void wholeWords() { runRow(); }

    // Stepping through every occurrence in a whole Bible, down from the start and up from the end, each
    // press starting from the previous hit as its selection; against a regular expression's matches.
    // The words cannot overlap themselves, so both directions find the same places.
    void wholeBible_data()
    {
        QTest::addColumn<QByteArray>("findText");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        // clang-format off
        QTest::newRow("God, match case")                << QByteArray("God")  << true  << false;
        QTest::newRow("god, any case")                  << QByteArray("god")  << false << false;
        QTest::newRow("god, any case, whole words")     << QByteArray("god")  << false << true;
        QTest::newRow("LORD, match case, whole words")  << QByteArray("LORD") << true  << true;
        // THE in any case must also find The and the, as the regular expression does.
        QTest::newRow("the, any case, whole words")     << QByteArray("THE")  << false << true;
        // clang-format on
    }
    void wholeBible()
    {
        QFETCH(QByteArray, findText);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        // The corpus file must load; an empty read would leave every later check with nothing to
        // compare.
        const QByteArray text = fileBytes(corpusPath(QStringLiteral("KJV.BIB")));
        QVERIFY(!text.isEmpty());

        // The find text is escaped so it is taken literally; Latin-1 gives one QChar per byte, so
        // capturedStart equals the byte offset find returns.
        QString pattern = QRegularExpression::escape(QString::fromLatin1(findText));
        // The look-arounds mirror the separators the wholeWords rows pin down: only ASCII letters
        // and digits join a word.
        if (wholeWord)
            pattern = QStringLiteral("(?<![A-Za-z0-9])%1(?![A-Za-z0-9])").arg(pattern);
        // ASCII words only: Latin-1 keeps one character per byte, and case-blind ASCII is the code page's rule.
        const QRegularExpression expression(
            pattern, matchCase ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption);
        QList<qsizetype> expected;
        // globalMatch resumes after each match, so its list holds non-overlapping starts in
        // ascending order.
        for (auto it = expression.globalMatch(QString::fromLatin1(text)); it.hasNext();)
            expected.append(it.next().capturedStart());
        // More than a hundred hits makes the agreement meaningful rather than trivially empty.
        QVERIFY(expected.size() > 100);

        Options options;
        options.matchCase = matchCase;
        options.wholeWord = wholeWord;
        // Each later press selects the previous hit, so the downward search resumes right after
        // it.
        const qsizetype length = findText.size();

        QList<qsizetype> down;
        for (qsizetype p = tk::findtext::find(text, 0, 0, findText, options); p >= 0;
             p = tk::findtext::find(text, p, length, findText, options))
            down.append(p);
        QCOMPARE(down.size(), expected.size());
        QCOMPARE(down, expected);

        // Upward, the next hit must end by the previous hit's start.
        options.down = false;
        QList<qsizetype> up;
        // The search starts at text.size() with no selection; prepend turns the descending hits
        // back into ascending order for the comparison.
        for (qsizetype p = tk::findtext::find(text, text.size(), 0, findText, options); p >= 0;
             p = tk::findtext::find(text, p, length, findText, options))
            up.prepend(p);
        QCOMPARE(up.size(), expected.size());
        QCOMPARE(up, expected);
    }
};

QTEST_APPLESS_MAIN(TestFindText)
#include "tst_findtext.moc"
