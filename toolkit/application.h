// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

namespace tk {

// The program's application object, with the platform's behaviour: the key dispatch, the idle work
// (command updates, hints and tips), the style, modal boxes that cannot be minimised away, and no
// settings kept by Qt's own dialogs. A failure that the command runner catches, or that reaches the
// event loop, is shown in the error box.
// It reads no command line: the arguments after the program's name are left unread, Qt's own included.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace tk
