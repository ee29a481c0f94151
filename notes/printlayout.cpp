#include "notes/printlayout.h"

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
class LineLayout
{
public:
    LineLayout(tk::TPrinterDevice &printer, int width, int height)
        : m_printer(printer),
          m_width(width),
          m_height(height),
          m_cellHeight(printer.cellHeight()),
          m_tabWidth(8 * printer.averageCharWidth())
    {
    }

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
                m_x = tabStop(m_x, m_tabWidth);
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
        m_y = 0;
        // h keeps its value: the line goes on at the top of the new page.
    }

    void drawRun(QByteArrayView run)
    {
        while (!run.isEmpty()) {
            qsizetype taken = fitting(run);
            // A single character wider than the page would never fit, not even on an empty line:
            // draw it there anyway, cut off by the page edge, so the layout always goes on.
            if (taken == 0 && m_x == 0)
                taken = 1;
            if (taken > 0) {
                const QSize extent = m_printer.textExtent(run.first(taken));
                if (extent.height() > m_h)
                    m_h = extent.height() + 2;
                m_printer.drawText(m_x, m_y, run.first(taken));
                if (taken == run.size()) {
                    m_x += extent.width();
                    return;
                }
            }
            newLine();
            run = run.sliced(taken);
        }
    }

    // How many characters from the start of the run fit between x and the page's right edge: as many
    // as giving back the last character while the run is too wide leaves. A run never gets narrower as
    // characters are added, so the count is found by doubling steps from the start and then halving:
    // giving back one character at a time measured the row over and over on every printed line, so a
    // long row on a narrow page took minutes.
    qsizetype fitting(QByteArrayView run) const
    {
        if (fits(run))
            return run.size();
        qsizetype fit = 0, tooMany = 1; // fit characters fit, tooMany do not
        while (tooMany < run.size() && fits(run.first(tooMany))) {
            fit = tooMany;
            tooMany = qMin(2 * tooMany, run.size());
        }
        while (tooMany - fit > 1) {
            const qsizetype middle = fit + (tooMany - fit) / 2;
            if (fits(run.first(middle)))
                fit = middle;
            else
                tooMany = middle;
        }
        return fit;
    }

    bool fits(QByteArrayView run) const { return m_x + m_printer.textExtent(run).width() <= m_width; }

    tk::TPrinterDevice &m_printer;
    const int m_width;
    const int m_height;
    const int m_cellHeight;
    const int m_tabWidth;
    int m_x = 0;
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

void printNote(tk::TPrinterDevice &printer, const QList<QByteArray> &rows, const tk::PrintFont &viewFont,
               int screenDpi)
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
