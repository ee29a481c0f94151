// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;

namespace tk {

/// Makes the program's key dispatch the one owner of every key that goes down in the frame or its child
/// windows: child-window keys, then the commands and menus of the windows, then access-letter buttons,
/// and only then the focused control.
void installKeyDispatch(QApplication &app);

} // namespace tk
