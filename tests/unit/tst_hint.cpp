// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/hint.h"

#include <QTest>

// Data-driven check of tk::hint: each row pairs one hint string and shortcut code with the short
// part, long part and tip expected back, and parts() compares all three for that row.
class TestHint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The short part is the text before the first "|" and the long part the text after it; a hint
    // without a bar gives the whole hint as both. The tip is the short part alone, or the short
    // part followed by the key's name in parentheses when the code is non-zero and has a name.
    void parts_data()
    {
        QTest::addColumn<QString>("hint");
        // Kept as int in the table and narrowed to quint16 in parts(); each code in these rows
        // fits in 16 bits.
        QTest::addColumn<int>("shortcut");
        QTest::addColumn<QString>("shortPart");
        QTest::addColumn<QString>("longPart");
        QTest::addColumn<QString>("tip");
        // clang-format off
        QTest::newRow("command with key: Open")
            << "Open|Open a file" << 16463 << "Open" << "Open a file" << "Open (Ctrl+O)";
        QTest::newRow("own hint on button with key: ToolButton1")
            << "Openen vertaling (alleen lezen)" << 16463
            << "Openen vertaling (alleen lezen)" << "Openen vertaling (alleen lezen)"
            << "Openen vertaling (alleen lezen) (Ctrl+O)";
        QTest::newRow("non-ASCII own hint: ToolButton5")
            << QString::fromUtf8("Kopieëren naar klembord") << 16451
            << QString::fromUtf8("Kopieëren naar klembord") << QString::fromUtf8("Kopieëren naar klembord")
            << QString::fromUtf8("Kopieëren naar klembord (Ctrl+C)");
        QTest::newRow("command hint on button: ToolButton6")
            << "Paste|Inserts Clipboard contents" << 16470 << "Paste" << "Inserts Clipboard contents" << "Paste (Ctrl+V)";
        QTest::newRow("button without command: ToolButton4")
            << "Open notitie" << 0 << "Open notitie" << "Open notitie" << "Open notitie";
        QTest::newRow("command without key: Tile Horizontally")
            << "Tile Horizontally" << 0 << "Tile Horizontally" << "Tile Horizontally" << "Tile Horizontally";
        QTest::newRow("command with bar, no key: Exit")
            << "Exit|Exit application" << 0 << "Exit" << "Exit application" << "Exit";
        QTest::newRow("function key") << "Find Next|Repeats the last find" << 114
            << "Find Next" << "Repeats the last find" << "Find Next (F3)";
        // Splitting stops at the first bar, so the long part keeps any later bars: "a|b|c" gives
        // "a" and "b|c".
        QTest::newRow("only the first bar splits") << "a|b|c" << 0 << "a" << "b|c" << "a";
        QTest::newRow("empty long part") << "Short|" << 0 << "Short" << "" << "Short";
        // With an empty short part the tip stays empty, so a key name is never shown on its own.
        QTest::newRow("empty short part, no tip even with a key") << "|Long" << 16463 << "" << "Long" << "";
        QTest::newRow("no hint, no tip even with a key") << "" << 16463 << "" << "" << "";
        // A code that yields no key name adds nothing, so no empty parentheses follow "Open".
        QTest::newRow("key without a name") << "Open|Open a file" << 0x40ba << "Open" << "Open a file" << "Open";
        // Neither part is trimmed: the blanks on each side of the bar stay in the parts, and the
        // tip is the short part with its blanks.
        QTest::newRow("blanks kept") << " Open | a file " << 0 << " Open " << " a file " << " Open ";
        // clang-format on
    }
    void parts()
    {
        QFETCH(QString, hint);
        QFETCH(int, shortcut);
        QFETCH(QString, shortPart);
        QFETCH(QString, longPart);
        QFETCH(QString, tip);
        QCOMPARE(tk::hint::shortPart(hint), shortPart);
        QCOMPARE(tk::hint::longPart(hint), longPart);
        QCOMPARE(tk::hint::tip(hint, quint16(shortcut)), tip);
    }
};

QTEST_APPLESS_MAIN(TestHint)
#include "tst_hint.moc"
