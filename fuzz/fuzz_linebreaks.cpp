// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading's byte work: line breaks made CR LF and the text cut at its first zero byte, against the
// definitions followed byte by byte; and cutting first gives what normalising first would.

#include "fuzzcheck.h"
#include "textfile/textfile.h"

using namespace textfile;

namespace {

// LF, lone CR and CR LF each become CR LF; every other byte stays.
QByteArray slowNormalize(const QByteArray &bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (bytes[i] == '\r' || bytes[i] == '\n') {
            out += "\r\n";
        } else {
            out += bytes[i];
        }
    }
    return out;
}

bool onlyCrLfBreaks(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray normalized = NormalizeLineBreaks(bytes);
    FUZZ_CHECK(normalized == slowNormalize(bytes));
    FUZZ_CHECK(onlyCrLfBreaks(normalized));
    FUZZ_CHECK(NormalizeLineBreaks(normalized) == normalized);

    const qsizetype zero = bytes.indexOf('\0');
    const QByteArrayView cut = upToZero(bytes);
    FUZZ_CHECK(cut == (zero < 0 ? bytes : bytes.left(zero)));
    FUZZ_CHECK(NormalizeLineBreaks(cut.toByteArray()) == upToZero(normalized));
    return 0;
}
