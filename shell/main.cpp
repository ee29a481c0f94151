// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/program.h"
#include "toolkit/application.h"

#include <csignal>

int main(int argc, char *argv[])
{
    // A save that reaches the file-size limit must fail with a message, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);

    tk::TApplication app(argc, argv);
    return runProgram();
}
