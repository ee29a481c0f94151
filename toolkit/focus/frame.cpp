// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/focus/frame.h"

namespace tk {

namespace {
Frame *g_frame = nullptr;
} // namespace

Frame::Frame()
{
    if (!g_frame)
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
