// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace tk {

// A window's table: a view of a constant array of rows, made from the array itself.
template<class Row>
class Rows
{
public:
    constexpr Rows() = default;
    template<qsizetype N>
    constexpr Rows(const Row (&rows)[N]) : m_rows(rows), m_count(N)
    {}

    constexpr const Row *begin() const { return m_rows; }
    constexpr const Row *end() const { return m_rows + m_count; }
    constexpr qsizetype size() const { return m_count; }
    constexpr bool isEmpty() const { return m_count == 0; }

private:
    const Row *m_rows = nullptr;
    qsizetype m_count = 0;
};

} // namespace tk
