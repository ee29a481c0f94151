// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/text/pixelfont.h"

namespace tk {

/// The face every window's text view shows: Arial, 15 pixels high.
inline QFont viewFace()
{
    return pixelFont(QStringLiteral("Arial"), 15);
}

} // namespace tk
