// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;
class QString;
class QWidget;

namespace tk {

/// Marks a control that shows its tip.
void setShowsTip(QWidget *control, const QString &tip);
/// The hint whose long part the status bar shows while the pointer is over the control.
void setHint(QWidget *control, const QString &hint);

/// Lets only the controls marked with setShowsTip show their tips.
void installTipFilter(QApplication &app);
/// Shows in the frame's status bar the hint of the control under the pointer, or of the nearest control
/// around it that has one; while a menu shows its own hints, nothing.
void showPointerHint();

} // namespace tk
