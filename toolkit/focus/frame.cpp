// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/focus/frame.h"

#include <QtGlobal>

namespace tk {

namespace {
Frame *g_frame = nullptr;
} // namespace

Frame::Frame()
{
    // Which of two frames the commands, the key dispatch and the focus rule act on would be left to chance.
    if (g_frame)
        qFatal("A second frame is made while the first one lives: the program has one frame at a time");
    g_frame = this;
}

Frame::~Frame()
{
    if (g_frame == this)
        g_frame = nullptr;
}

Frame *Frame::current()
{
    return g_frame;
}

} // namespace tk
