// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace tk::modal {

int exec(QDialog &dialog, QWidget *owner)
{
    // Taken before exec, as the dialog becomes the active window; the QPointer turns null if that
    // window is deleted meanwhile, and then nothing is activated.
    QPointer<QWidget> previous = owner ? owner : QApplication::activeWindow();
    const int result = dialog.exec();
    if (previous)
        previous->activateWindow();
    return result;
}

} // namespace tk::modal
