// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The print line layout on a printer with fuzzed page size and font metrics (every character its own
// width): the job ends, every character of the rows is drawn exactly once and in order, every run lies
// within the page's width, except a single character wider than the page, drawn alone at the left
// edge, and every line's top lies on the page.

#include "fuzzcheck.h"
#include "notes/core/printlayout.h"

#include <array>

namespace {

struct Metrics
{
    int width, height, dpi, cellHeight, averageCharWidth, textHeight;
    std::array<int, 256> charWidths;
};

// Checks each call as it comes, and counts them so that a layout that never ends is caught.
class CheckingPrinter : public tk::TPrinterDevice
{
public:
    CheckingPrinter(const Metrics &metrics, qint64 maxCalls) : m(metrics), m_maxCalls(maxCalls) {}

    QByteArray drawn;

    void beginJob(const QString &) override { count(); }
    void newPage() override { count(); }
    void endJob() override { count(); }
    int pageWidth() const override { return m.width; }
    int pageHeight() const override { return m.height; }
    int verticalDpi() const override { return m.dpi; }
    void selectFont(const tk::PrintFont &) override { count(); }
    int cellHeight() const override { return m.cellHeight; }
    int averageCharWidth() const override { return m.averageCharWidth; }
    QSize textExtent(QByteArrayView run) const override
    {
        count();
        int width = 0;
        for (const char c : run)
            width += m.charWidths[uchar(c)];
        return QSize(width, m.textHeight);
    }
    tk::CharExtents charExtents() const override
    {
        count();
        tk::CharExtents extents;
        for (int byte = 0; byte < 256; ++byte) {
            extents.advance[byte] = m.charWidths[byte];
            extents.height[byte] = m.textHeight;
        }
        return extents;
    }
    void drawText(int x, int y, QByteArrayView run) override
    {
        count();
        FUZZ_CHECK(!run.isEmpty());
        const int width = textExtent(run).width();
        const bool overWide = run.size() == 1 && x == 0 && width > m.width;
        FUZZ_CHECK(x >= 0 && (x + width <= m.width || overWide));
        FUZZ_CHECK(y >= 0 && y <= m.height);
        drawn += run;
    }

private:
    void count() const { FUZZ_CHECK(++m_calls <= m_maxCalls); }

    Metrics m;
    qint64 m_maxCalls;
    mutable qint64 m_calls = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The metrics come from the input's last bytes, the rows from the rest (split at zero bytes), so a
    // plain text is a seed.
    FuzzedDataProvider input(data, size);
    Metrics metrics;
    metrics.width = input.ConsumeIntegralInRange(1, 2000);
    metrics.height = input.ConsumeIntegralInRange(1, 3000);
    metrics.dpi = input.ConsumeIntegralInRange(72, 1200);
    metrics.cellHeight = input.ConsumeIntegralInRange(1, 300);
    metrics.averageCharWidth = input.ConsumeIntegralInRange(0, 200);
    metrics.textHeight = input.ConsumeIntegralInRange(1, 300);
    const int charWidth = input.ConsumeIntegralInRange(0, 300);
    metrics.charWidths.fill(charWidth);
    for (int i = input.ConsumeIntegralInRange(0, 4); i > 0; --i)
        metrics.charWidths[input.ConsumeIntegral<uchar>()] = input.ConsumeIntegralInRange(0, 3000);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QList<QByteArray> rows = QByteArray(rest.data(), qsizetype(rest.size())).split('\0');

    // What must come out: each row's characters up to the printed length, control characters left out.
    QByteArray expected;
    qint64 characters = 0;
    for (const QByteArray &row : rows) {
        const QByteArray printed = row.left(notes::MaxPrintedRowLength);
        characters += printed.size();
        for (const char c : printed) {
            if (c != '\t' && c != '\n' && c != '\f' && c != '\r')
                expected += c;
        }
    }
    // Each character is measured at most once per character of its run and drawn once; pages, lines
    // and the job add a few calls per row.
    const qint64 maxCalls = characters * (notes::MaxPrintedRowLength + 2) + 8 * qint64(rows.size()) + 16;
    CheckingPrinter printer(metrics, maxCalls);
    notes::printNote(printer, rows, tk::PrintFont{QStringLiteral("Arial"), 15, false, false}, 96);
    FUZZ_CHECK(printer.drawn == expected);
    return 0;
}
