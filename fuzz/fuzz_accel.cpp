// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Access letters and separators of a menu: the captions keep what they show, each gets at most one
// letter, an item keeps a letter of its own that no earlier item uses, and otherwise gets the first free
// letter or digit of its caption, as a plain walk over the menu gives it. Separators hide at the top, at
// the bottom and after another separator.

#include "fuzzcheck.h"
#include "toolkit/core/accel.h"

#include <QSet>

using namespace tk;

namespace {

// The caption as a menu shows it: "&&" is an ampersand, a single "&" marks the letter and shows nothing.
QString shown(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&')
            out += caption[i];
        else if (i + 1 < caption.size() && caption[i + 1] == u'&')
            out += caption[++i];
    }
    return out;
}

// The letters a caption marks, in order.
QList<QChar> markedLetters(const QString &caption)
{
    QList<QChar> letters;
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            letters << caption[i + 1];
        ++i;
    }
    return letters;
}

char32_t folded(QChar c)
{
    return c.toCaseFolded().unicode();
}

QStringList slowAccessLetters(const QStringList &captions)
{
    QStringList out;
    QSet<char32_t> used;
    for (const QString &caption : captions) {
        const QList<QChar> marked = markedLetters(caption);
        if (caption == QLatin1String("-") || (!marked.isEmpty() && !used.contains(folded(marked.first())))) {
            if (caption != QLatin1String("-"))
                used.insert(folded(marked.first()));
            out << caption;
            continue;
        }
        // The first free letter or digit of what the caption shows, marked where it stands.
        const QString text = shown(caption);
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < text.size() && chosen < 0; ++i) {
            if ((text[i].isLetter() || text[i].isDigit()) && !used.contains(folded(text[i])))
                chosen = i;
        }
        if (chosen < 0) {
            out << caption;
            continue;
        }
        used.insert(folded(text[chosen]));
        QString marked2;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i == chosen)
                marked2 += u'&';
            marked2 += text[i];
            if (text[i] == u'&')
                marked2 += u'&';
        }
        out << marked2;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One caption a line, as UTF-8, so that menu texts are seeds. A caption holds no zero character,
    // which the access letter's "none" could not be told from.
    const QStringList captions =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).remove(QChar(0)).split(u'\n');
    const QStringList lettered = accel::withAccessLetters(captions);
    FUZZ_CHECK(lettered == slowAccessLetters(captions));
    for (qsizetype i = 0; i < captions.size(); ++i) {
        FUZZ_CHECK(shown(lettered[i]) == shown(captions[i]));
        FUZZ_CHECK(markedLetters(lettered[i]).size() <= qMax<qsizetype>(1, markedLetters(captions[i]).size()));
        FUZZ_CHECK(accel::accessLetter(lettered[i])
                   == (markedLetters(lettered[i]).isEmpty() ? QChar() : markedLetters(lettered[i]).first()));
    }

    const QList<bool> hidden = accel::hiddenSeparators(captions);
    FUZZ_CHECK(hidden.size() == captions.size());
    const auto isSeparator = [&](qsizetype i) { return captions[i] == QLatin1String("-"); };
    for (qsizetype i = 0; i < captions.size(); ++i) {
        bool itemBelow = false;
        for (qsizetype j = i + 1; j < captions.size(); ++j)
            itemBelow = itemBelow || !isSeparator(j);
        const bool hide = isSeparator(i) && (i == 0 || isSeparator(i - 1) || !itemBelow);
        FUZZ_CHECK(hidden[i] == hide);
    }
    return 0;
}
