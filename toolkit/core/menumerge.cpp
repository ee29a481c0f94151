// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/menumerge.h"

namespace tk::menumerge {

QList<Slot> merge(const QList<int> &frameGroups, const QList<int> &childGroups)
{
    QList<Slot> bar;
    qsizetype f = 0;
    qsizetype c = 0;
    while (f < frameGroups.size() || c < childGroups.size()) {
        // The list whose next item has the lower group goes first; on a tie the child's, whose group
        // then replaces the frame's.
        const bool child = c < childGroups.size() && (f == frameGroups.size() || childGroups[c] <= frameGroups[f]);
        const QList<int> &groups = child ? childGroups : frameGroups;
        qsizetype &next = child ? c : f;
        const int group = groups[next];
        for (; next < groups.size() && groups[next] == group; ++next)
            bar.append(Slot{child ? Slot::Owner::Child : Slot::Owner::Frame, next});
        while (f < frameGroups.size() && frameGroups[f] <= group)
            ++f;
        while (c < childGroups.size() && childGroups[c] <= group)
            ++c;
    }
    return bar;
}

} // namespace tk::menumerge
