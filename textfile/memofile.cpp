// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textfile/memofile.h"

#include "textfile/textfile.h"
#include "toolkit/memo.h"

namespace textfile {

void LoadTextFile(tk::TMemo &memo, const QString &path)
{
    // One byte over the capacity is enough for the view to refuse a text that is too long.
    memo.setText(readDocument(path, tk::TMemo::Capacity + 1));
}

void SaveTextFile(const tk::TMemo &memo, const QString &path)
{
    writeDocument(path, memo.text());
}

} // namespace textfile
