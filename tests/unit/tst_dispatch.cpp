// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/dispatch.h"
#include "toolkit/core/shortcut.h"

#include <QTest>

using namespace tk::dispatch;
using namespace tk::shortcut;

// Lets Step and ChildWindowAction serve as QTest data columns and QFETCH types.
Q_DECLARE_METATYPE(tk::dispatch::Step)
Q_DECLARE_METATYPE(tk::dispatch::ChildWindowAction)

namespace {

// The program's own tables: the frame's merged File menu (with a notes editor's Notes menu after it), and
// the command lists of the frame and of a notes editor.
Tables programTables()
{
    // Positions count even where an entry is 0 (no key), because decisions report indexes into
    // these lists.
    Tables t;
    // Ctrl+O is menu index 0, Ctrl+N index 2, and Ctrl+X first at 5, repeated at 6.
    t.menuItems = {Ctrl | 'O', 0,          Ctrl | 'N', 0,          0,         Ctrl | 'X',
                   Ctrl | 'X', Ctrl | 'C', Ctrl | 'V', Ctrl | 'A', Ctrl | 'P'};
    // Ctrl+F is frame command 14 and F3 is 15; Ctrl+N, Ctrl+O, Ctrl+C and Ctrl+V here also appear
    // in the menu or the child list.
    t.frameCommands = {Ctrl | 'N', Ctrl | 'O', 0, Ctrl | 'S', 0, 0,          Ctrl | 'C', 0, 0,
                       0,          0,          0, 0,          0, Ctrl | 'F', F3,         0, Ctrl | 'V'};
    // Ctrl+X is child command 0 and Ctrl+O is child command 6.
    t.childCommands = {Ctrl | 'X', Ctrl | 'C', Ctrl | 'V', Ctrl | 'A', Ctrl | 'Z', Del, Ctrl | 'O', Ctrl | 'P'};
    // One access button, whose letter is X, at index 0.
    t.accessButtons = {'X'};
    return t;
}

} // namespace

class TestDispatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void route_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("childExists");
        QTest::addColumn<bool>("focusInChild");
        QTest::addColumn<bool>("frameAcceptsInput");
        QTest::addColumn<QList<int>>("runnable"); // child command indexes (or 100 + frame command) that run
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("index");
        const QList<int> none;
        QTest::newRow("child command runs")
            << int(Ctrl | 'X') << true << true << true << QList<int>{0} << Step::ChildCommand << 0;
        // With no child command able to run, the menu item at 5 is chosen although the callback
        // reports nothing runnable, so the menu step does not depend on it.
        QTest::newRow("child command unavailable: the menu's item next")
            << int(Ctrl | 'X') << true << true << true << none << Step::MenuItem << 5;
        // Child command 6 (Ctrl+O) cannot run, and the menu's Ctrl+O at index 0 is chosen next.
        QTest::newRow("no later child command is tried")
            << int(Ctrl | 'O') << true << true << true << QList<int>{} << Step::MenuItem << 0;
        // Frame command 0 could run, yet the menu's Ctrl+N at index 2 wins because the menu comes
        // first.
        QTest::newRow("menu before the frame's commands")
            << int(Ctrl | 'N') << false << false << true << QList<int>{100} << Step::MenuItem << 2;
        // No menu item has Ctrl+F, so frame command 14 runs; the callback sees it as key 114.
        QTest::newRow("frame command runs")
            << int(Ctrl | 'F') << true << true << true << QList<int>{114} << Step::FrameCommand << 14;
        // When the frame command cannot run, nothing else is chosen and the key goes to the
        // focused control with index -1.
        QTest::newRow("frame command unavailable")
            << int(F3) << true << true << true << none << Step::FocusedControl << -1;
        QTest::newRow("unknown key") << int(Ctrl | 'Q') << true << true << true << none << Step::FocusedControl << -1;
        QTest::newRow("no code") << 0 << true << true << true << none << Step::FocusedControl << -1;
        // With frameAcceptsInput false nothing from the tables is chosen, not even the menu.
        QTest::newRow("modal box: frame takes nothing")
            << int(Ctrl | 'N') << false << false << false << none << Step::FocusedControl << -1;
        // This holds even when a child command would run.
        QTest::newRow("modal box: child commands neither")
            << int(Ctrl | 'X') << true << false << false << QList<int>{0} << Step::FocusedControl << -1;
        QTest::newRow("Ctrl+F4 with a child")
            << int(Ctrl | F4) << true << true << true << none << Step::ChildWindowKey << -1;
        // Child-window keys need a child; without one Ctrl+F4 falls through to the focused
        // control.
        QTest::newRow("Ctrl+F4 without a child")
            << int(Ctrl | F4) << false << false << true << none << Step::FocusedControl << -1;
        QTest::newRow("Ctrl+F6") << int(Ctrl | F6) << true << true << true << none << Step::ChildWindowKey << -1;
        // Focus outside the child still lets a child-window key act, as long as a child exists.
        QTest::newRow("Shift+Ctrl+Tab") << int(Shift | Ctrl | Tab) << true << false << true << none
                                        << Step::ChildWindowKey << -1;
        QTest::newRow("Shift+Ctrl+F4 is no child key")
            << int(Shift | Ctrl | F4) << true << true << true << none << Step::FocusedControl << -1;
        // Access letters act only when no child exists; Shift and Alt may be held with the letter,
        // Ctrl may not.
        QTest::newRow("X in the frame clicks the button")
            << int('X') << false << false << true << none << Step::AccessButton << 0;
        QTest::newRow("Alt+X in the frame")
            << int(Alt | 'X') << false << false << true << none << Step::AccessButton << 0;
        // With a child focused, the letter is plain typing.
        QTest::newRow("X in a child is typed")
            << int('X') << true << true << true << none << Step::FocusedControl << -1;
        QTest::newRow("Shift+X in the frame: a capital X")
            << int(Shift | 'X') << false << false << true << none << Step::AccessButton << 0;
        QTest::newRow("Alt+Shift+X in the frame")
            << int(Alt | Shift | 'X') << false << false << true << none << Step::AccessButton << 0;
        QTest::newRow("Ctrl+Shift+X is no access letter")
            << int(Ctrl | Shift | 'X') << false << false << true << none << Step::FocusedControl << -1;
        QTest::newRow("Shift+X in a child is typed")
            << int(Shift | 'X') << true << true << true << none << Step::FocusedControl << -1;
    }
    void route()
    {
        QFETCH(int, code);
        QFETCH(bool, childExists);
        QFETCH(bool, focusInChild);
        QFETCH(bool, frameAcceptsInput);
        QFETCH(QList<int>, runnable);
        QFETCH(Step, step);
        QFETCH(int, index);
        Situation situation;
        situation.childExists = childExists;
        situation.focusInChild = focusInChild;
        situation.frameAcceptsInput = frameAcceptsInput;
        QList<int> tried;
        // The callback answers whether the command at this step and index can run, and records
        // each question asked.
        const Decision decision =
            tk::dispatch::route(quint16(code), situation, programTables(), [&](Step s, qsizetype i) {
                // Frame command indexes are offset by 100 so one list tells them from child
                // command indexes: frame command 14 becomes 114.
                const int key = (s == Step::FrameCommand ? 100 : 0) + int(i);
                tried.append(key);
                return runnable.contains(key);
            });
        QCOMPARE(decision.step, step);
        // index is -1 whenever the step names no table entry, as every FocusedControl and
        // ChildWindowKey row shows.
        QCOMPARE(decision.index, qsizetype(index));
        // Only the first command with the key in each list is ever tried.
        for (int key : tried)
            QCOMPARE(tried.count(key), 1);
    }

    // The decision names what a child-window key does.
    void childWindowAction_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<ChildWindowAction>("action");
        // clang-format off
        QTest::newRow("Ctrl+F4")           << int(Ctrl | F4)         << ChildWindowAction::Close;
        QTest::newRow("Ctrl+F6")           << int(Ctrl | F6)         << ChildWindowAction::Next;
        // Ctrl+Tab moves forward like Ctrl+F6, and Shift reverses either.
        QTest::newRow("Ctrl+Tab")          << int(Ctrl | Tab)        << ChildWindowAction::Next;
        QTest::newRow("Shift+Ctrl+F6")     << int(Shift | Ctrl | F6) << ChildWindowAction::Previous;
        QTest::newRow("Shift+Ctrl+Tab")    << int(Shift | Ctrl | Tab) << ChildWindowAction::Previous;
        // Any other modifier set, or F6 without Ctrl, leaves the key with no child-window action.
        QTest::newRow("Shift+Ctrl+F4")     << int(Shift | Ctrl | F4) << ChildWindowAction::None;
        QTest::newRow("F6")                << int(F6)                << ChildWindowAction::None;
        QTest::newRow("Alt+Ctrl+Tab")      << int(Alt | Ctrl | Tab)  << ChildWindowAction::None;
        // clang-format on
    }
    void childWindowAction()
    {
        QFETCH(int, code);
        QFETCH(ChildWindowAction, action);
        // Only childExists is set; the other fields keep Situation's defaults.
        Situation situation;
        situation.childExists = true;
        const Decision decision =
            tk::dispatch::route(quint16(code), situation, programTables(), [](Step, qsizetype) { return false; });
        QCOMPARE(decision.childWindowAction, action);
        // The step is ChildWindowKey exactly when an action is named.
        QCOMPARE(decision.step == Step::ChildWindowKey, action != ChildWindowAction::None);
    }
};

QTEST_APPLESS_MAIN(TestDispatch)
#include "tst_dispatch.moc"
