// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

class TAboutBox;
class TMainForm;

// The program's windows as start-up makes them, in the running application object: the program named,
// with its version and icon, then the main window and the hidden About box it shows. Start-up, the tests
// and the benchmarks all build the program through this one class.
class Program
{
public:
    Program();
    /// Destroys every window, the last created first: the child windows, the About box, the main window.
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    /// Tests and benchmarks reach the windows start-up made through these.
    TMainForm &mainForm() const { return *m_mainForm; }
    TAboutBox &aboutBox() const { return *m_aboutBox; }

    /// Shows the main window.
    void show();
    /// Runs the event loop until the main window closes; returns its exit code.
    int exec();

private:
    std::unique_ptr<TMainForm> m_mainForm;
    std::unique_ptr<TAboutBox> m_aboutBox;
};

/// The program from start-up to shut-down: made, shown, run until the main window closes, and every
/// window destroyed. Returns the event loop's exit code.
int runProgram();
