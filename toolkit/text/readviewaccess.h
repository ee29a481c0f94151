// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The read-only view's side towards assistive technology (readviewaccess.cpp), for the view alone.
namespace tk {

class TReadView;

/// Lets assistive technology read every read-only view; once is enough for the program.
void installReadViewAccessibility();
/// Tells assistive technology that the view's selection, its caret, or both have changed.
void notifyReadViewAccessibility(TReadView *view, bool selectionChanged, bool caretChanged);

} // namespace tk
