// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

// The path a file name's bytes stand for, as textfile::encodeName (textfile/filename.h) takes it back to
// those bytes: valid UTF-8 stands for the characters it encodes, every other byte b for the lone
// surrogate U+DC00 + b. Tests name files that are not UTF-8 with it.
namespace filenames {

// The length of the valid UTF-8 sequence at s, or 0 (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF).
inline int sequenceLength(const uchar *s, qsizetype left)
{
    const uchar lead = s[0];
    if (lead < 0x80)
        return 1;
    int length;
    uchar low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || s[1] < low || s[1] > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The path that a file name's bytes stand for: encodeName's inverse. Decoded here rather than by Qt,
// which drops a byte-order mark at the start of a name.
inline QString decodeName(QByteArrayView name)
{
    const uchar *s = reinterpret_cast<const uchar *>(name.data());
    const qsizetype n = name.size();
    QString path;
    path.reserve(n);
    for (qsizetype i = 0; i < n;) {
        const int length = sequenceLength(s + i, n - i);
        if (length == 0) {
            path += QChar(char16_t(0xDC00 + s[i++]));
            continue;
        }
        // The lead byte's payload bits, then six bits from each continuation byte.
        char32_t code = length == 1 ? s[i] : s[i] & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (s[i + k] & 0x3F);
        if (QChar::requiresSurrogates(code)) {
            path += QChar(QChar::highSurrogate(code));
            path += QChar(QChar::lowSurrogate(code));
        } else {
            path += QChar(char16_t(code));
        }
        i += length;
    }
    return path;
}

} // namespace filenames

using filenames::decodeName;
