// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notes/core/printlayout.h"
#include "corpus.h"
#include "recordingprinter.h"

#include <QRegularExpression>

#include <QTest>

using namespace notes;

namespace {

// The note's font on screen; on the 600 dpi test printer it is Arial of 92 device pixels.
const tk::PrintFont noteFont{QStringLiteral("Arial"), 15, false, false};
// At this DPI the 15-pixel note font is 15 × 72 / 96 = 11.25 pt, kept as 11 pt, and 11 × 600 / 72
// = 91.67 rounds to the 92 of the font line.
const int screenDpi = 96;

// The layout's test printer: every character 10 wide and 20 high, so a line with text is 22 high; an
// empty line is a cell of 25; an average character width of 40 makes tab stops every 320. A few
// characters have their own size: '.' is 1 wide, '@' is wider than any page of the tests, '^' is 30
// high and '~' 21 high.
RecordingPrinter layoutPrinter(int width, int height)
{
    // Metrics left unset keep their defaults; only the page and these sizes are set here.
    RecordingPrinter::Metrics metrics;
    metrics.width = width;
    metrics.height = height;
    metrics.dpi = 600;
    metrics.charWidth = 10;
    metrics.textHeight = 20;
    metrics.cellHeight = 25;
    metrics.averageCharWidth = 40;
    RecordingPrinter printer(metrics);
    printer.setCharSize('.', 1, 20);
    printer.setCharSize('@', 1500, 20);
    printer.setCharSize('^', 10, 30);
    printer.setCharSize('~', 10, 21);
    return printer;
}

// What a job records around what the layout draws.
QStringList job(const QStringList &drawn)
{
    // An empty list gives a job with no text and no page line: begin, font, end.
    return QStringList{QStringLiteral("begin ''"), QStringLiteral("font Arial 92")} + drawn
        + QStringList{QStringLiteral("end")};
}

// One recorded text call: the run drawn with its left edge at x and its top at y, in device
// pixels.
QString text(int x, int y, const QString &run)
{
    return QStringLiteral("text %1 %2 '%3'").arg(x).arg(y).arg(run);
}

// Prints the rows; a layout that never ends makes the recording printer throw.
bool print(RecordingPrinter &printer, const QList<QByteArray> &rows, const tk::PrintFont &font = noteFont)
{
    // Turns a throw into false, so the caller can fail with a message through QVERIFY instead of
    // the exception escaping the test; the warning shows the printer's reason.
    try {
        printNote(printer, rows, font, screenDpi);
        return true;
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return false;
    }
}

} // namespace

// Checks the notes print layout against a RecordingPrinter that logs each call as a line of text:
// the font height, tab stops, and where each run of a note's rows lands and on which page.
class TestPrintLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The printing font keeps the view's size in whole points.
    void fontHeight_data()
    {
        // The rows expect screen pixels turned into points (px × 72 / screen dpi) rounded half up
        // to whole points, then into device pixels (pt × printer dpi / 72) rounded half up.
        QTest::addColumn<int>("screenPixels");
        QTest::addColumn<int>("screenDpi");
        QTest::addColumn<int>("printerDpi");
        QTest::addColumn<int>("devicePixels");
        // clang-format off
        QTest::newRow("15 px at 96 dpi is 11 pt: 600 dpi")               << 15 << 96  << 600  << 92;
        QTest::newRow("15 px at 96 dpi is 11 pt: 1200 dpi")              << 15 << 96  << 1200 << 183;
        QTest::newRow("15 px at 96 dpi is 11 pt: 300 dpi, 45.83 up")     << 15 << 96  << 300  << 46;
        QTest::newRow("15 px at 96 dpi on a 96 dpi printer")             << 15 << 96  << 96   << 15;
        QTest::newRow("16 px at 96 dpi is 12 pt: 600 dpi")               << 16 << 96  << 600  << 100;
        QTest::newRow("16 px at 96 dpi is 12 pt: 1200 dpi")              << 16 << 96  << 1200 << 200;
        QTest::newRow("14 px at 96 dpi is 10.5 pt, half up to 11")       << 14 << 96  << 600  << 92;
        QTest::newRow("12 px at 96 dpi is 9 pt: 37.5 at 300 dpi, up")    << 12 << 96  << 300  << 38;
        // 13 px is 9.75 pt, kept as 10 pt, so 10 × 600 / 72 = 83.33 gives 83; without rounding to
        // points first it would be 81.
        QTest::newRow("13 px at 96 dpi is 9.75 pt: whole points first")  << 13 << 96  << 600  << 83;
        // Here the points rule would give 10.5 → 11 pt → 14.67 → 15, yet the row expects 14: with
        // equal resolutions the pixel height is kept as it is.
        QTest::newRow("14 px at 96 dpi on a 96 dpi printer stays 14")    << 14 << 96  << 96   << 14;
        QTest::newRow("15 px at 120 dpi is 9 pt: 600 dpi")               << 15 << 120 << 600  << 75;
        QTest::newRow("20 px at 144 dpi is 10 pt: 72 dpi")               << 20 << 144 << 72   << 10;
        // 1 px at 144 dpi is 0.5 pt, rounded up to 1 pt, and 600 / 72 = 8.33 gives 8.
        QTest::newRow("1 px at 144 dpi is half a point, up to 1")        << 1  << 144 << 600  << 8;
        // A zero height stays zero; it is not raised to a whole point.
        QTest::newRow("no height")                                       << 0  << 96  << 600  << 0;
        // clang-format on
    }
    void fontHeight()
    {
        QFETCH(int, screenPixels);
        QFETCH(int, screenDpi);
        QFETCH(int, printerDpi);
        QFETCH(int, devicePixels);
        QCOMPARE(printPixelHeight(screenPixels, screenDpi, printerDpi), devicePixels);
    }

    // A job: begun with an empty name, the printing font for the printer's resolution with the view's
    // face and style, the page size read once, ended once.
    void jobFrame_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("printerDpi");
        QTest::addColumn<QString>("fontLine");
        // clang-format off
        QTest::newRow("Arial at 600 dpi")                 << "Arial"           << 15 << false << false << 600  << "font Arial 92";
        QTest::newRow("Arial at 1200 dpi")                << "Arial"           << 15 << false << false << 1200 << "font Arial 183";
        // The style words follow the size, and with both set bold comes before italic.
        QTest::newRow("bold")                             << "Courier New"     << 16 << true  << false << 1200 << "font Courier New 200 bold";
        QTest::newRow("italic at the screen's resolution") << "Times New Roman" << 14 << false << true  << 96   << "font Times New Roman 14 italic";
        QTest::newRow("bold italic")                      << "Arial"           << 12 << true  << true  << 300  << "font Arial 38 bold italic";
        // clang-format on
    }
    void jobFrame()
    {
        QFETCH(QString, face);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(int, printerDpi);
        QFETCH(QString, fontLine);
        RecordingPrinter::Metrics metrics;
        metrics.dpi = printerDpi;
        RecordingPrinter printer(metrics);
        QVERIFY(print(printer, {"Genesis", "Exodus"}, tk::PrintFont{face, pixels, bold, italic}));
        QCOMPARE(printer.lines(),
                 (QStringList{"begin ''", fontLine, "text 0 0 'Genesis'", "text 0 22 'Exodus'", "end"}));
        // The page's width and height are each read once for the whole job, not per row or per
        // page.
        QCOMPARE(printer.widthReads(), 1);
        QCOMPARE(printer.heightReads(), 1);
    }

    void tabStops_data()
    {
        // The rows expect the next stop to be the first multiple of tabWidth more than one past x,
        // so a tab always moves at least two pixels.
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<int>("stop");
        // clang-format off
        QTest::newRow("0 to 320")                            << 0   << 320 << 320;
        QTest::newRow("1 to 320")                            << 1   << 320 << 320;
        QTest::newRow("100 to 320")                          << 100 << 320 << 320;
        QTest::newRow("318 to 320")                          << 318 << 320 << 320;
        // 320 is only one past 319, so the tab goes to the stop after it, 640.
        QTest::newRow("319, one before a stop, to 640")      << 319 << 320 << 640;
        QTest::newRow("320, on a stop, to 640")              << 320 << 320 << 640;
        QTest::newRow("639, one before a stop, to 960")      << 639 << 320 << 960;
        QTest::newRow("narrow tabs: 39 to 80")               << 39  << 40  << 80;
        QTest::newRow("narrow tabs: 41 to 80")               << 41  << 40  << 80;
        // A zero tab width leaves x where it is.
        QTest::newRow("no average width: x stays")           << 57  << 0   << 57;
        // clang-format on
    }
    void tabStops()
    {
        QFETCH(int, x);
        QFETCH(int, tabWidth);
        QFETCH(int, stop);
        QCOMPARE(tabStop(x, tabWidth), stop);
    }

    // The rows of a note as drawn on pages W x H by the layout printer above: lines with text are 22
    // high, empty ones 25.
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::addColumn<QStringList>("drawn");
        // 31 'a' of 10 and 9 '.' of 1 give a run 319 wide; at318 ends at 318.
        const QByteArray at319 = QByteArray(31, 'a') + QByteArray(9, '.');
        const QByteArray at318 = QByteArray(31, 'a') + QByteArray(8, '.');

        // Lines and their heights.
        QTest::newRow("an empty note is one empty page") << 1000 << 200 << QByteArrayList{} << QStringList{};
        QTest::newRow("one row") << 1000 << 200 << QByteArrayList{"Genesis"} << QStringList{text(0, 0, "Genesis")};
        QTest::newRow("a row with text moves the next down by its height + 2")
            << 1000 << 200 << QByteArrayList{"In", "the", "beginning"}
            << QStringList{text(0, 0, "In"), text(0, 22, "the"), text(0, 44, "beginning")};
        // Two empty rows of 25 each put "God" at 50, and the empty rows draw nothing.
        QTest::newRow("an empty row moves the next down by the cell height")
            << 1000 << 200 << QByteArrayList{"", "", "God"} << QStringList{text(0, 50, "God")};
        // "A" takes 22 and the empty row 25, so "B" starts at 47.
        QTest::newRow("an empty row between rows with text")
            << 1000 << 200 << QByteArrayList{"A", "", "B"} << QStringList{text(0, 0, "A"), text(0, 47, "B")};
        // '^' is 30 high, above the line's 22, so the line becomes 32 high; "a\r^" draws two runs,
        // "^" at x 10 after "a".
        QTest::newRow("a higher run raises the line to its height + 2")
            << 1000 << 200 << QByteArrayList{"a\r^", "b"}
            << QStringList{text(0, 0, "a"), text(10, 0, "^"), text(0, 32, "b")};
        // '~' is 21 high, no more than the line's 22, so the line stays 22 and "b" is at 22.
        QTest::newRow("a run no higher than the line's height keeps it")
            << 1000 << 200 << QByteArrayList{"a\r~", "b"}
            << QStringList{text(0, 0, "a"), text(10, 0, "~"), text(0, 22, "b")};

        // Pages. With lines of text 22 high, a new page begins when the next top passes H - 44; after an
        // empty line, only when it passes H.
        QTest::newRow("text lines: a next top of exactly H - 2h stays on the page")
            << 1000 << 198 << QByteArrayList{"A", "B", "C", "D", "E", "F", "G", "H", "I"}
            << QStringList{text(0, 0, "A"),   text(0, 22, "B"),  text(0, 44, "C"),  text(0, 66, "D"), text(0, 88, "E"),
                           text(0, 110, "F"), text(0, 132, "G"), text(0, 154, "H"), "page",           text(0, 0, "I")};
        // With H 197 the limit is 197 − 44 = 153: "G" at 132 gives a next top of 154, past it, so
        // "H" starts a new page; at H 198 the limit is 154 and "H" stays.
        QTest::newRow("text lines: one pixel less of page starts a new page")
            << 1000 << 197 << QByteArrayList{"A", "B", "C", "D", "E", "F", "G", "H", "I"}
            << QStringList{text(0, 0, "A"),   text(0, 22, "B"),  text(0, 44, "C"), text(0, 66, "D"), text(0, 88, "E"),
                           text(0, 110, "F"), text(0, 132, "G"), "page",           text(0, 0, "H"),  text(0, 22, "I")};
        // After "H" at 154 the next top, 176, is past the limit, so a page break follows even with
        // no rows left.
        QTest::newRow("a last row that ends a page leaves an empty page at the end")
            << 1000 << 198 << QByteArrayList{"A", "B", "C", "D", "E", "F", "G", "H"}
            << QStringList{text(0, 0, "A"),   text(0, 22, "B"),  text(0, 44, "C"),
                           text(0, 66, "D"),  text(0, 88, "E"),  text(0, 110, "F"),
                           text(0, 132, "G"), text(0, 154, "H"), "page"};
        // Eight empty rows reach 200, not past H, so "A" is drawn at 200; its next top is past the
        // limit and a trailing page follows.
        QTest::newRow("empty rows: a next top of exactly H stays on the page")
            << 1000 << 200 << QByteArrayList{"", "", "", "", "", "", "", "", "A"}
            << QStringList{text(0, 200, "A"), "page"};
        // The ninth empty row ends at 225, past H, so the page breaks before "A".
        QTest::newRow("empty rows: a next top past H starts a new page")
            << 1000 << 200 << QByteArrayList{"", "", "", "", "", "", "", "", "", "A"}
            << QStringList{"page", text(0, 0, "A")};
        // The empty row after "G" starts at 154 and ends at 179; after an empty line the limit is
        // H, 200, so "Z" is drawn at 179.
        QTest::newRow("an empty row after text lines breaks only past H")
            << 1000 << 200 << QByteArrayList{"A", "B", "C", "D", "E", "F", "G", "", "Z"}
            << QStringList{text(0, 0, "A"),   text(0, 22, "B"),  text(0, 44, "C"),
                           text(0, 66, "D"),  text(0, 88, "E"),  text(0, 110, "F"),
                           text(0, 132, "G"), text(0, 179, "Z"), "page"};

        // Rows wider than the page: cut after the last character that fits, words or not.
        QTest::newRow("a row too wide goes on on the next line")
            << 100 << 200 << QByteArrayList{"In the beginning God", "created"}
            << QStringList{text(0, 0, "In the beg"), text(0, 22, "inning God"), text(0, 44, "created")};
        // A width of 99 holds nine characters of 10, so lines are cut after nine, even inside a
        // word.
        QTest::newRow("one pixel narrower, one character fewer a line")
            << 99 << 200 << QByteArrayList{"In the beginning God"}
            << QStringList{text(0, 0, "In the be"), text(0, 22, "ginning G"), text(0, 44, "od")};
        // "abcdef" ends at 60, so "ghij" fills 60 to 100 and "kl" goes on at the left edge.
        QTest::newRow("a run after other text fills the rest of the line")
            << 100 << 200 << QByteArrayList{"abcdef\rghijkl"}
            << QStringList{text(0, 0, "abcdef"), text(60, 0, "ghij"), text(0, 22, "kl")};
        // With H 66 the limit is 22: the second line at 22 stays, but its next top, 44, does not,
        // so "cc" goes to a new page.
        QTest::newRow("a row too wide at the bottom goes on on the next page")
            << 100 << 66 << QByteArrayList{"aaaaaaaaaabbbbbbbbbbcc"}
            << QStringList{text(0, 0, "aaaaaaaaaa"), text(0, 22, "bbbbbbbbbb"), "page", text(0, 0, "cc")};

        // Form feed, carriage return, line feed.
        QTest::newRow("form feed: the rest of the row at the top of a new page")
            << 1000 << 200 << QByteArrayList{"abc\fdef", "ghi"}
            << QStringList{text(0, 0, "abc"), "page", text(0, 0, "def"), text(0, 22, "ghi")};
        // The row holding only a form feed breaks the page, and the new page's first line counts
        // as empty, 25 high, so "B" is at 25.
        QTest::newRow("a row of only a form feed leaves the new page's first line empty")
            << 1000 << 200 << QByteArrayList{"A", "\f", "B"} << QStringList{text(0, 0, "A"), "page", text(0, 25, "B")};
        // After the form feed the rest of the line, though empty, keeps the 22 of a text line on
        // the new page, so "B" is at 22.
        QTest::newRow("form feed ending a row: the line keeps its height on the new page")
            << 1000 << 200 << QByteArrayList{"abc\f", "B"} << QStringList{text(0, 0, "abc"), "page", text(0, 22, "B")};
        // The tab's x does not carry over the page break; "cd" starts at 0.
        QTest::newRow("form feed after a tab: the rest at the left edge")
            << 1000 << 200 << QByteArrayList{"ab\t\fcd"} << QStringList{text(0, 0, "ab"), "page", text(0, 0, "cd")};
        // Each form feed breaks a page even when nothing is drawn.
        QTest::newRow("two form feeds make two pages")
            << 1000 << 200 << QByteArrayList{"\f\f"} << QStringList{"page", "page"};
        // "ab" ends at 20; the carriage return only ends the run, so "cd" follows at 20 on the
        // same line.
        QTest::newRow("carriage return prints nothing")
            << 1000 << 200 << QByteArrayList{"ab\rcd"} << QStringList{text(0, 0, "ab"), text(20, 0, "cd")};
        // Carriage returns draw nothing, so the row's line is empty and 25 high.
        QTest::newRow("a row of carriage returns is an empty line")
            << 1000 << 200 << QByteArrayList{"\r\r", "B"} << QStringList{text(0, 25, "B")};
        QTest::newRow("line feed inside a row starts a new line")
            << 1000 << 200 << QByteArrayList{"ab\ncd", "e"}
            << QStringList{text(0, 0, "ab"), text(0, 22, "cd"), text(0, 44, "e")};
        // The line feed ends a line with nothing drawn, which counts as empty: 25.
        QTest::newRow("line feed first in a row: an empty line before")
            << 1000 << 200 << QByteArrayList{"\nab"} << QStringList{text(0, 25, "ab")};

        // Tabs, every 320.
        QTest::newRow("tab from 0 to 320") << 1000 << 200 << QByteArrayList{"\tB"} << QStringList{text(320, 0, "B")};
        // Ten 'a' end at 100, and the next stop is 320.
        QTest::newRow("tab from 100 to 320") << 1000 << 200 << QByteArrayList{"aaaaaaaaaa\tB"}
                                             << QStringList{text(0, 0, "aaaaaaaaaa"), text(320, 0, "B")};
        QTest::newRow("tab from 320 to 640")
            << 1000 << 200 << QByteArrayList{"\t\tB"} << QStringList{text(640, 0, "B")};
        // 319 is one before 320, so the tab goes to 640.
        QTest::newRow("tab from 319 to 640")
            << 1000 << 200 << QByteArrayList{at319 + "\tB"} << QStringList{text(0, 0, at319), text(640, 0, "B")};
        QTest::newRow("tab from 318 to 320")
            << 1000 << 200 << QByteArrayList{at318 + "\tB"} << QStringList{text(0, 0, at318), text(320, 0, "B")};
        // "A" ends at 10; the tabs go to 320, 640, 960 and then 1280, past 1000, so "B" starts a
        // new line at 22.
        QTest::newRow("tab past W starts a new line")
            << 1000 << 200 << QByteArrayList{"A\t\t\t\tB"} << QStringList{text(0, 0, "A"), text(0, 22, "B")};
        // The fourth tab ends at 1280, exactly W, so the line keeps it and the row ends there; "B"
        // is the next row, at 22.
        QTest::newRow("tab to exactly W stays on the line")
            << 1280 << 200 << QByteArrayList{"A\t\t\t\t", "B"} << QStringList{text(0, 0, "A"), text(0, 22, "B")};
        // At W 1279 the fourth tab starts a new line, which ends empty (25 high) when the row
        // ends, so "B" is at 22 + 25 = 47.
        QTest::newRow("tab one past W: new line, then the row's own")
            << 1279 << 200 << QByteArrayList{"A\t\t\t\t", "B"} << QStringList{text(0, 0, "A"), text(0, 47, "B")};
        // Three tabs reach 960 and leave 40, room for "BCDE"; "FG" goes on the next line.
        QTest::newRow("a run after a tab fills the rest of the line")
            << 1000 << 200 << QByteArrayList{"\t\t\tBCDEFG"} << QStringList{text(960, 0, "BCDE"), text(0, 22, "FG")};
        // From 960 only 5 pixels remain, so not even 'B' fits; the first line, holding only tabs,
        // counts as empty and "BC" starts at 25.
        QTest::newRow("a run after a tab that fits not at all: next line, as an empty one")
            << 965 << 200 << QByteArrayList{"\t\t\tBC"} << QStringList{text(0, 25, "BC")};

        // A character wider than the page ('@') is drawn alone on its line, cut off by the page edge.
        QTest::newRow("too wide a character alone")
            << 1000 << 200 << QByteArrayList{"@", "b"} << QStringList{text(0, 0, "@"), text(0, 22, "b")};
        QTest::newRow("too wide a character first: the rest on the next line")
            << 1000 << 200 << QByteArrayList{"@ab"} << QStringList{text(0, 0, "@"), text(0, 22, "ab")};
        // "a" keeps its line; '@' goes on a line of its own, and "b" on the line after.
        QTest::newRow("too wide a character after text")
            << 1000 << 200 << QByteArrayList{"a@b"} << QStringList{text(0, 0, "a"), text(0, 22, "@"), text(0, 44, "b")};
        // The line holding only the tab counts as empty, 25 high, so '@' is at 25.
        QTest::newRow("too wide a character after a tab")
            << 1000 << 200 << QByteArrayList{"\t@"} << QStringList{text(0, 25, "@")};
        // A run after '@' does not share its line; "b" goes on the next.
        QTest::newRow("a run after too wide a character")
            << 1000 << 200 << QByteArrayList{"@\rb"} << QStringList{text(0, 0, "@"), text(0, 22, "b")};
        QTest::newRow("two too wide characters, one a line")
            << 1000 << 200 << QByteArrayList{"@@"} << QStringList{text(0, 0, "@"), text(0, 22, "@")};
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArrayList, rows);
        QFETCH(QStringList, drawn);
        RecordingPrinter printer = layoutPrinter(width, height);
        QVERIFY2(print(printer, rows), "the layout never ended");
        QCOMPARE(printer.lines(), job(drawn));
        // As in jobFrame, one width read and one height read per job, even across wraps and pages.
        QCOMPARE(printer.widthReads(), 1);
        QCOMPARE(printer.heightReads(), 1);
    }

    // Runs are estimated from their characters' advances, but where a line breaks and where the next run
    // begins is what measuring says. With kerning every run is narrower than its estimate: 10 wide a
    // character, 1 less for each character after the first.
    void kernedRuns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::addColumn<QStringList>("drawn");
        // clang-format off
        QTest::newRow("a line holds the characters that fit as measured: 11 of 9 + 1 each")
            << 100 << QByteArrayList{"In the beginning God"} << QStringList{text(0, 0, "In the begi"), text(0, 22, "nning God")};
        // Ten characters measure 91 and eleven measure 100, so at 99 a line holds ten.
        QTest::newRow("one pixel narrower, one character fewer")
            << 99 << QByteArrayList{"In the beginning God"} << QStringList{text(0, 0, "In the beg"), text(0, 22, "inning God")};
        // "abcde" is estimated at 50 but measures 46, and "fgh" starts at 46.
        QTest::newRow("after a carriage return the next run begins at the measured width")
            << 1000 << QByteArrayList{"abcde\rfgh"} << QStringList{text(0, 0, "abcde"), text(46, 0, "fgh")};
        // 33 'a' measure 298; from there the next stop is 320, while from the estimated 330 it
        // would be 640.
        QTest::newRow("a tab stop counts from the measured width: 298, not 330")
            << 1000 << QByteArrayList{QByteArray(33, 'a') + "\tB"} << QStringList{text(0, 0, QString(33, QLatin1Char('a'))), text(320, 0, "B")};
        // The tab reaches 320, leaving 80: eight characters measure 73 and fit, nine measure 82
        // and don't.
        QTest::newRow("a run after a tab fills the rest of the line as measured")
            << 400 << QByteArrayList{"\tabcdefghij"} << QStringList{text(320, 0, "abcdefgh"), text(0, 22, "ij")};
        // clang-format on
    }
    void kernedRuns()
    {
        QFETCH(int, width);
        QFETCH(QByteArrayList, rows);
        QFETCH(QStringList, drawn);
        RecordingPrinter::Metrics metrics;
        metrics.width = width;
        metrics.height = 200;
        metrics.averageCharWidth = 40;
        metrics.kerning = 1;
        RecordingPrinter printer(metrics);
        QVERIFY(print(printer, rows));
        QCOMPARE(printer.lines(), job(drawn));
    }

    // A run that ends well inside the page is taken whole unmeasured; it is measured only when its width
    // is needed: near the right edge, or for where a run after it begins.
    void measuredOnlyWhereNeeded_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::addColumn<int>("measured");
        const QByteArrayList verses{"In the beginning God created the heaven and the earth.",
                                    "And the earth was without form, and void;", "",
                                    "And God said, Let there be light"};
        // clang-format off
        QTest::newRow("rows well inside the page")         << 1000 << verses                         << 0;
        // "ab" is measured to place "cd".
        QTest::newRow("a run before a carriage return")    << 1000 << QByteArrayList{"ab\rcd"}       << 1;
        // The runs before the two tabs are measured to find where each tab starts; "c" and "d" are
        // not.
        QTest::newRow("runs before two tabs")              << 1000 << QByteArrayList{"a\tb\tc", "d"} << 2;
        // Ten characters of 10 reach the edge at 100, so that run is measured once.
        QTest::newRow("a row reaching the right edge")     << 100  << QByteArrayList{"abcdefghij"}   << 1;
        // clang-format on
    }
    void measuredOnlyWhereNeeded()
    {
        QFETCH(int, width);
        QFETCH(QByteArrayList, rows);
        QFETCH(int, measured);
        RecordingPrinter printer = layoutPrinter(width, 200);
        QVERIFY(print(printer, rows));
        QCOMPARE(printer.measurements(), measured);
    }

    // A row is read with at most 4,096 characters; what lies beyond is not printed, whatever it is.
    void longRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QStringList>("drawn");
        const QString a4094(4094, QLatin1Char('a'));
        const QString a4095(4095, QLatin1Char('a'));
        const QString a4096(4096, QLatin1Char('a'));
        // clang-format off
        QTest::newRow("4,096 characters whole")     << QByteArray(4096, 'a')  << QStringList{text(0, 0, a4096)};
        // The 4,097th character is dropped before layout.
        QTest::newRow("4,097: the last one dropped") << QByteArray(4097, 'a') << QStringList{text(0, 0, a4096)};
        QTest::newRow("10,000: the first 4,096")    << QByteArray(10000, 'a') << QStringList{text(0, 0, a4096)};
        QTest::newRow("a form feed past the cut makes no page")
            << QByteArray(4096, 'a') + "\fb" << QStringList{text(0, 0, a4096)};
        // 4,094 'a', a form feed and "b" make 4,096 characters, all within the cut.
        QTest::newRow("a form feed inside the cut makes a page")
            << QByteArray(4094, 'a') + "\fb" << QStringList{text(0, 0, a4094), "page", text(0, 0, "b")};
        // The tab is the first of the 4,096, leaving 4,095 'a', drawn from 320.
        QTest::newRow("a tab counts as one of the characters")
            << "\t" + QByteArray(4096, 'a') << QStringList{text(320, 0, a4095)};
        // clang-format on
    }
    void longRows()
    {
        QFETCH(QByteArray, row);
        QFETCH(QStringList, drawn);
        RecordingPrinter printer = layoutPrinter(100000, 200); // wide enough for the whole row
        QVERIFY(print(printer, {row}));
        QCOMPARE(printer.lines(), job(drawn));
    }

    // A row far wider than the page breaks into many printed lines, each measuring a few dozen runs at
    // most. Found by fuzzing: giving back one character at a time measured millions of runs for one
    // such row, which took minutes.
    void narrowPages_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine"); // characters of 10 that fit
        // clang-format off
        QTest::newRow("one character to a line")    << 15  << 1;
        // 30 holds exactly three characters of 10.
        QTest::newRow("three characters to a line") << 30  << 3;
        // 1005 holds 100 characters of 10, with 5 pixels left over.
        QTest::newRow("a hundred to a line")        << 1005 << 100;
        // clang-format on
    }
    void narrowPages()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        // The row is cut to the printed length first, so the expected lines below count only
        // characters that are drawn.
        const QByteArray row = fileBytes(corpusPath(QStringLiteral("edge/long-line.txt"))).left(MaxPrintedRowLength);
        // The page is tall enough that the expected last line is still on the first page, at
        // (lines − 1) × 22.
        RecordingPrinter printer = layoutPrinter(width, 100000);
        QVERIFY(print(printer, {row}));
        const QStringList drawn = printer.lines().filter(QRegularExpression(QStringLiteral("^text ")));
        // The row's length divided by the characters per line, rounded up: 10 characters at 3 a
        // line make 4 lines.
        const qsizetype lines = (row.size() + perLine - 1) / perLine;
        QCOMPARE(drawn.size(), lines);
        QCOMPARE(drawn.first(), text(0, 0, QString::fromLatin1(row.left(perLine))));
        QCOMPARE(drawn.last(), text(0, int(lines - 1) * 22, QString::fromLatin1(row.mid((lines - 1) * perLine))));
        // On average, no more than 24 measurements for each printed line.
        QVERIFY2(printer.measurements() <= lines * 24,
                 qPrintable(QStringLiteral("%1 measurements for %2 lines").arg(printer.measurements()).arg(lines)));
    }
};

QTEST_APPLESS_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
