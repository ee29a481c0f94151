// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QString;

namespace tk {

/// Runs a user's action (a command, a menu item, a button, a key, a dialog's callback). A failure it
/// raises ends it and is shown by the failure reporter; the focus then returns to where it was.
void runGuarded(const std::function<void()> &action);

/// What shows a failure's message to the user.
using FailureReporter = void (*)(const QString &message);
/// Gives runGuarded its reporter: the application object gives it the error box (boxes::showError).
void setFailureReporter(FailureReporter report);

} // namespace tk
