// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

// The About box: the program's name, version and build, made of fixed content.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *mainWindow);

    /// Shows the box modally: centred on the main window's screen at the first showing, afterwards
    /// where it was when it last closed.
    int showModal();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_mainWindow;
};
