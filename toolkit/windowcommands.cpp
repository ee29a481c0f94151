// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/windowcommands.h"

namespace tk {

namespace {
WindowCommandTarget *g_target = nullptr;
} // namespace

WindowCommandTarget::WindowCommandTarget()
{
    // The first target made (the program's frame) is the one.
    if (!g_target)
        g_target = this;
}

WindowCommandTarget::~WindowCommandTarget()
{
    if (g_target == this)
        g_target = nullptr;
}

WindowCommandTarget *WindowCommandTarget::current()
{
    return g_target;
}

} // namespace tk
