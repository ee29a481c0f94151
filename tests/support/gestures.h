// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the user does to a window that is shown (a box, a dialog), as values a test table can hold.

#pragma once

#include <QList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>

// Something the user does to a shown window.
using Gesture = std::function<void(QWidget *)>;

// A key as the user types it: into the window, on to its focused control by the real dispatch.
inline Gesture key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [key, modifiers](QWidget *window) { QTest::keyClick(window->windowHandle(), key, modifiers); };
}

// Gestures one after the other.
inline Gesture keys(const QList<Gesture> &gestures)
{
    return [gestures](QWidget *window) {
        for (const Gesture &gesture : gestures)
            gesture(window);
    };
}

// A click on the middle of a control, through its window.
inline void clickAt(QWidget *window, QWidget *control)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
}

// A click on the window's control of that name; nothing when it has none.
inline Gesture click(const char *name)
{
    return [name](QWidget *window) {
        if (auto *control = window->findChild<QWidget *>(QString::fromLatin1(name)))
            clickAt(window, control);
    };
}

// The close box in the title bar: the window system asks the window to close.
inline Gesture closeBox()
{
    return [](QWidget *window) { window->windowHandle()->close(); };
}
