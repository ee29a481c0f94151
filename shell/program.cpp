// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/program.h"

#include "shell/MAIN.h"
#include "shell/about.h"

#include <QApplication>
#include <QIcon>

int runProgram()
{
    QApplication::setApplicationName(QStringLiteral("Verimund"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.6"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/gear.svg")));
    TMainForm MainForm;
    TAboutBox AboutBox(&MainForm);
    MainForm.setAboutBox(&AboutBox);
    MainForm.show();
    const int code = QApplication::exec();
    // The child windows go first; then the About box, then the main window, as they leave this scope.
    MainForm.destroyChildForms();
    return code;
}
