// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The code page: every byte string decodes and encodes back to itself, and decoding, encoding, holding
// to the code page and upper-casing agree with the one-character-at-a-time definitions.

#include "fuzzcheck.h"
#include "toolkit/core/codepage.h"

using namespace tk;

namespace {

QString slowDecode(QByteArrayView bytes)
{
    QString text;
    for (const char b : bytes)
        text += codepage::toUnicode(uchar(b));
    return text;
}

// "?" for a character the code page cannot hold, a surrogate pair as one; U+2029 as CR LF when encoding.
template<typename Append>
void slowMap(QStringView text, Append append)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        uchar b = 0;
        if (c == 0x2029 || codepage::fromUnicode(c, &b)) {
            append(c, b);
        } else {
            append(u'?', uchar('?'));
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
    }
}

QByteArray slowEncode(QStringView text)
{
    QByteArray bytes;
    slowMap(text, [&](char16_t c, uchar b) {
        if (c == 0x2029)
            bytes += "\r\n";
        else
            bytes += char(b);
    });
    return bytes;
}

QString slowRepresentable(QStringView text)
{
    QString held;
    slowMap(text, [&](char16_t c, uchar) { held += QChar(c); });
    return held;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input as the program's bytes.
    const QByteArrayView bytes(data, qsizetype(size));
    const QString decoded = codepage::decode(bytes);
    FUZZ_CHECK(decoded == slowDecode(bytes));
    FUZZ_CHECK(codepage::encode(decoded) == bytes);
    FUZZ_CHECK(codepage::representable(decoded) == decoded);
    const QByteArray upper = codepage::toUpper(bytes);
    FUZZ_CHECK(upper.size() == bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        FUZZ_CHECK(uchar(upper[i]) == codepage::toUpper(uchar(bytes[i])));

    // The input as text from elsewhere (pasted, typed): UTF-16 code units, lone surrogates included.
    const QStringView text(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const QByteArray encoded = codepage::encode(text);
    const QString held = codepage::representable(text);
    FUZZ_CHECK(encoded == slowEncode(text));
    FUZZ_CHECK(held == slowRepresentable(text));
    FUZZ_CHECK(codepage::decode(encoded) == QString(held).replace(QChar(0x2029), QLatin1String("\r\n")));
    return 0;
}
