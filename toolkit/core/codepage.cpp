// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/codepage.h"

#include <algorithm>
#include <cstring>

namespace tk::codepage {

namespace {

// 0x80..0x9F; the undefined bytes map to the C1 control of the same value.
// clang-format off
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

constexpr char16_t kParagraphSeparator = 0x2029;

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

} // namespace

QChar toUnicode(uchar byte)
{
    return (byte & 0xE0) == 0x80 ? QChar(kHigh[byte - 0x80]) : QChar(byte);
}

bool fromUnicode(char16_t ch, uchar *byte)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        *byte = uchar(ch);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == ch) {
            *byte = uchar(0x80 + i);
            return true;
        }
    }
    return false;
}

QString decode(QByteArrayView bytes)
{
    // Latin-1 agrees with the code page outside 0x80..0x9F; patch those few bytes afterwards.
    QString text = QString::fromLatin1(bytes);
    const uchar *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QChar *out = nullptr;
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, data + i, 8);
            // No byte of the word lies in 0x80..0x9F (bit 7 set, bits 6 and 5 clear).
            if ((word & ~(word << 1) & ~(word << 2) & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if ((data[i] & 0xE0) == 0x80) {
            if (!out)
                out = text.data();
            out[i] = QChar(kHigh[data[i] - 0x80]);
        }
        ++i;
    }
    return text;
}

namespace {

// Whether none of the eight bytes at data has its top bit set: ASCII, most of a Bible.
bool asciiWord(const uchar *data)
{
    quint64 word;
    std::memcpy(&word, data, 8);
    return (word & 0x8080808080808080ull) == 0;
}

} // namespace

QByteArray toUtf8(QByteArrayView bytes)
{
    const uchar *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    // ASCII is its own UTF-8; any other byte's character takes two bytes, or three past U+07FF.
    qsizetype size = n;
    for (qsizetype i = 0; i < n;) {
        if (i + 8 <= n && asciiWord(data + i)) {
            i += 8;
            continue;
        }
        if (data[i] >= 0x80)
            size += toUnicode(data[i]).unicode() < 0x800 ? 1 : 2;
        ++i;
    }
    QByteArray utf8(size, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(utf8.data());
    for (qsizetype i = 0; i < n;) {
        if (i + 8 <= n && asciiWord(data + i)) {
            std::memcpy(out, data + i, 8);
            out += 8;
            i += 8;
            continue;
        }
        const char16_t c = toUnicode(data[i++]).unicode();
        if (c < 0x80) {
            *out++ = uchar(c);
        } else if (c < 0x800) {
            *out++ = uchar(0xC0 | (c >> 6));
            *out++ = uchar(0x80 | (c & 0x3F));
        } else {
            *out++ = uchar(0xE0 | (c >> 12));
            *out++ = uchar(0x80 | ((c >> 6) & 0x3F));
            *out++ = uchar(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

QByteArray encode(QStringView text)
{
    const qsizetype breaks = std::count(text.utf16(), text.utf16() + text.size(), kParagraphSeparator);
    QByteArray bytes(text.size() + breaks, Qt::Uninitialized);
    bytes.truncate(encode(text, bytes.data()) - bytes.data());
    return bytes;
}

char *encode(QStringView text, char *out)
{
    const char16_t *data = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Four characters below 0x80 at a time: most of a Bible is plain ASCII (first character in the
        // low bits: little-endian, as every machine the program builds for).
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        if (i + 4 <= n) {
            quint64 word;
            std::memcpy(&word, data + i, 8);
            if ((word & 0xFF80FF80FF80FF80ull) == 0) {
                out[0] = char(word);
                out[1] = char(word >> 16);
                out[2] = char(word >> 32);
                out[3] = char(word >> 48);
                out += 4;
                i += 3;
                continue;
            }
        }
        const char16_t c = data[i];
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c == kParagraphSeparator) {
            *out++ = '\r';
            *out++ = '\n';
        } else {
            uchar b;
            if (fromUnicode(c, &b)) {
                *out++ = char(b);
            } else {
                *out++ = '?';
                if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(data[i + 1]))
                    ++i;
            }
        }
    }
    return out;
}

QString representable(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        uchar b;
        if (c == kParagraphSeparator || fromUnicode(c, &b)) {
            *out++ = QChar(c);
        } else {
            *out++ = QLatin1Char('?');
            if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(text[i + 1].unicode()))
                ++i;
        }
    }
    result.truncate(out - result.constData());
    return result;
}

bool isRepresentable(QStringView text)
{
    uchar b;
    return std::all_of(text.utf16(), text.utf16() + text.size(),
                       [&b](char16_t c) { return c < 0x80 || c == kParagraphSeparator || fromUnicode(c, &b); });
}

std::optional<QByteArray> findBytes(QStringView findText)
{
    if (!isRepresentable(findText))
        return std::nullopt;
    return encode(findText);
}

uchar toUpper(uchar byte)
{
    if (byte >= 'a' && byte <= 'z')
        return uchar(byte - 0x20);
    // à..þ to À..Þ; the division sign (0xF7) sits where a letter would and has no capital.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)
        return uchar(byte - 0x20);
    switch (byte) {
    case 0x9A:
        return 0x8A; // š Š
    case 0x9C:
        return 0x8C; // œ Œ
    case 0x9E:
        return 0x8E; // ž Ž
    case 0xFF:
        return 0x9F; // ÿ Ÿ
    default:
        return byte;
    }
}

QByteArray toUpper(QByteArrayView bytes)
{
    QByteArray result(bytes.size(), Qt::Uninitialized);
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    uchar *out = reinterpret_cast<uchar *>(result.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = toUpper(in[i]);
    return result;
}

} // namespace tk::codepage
