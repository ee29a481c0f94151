// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the key tests see happen after a key, one line per change, as they compare it; and the program's
// questions that a key may ask (questions.h).

#pragma once

#include "questions.h"

#include <QByteArray>
#include <QString>

inline const QString kNewNote = QStringLiteral("new notes editor, active");
inline const QString kZoek = QStringLiteral("window ZoekDialog of the Bible window");

inline QString box(const QString &text)
{
    return QStringLiteral("confirmation box: ") + text;
}

// Text with its line-break characters written out.
inline QString shown(const QString &text)
{
    return QString(text)
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// A text view's text, in the program's 8-bit characters.
inline QString textLine(const QByteArray &text)
{
    return QStringLiteral("text: ") + shown(QString::fromLatin1(text));
}

inline QString selectionLine(qsizetype start, qsizetype length)
{
    return QStringLiteral("selection: %1+%2").arg(start).arg(length);
}

inline QString clipboardLine(const QString &text)
{
    return QStringLiteral("clipboard: ") + shown(text);
}
