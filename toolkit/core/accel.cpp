// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/accel.h"

#include <QSet>

namespace tk::accel {

namespace {

const QLatin1Char marker('&');

// Letters are compared without case ("&open" and "&Open" share their letter).
char32_t folded(QChar ch)
{
    return ch.toCaseFolded().unicode();
}

} // namespace

QString literalCaption(QString text)
{
    return text.replace(marker, QLatin1String("&&"));
}

QString plainCaption(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == marker && ++i == caption.size())
            break;
        plain += caption[i];
    }
    return plain;
}

bool isSeparator(const QString &caption)
{
    return caption == QLatin1String("-");
}

QChar accessLetter(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != marker)
            continue;
        if (caption[i + 1] != marker)
            return caption[i + 1];
        ++i; // "&&" is a literal ampersand
    }
    return QChar();
}

QStringList withAccessLetters(const QStringList &captions)
{
    QStringList out;
    out.reserve(captions.size());
    QSet<char32_t> used;
    for (const QString &caption : captions) {
        if (isSeparator(caption)) {
            out.append(caption);
            continue;
        }
        const QChar own = accessLetter(caption);
        if (!own.isNull() && !used.contains(folded(own))) {
            used.insert(folded(own));
            out.append(caption);
            continue;
        }
        const QString plain = plainCaption(caption);
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < plain.size() && chosen < 0; ++i) {
            if ((plain[i].isLetter() || plain[i].isDigit()) && !used.contains(folded(plain[i])))
                chosen = i;
        }
        // With no free letter the caption stays as it was: a shared letter still opens one of its items.
        if (chosen < 0) {
            out.append(caption);
            continue;
        }
        used.insert(folded(plain[chosen]));
        out.append(literalCaption(plain.left(chosen)) + marker + literalCaption(plain.mid(chosen)));
    }
    return out;
}

QList<bool> hiddenSeparators(const QStringList &captions)
{
    QList<bool> hidden(captions.size(), false);
    // A separator shows only between two items: after a shown item that is not a separator, and with an
    // item that is not a separator somewhere below it.
    qsizetype lastItem = -1;
    for (qsizetype i = captions.size() - 1; i >= 0 && lastItem < 0; --i) {
        if (!isSeparator(captions[i]))
            lastItem = i;
    }
    bool afterItem = false;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (!isSeparator(captions[i])) {
            afterItem = true;
        } else {
            hidden[i] = !afterItem || i > lastItem;
            afterItem = false;
        }
    }
    return hidden;
}

} // namespace tk::accel
