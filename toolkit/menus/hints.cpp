// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/menus/hints.h"

#include "toolkit/core/hint.h"
#include "toolkit/focus/frame.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace tk {

namespace {

const char *const kShowsTip = "tkShowsTip";
const char *const kHint = "tkHint";

// Only controls marked with setShowsTip show their tips. While a tip is shown, moving onto another such
// control shows its tip at once; otherwise a tip waits for the pointer to rest (the style's delay).
class TipFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip && event->type() != QEvent::Enter)
            return false;
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget)
            return false;
        const bool showsTip = widget->property(kShowsTip).toBool();
        if (event->type() == QEvent::Enter) {
            if (showsTip && QToolTip::isVisible() && widget->isActiveWindow()) {
                const auto *enter = static_cast<QEnterEvent *>(event);
                QHelpEvent help(QEvent::ToolTip, enter->position().toPoint(), enter->globalPosition().toPoint());
                QCoreApplication::sendEvent(widget, &help);
                m_shownAtOnce = widget;
            }
            return false;
        }
        if (!showsTip)
            return true;
        // Qt still asks for that tip once the pointer has rested: shown again, it would stay longer.
        if (m_shownAtOnce != widget)
            return false;
        m_shownAtOnce = nullptr;
        return QToolTip::isVisible();
    }

private:
    QPointer<QWidget> m_shownAtOnce;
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
