// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/menus/hints.h"

#include "toolkit/core/hint.h"
#include "toolkit/focus/frame.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace tk {

namespace {

const char *const kShowsTip = "tkShowsTip";
const char *const kHint = "tkHint";

// Only controls marked with setShowsTip show their tips.
class TipFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *widget = qobject_cast<QWidget *>(object);
        return widget && !widget->property(kShowsTip).toBool();
    }
};

} // namespace

void setShowsTip(QWidget *control, const QString &tip)
{
    control->setToolTip(tip);
    control->setToolTipDuration(2500);
    control->setProperty(kShowsTip, true);
}

void setHint(QWidget *control, const QString &hint)
{
    control->setProperty(kHint, hint);
}

void installTipFilter(QApplication &app)
{
    app.installEventFilter(new TipFilter(&app));
}

void showPointerHint()
{
    Frame *frame = Frame::current();
    QWidget *window = frame ? frame->frameWindow() : nullptr;
    // While a menu is open or a top-level menu highlighted from the keyboard, the status bar shows the
    // menus' hints; a title the pointer merely passes over is no highlight of the desktop's.
    if (!window || !window->isVisible() || QApplication::activePopupWidget() || frame->menuBarHasKeyboard())
        return;
    QString text;
    for (QWidget *w = QApplication::widgetAt(QCursor::pos()); w && w->window() == window; w = w->parentWidget()) {
        const QVariant hint = w->property(kHint);
        if (hint.isValid()) {
            text = hint::longPart(hint.toString());
            break;
        }
    }
    frame->showHint(text);
}

} // namespace tk
