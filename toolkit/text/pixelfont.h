// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

namespace tk {

/// A face at a height in pixels, as the windows are designed: the same size on every screen's resolution.
inline QFont pixelFont(const QString &face, int pixels)
{
    QFont font(face);
    font.setPixelSize(pixels);
    return font;
}

} // namespace tk
