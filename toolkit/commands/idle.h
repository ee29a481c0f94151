// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;
class QString;
class QWidget;

namespace tk {

/// While the program is idle: brings the commands of visible controls up to date and shows the hint of
/// the control under the pointer in the frame's status bar. Tips show only on controls marked for them,
/// after 500 ms (at once while another is shown), for 2500 ms.
void installIdleWork(QApplication &app);

/// Marks a control that shows its tip.
void setShowsTip(QWidget *control, const QString &tip);
/// The hint whose long part the status bar shows while the pointer is over the control.
void setHint(QWidget *control, const QString &hint);

} // namespace tk
