// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bible/core/search.h"

#include <cstring>

namespace bible {

qsizetype windowSearch(QByteArrayView text, qsizetype start, QByteArrayView findText)
{
    start = qMax<qsizetype>(0, start);
    if (findText.isEmpty() || start >= text.size() || findText.size() > text.size() - start)
        return -1;
    // memmem stays fast for short find texts, where a skip table can only skip a few bytes at a time.
    const void *hit =
        ::memmem(text.data() + start, size_t(text.size() - start), findText.data(), size_t(findText.size()));
    return hit ? qsizetype(static_cast<const char *>(hit) - text.data()) : -1;
}

} // namespace bible
