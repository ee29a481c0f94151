// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// File names: every byte string names a path and comes back from it exactly; valid UTF-8 means what Qt
// reads it as, a byte-order mark at the start included; and a path of valid UTF-16 survives the way to a
// name and back.

#include "fuzzcheck.h"
#include "tests/support/filenames.h"
#include "textfile/filename.h"

#include <QStringDecoder>

using namespace textfile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView name(data, qsizetype(size));
    const QString path = decodeName(name);
    FUZZ_CHECK(encodeName(path) == name);
    if (name.isValidUtf8()) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        FUZZ_CHECK(path == QString(utf8.decode(name)));
    }

    const QStringView text(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    bool wellFormed = true;
    for (qsizetype i = 0; i < text.size() && wellFormed; ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else
            wellFormed = !text[i].isSurrogate();
    }
    if (wellFormed)
        FUZZ_CHECK(decodeName(encodeName(text)) == text);
    return 0;
}
