// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/commands/runner.h"

#include "toolkit/commands/focus.h"
#include "toolkit/core/apperror.h"
#include "toolkit/windows/boxes.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace tk {

void runGuarded(const std::function<void()> &action)
{
    QString message;
    try {
        action();
        return;
    } catch (const AppError &error) {
        message = error.message();
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    }
    // The window and control that were active when the failure happened (a child window the action
    // has just opened, say) get the input back.
    QPointer<QWidget> focus = focusedControl();
    boxes::showError(message);
    if (focus) {
        focus->activateWindow();
        focus->setFocus();
    }
}

} // namespace tk
