// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/textunits.h"

#include "toolkit/core/codepage.h"

#include <QTextBoundaryFinder>

namespace tk::textunits {

namespace {

QChar at(QByteArrayView line, qsizetype column)
{
    return codepage::toUnicode(uchar(line[column]));
}

// The blanks at which a word ends (QTextEngine::atSpace); a word left skips every white space instead.
bool isBlank(QChar c)
{
    return c == u'\t' || c == u' ' || c == QChar::Nbsp || c == QChar::LineSeparator;
}

} // namespace

bool isWordSeparator(QChar c)
{
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|").contains(c);
}

qsizetype previousWordStart(QByteArrayView line, qsizetype column)
{
    if (column <= 0 || column > line.size())
        return column;
    while (column > 0 && at(line, column - 1).isSpace())
        --column;
    if (column > 0 && isWordSeparator(at(line, column - 1))) {
        while (column > 0 && isWordSeparator(at(line, column - 1)))
            --column;
    } else {
        while (column > 0 && !at(line, column - 1).isSpace() && !isWordSeparator(at(line, column - 1)))
            --column;
    }
    return column;
}

qsizetype wordEnd(QByteArrayView line, qsizetype column)
{
    if (column < line.size() && isWordSeparator(at(line, column))) {
        while (column < line.size() && isWordSeparator(at(line, column)))
            ++column;
    } else {
        while (column < line.size() && !isBlank(at(line, column)) && !isWordSeparator(at(line, column)))
            ++column;
    }
    return column;
}

std::pair<qsizetype, qsizetype> wordAt(QByteArrayView line, qsizetype column)
{
    // The cursor's start of word stays at the line's start, and at its end after a blank or separator;
    // elsewhere it goes a word left from the next column.
    const qsizetype length = line.size();
    const bool stays =
        column == 0 || (column == length && (at(line, column - 1).isSpace() || isWordSeparator(at(line, column - 1))));
    const qsizetype start = stays ? column : previousWordStart(line, std::min(column + 1, length));
    return {start, wordEnd(line, start)};
}

std::pair<qsizetype, qsizetype> sentenceAt(QByteArrayView line, qsizetype column)
{
    // The whole line is decoded: a sentence may begin anywhere before the column.
    const QString text = codepage::decode(line);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    finder.setPosition(column);
    qsizetype start = column;
    if (!finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
        start = finder.toPreviousBoundary();
    const qsizetype end = finder.toNextBoundary();
    return {start < 0 ? 0 : start, end < 0 ? line.size() : end};
}

} // namespace tk::textunits
