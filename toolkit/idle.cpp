// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/idle.h"

#include "toolkit/commands/action.h"
#include "toolkit/menus/hints.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>

namespace tk {

namespace {

void updateOnIdle()
{
    // While a modal dialog is up, only lists owned inside that dialog's window are refreshed; with
    // none, every list whose owner is visible is.
    const QWidget *modal = QApplication::activeModalWidget();
    for (TActionList *list : TActionList::all()) {
        const auto *owner = list->owner();
        if (owner && owner->isVisible() && (!modal || owner->window() == modal))
            list->updateVisible();
    }
    showPointerHint();
}

} // namespace

void installIdleWork(QApplication &app)
{
    installTipFilter(app);
    // aboutToBlock fires each time the event loop runs out of events and is about to wait, so both
    // steps run once per idle spell.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
                     &updateOnIdle);
}

} // namespace tk
