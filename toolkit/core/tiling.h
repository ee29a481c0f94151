// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the frame's window commands put the child windows, in the client area's coordinates. The caller
// passes only the windows a command moves (Cascade and the tilings skip minimised children, Arrange All
// takes only those) and applies the places in its own order of the windows.
namespace tk::tiling {

/// Cascade: each window of the given size one step down and right of the one before, from the top-left
/// corner, starting over there when a window would reach outside the client area. Stack them so the last lies on top.
QList<QRect> cascade(const QRect &client, qsizetype count, const QSize &size, int step);

/// The size of a cascaded window: the client area less the steps of one round of the cascade.
QSize cascadeSize(const QSize &client, int step);

/// Tile Horizontally: windows one above the other, in rows of a grid when there are many.
QList<QRect> tileHorizontally(const QRect &client, qsizetype count);

/// Tile Vertically: windows side by side, in columns of a grid when there are many.
QList<QRect> tileVertically(const QRect &client, qsizetype count);

/// Arrange All: icons of the given size along the bottom of the client area, left to right, new rows above.
QList<QRect> arrangeIcons(const QRect &client, qsizetype count, const QSize &iconSize);

} // namespace tk::tiling
