// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The standard find command's search over a text view's whole 8-bit text (every line break CR LF, two
// characters), honouring the find dialog's direction, case and whole-word choices. Down, candidates
// start at the end of the selection and move one further each; up, the first candidate ends at the
// start of the selection and they move one earlier each. Without matchCase both sides are compared
// upper-cased by the code page's rules. Whole words: only A-Z, a-z and 0-9 are word characters; a
// candidate must begin a word and be followed by a separator or the end of the text.
namespace tk::findtext {

struct Options
{
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
};

/// The start offset of the first candidate matching findText, searching from the selection (selStart,
/// selLength) in the chosen direction, or -1 when none matches or findText is empty.
qsizetype find(QByteArrayView text, qsizetype selStart, qsizetype selLength, QByteArrayView findText,
               const Options &options);

} // namespace tk::findtext
