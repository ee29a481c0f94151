// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/boxes/modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace tk::modal {

namespace {
// Long enough for the window manager's own hand-back to have arrived when it sends one.
constexpr int kHandBackMs = 150;
} // namespace

int exec(QDialog &dialog, QWidget *owner)
{
    QPointer<QWidget> previous = owner ? owner->window() : QApplication::activeWindow();
    const int result = dialog.exec();
    if (previous) {
        previous->activateWindow();
        // A window manager may give the input back to a window that in its eyes never lost it, and then
        // nothing tells Qt, which then keeps no window active: no focus events, no screen reader, no
        // window keys. Qt is told itself when that happened, unless another window of the program has
        // come up meanwhile (it may be on its way to becoming the active one).
        QTimer::singleShot(kHandBackMs, previous, [previous] {
            if (QApplication::activeWindow() || !previous->isVisible() || previous->isMinimized())
                return;
            for (const QWidget *window : QApplication::topLevelWidgets()) {
                if (window != previous && window->isVisible() && window->windowType() != Qt::ToolTip)
                    return;
            }
            QApplication::setActiveWindow(previous);
        });
    }
    return result;
}

} // namespace tk::modal
