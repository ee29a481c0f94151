// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/focus/textview.h"

#include "toolkit/core/apperror.h"

namespace tk {

void TTextView::setText(QByteArray text)
{
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0) {
        // Nothing past the cut is kept: a large file cut early holds only what shows.
        text.truncate(zero);
        text.squeeze();
    }
    if (text.size() > capacity())
        throw AppError(QStringLiteral("Text exceeds memo capacity"));
    replaceText(std::move(text));
}

} // namespace tk
