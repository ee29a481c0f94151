// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/findtext.h"

#include "toolkit/core/codepage.h"

#include <QVarLengthArray>

#include <array>
#include <cstring>

namespace tk::findtext {

namespace {

// Word characters for a whole-word search: A-Z, a-z and 0-9 only; accented letters separate words.
bool isWordChar(uchar byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

using Table = std::array<uchar, 256>;

// The code page's upper-casing as a table: one lookup per byte keeps a case-blind scan of a whole
// Bible to a few milliseconds.
const Table &upperTable()
{
    static const Table table = [] {
        Table t{};
        for (int b = 0; b < 256; ++b)
            t[b] = codepage::toUpper(uchar(b));
        return t;
    }();
    return table;
}

// Identity for a case-sensitive comparison, so both paths share one loop.
const Table &identityTable()
{
    static const Table table = [] {
        Table t{};
        for (int b = 0; b < 256; ++b)
            t[b] = uchar(b);
        return t;
    }();
    return table;
}

class Matcher
{
public:
    Matcher(QByteArrayView text, QByteArrayView findText, const Options &options)
        : m_text(reinterpret_cast<const uchar *>(text.data())), m_size(text.size()), m_length(findText.size()),
          m_table(options.matchCase ? identityTable() : upperTable()), m_wholeWord(options.wholeWord)
    {
        const uchar *find = reinterpret_cast<const uchar *>(findText.data());
        m_find.resize(m_length);
        for (qsizetype i = 0; i < m_length; ++i)
            m_find[i] = m_table[find[i]];
        // The bytes a candidate may begin with: at most two, since upper-casing joins at most one small
        // letter to each capital.
        for (int b = 0; b < 256; ++b) {
            if (m_table[b] == m_find[0] && m_firstCount < 2)
                m_first[m_firstCount++] = uchar(b);
        }
    }

    // A candidate that begins with a possible first byte: the rest equal, and for whole words a
    // separator (or the end of the text) after it. Whether it begins a word is the caller's part.
    bool matchesAt(qsizetype q) const
    {
        const uchar *p = m_text + q;
        for (qsizetype i = 1; i < m_length; ++i) {
            if (m_table[p[i]] != m_find[i])
                return false;
        }
        return !m_wholeWord || q + m_length == m_size || !isWordChar(m_text[q + m_length]);
    }

    // The first candidate from..last (inclusive) that matches and, for whole words, passes beginsWord.
    template<typename BeginsWord>
    qsizetype forward(qsizetype from, qsizetype last, BeginsWord beginsWord) const
    {
        const qsizetype end = last + 1;
        if (from >= end)
            return -1;
        // The next place of each possible first byte; each memchr covers its stretch of the text once.
        qsizetype next[2] = {end, end};
        for (int i = 0; i < m_firstCount; ++i)
            next[i] = scan(m_first[i], from, end);
        for (;;) {
            const int k = m_firstCount == 2 && next[1] < next[0] ? 1 : 0;
            const qsizetype q = next[k];
            if (q >= end)
                return -1;
            if ((!m_wholeWord || beginsWord(q)) && matchesAt(q))
                return q;
            next[k] = scan(m_first[k], q + 1, end);
        }
    }

    // The first candidate from first down to 0 that matches and, for whole words, begins a word.
    qsizetype backward(qsizetype first) const
    {
        std::array<bool, 256> isFirst{};
        for (int i = 0; i < m_firstCount; ++i)
            isFirst[m_first[i]] = true;
        for (qsizetype q = first; q >= 0; --q) {
            if (!isFirst[m_text[q]])
                continue;
            // An upward search tries every candidate that begins a word, its first one included.
            if (m_wholeWord && (!isWordChar(m_text[q]) || (q > 0 && isWordChar(m_text[q - 1]))))
                continue;
            if (matchesAt(q))
                return q;
        }
        return -1;
    }

private:
    qsizetype scan(uchar byte, qsizetype from, qsizetype end) const
    {
        if (from >= end)
            return end;
        const void *hit = std::memchr(m_text + from, byte, size_t(end - from));
        return hit ? static_cast<const uchar *>(hit) - m_text : end;
    }

    const uchar *m_text;
    qsizetype m_size;
    qsizetype m_length;
    const Table &m_table;
    bool m_wholeWord;
    QVarLengthArray<uchar, 256> m_find;
    uchar m_first[2] = {0, 0};
    int m_firstCount = 0;
};

} // namespace

qsizetype find(QByteArrayView text, qsizetype selStart, qsizetype selLength, QByteArrayView findText,
               const Options &options)
{
    const qsizetype length = findText.size();
    const qsizetype size = text.size();
    if (length == 0 || length > size)
        return -1;
    const qsizetype lastCandidate = size - length;
    const Matcher matcher(text, findText, options);
    const uchar *bytes = reinterpret_cast<const uchar *>(text.data());

    if (options.down) {
        const qsizetype start = qMax<qsizetype>(0, selStart + selLength);
        if (start > lastCandidate)
            return -1;
        if (!options.wholeWord)
            return matcher.forward(start, lastCandidate, [](qsizetype) { return true; });
        // Downward, the search first moves to the start of the next word, also at its starting point:
        // a word that begins exactly at the start offset is passed over, and only positions after it
        // where a word character follows a separator are tried.
        return matcher.forward(start + 1, lastCandidate,
                               [bytes](qsizetype q) { return isWordChar(bytes[q]) && !isWordChar(bytes[q - 1]); });
    }

    if (selStart < length)
        return -1;
    return matcher.backward(qMin(selStart - length, lastCandidate));
}

} // namespace tk::findtext
