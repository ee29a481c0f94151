// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/shortcut.h"

#include <QTest>

// Registers Qt::KeyboardModifiers with the meta-type system so it can be a test column and be read
// with QFETCH.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

using tk::shortcut::fromKey;
using tk::shortcut::text;

class TestShortcut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keys that Qt reports in one way only: their code and name.
    void keys_data()
    {
        // Each row gives a key and modifiers as Qt reports them, the 16-bit code fromKey must
        // build, and the name text must give for that code. The low byte is the key's code and
        // Ctrl adds 0x4000, so Ctrl+N is 0x4000 + 0x4E = 16462.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        // Default-constructed flags hold no modifier.
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // clang-format off
        // The program's twelve keys, with the codes its windows declare.
        QTest::newRow("Ctrl+N") << int(Qt::Key_N)      << ctrl << 16462 << "Ctrl+N";
        QTest::newRow("Ctrl+O") << int(Qt::Key_O)      << ctrl << 16463 << "Ctrl+O";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S)      << ctrl << 16467 << "Ctrl+S";
        QTest::newRow("Ctrl+X") << int(Qt::Key_X)      << ctrl << 16472 << "Ctrl+X";
        QTest::newRow("Ctrl+C") << int(Qt::Key_C)      << ctrl << 16451 << "Ctrl+C";
        QTest::newRow("Ctrl+V") << int(Qt::Key_V)      << ctrl << 16470 << "Ctrl+V";
        QTest::newRow("Ctrl+F") << int(Qt::Key_F)      << ctrl << 16454 << "Ctrl+F";
        // Without Ctrl only the low byte remains: F3 is 114, or 0x72, two past F1's 0x70.
        QTest::newRow("F3")     << int(Qt::Key_F3)     << none << 114   << "F3";
        QTest::newRow("Ctrl+A") << int(Qt::Key_A)      << ctrl << 16449 << "Ctrl+A";
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z)      << ctrl << 16474 << "Ctrl+Z";
        QTest::newRow("Del")    << int(Qt::Key_Delete) << none << 46    << "Del";
        QTest::newRow("Ctrl+P") << int(Qt::Key_P)      << ctrl << 16464 << "Ctrl+P";
        // The child-window keys and the modifiers in the order a menu names them.
        QTest::newRow("Ctrl+F4")  << int(Qt::Key_F4)  << ctrl << 0x4073 << "Ctrl+F4";
        QTest::newRow("Ctrl+F6")  << int(Qt::Key_F6)  << ctrl << 0x4075 << "Ctrl+F6";
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << 0x4009 << "Ctrl+Tab";
        // Alt adds 0x8000, so Alt+F4 is 0x8073, with the same low byte as Ctrl+F4's 0x4073.
        QTest::newRow("Alt+F4")   << int(Qt::Key_F4)  << Qt::KeyboardModifiers(Qt::AltModifier) << 0x8073 << "Alt+F4";
        QTest::newRow("plain X")  << int(Qt::Key_X)   << none << 0x58 << "X";
        QTest::newRow("Alt+X")    << int(Qt::Key_X)   << Qt::KeyboardModifiers(Qt::AltModifier) << 0x8058 << "Alt+X";
        // Shift adds 0x2000 and the bits add up: Shift+Ctrl+A is 0x2000 + 0x4000 + 0x41 = 0x6041,
        // and text names the modifiers in the order Shift, Ctrl, Alt.
        QTest::newRow("Shift+Ctrl+A") << int(Qt::Key_A) << (Qt::ShiftModifier | Qt::ControlModifier) << 0x6041 << "Shift+Ctrl+A";
        QTest::newRow("Shift+Ctrl+Alt+Del") << int(Qt::Key_Delete)
            << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << 0xe02e << "Shift+Ctrl+Alt+Del";
        // With all three modifiers the high bits are 0xe000, over Del's 0x2e.
        QTest::newRow("Ctrl+Alt+1") << int(Qt::Key_1) << (Qt::ControlModifier | Qt::AltModifier) << 0xc031 << "Ctrl+Alt+1";
        // Every named key.
        QTest::newRow("Ins")    << int(Qt::Key_Insert)    << none << 0x2d << "Ins";
        QTest::newRow("Esc")    << int(Qt::Key_Escape)    << none << 0x1b << "Esc";
        QTest::newRow("Enter")  << int(Qt::Key_Return)    << none << 0x0d << "Enter";
        QTest::newRow("Tab")    << int(Qt::Key_Tab)       << none << 0x09 << "Tab";
        QTest::newRow("BkSp")   << int(Qt::Key_Backspace) << none << 0x08 << "BkSp";
        QTest::newRow("Space")  << int(Qt::Key_Space)     << none << 0x20 << "Space";
        QTest::newRow("PgUp")   << int(Qt::Key_PageUp)    << none << 0x21 << "PgUp";
        QTest::newRow("PgDn")   << int(Qt::Key_PageDown)  << none << 0x22 << "PgDn";
        QTest::newRow("End")    << int(Qt::Key_End)       << none << 0x23 << "End";
        QTest::newRow("Home")   << int(Qt::Key_Home)      << none << 0x24 << "Home";
        QTest::newRow("Left")   << int(Qt::Key_Left)      << none << 0x25 << "Left";
        QTest::newRow("Up")     << int(Qt::Key_Up)        << none << 0x26 << "Up";
        QTest::newRow("Right")  << int(Qt::Key_Right)     << none << 0x27 << "Right";
        QTest::newRow("Down")   << int(Qt::Key_Down)      << none << 0x28 << "Down";
        QTest::newRow("F1")     << int(Qt::Key_F1)        << none << 0x70 << "F1";
        QTest::newRow("F12")    << int(Qt::Key_F12)       << none << 0x7b << "F12";
        // Digits keep the codes 0x30 to 0x39, while a keypad digit gets 0x60 + digit and a name
        // starting with "Num".
        QTest::newRow("digit 0") << int(Qt::Key_0)        << none << 0x30 << "0";
        QTest::newRow("digit 9") << int(Qt::Key_9)        << none << 0x39 << "9";
        QTest::newRow("keypad 7") << int(Qt::Key_7) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0x67 << "Num 7";
        // clang-format on
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, code);
        QFETCH(QString, name);
        // text is given the expected code, not fromKey's result, so an error on one side cannot be
        // hidden by the other.
        QCOMPARE(int(fromKey(key, modifiers)), code);
        QCOMPARE(text(quint16(code)), name);
    }

    // Keys Qt reports in another form than the usual one.
    void otherForms_data()
    {
        // These rows check fromKey alone: keys Qt reports in several ways must reach one code.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("code");
        // clang-format off
        QTest::newRow("Shift+Tab as Backtab")      << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0x2009;
        // Qt may report Shift+Tab as Backtab, with or without the Shift flag; either way the code
        // is Shift's 0x2000 over Tab's 0x09.
        QTest::newRow("Backtab without Shift")     << int(Qt::Key_Backtab) << Qt::KeyboardModifiers() << 0x2009;
        // Backtab's Shift is not counted twice: with Ctrl the code is 0x6009, the same as
        // Shift+Ctrl over Tab.
        QTest::newRow("Shift+Ctrl+Tab as Backtab") << int(Qt::Key_Backtab) << (Qt::ShiftModifier | Qt::ControlModifier) << 0x6009;
        QTest::newRow("Shift+Ctrl+F6")             << int(Qt::Key_F6) << (Qt::ShiftModifier | Qt::ControlModifier) << 0x6075;
        // For these keys the keypad flag is dropped: keypad Enter, Del and Home give the plain
        // keys' codes, and Key_Enter gives the same 0x0d as Key_Return.
        QTest::newRow("keypad Enter")              << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0x0d;
        QTest::newRow("Ctrl+keypad Enter")         << int(Qt::Key_Enter) << (Qt::KeypadModifier | Qt::ControlModifier) << 0x400d;
        QTest::newRow("keypad Del")                << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0x2e;
        QTest::newRow("keypad Home")               << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0x24;
        // Keys without a code: the dispatch hands them on untouched.
        QTest::newRow("Meta+O")                    << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::MetaModifier) << 0;
        // A modifier key pressed alone gets no code, even though its own flag is set.
        QTest::newRow("Ctrl alone")                << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
        QTest::newRow("Shift alone")               << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0;
        QTest::newRow("punctuation")               << int(Qt::Key_Exclam) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0;
        QTest::newRow("accented letter")           << int(Qt::Key_Eacute) << Qt::KeyboardModifiers() << 0;
        QTest::newRow("unknown key")               << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << 0;
        // clang-format on
    }
    void otherForms()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, code);
        // A code of 0 means fromKey found no shortcut for the key.
        QCOMPARE(int(fromKey(key, modifiers)), code);
    }

    // The named codes the windows and tests use are the keys' codes.
    void namedCodes()
    {
        using namespace tk::shortcut;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // Each pair holds a named constant and the code fromKey builds for its key, so a constant
        // cannot drift from the key rules; an empty brace list passes no modifiers.
        const QList<std::pair<quint16, quint16>> named = {
            {CtrlA, fromKey(Qt::Key_A, ctrl)}, {CtrlC, fromKey(Qt::Key_C, ctrl)},  {CtrlF, fromKey(Qt::Key_F, ctrl)},
            {CtrlN, fromKey(Qt::Key_N, ctrl)}, {CtrlO, fromKey(Qt::Key_O, ctrl)},  {CtrlP, fromKey(Qt::Key_P, ctrl)},
            {CtrlS, fromKey(Qt::Key_S, ctrl)}, {CtrlV, fromKey(Qt::Key_V, ctrl)},  {CtrlX, fromKey(Qt::Key_X, ctrl)},
            {CtrlZ, fromKey(Qt::Key_Z, ctrl)}, {Del, fromKey(Qt::Key_Delete, {})}, {Tab, fromKey(Qt::Key_Tab, {})},
            {F3, fromKey(Qt::Key_F3, {})},     {F4, fromKey(Qt::Key_F4, {})},      {F6, fromKey(Qt::Key_F6, {})},
        };
        for (const auto &[constant, code] : named)
            QCOMPARE(constant, code);
    }

    void namelessCodes_data()
    {
        // text must return a null string for codes that name no key.
        QTest::addColumn<int>("code");
        QTest::newRow("none") << 0;
        // A modifier bit over a zero low byte names nothing.
        QTest::newRow("Ctrl without a key") << 0x4000;
        QTest::newRow("semicolon key") << 0xba;
        QTest::newRow("Ctrl with semicolon key") << 0x40ba;
        // Keypad 7 is 0x67, so the keypad digits end at 0x69 and 0x6a is the first code past them.
        QTest::newRow("keypad operator after the digits") << 0x6a;
        // F1 is 0x70, so F24 is 0x70 + 23 = 0x87 and 0x88 is the first code beyond it.
        QTest::newRow("byte after F24") << 0x88;
    }
    void namelessCodes()
    {
        QFETCH(int, code);
        QCOMPARE(text(quint16(code)), QString());
    }
};

// Runs the slots without constructing an application object.
QTEST_APPLESS_MAIN(TestShortcut)
#include "tst_shortcut.moc"
