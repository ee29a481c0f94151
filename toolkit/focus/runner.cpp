// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/focus/runner.h"

#include "toolkit/focus/focus.h"
#include "toolkit/core/apperror.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace tk {

namespace {

// Until the application object gives the error box, a failure goes to the log.
void logFailure(const QString &message)
{
    qWarning("%s", qPrintable(message));
}

FailureReporter g_report = &logFailure;

} // namespace

void setFailureReporter(FailureReporter report)
{
    g_report = report;
}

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
    g_report(message);
    if (focus) {
        focus->activateWindow();
        focus->setFocus();
    }
}

} // namespace tk
