// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/dispatch.h"

#include "toolkit/core/shortcut.h"

namespace tk::dispatch {

// Ctrl+F4 must match exactly, so Ctrl+Shift+F4 closes nothing; for F6 and Tab, Shift only picks
// the direction, e.g. Ctrl+Shift+Tab strips to Ctrl+Tab and gives Previous.
ChildWindowAction childWindowAction(quint16 code)
{
    using namespace shortcut;
    if (code == (Ctrl | F4))
        return ChildWindowAction::Close;
    const quint16 plain = code & ~Shift;
    if (plain != (Ctrl | F6) && plain != (Ctrl | Tab))
        return ChildWindowAction::None;
    return code & Shift ? ChildWindowAction::Previous : ChildWindowAction::Next;
}

Decision route(quint16 code, const Situation &situation, const Tables &tables,
               const std::function<bool(Step, qsizetype)> &tryRun)
{
    if (code == shortcut::None)
        return {Step::FocusedControl};
    const ChildWindowAction childAction = childWindowAction(code);
    // Without a child these keys are not taken here and go on to the tables below.
    if (situation.childExists && childAction != ChildWindowAction::None)
        return {Step::ChildWindowKey, -1, childAction};

    if (situation.focusInChild) {
        const qsizetype i = tables.childCommands.indexOf(code);
        // A matching command that does not run leaves the key to the frame's steps.
        if (i >= 0 && tryRun(Step::ChildCommand, i))
            return {Step::ChildCommand, i};
    }
    if (situation.frameAcceptsInput) {
        const qsizetype item = tables.menuItems.indexOf(code);
        // A menu item takes the key without tryRun, so a later frame command with the same key
        // never runs.
        if (item >= 0)
            return {Step::MenuItem, item};
        const qsizetype i = tables.frameCommands.indexOf(code);
        if (i >= 0 && tryRun(Step::FrameCommand, i))
            return {Step::FrameCommand, i};
        if (!situation.focusInChild) {
            // A capital letter, typed with Shift, is the same access letter.
            const qsizetype button = tables.accessButtons.indexOf(code & ~(shortcut::Alt | shortcut::Shift));
            // Only Alt and Shift are masked off for the lookup, e.g. Alt+Shift+A finds A; a key
            // with Ctrl never picks a button.
            if (button >= 0 && (code & shortcut::Ctrl) == 0)
                return {Step::AccessButton, button};
        }
    }
    return {Step::FocusedControl};
}

} // namespace tk::dispatch
