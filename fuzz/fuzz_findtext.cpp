// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The standard find command's search against its definition, in both directions, with and without
// matching case and whole words: the same hit or the same miss.

#include "fuzzcheck.h"
#include "toolkit/core/codepage.h"
#include "toolkit/core/findtext.h"

using namespace tk;

namespace {

bool isWordChar(uchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Every candidate in order, compared character by character.
qsizetype slowFind(QByteArrayView text, qsizetype selStart, qsizetype selLength, QByteArrayView findText,
                   const findtext::Options &options)
{
    const qsizetype n = text.size(), length = findText.size();
    if (length == 0 || length > n)
        return -1;
    const auto at = [&](qsizetype i) { return uchar(text[i]); };
    const auto same = [&](uchar a, uchar b) {
        return options.matchCase ? a == b : codepage::toUpper(a) == codepage::toUpper(b);
    };
    const auto matches = [&](qsizetype q) {
        for (qsizetype i = 0; i < length; ++i) {
            if (!same(at(q + i), uchar(findText[i])))
                return false;
        }
        return !options.wholeWord || q + length == n || !isWordChar(at(q + length));
    };
    const auto beginsWord = [&](qsizetype q) { return isWordChar(at(q)) && (q == 0 || !isWordChar(at(q - 1))); };
    if (options.down) {
        const qsizetype start = selStart + selLength;
        for (qsizetype q = start; q + length <= n; ++q) {
            // Downward, a word that begins right at the start is passed over.
            if (options.wholeWord && (q == start || !beginsWord(q)))
                continue;
            if (matches(q))
                return q;
        }
        return -1;
    }
    for (qsizetype q = qMin(selStart - length, n - length); q >= 0; --q) {
        if ((!options.wholeWord || beginsWord(q)) && matches(q))
            return q;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The case comes from the input's last bytes, the text from the rest, so a plain text is a seed.
    FuzzedDataProvider input(data, size);
    const bool fromText = input.ConsumeBool(); // a find text taken from the text finds something more often
    const bool flipCase = input.ConsumeBool();
    const auto findLength = input.ConsumeIntegralInRange<qsizetype>(0, 16);
    const auto findPick = input.ConsumeIntegral<quint16>();
    const auto startPick = input.ConsumeIntegral<quint16>();
    const auto lengthPick = input.ConsumeIntegral<quint16>();
    const std::string rest = input.ConsumeRemainingBytesAsString();
    QByteArrayView text(rest.data(), qsizetype(rest.size()));
    QByteArray findText;
    if (fromText) {
        const qsizetype at = text.isEmpty() ? 0 : findPick % text.size();
        findText = text.sliced(at, qMin(findLength, text.size() - at)).toByteArray();
    } else {
        findText = text.first(qMin(findLength, text.size())).toByteArray();
        text = text.sliced(findText.size());
    }
    if (flipCase) // so that a case-blind search has upper against lower case to match
        findText = codepage::toUpper(findText);
    // A selection within the text, as a text view has it.
    const qsizetype selStart = startPick % (text.size() + 1);
    const qsizetype selLength = lengthPick % (text.size() - selStart + 1);
    for (int bits = 0; bits < 8; ++bits) {
        findtext::Options options;
        options.down = bits & 1;
        options.matchCase = bits & 2;
        options.wholeWord = bits & 4;
        FUZZ_CHECK(findtext::find(text, selStart, selLength, findText, options)
                   == slowFind(text, selStart, selLength, findText, options));
    }
    return 0;
}
