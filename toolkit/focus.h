// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace tk {

class TTextView;

/// The control that has the keyboard focus within the window that last had it: the focused widget;
/// while the focus sits in the frame's own menu bar or tool bar (or no window of the program is active
/// yet), the active child window's focused control; while a find dialog is active, the text view it
/// searches.
QWidget *focusedControl();
/// The focused control when it is a text view, read-only or not.
TTextView *focusedTextView();

} // namespace tk
