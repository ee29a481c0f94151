// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/focus/focus.h"

#include "toolkit/focus/textview.h"
#include "toolkit/focus/frame.h"

#include <QApplication>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>

namespace tk {

namespace {

// The windows that act on another window's text view, and those views.
QHash<const QWidget *, QPointer<QWidget>> &actingWindows()
{
    static QHash<const QWidget *, QPointer<QWidget>> windows;
    return windows;
}

} // namespace

QWidget *focusedControl()
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *active = QApplication::activeWindow();
    if (const auto acting = actingWindows().constFind(active); active && acting != actingWindows().constEnd())
        return *acting ? acting->data() : focus;
    Frame *frame = Frame::current();
    QWidget *frameWindow = frame ? frame->frameWindow() : nullptr;
    if (!frameWindow || (active && active != frameWindow) || (focus && focus->window() != frameWindow))
        return focus;
    // In the frame, outside its child windows, the active child keeps the control that had its focus.
    QMdiSubWindow *child = frame->activeChildWindow();
    if (!child || (focus && child->isAncestorOf(focus)))
        return focus;
    return child->focusWidget() ? child->focusWidget() : child->widget();
}

TTextView *focusedTextView()
{
    return dynamic_cast<TTextView *>(focusedControl());
}

void setActsOn(QWidget *window, TTextView *view)
{
    auto &windows = actingWindows();
    if (!windows.contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { actingWindows().remove(window); });
    windows.insert(window, view ? view->viewWidget() : nullptr);
}

} // namespace tk
