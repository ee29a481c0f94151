// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textfile/filename.h"

namespace textfile {

namespace {

// The lone surrogate U+DC00 + b stands for the byte b.
constexpr char16_t kEscapes = 0xDC00;
const char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

QByteArray encodeName(QStringView path)
{
    const qsizetype n = path.size();
    QByteArray name;
    qsizetype runStart = 0; // the characters not yet encoded, surrogate pairs whole
    for (qsizetype i = 0; i < n;) {
        const QChar c = path[i];
        // A valid surrogate pair is one supplementary character and stays in the run for toUtf8.
        if (c.isHighSurrogate() && i + 1 < n && path[i + 1].isLowSurrogate()) {
            i += 2;
            continue;
        }
        if (!c.isSurrogate()) {
            ++i;
            continue;
        }
        name += path.sliced(runStart, i - runStart).toUtf8();
        const char16_t u = c.unicode();
        // Only U+DC80 to U+DCFF give back a byte; for example, U+DCE9 gives 0xE9. Any other lone
        // surrogate gives U+FFFD.
        if (u >= kEscapes + 0x80 && u <= kEscapes + 0xFF)
            name += char(u - kEscapes);
        else
            name += kReplacement;
        runStart = ++i;
    }
    // This encodes the run after the last lone surrogate, or the whole path when it has none.
    return name + path.sliced(runStart).toUtf8();
}

} // namespace textfile
