// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/accel.h"

#include <QTest>

using tk::accel::accessLetter;
using tk::accel::hiddenSeparators;
using tk::accel::withAccessLetters;

// Data-driven checks of the menu-caption helpers: the access letters a menu assigns, the letter a
// caption marks, a caption with its markers removed, and which separators a menu hides. Each test
// slot has a matching _data slot whose rows Qt Test runs one at a time, with QFETCH reading a
// row's columns by the names given to addColumn. The tests hold no state and need no particular
// order.
class TestAccel : public QObject
{
    Q_OBJECT

private:
    // Window-menu captions shared by several rows; each one already marks a distinct letter, so
    // these rows expect the menu back unchanged.
    static QStringList windowMenu()
    {
        return {"&Cascade", "Tile &Horizontally", "Tile &Vertically", "&Minimize All", "&Arrange All"};
    }

private Q_SLOTS:
    // Rows pair the captions going in with the captions expected out. Items are handled top to
    // bottom, and an earlier item's claim to a letter wins. An item with no letter, or one already
    // taken, gets the next free letter of its caption. In the first row, "Open Notes" cannot have
    // O, which "&Open Bible" holds, so it takes p: "O&pen Notes".
    void accessLetters_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("shown");
        // clang-format off
        QTest::newRow("File menu: Open Notes gets p")
            << QStringList{"&Open Bible", "-", "&New Notes", "Open Notes", "-", "E&xit"}
            << QStringList{"&Open Bible", "-", "&New Notes", "O&pen Notes", "-", "E&xit"};
        QTest::newRow("Help menu: Verimund gets its first letter")
            << QStringList{"Verimund", "-", "&About..."}
            << QStringList{"&Verimund", "-", "&About..."};
        // "&Paste" comes before "&Print..." and keeps P, so Print moves to its next free letter,
        // r. "Save As" had no letter and takes S.
        QTest::newRow("Notes menu: Save As gets S, Print moves to r")
            << QStringList{"Cu&t", "&Copy", "&Paste", "Select &All", "-", "Save As", "-", "&Print..."}
            << QStringList{"Cu&t", "&Copy", "&Paste", "Select &All", "-", "&Save As", "-", "P&rint..."};
        QTest::newRow("Bible menu keeps its letters")
            << QStringList{"&Search", "Search &Again", "-", "&Copy"}
            << QStringList{"&Search", "Search &Again", "-", "&Copy"};
        QTest::newRow("Window menu without child windows") << windowMenu() << windowMenu();
        QTest::newRow("Window menu with child windows")
            << windowMenu() + QStringList{"-", "&1 C:\\BIJBEL\\SV.BIB", "&2 Notes Editor", "&3 Notes Editor"}
            << windowMenu() + QStringList{"-", "&1 C:\\BIJBEL\\SV.BIB", "&2 Notes Editor", "&3 Notes Editor"};
        // "&More Windows..." repeats the M of "&Minimize All", so it moves to o. The digits 1 to 9
        // are all distinct and stay.
        QTest::newRow("Window menu with ten child windows: the entry after the ninth loses its M")
            << windowMenu() + QStringList{"-", "&1 a", "&2 b", "&3 c", "&4 d", "&5 e", "&6 f", "&7 g", "&8 h", "&9 i", "&More Windows..."}
            << windowMenu() + QStringList{"-", "&1 a", "&2 b", "&3 c", "&4 d", "&5 e", "&6 f", "&7 g", "&8 h", "&9 i", "M&ore Windows..."};
        QTest::newRow("window caption with a literal ampersand")
            << QStringList{"&1 C:\\A&&B.BIB", "&2 Notes Editor"}
            << QStringList{"&1 C:\\A&&B.BIB", "&2 Notes Editor"};
        // Order, not the marker, decides: the unmarked "Open" comes first and takes O, so the
        // later "&Open" falls back to p.
        QTest::newRow("earlier item without a letter takes it first")
            << QStringList{"Open", "&Open"} << QStringList{"&Open", "O&pen"};
        QTest::newRow("letters compared without case")
            << QStringList{"&open", "&Other", "OTHER"} << QStringList{"&open", "O&ther", "OT&HER"};
        QTest::newRow("accented letters compared without case")
            << QStringList{QString::fromUtf8("&École"), QString::fromUtf8("été")}
            << QStringList{QString::fromUtf8("&École"), QString::fromUtf8("é&té")};
        QTest::newRow("digit as letter") << QStringList{"1 one", "1 two"} << QStringList{"&1 one", "1 &two"};
        QTest::newRow("blanks and punctuation skipped") << QStringList{"&A", "... a b"} << QStringList{"&A", "... a &b"};
        // A doubled ampersand is a literal character and never a marker. In "&&Print" the chosen P
        // is marked after it, giving "&&&Print".
        QTest::newRow("literal ampersand is no letter")
            << QStringList{"Save && Exit", "&&Print"} << QStringList{"&Save && Exit", "&&&Print"};
        QTest::newRow("letter after a literal ampersand kept") << QStringList{"A&&&B"} << QStringList{"A&&&B"};
        QTest::newRow("trailing marker dropped") << QStringList{"Foo&"} << QStringList{"&Foo"};
        // "AB" finds both of its letters taken and is left alone. The last "&B" repeats an earlier
        // B, but it keeps its marker because no other letter is free.
        QTest::newRow("no free letter leaves the caption")
            << QStringList{"&A", "&B", "AB", "&B"} << QStringList{"&A", "&B", "AB", "&B"};
        QTest::newRow("nothing to choose from") << QStringList{"...", ""} << QStringList{"...", ""};
        QTest::newRow("separators take no letter") << QStringList{"-", "&X", "-"} << QStringList{"-", "&X", "-"};
        QTest::newRow("empty menu") << QStringList{} << QStringList{};
        // clang-format on
    }
    void accessLetters()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, shown);
        QCOMPARE(withAccessLetters(captions), shown);
    }

    // Rows give a caption and the letter its first single ampersand marks, or a null QChar when
    // there is none.
    void letterOfCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QChar>("letter");
        // clang-format off
        QTest::newRow("first letter")          << "&File"          << QChar('F');
        QTest::newRow("inside")                << "E&xit"          << QChar('x');
        QTest::newRow("digit")                 << "&1 Notes Editor" << QChar('1');
        QTest::newRow("none")                  << "Verimund"       << QChar();
        QTest::newRow("literal ampersand")     << "Save && Exit"   << QChar();
        QTest::newRow("after literal")         << "A&&&B"          << QChar('B');
        // Only the first marker counts: "&Ab&c" yields A, not c.
        QTest::newRow("first marker counts")   << "&Ab&c"          << QChar('A');
        QTest::newRow("trailing marker")       << "Foo&"           << QChar();
        QTest::newRow("empty")                 << ""               << QChar();
        // The letter comes back in its own case and is not folded; here that is É, U+00C9.
        QTest::newRow("non-ASCII")             << QString::fromUtf8("&Één") << QChar(0x00c9);
        // clang-format on
    }
    void letterOfCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QChar, letter);
        QCOMPARE(accessLetter(caption), letter);
    }

    // Rows give a caption and its text with single markers removed and doubled ampersands reduced
    // to one.
    void plainCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("plain");
        // clang-format off
        QTest::newRow("marker goes")             << "E&xit"          << "Exit";
        QTest::newRow("no marker")               << "Verimund"       << "Verimund";
        QTest::newRow("literal ampersand kept")  << "Save && Exit"   << "Save & Exit";
        // Each && pair is read on its own, so four ampersands in a row become two literal ones.
        QTest::newRow("two literals")            << "A&&&&B"         << "A&&B";
        QTest::newRow("literal, then a marker")  << "A&&&B"          << "A&B";
        QTest::newRow("literal at the start")    << "&&&Print"       << "&Print";
        // The marker before A goes and the pair after it becomes one &, giving "A&".
        QTest::newRow("marker, then a literal")  << "&A&&"           << "A&";
        QTest::newRow("trailing marker")         << "Foo&"           << "Foo";
        QTest::newRow("only a marker")           << "&"              << "";
        QTest::newRow("empty")                   << ""               << "";
        // clang-format on
    }
    void plainCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, plain);
        QCOMPARE(tk::accel::plainCaption(caption), plain);
    }

    // Rows give captions and, for each position, whether that entry is hidden. A separator is
    // hidden at the top, at the bottom, or right after another separator.
    void separators_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<bool>>("hidden");
        // clang-format off
        QTest::newRow("File menu shows both")
            << QStringList{"&Open Bible", "-", "&New Notes", "Open Notes", "-", "E&xit"}
            << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("at the top")    << QStringList{"-", "A", "B"}      << QList<bool>{true, false, false};
        QTest::newRow("at the bottom") << QStringList{"A", "B", "-"}      << QList<bool>{false, false, true};
        // In a run, only the first separator between two items stays visible. The ones after it
        // are hidden.
        QTest::newRow("two in a row")  << QStringList{"A", "-", "-", "B"} << QList<bool>{false, false, true, false};
        QTest::newRow("three in a row") << QStringList{"A", "-", "-", "-", "B"}
                                        << QList<bool>{false, false, true, true, false};
        QTest::newRow("run at the top")    << QStringList{"-", "-", "A"}      << QList<bool>{true, true, false};
        // At the bottom, a whole run is hidden because no item follows any of its separators.
        QTest::newRow("run at the bottom") << QStringList{"A", "-", "-"}      << QList<bool>{false, true, true};
        QTest::newRow("only separators")   << QStringList{"-", "-"}           << QList<bool>{true, true};
        QTest::newRow("one between each")  << QStringList{"A", "-", "B", "-", "C"}
                                           << QList<bool>{false, false, false, false, false};
        QTest::newRow("items are never hidden") << QStringList{"A"} << QList<bool>{false};
        QTest::newRow("empty menu") << QStringList{} << QList<bool>{};
        // clang-format on
    }
    void separators()
    {
        QFETCH(QStringList, captions);
        QFETCH(QList<bool>, hidden);
        QCOMPARE(hiddenSeparators(captions), hidden);
    }
};

// The tests run without an application object, so each check calls the plain functions directly.
QTEST_APPLESS_MAIN(TestAccel)
#include "tst_accel.moc"
