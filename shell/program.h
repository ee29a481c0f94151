// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

/// The program from start-up to shut-down, in the running application object: the main window first,
/// then the hidden About box, the main window shown, the event loop until the main window closes, and
/// every window destroyed, the last created first. Returns the event loop's exit code.
int runProgram();
