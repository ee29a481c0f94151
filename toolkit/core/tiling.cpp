// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/tiling.h"

#include <QtMath>

namespace tk::tiling {

namespace {

// The start of band k of n across a length: every band but the last is length / n long, the last takes
// what rounding leaves, so the bands fill the length exactly.
int bandStart(int length, qsizetype k, qsizetype n)
{
    return int(k * (length / n));
}

int bandLength(int length, qsizetype k, qsizetype n)
{
    return k + 1 == n ? length - bandStart(length, k, n) : int(length / n);
}

// The grid of the tilings. With n windows, the short side of the grid holds s = floor(sqrt(n)) windows
// and there are n / s (rounded down) lines of them; the lines hold s windows each, except the last, which
// also takes the n % s left over. So 2 and 3 windows make one line each, 4 a 2 x 2 grid, 5 lines of 2 and
// 3, 10 lines of 3, 3 and 4. Tile Vertically makes the lines columns (filled top to bottom), Tile
// Horizontally makes them rows (filled left to right).
enum class Lines { Rows, Columns };

QList<QRect> tile(const QRect &client, qsizetype count, Lines kind)
{
    const bool columns = kind == Lines::Columns;
    QList<QRect> places;
    if (count <= 0)
        return places;
    const qsizetype perLine = qsizetype(std::sqrt(double(count)));
    const qsizetype lines = count / perLine;
    const int across = columns ? client.width() : client.height();
    const int along = columns ? client.height() : client.width();
    for (qsizetype line = 0; line < lines; ++line) {
        const qsizetype inLine = line + 1 == lines ? count - line * perLine : perLine;
        const int lineStart = bandStart(across, line, lines);
        const int lineLength = bandLength(across, line, lines);
        for (qsizetype k = 0; k < inLine; ++k) {
            const int start = bandStart(along, k, inLine);
            const int length = bandLength(along, k, inLine);
            places.append(columns ? QRect(client.left() + lineStart, client.top() + start, lineLength, length)
                                  : QRect(client.left() + start, client.top() + lineStart, length, lineLength));
        }
    }
    return places;
}

} // namespace

QList<QRect> cascade(const QRect &client, qsizetype count, const QSize &size, int step)
{
    QList<QRect> places;
    int offset = 0;
    for (qsizetype i = 0; i < count; ++i) {
        QRect place(client.topLeft() + QPoint(offset, offset), size);
        if (offset > 0 && !client.contains(place)) {
            offset = 0;
            place.moveTopLeft(client.topLeft());
        }
        places.append(place);
        offset += step;
    }
    return places;
}

QSize cascadeSize(const QSize &client, int step)
{
    // One round of the cascade takes a third of the client area's height in steps; the windows are made
    // small enough that every window of a round fits, and as large as that allows.
    const int steps = step > 0 ? client.height() / (3 * step) : 0;
    return QSize(qMax(0, client.width() - steps * step), qMax(0, client.height() - steps * step));
}

QList<QRect> tileHorizontally(const QRect &client, qsizetype count)
{
    return tile(client, count, Lines::Rows);
}

QList<QRect> tileVertically(const QRect &client, qsizetype count)
{
    return tile(client, count, Lines::Columns);
}

QList<QRect> arrangeIcons(const QRect &client, qsizetype count, const QSize &iconSize)
{
    QList<QRect> places;
    // At least one icon to a row, even when the client area is narrower than an icon.
    const qsizetype perRow = qMax<qsizetype>(1, iconSize.width() > 0 ? client.width() / iconSize.width() : 1);
    const int bottom = client.top() + client.height();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype row = i / perRow;
        const qsizetype column = i % perRow;
        places.append(
            QRect(QPoint(client.left() + int(column) * iconSize.width(), bottom - int(row + 1) * iconSize.height()),
                  iconSize));
    }
    return places;
}

} // namespace tk::tiling
