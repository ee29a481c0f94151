// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

#include <utility>

// Words and sentences of one line of 8-bit text (Windows-1252, no line break), as a text document's
// cursor finds them: what a standard text control selects on a double click and tells assistive
// technology. A column is an offset into the line, its end included.
namespace tk::textunits {

/// Whether the character ends a word as punctuation does ("." "," "(" "'" and the like).
bool isWordSeparator(QChar c);

/// Where the cursor goes a word left from a column: the start of the word, or run of separators, before it.
qsizetype previousWordStart(QByteArrayView line, qsizetype column);
/// Where the cursor goes to the end of a word from a column: the end of the word or run of separators
/// there; the column itself at a blank or the line's end.
qsizetype wordEnd(QByteArrayView line, qsizetype column);
/// The word at a column: at a blank, the word before it; at the line's end after a blank or a separator,
/// nothing (an empty range there). It reads the word's neighbourhood only.
std::pair<qsizetype, qsizetype> wordAt(QByteArrayView line, qsizetype column);
/// The sentence at a column, by the Unicode rules over the whole line; at the line's end its last one.
std::pair<qsizetype, qsizetype> sentenceAt(QByteArrayView line, qsizetype column);

} // namespace tk::textunits
