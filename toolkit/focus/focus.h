// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace tk {

class TTextView;

/// The control that has the keyboard focus within the window that last had it: the focused widget;
/// while the focus sits in the frame's own menu bar or tool bar (or no window of the program is active
/// yet), the active child window's focused control; while a window that acts on a text view is active
/// (a find dialog), that view.
QWidget *focusedControl();
/// The focused control when it is a text view, read-only or not.
TTextView *focusedTextView();

/// Tells the focus rule that the window, while active, acts on the text view (nullptr: on none), as a
/// find dialog acts on the view it searches: the edit and find commands then act on that view.
void setActsOn(QWidget *window, TTextView *view);

} // namespace tk
