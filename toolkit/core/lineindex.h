// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QList>

namespace tk {

// Where the lines of a text start, for a text whose line breaks are CR LF: a CR or LF on its own is a
// character of its line. The text ends at its first zero byte, as a loaded text does. Built in one pass
// over the bytes; an offset counts every byte, so a break counts two. Four bytes a line: the low 32 bits
// of each start, and the few lines where the high bits step up (one each 4 GiB).
class LineIndex
{
public:
    struct Position
    {
        qsizetype line = 0;
        qsizetype column = 0;
        bool operator==(const Position &other) const { return line == other.line && column == other.column; }
    };

    /// The index of an empty text: one empty line.
    LineIndex() = default;
    explicit LineIndex(QByteArrayView text);

    /// At least one: a text ending in a break has an empty last line.
    qsizetype lineCount() const { return m_starts.size(); }
    /// The offset of the line's first character.
    qsizetype lineStart(qsizetype line) const { return qsizetype(m_starts[line]) | (highOf(line) << 32); }
    /// The offset just after the line's last character: its break's CR, or the end of the text.
    qsizetype lineEnd(qsizetype line) const { return line + 1 < m_starts.size() ? lineStart(line + 1) - 2 : m_size; }
    qsizetype lineLength(qsizetype line) const { return lineEnd(line) - lineStart(line); }

    /// The line holding an offset, clamped to the text; the two bytes of a break belong to the line they end.
    qsizetype lineOf(qsizetype offset) const;
    /// The line and column of an offset clamped to the text; an offset between CR and LF is the end of
    /// its line.
    Position positionOf(qsizetype offset) const;
    /// The offset of a line and column, both clamped: a column past the line's end is its end.
    qsizetype offsetOf(qsizetype line, qsizetype column) const;

    /// The character index of an offset when a break counts one character, as a text document or an
    /// assistive technology counts it.
    qsizetype characterOf(qsizetype offset) const;
    /// The offset of such a character index, clamped to the text; the break's one character is its CR.
    qsizetype offsetOfCharacter(qsizetype character) const;

private:
    qsizetype highOf(qsizetype line) const
    {
        qsizetype high = 0;
        while (high < m_steps.size() && m_steps[high] <= line)
            ++high;
        return high;
    }
    void addStart(qsizetype start);

    QList<quint32> m_starts{0};
    QList<qsizetype> m_steps; // m_steps[k]: the first line starting at or past (k + 1) * 4 GiB
    qsizetype m_size = 0;
};

} // namespace tk
