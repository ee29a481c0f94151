// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/focus.h"

#include "toolkit/finddialog.h"
#include "toolkit/forms.h"
#include "toolkit/textview.h"

#include <QApplication>

namespace tk {

QWidget *focusedControl()
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *active = QApplication::activeWindow();
    if (const auto *find = qobject_cast<TFindDialog *>(active))
        return find->target() ? find->target()->viewWidget() : focus;
    TMDIFrame *frame = TMDIFrame::mainFrame();
    if (!frame || (active && active != frame) || (focus && focus->window() != frame))
        return focus;
    // In the frame, outside its child windows, the active child keeps the control that had its focus.
    TMDIChildForm *child = frame->activeChild();
    if (!child || (focus && child->isAncestorOf(focus)))
        return focus;
    return child->focusWidget() ? child->focusWidget() : child->widget();
}

TTextView *focusedTextView()
{
    return dynamic_cast<TTextView *>(focusedControl());
}

} // namespace tk
