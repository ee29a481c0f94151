// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Bible window's search against the definition: the first place at or after the start where every
// byte of the find text matches, case and all.

#include "bible/core/search.h"
#include "fuzzcheck.h"

namespace {

qsizetype slowSearch(QByteArrayView text, qsizetype start, QByteArrayView findText)
{
    if (findText.isEmpty())
        return -1;
    for (qsizetype p = qMax<qsizetype>(0, start); p + findText.size() <= text.size(); ++p) {
        if (text.sliced(p, findText.size()) == findText)
            return p;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The case comes from the input's last bytes, the text from the rest, so a plain text is a seed.
    FuzzedDataProvider input(data, size);
    const bool fromText = input.ConsumeBool(); // a find text taken from the text finds something more often
    const auto findLength = input.ConsumeIntegralInRange<qsizetype>(0, 16);
    const auto startPick = input.ConsumeIntegral<quint16>();
    const auto findPick = input.ConsumeIntegral<quint16>();
    const std::string rest = input.ConsumeRemainingBytesAsString();
    QByteArrayView text(rest.data(), qsizetype(rest.size()));
    QByteArrayView findText;
    if (fromText) {
        const qsizetype at = text.isEmpty() ? 0 : findPick % text.size();
        findText = text.sliced(at, qMin(findLength, text.size() - at));
    } else {
        findText = text.first(qMin(findLength, text.size()));
        text = text.sliced(findText.size());
    }
    // The end of the selection lies in the text, or one past it.
    const qsizetype start = startPick % (text.size() + 2);
    FUZZ_CHECK(bible::windowSearch(text, start, findText) == slowSearch(text, start, findText));
    return 0;
}
