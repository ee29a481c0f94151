// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTextOption>

// How both text views wrap their lines into display rows, so that the same text at the same font and
// width gives the same rows in either: the notes editor's document and the Bible window's own layout
// both take it from here.
namespace tk::wrap {

/// At a word's edge, or anywhere in a word wider than the row.
inline constexpr QTextOption::WrapMode kMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
/// The distance between tab stops, in pixels.
inline constexpr qreal kTabStop = 80;
/// The blank kept between the text and each edge of the view, in pixels.
inline constexpr qreal kMargin = 4;

/// The text option of a laid-out line.
inline QTextOption textOption()
{
    QTextOption option;
    option.setWrapMode(kMode);
    option.setTabStopDistance(kTabStop);
    return option;
}

/// The width rows are wrapped at in a view whose viewport is this wide.
inline qreal rowWidth(int viewportWidth)
{
    return viewportWidth - 2 * kMargin;
}

} // namespace tk::wrap
