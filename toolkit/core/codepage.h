// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// The program's 8-bit text is Windows-1252. The mapping is exact both ways: the five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081 and so on, so every byte survives a
// load and a save.
namespace tk::codepage {

/// The character a byte stands for.
QChar toUnicode(uchar byte);

/// The byte for a character, or none when the code page cannot hold it.
bool fromUnicode(char16_t ch, uchar *byte);

/// Every byte as its character; line breaks and all other bytes are kept as they are.
QString decode(QByteArrayView bytes);

/// Every byte as its character in UTF-8: decode(bytes).toUtf8() without the text in between.
QByteArray toUtf8(QByteArrayView bytes);

/// Every character as its byte; U+2029 (a text document's paragraph break) becomes CR LF and a character
/// the code page cannot hold becomes "?" (a surrogate pair as one "?").
QByteArray encode(QStringView text);

/// encode(text) written to out, which has room for text.size() bytes and one more for each U+2029 in
/// text; returns the end of what was written.
char *encode(QStringView text, char *out);

/// Text as the code page can hold it: a character it cannot hold becomes "?" (a surrogate pair as one);
/// CR, LF and U+2029 stay, since a text view turns each into a line break.
QString representable(QStringView text);

/// Whether representable(text) would change nothing.
bool isRepresentable(QStringView text);

/// The bytes a find text looks for; none when it holds a character the code page cannot hold, since
/// such a character is in no text: that find text finds nothing.
std::optional<QByteArray> findBytes(QStringView findText);

/// A byte in upper case by the code page's rules (a-z, the accented small letters, š œ ž ÿ); every
/// other byte, ß and µ included, stays as it is.
uchar toUpper(uchar byte);

/// Every byte in upper case, as toUpper(uchar) gives it.
QByteArray toUpper(QByteArrayView bytes);

} // namespace tk::codepage
