// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/hint.h"

#include "toolkit/core/shortcut.h"

namespace tk::hint {

QString shortPart(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString longPart(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString tip(const QString &hint, quint16 shortcut)
{
    const QString text = shortPart(hint);
    const QString key = shortcut::text(shortcut);
    // An empty short part means no tip at all; a shortcut alone would show a tip the control never asked for.
    if (text.isEmpty() || key.isEmpty())
        return text;
    return QStringLiteral("%1 (%2)").arg(text, key);
}

} // namespace tk::hint
