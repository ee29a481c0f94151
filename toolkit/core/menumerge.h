// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

// The frame's menu bar shows the frame's top-level menus merged with those of the active child window,
// by their group numbers. The merge is worked out over the two lists' group numbers alone.
namespace tk::menumerge {

/// One top-level item of the merged bar: an item of the frame's list or of the child's, by its index there.
struct Slot
{
    // Scoped: an unscoped Frame would hide the frame's class, tk::Frame, within tk.
    enum class Owner { Frame, Child };
    Owner owner;
    qsizetype index;

    friend bool operator==(const Slot &a, const Slot &b) { return a.owner == b.owner && a.index == b.index; }
};

/// The merged bar, left to right, from the two lists' group numbers, each list in ascending group order.
QList<Slot> merge(const QList<int> &frameGroups, const QList<int> &childGroups);

} // namespace tk::menumerge
