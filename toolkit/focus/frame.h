// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

class QAbstractButton;
class QMdiSubWindow;
class QString;
class QWidget;

namespace tk {

class TActionList;
class TMenu;

/// The program's frame as the focus rule, the idle work, the key dispatch and the commands see it: its
/// child windows, its commands and menus, its status bar and its access buttons. The frame registers
/// itself when it is made; the services need nothing else of it, so a command runs without any frame.
/// The program has one frame at a time: a second one made while the first lives stops the program.
class Frame
{
public:
    /// The frame, or nullptr before it is made and after it is gone.
    static Frame *current();

    /// The frame's own window: keys and pointer hints concern it and what it holds.
    virtual QWidget *frameWindow() = 0;

    virtual bool hasChildWindows() const = 0;
    /// The active child window, or nullptr.
    virtual QMdiSubWindow *activeChildWindow() const = 0;

    // The window commands.
    virtual void cascade() = 0;
    virtual void tileHorizontally() = 0;
    virtual void tileVertically() = 0;
    virtual void minimizeAll() = 0;
    virtual void arrangeAll() = 0;
    virtual void closeActiveChild() = 0;
    virtual void activateNextChild() = 0;
    virtual void activatePreviousChild() = 0;

    /// The frame's own commands, and the top-level menus shown now (the active child's merged in), left
    /// to right.
    virtual TActionList *actionList() const = 0;
    virtual QList<TMenu *> mergedMenus() const = 0;
    /// Enters the menu bar's keyboard mode (its first title highlighted, no menu open), as F10 and Alt
    /// alone do on the desktop; false without menus.
    virtual bool enterMenuBar() = 0;
    /// Leaves that mode; the keyboard goes back to the control that had it.
    virtual void leaveMenuBar() = 0;
    /// Whether a menu of the menu bar is highlighted from the keyboard (the status bar then shows menu hints).
    virtual bool menuBarHasKeyboard() const = 0;
    /// Buttons clicked by their access letter, with or without Alt, while the focus is in the frame itself.
    virtual QList<QAbstractButton *> accessButtons() const = 0;

    /// Shows a hint's long part in the status bar (an empty text clears it).
    virtual void showHint(const QString &text) = 0;

protected:
    Frame();
    virtual ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;
};

} // namespace tk
