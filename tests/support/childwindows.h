// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bible/CHILDWIN.h"
#include "notes/Notitie.h"
#include "toolkit/text/memo.h"
#include "toolkit/text/readview.h"
#include "toolkit/windows/forms.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QWidget>

// The text view of a child window, or nullptr without a window.
inline tk::TTextView *textViewOf(tk::TMDIChildForm *child)
{
    return child ? child->textView() : nullptr;
}

// The characters a text view has selected.
inline QByteArray selectedText(const tk::TTextView &view)
{
    return view.text().mid(view.SelStart(), view.SelLength());
}

// A text view that may go with its window: none once its widget has gone.
class TextViewPointer
{
public:
    TextViewPointer(tk::TTextView *view = nullptr) : m_view(view), m_widget(view ? view->viewWidget() : nullptr) {}
    tk::TTextView *get() const { return m_widget ? m_view : nullptr; }
    tk::TTextView *operator->() const { return get(); }
    explicit operator bool() const { return get(); }

private:
    tk::TTextView *m_view;
    QPointer<QWidget> m_widget;
};

// The program's windows the user sees now (the frame, boxes, dialogs).
inline QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            windows.append(w);
    }
    return windows;
}

// The frame's active child window, of the kind asked for, once its text view has the keyboard focus, as
// it has once the window has opened or been chosen. A failure when there is no such window.
template<typename Child = tk::TMDIChildForm>
Child *focusedChild(tk::TMDIFrame &frame)
{
    auto *child = qobject_cast<Child *>(frame.activeChild());
    [&] {
        QVERIFY(child);
        QTRY_COMPARE(QApplication::focusWidget(), child->textView()->viewWidget());
    }();
    return child;
}
