// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "memofile/memofile.h"

#include "textfile/textfile.h"
#include "toolkit/focus/textview.h"
#include "toolkit/windows/waitcursor.h"

namespace memofile {

void LoadTextFile(tk::TTextView &memo, const QString &path)
{
    // A file up to the capacity takes seconds to read and lay out, and the program takes no input
    // meanwhile: the user sees that it works.
    tk::TWaitCursor wait;
    // One byte over the capacity is enough for the view to refuse a text that is too long.
    memo.setText(textfile::readDocument(path, memo.capacity() + 1));
}

void SaveTextFile(const tk::TTextView &memo, const QString &path)
{
    textfile::writeDocument(path, memo.text());
}

} // namespace memofile
