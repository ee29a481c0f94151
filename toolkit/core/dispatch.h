// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <functional>

// Which entry a key goes to. A key goes down in the frame or in one of its child windows; the steps are
// tried in order and the first that uses the key up ends the dispatch:
//   1. the child-window keys (Ctrl+F4, Ctrl+F6, Ctrl+Tab, with Shift backwards), while a child exists;
//   2. the command list of the child window holding the focus: its first command with the key, if that runs;
//   3. while the frame accepts input: its merged menu bar (the first item with the key takes it, enabled
//      or not), then its command list as in step 2;
//   4. with the focus in the frame itself, a button whose access letter is the key, with or without Alt
//      and Shift;
//   5. otherwise the focused control gets the key.
namespace tk::dispatch {

enum class Step { ChildWindowKey, ChildCommand, MenuItem, FrameCommand, AccessButton, FocusedControl };

/// What a child-window key does: Ctrl+F4 closes the active child, Ctrl+F6 and Ctrl+Tab activate the next
/// one, and with Shift the previous one.
enum class ChildWindowAction { None, Close, Next, Previous };

struct Situation
{
    bool childExists = false;
    bool focusInChild = false;     // the focus is in a child window (its command list takes part)
    bool frameAcceptsInput = true; // no modal box or dialog is open
};

/// The keys of the shortcut codes each step looks at, in their order.
struct Tables
{
    QList<quint16> childCommands;
    QList<quint16> menuItems; // the merged bar, menus left to right, items top to bottom
    QList<quint16> frameCommands;
    QList<quint16> accessButtons; // the letter codes (no modifier) of the frame's access-letter buttons
};

struct Decision
{
    Step step;
    qsizetype index = -1;
    ChildWindowAction childWindowAction = ChildWindowAction::None; // for Step::ChildWindowKey
    friend bool operator==(const Decision &a, const Decision &b)
    {
        return a.step == b.step && a.index == b.index && a.childWindowAction == b.childWindowAction;
    }
};

/// What a key does as a child-window key, or None when it is not one.
ChildWindowAction childWindowAction(quint16 code);

/// Routes a key. tryRun runs a command of step ChildCommand or FrameCommand and tells whether it ran;
/// the other steps use the key up whenever they match.
Decision route(quint16 code, const Situation &situation, const Tables &tables,
               const std::function<bool(Step, qsizetype)> &tryRun);

} // namespace tk::dispatch
