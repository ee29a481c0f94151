// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/menus/images.h"

namespace tk {

TImageList::TImageList(const QString &pattern, int count)
{
    for (int i = 0; i < count; ++i)
        m_icons.append(QIcon(pattern.arg(i)));
}

QIcon TImageList::icon(int index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons.at(index) : QIcon();
}

} // namespace tk
