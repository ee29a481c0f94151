// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Menu merging by group numbers: for lists in ascending group order, each group of the two lists shows
// once, in ascending order, the child's items where the child has the group, else the frame's; for any
// lists, the merge ends and names each item at most once, each list's items in their own order.

#include "fuzzcheck.h"
#include "toolkit/core/menumerge.h"

#include <algorithm>
#include <set>

using namespace tk::menumerge;

namespace {

QList<Slot> slowMerge(const QList<int> &frame, const QList<int> &child)
{
    std::set<int> groups(frame.begin(), frame.end());
    groups.insert(child.begin(), child.end());
    QList<Slot> bar;
    for (const int group : groups) {
        const bool childHasIt = child.contains(group);
        const QList<int> &owner = childHasIt ? child : frame;
        for (qsizetype i = 0; i < owner.size(); ++i) {
            if (owner[i] == group)
                bar << Slot{childHasIt ? Slot::Owner::Child : Slot::Owner::Frame, i};
        }
    }
    return bar;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool sorted = input.ConsumeBool();
    QList<int> lists[2];
    for (QList<int> &groups : lists) {
        for (int n = input.ConsumeIntegralInRange(0, 12); n > 0; --n)
            groups << input.ConsumeIntegralInRange(0, 255); // a group index is a number from 0 to 255
        if (sorted)
            std::sort(groups.begin(), groups.end());
    }
    const QList<int> &frame = lists[0], &child = lists[1];
    const QList<Slot> bar = merge(frame, child);

    qsizetype last[2] = {-1, -1};
    for (const Slot &slot : bar) {
        const QList<int> &owner = slot.owner == Slot::Owner::Child ? child : frame;
        FUZZ_CHECK(slot.index >= 0 && slot.index < owner.size());
        FUZZ_CHECK(slot.index > last[int(slot.owner)]);
        last[int(slot.owner)] = slot.index;
    }
    if (sorted)
        FUZZ_CHECK(bar == slowMerge(frame, child));
    return 0;
}
