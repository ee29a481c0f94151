// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/core/apperror.h"

#include <QString>

// The message of the failure that op throws, or an empty string when it completes.
template<typename Op>
QString failureOf(Op &&op)
{
    try {
        op();
    } catch (const tk::AppError &e) {
        return e.message();
    }
    return QString();
}
