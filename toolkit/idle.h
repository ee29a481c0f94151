// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;

namespace tk {

/// While the program is idle: brings the commands of visible controls up to date and shows the hint of
/// the control under the pointer in the frame's status bar. Tips show only on controls marked for them
/// (setShowsTip, toolkit/menus/hints.h), after 500 ms (at once while another is shown), for 2500 ms.
void installIdleWork(QApplication &app);

} // namespace tk
