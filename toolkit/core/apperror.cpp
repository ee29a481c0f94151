// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/apperror.h"

namespace tk {

QString withFullStop(const QString &message)
{
    if (message.isEmpty() || message.back().unicode() <= 46)
        return message;
    return message + QLatin1Char('.');
}

} // namespace tk
