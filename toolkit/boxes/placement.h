// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Top-level windows are placed by their outer frame (title bar and border included), as the desktop
// places its own windows. A window manager adds the frame only after the window is shown, so a window
// is placed first with the frame it is expected to get (the one the last shown window got, or none),
// and corrected once, as soon as its real frame is known.
namespace tk::placement {

/// Puts the window's outer frame at outer.topLeft() with the outer size outer.size().
void setOuterGeometry(QWidget *window, const QRect &outer);
/// Centres the window's outer frame on the area, never off the area's top-left; its inner size stays.
void centre(QWidget *window, const QRect &area);
/// Moves the window's outer frame to the point; its inner size stays.
void moveFrame(QWidget *window, const QPoint &topLeft);
/// For a window shown again where it was: moves its outer frame to where it was when it last hid and
/// returns true; returns false, leaving it where it is, when it has not hidden since the first call.
bool toLastPlace(QWidget *window);

} // namespace tk::placement
