// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace tk {

// A window's list of pictures, drawn by index by its menus, tool bar and commands.
class TImageList
{
public:
    /// Pictures from resource paths made by filling in the pattern's %1 with 0, 1, ... count-1.
    TImageList(const QString &pattern, int count);
    QIcon icon(int index) const;

private:
    QList<QIcon> m_icons;
};

} // namespace tk
