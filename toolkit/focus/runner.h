// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace tk {

/// Runs a user's action (a command, a menu item, a button, a key, a dialog's callback). A failure it
/// raises ends it and is shown in the error box; the focus then returns to where it was.
void runGuarded(const std::function<void()> &action);

} // namespace tk
