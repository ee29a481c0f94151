// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notes/core/printlayout.h"

#include <QtGlobal>

namespace notes {

namespace {

// n / d rounded to the nearest whole number, halves away from zero, in exact integer arithmetic
// (d > 0).
qint64 divideRounded(qint64 n, qint64 d)
{
    const qint64 magnitude = (2 * qAbs(n) + d) / (2 * d);
    return n < 0 ? -magnitude : magnitude;
}

// The layout position on the job's pages, and the steps the line layout is built from.
//
// Measuring a run at print size costs as much as shaping it, and nearly every run fits its line with
// room to spare. So a run is first estimated from its bytes' advances: a run whose estimate stays
// more than its widest character inside the page is taken whole without measuring it. Only where the
// estimate comes within a character of the page's right edge are runs measured, and only as far as
// the layout needs, so every line breaks exactly where measuring every run would break it. The width
// of a run taken whole is measured only when something else follows it on its line.
class LineLayout
{
public:
    LineLayout(tk::TPrinterDevice &printer, int width, int height)
        : m_printer(printer), m_width(width), m_height(height), m_cellHeight(printer.cellHeight()),
          m_tabWidth(8 * printer.averageCharWidth()), m_chars(printer.charExtents())
    {}

    void printRow(QByteArrayView row)
    {
        row = row.first(qMin(row.size(), MaxPrintedRowLength));
        qsizetype runStart = 0;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const char c = row[i];
            if (c != '\t' && c != '\n' && c != '\f' && c != '\r')
                continue;
            drawRun(row.sliced(runStart, i - runStart));
            runStart = i + 1;
            switch (c) {
            case '\t':
                m_x = tabStop(x(), m_tabWidth);
                if (m_x > m_width)
                    newLine();
                break;
            case '\n':
                newLine();
                break;
            case '\f':
                newPage();
                break;
            default: // carriage return prints nothing
                break;
            }
        }
        drawRun(row.sliced(runStart));
    }

    void newLine()
    {
        m_x = 0;
        m_unmeasured = {};
        m_y += m_h != 0 ? m_h : m_cellHeight;
        // h is still the height of the line just ended: after a line with text, two of its heights
        // must remain; after an empty one, only its top must lie on the page.
        if (m_y > m_height - 2 * m_h)
            newPage();
        m_h = 0;
    }

private:
    void newPage()
    {
        m_printer.newPage();
        m_x = 0;
        m_unmeasured = {};
        m_y = 0;
        // h keeps its value: the line goes on at the top of the new page.
    }

    // Where the next run begins: the width of a run taken whole is added once it is needed.
    int x()
    {
        if (!m_unmeasured.isEmpty()) {
            m_x += m_printer.textExtent(m_unmeasured).width();
            m_unmeasured = {};
        }
        return m_x;
    }

    void drawRun(QByteArrayView run)
    {
        while (!run.isEmpty()) {
            const int x = this->x();
            int width = -1;
            qsizetype taken = fitting(run, x, &width);
            // A single character wider than the page would never fit, not even on an empty line:
            // draw it there anyway, cut off by the page edge, so the layout always goes on.
            if (taken == 0 && x == 0) {
                taken = 1;
                width = -1;
            }
            if (taken > 0) {
                const int height = heightOf(run.first(taken));
                if (height > m_h)
                    m_h = height + 2;
                m_printer.drawText(x, m_y, run.first(taken));
            }
            if (taken == run.size()) {
                if (width >= 0)
                    m_x = x + width;
                else
                    m_unmeasured = run;
                return;
            }
            newLine();
            run = run.sliced(taken);
        }
    }

    // How many of the run's first characters fit from x to the right edge: the most whose width keeps
    // x + width <= W. The characters that surely fit are counted from their advances; from there the
    // count is found by measuring one more character, then twice as many more each time, until a run
    // does not fit, and then halving the gap (a run never gets narrower as characters are added).
    // Measuring one more character at a time would measure a long row over and over when the advances
    // say less than the printer does. *measured is then the width of the characters that fit, or -1
    // where they were not measured.
    qsizetype fitting(QByteArrayView run, int x, int *measured) const
    {
        qreal estimate = 0;
        qreal widest = 0;
        qsizetype fit = 0; // fit characters fit
        for (; fit < run.size(); ++fit) {
            const qreal advance = m_chars.advance[uchar(run[fit])];
            const qreal margin = qMax(widest, advance);
            if (x + estimate + advance + margin > m_width)
                break;
            estimate += advance;
            widest = margin;
        }
        *measured = -1;
        qsizetype tooMany = -1; // tooMany characters do not fit, once one such count is known
        for (qsizetype step = 1; fit < run.size() && tooMany < 0; step *= 2) {
            const qsizetype taken = qMin(fit + step, run.size());
            const int width = m_printer.textExtent(run.first(taken)).width();
            if (x + width > m_width) {
                tooMany = taken;
            } else {
                fit = taken;
                *measured = width;
            }
        }
        while (tooMany - fit > 1) {
            const qsizetype middle = fit + (tooMany - fit) / 2;
            const int width = m_printer.textExtent(run.first(middle)).width();
            if (x + width > m_width) {
                tooMany = middle;
            } else {
                fit = middle;
                *measured = width;
            }
        }
        return fit;
    }

    int heightOf(QByteArrayView run) const
    {
        int height = 0;
        for (const char c : run)
            height = qMax(height, m_chars.height[uchar(c)]);
        return height;
    }

    tk::TPrinterDevice &m_printer;
    const int m_width;
    const int m_height;
    const int m_cellHeight;
    const int m_tabWidth;
    const tk::CharExtents m_chars;
    int m_x = 0;
    QByteArrayView m_unmeasured; // a run taken whole at m_x, its width not added yet
    int m_y = 0;
    int m_h = 0;
};

} // namespace

int printPixelHeight(int screenPixelHeight, int screenDpi, int printerDpi)
{
    if (printerDpi == screenDpi || screenDpi <= 0 || printerDpi <= 0)
        return screenPixelHeight;
    const qint64 points = divideRounded(qint64(screenPixelHeight) * 72, screenDpi);
    return int(divideRounded(points * printerDpi, 72));
}

tk::PrintFont printFont(const tk::PrintFont &viewFont, int screenDpi, int printerDpi)
{
    tk::PrintFont font = viewFont;
    font.pixelHeight = printPixelHeight(viewFont.pixelHeight, screenDpi, printerDpi);
    return font;
}

int tabStop(int x, int tabWidth)
{
    if (tabWidth <= 0)
        return x;
    return x + tabWidth - ((x + tabWidth + 1) % tabWidth) + 1;
}

void printNote(tk::TPrinterDevice &printer, const QList<QByteArray> &rows, const tk::PrintFont &viewFont, int screenDpi)
{
    printer.beginJob(QString());
    const int width = printer.pageWidth();
    const int height = printer.pageHeight();
    printer.selectFont(printFont(viewFont, screenDpi, printer.verticalDpi()));
    LineLayout layout(printer, width, height);
    for (const QByteArray &row : rows) {
        layout.printRow(row);
        layout.newLine();
    }
    printer.endJob();
}

} // namespace notes
