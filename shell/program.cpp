// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/program.h"

#include "shell/MAIN.h"
#include "shell/about.h"

#include <QApplication>
#include <QIcon>

Program::Program()
{
    QApplication::setApplicationName(QStringLiteral("Verimund"));
    QApplication::setApplicationVersion(QStringLiteral(VERIMUND_VERSION));
    // Every window without a picture of its own shows the program's, the main window among them.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/gear.svg")));
    m_mainForm = std::make_unique<TMainForm>();
    m_aboutBox = std::make_unique<TAboutBox>(m_mainForm.get());
    m_mainForm->setAboutBox(m_aboutBox.get());
}

Program::~Program()
{
    // The About box and then the main window follow, in the reverse order of the members.
    m_mainForm->destroyChildForms();
}

void Program::show()
{
    m_mainForm->show();
}

int Program::exec()
{
    return QApplication::exec();
}

int runProgram()
{
    Program program;
    program.show();
    return program.exec();
}
