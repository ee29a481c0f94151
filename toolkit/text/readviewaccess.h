// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The read-only view's side towards assistive technology (readviewaccess.cpp), for the view alone.
#include <QtGlobal>

namespace tk {

class TReadView;

/// Lets assistive technology read every read-only view; once is enough for the program.
void installReadViewAccessibility();
/// Tells assistive technology what the notes editor would of a change from the old anchor and caret: the
/// selection when it appeared, went or changed, or when forced; the caret when it moved (if reported);
/// the selection before the caret or after it.
void notifyReadViewAccessibility(TReadView *view, qsizetype oldAnchor, qsizetype oldCaret, bool selectionFirst,
                                 bool forceSelection, bool reportCaret);

} // namespace tk
