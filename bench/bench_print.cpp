// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Printing a whole Bible from a note's text view to a PDF file, as Print1Click prints: the rows as the
// view wraps them, the line layout on the printer's pages, and Qt's drawing. Each figure is a median of
// several runs. The rows are printed beside their floor, every block laid out by a bare QTextLayout,
// and the drawing beside the floor a bare QPainter sets on the same printer.
//
//   bench_print                 the table (offscreen unless QT_QPA_PLATFORM says otherwise)
//   bench_print --layout        rows and layout only, nothing drawn or printed: for a profiler
//
// The layout is timed alone on MeasuringPrinter: the PDF printer's own measuring (TQtPrinter's
// charExtents, textExtent, cellHeight, averageCharWidth, page size) with the drawing calls left out and
// no job started, so it pays exactly what the real print pays for measuring. The drawing is the full
// print less that, and is also timed directly, call by call, on TimingPrinter.
//
// Target: rows + layout of a whole Bible at most 500 ms.

#include "benchutil.h"
#include "forwardingprinter.h"
#include "notes/core/printlayout.h"
#include "textfile/textfile.h"
#include "toolkit/core/codepage.h"
#include "toolkit/print/qtprinter.h"
#include "toolkit/text/memo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include <cstdio>
#include <functional>
#include <time.h>

namespace {

using namespace bench;
using bench::timed; // beside the timing of processor time below

constexpr int kRuns = 3;    // of the whole print, each of which takes seconds
constexpr int kRowRuns = 9; // of the rows, their floor and the layout
constexpr double kRowsAndLayoutMs = 500;
const char *const kBible = "KJV.BIB";
// The note's text view as a note window shows it.
constexpr int kViewWidth = 540;
constexpr int kViewHeight = 380;
constexpr int kFontPixels = 15;
// The table's columns: a label and one cell, the Bible's.
constexpr bench::Table kTable{50, 12};

// This thread's processor time: on a busy machine it stays near what a quiet one would take.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The wall time of the work; its processor time is added to cpu.
double timed(const std::function<void()> &work, QList<double> &cpu)
{
    const double start = threadCpuMs();
    const double ms = timed(work);
    cpu.append(threadCpuMs() - start);
    return ms;
}

// A run as the layout places it: where, and what.
struct DrawnRun
{
    int x = 0;
    int y = 0;
    QByteArray text;
    bool pageBefore = false; // a new page begins before this run
};

// What a job did, to compare the measuring pass with the real print and to count the work.
struct JobCounts
{
    qsizetype pages = 0, runs = 0, extents = 0;
    size_t hash = 0; // over every run's place and text and every page break

    void page()
    {
        ++pages;
        hash = qHashMulti(hash, -1);
    }
    void run(int x, int y, QByteArrayView text)
    {
        ++runs;
        hash = qHashMulti(hash, x, y, qHash(text));
    }
};

// Measures as the PDF printer measures and draws nothing. No job is started on the printer below,
// so no file is opened and no painter runs; its font is selected all the same, and measured with
// the printer's resolution as during a job.
class MeasuringPrinter final : public ForwardingPrinter
{
public:
    explicit MeasuringPrinter(tk::TQtPrinter &printer, QList<DrawnRun> *keep = nullptr)
        : ForwardingPrinter(printer), m_keep(keep)
    {}

    JobCounts counts;

    void beginJob(const QString &) override
    {
        counts = JobCounts();
        counts.pages = 1;
        m_pageBefore = false;
    }
    void newPage() override
    {
        counts.page();
        m_pageBefore = true;
    }
    void endJob() override {}

    void selectFont(const tk::PrintFont &font) override
    {
        m_printer.selectFont(font);
        m_font = font;
    }
    QSize textExtent(QByteArrayView run) const override
    {
        ++const_cast<MeasuringPrinter *>(this)->counts.extents;
        return m_printer.textExtent(run);
    }
    void drawText(int x, int y, QByteArrayView run) override
    {
        counts.run(x, y, run);
        if (m_keep)
            m_keep->append({x, y, run.toByteArray(), m_pageBefore});
        m_pageBefore = false;
    }

    tk::PrintFont font() const { return m_font; }

private:
    QList<DrawnRun> *m_keep;
    tk::PrintFont m_font;
    bool m_pageBefore = false;
};

// Passes every call on to the PDF printer and times the ones that draw or write: starting the job
// (the file is opened), drawing a run, a new page, and ending the job (the file is written).
class TimingPrinter final : public ForwardingPrinter
{
public:
    using ForwardingPrinter::ForwardingPrinter;

    JobCounts counts;
    double beginMs = 0, drawMs = 0, pageMs = 0, endMs = 0;

    void beginJob(const QString &documentName) override
    {
        counts = JobCounts();
        counts.pages = 1;
        beginMs = drawMs = pageMs = endMs = 0;
        m_timer.start();
        m_printer.beginJob(documentName);
        beginMs = msSince(m_timer);
    }
    void newPage() override
    {
        counts.page();
        m_timer.start();
        m_printer.newPage();
        pageMs += msSince(m_timer);
    }
    void endJob() override
    {
        m_timer.start();
        m_printer.endJob();
        endMs = msSince(m_timer);
    }

    QSize textExtent(QByteArrayView run) const override
    {
        ++const_cast<TimingPrinter *>(this)->counts.extents;
        return m_printer.textExtent(run);
    }
    void drawText(int x, int y, QByteArrayView run) override
    {
        counts.run(x, y, run);
        m_timer.start();
        m_printer.drawText(x, y, run);
        drawMs += msSince(m_timer);
    }

private:
    QElapsedTimer m_timer;
};

// The drawing floor: the same runs drawn on the same printer with one QPainter, its font and metrics
// set once, the text decoded beforehand.
double bareDrawing(QPrinter &printer, const QList<DrawnRun> &runs, const tk::PrintFont &font)
{
    QList<QString> texts;
    texts.reserve(runs.size());
    for (const DrawnRun &run : runs)
        texts.append(tk::codepage::decode(run.text));
    QFont f(font.face);
    f.setPixelSize(qMax(1, font.pixelHeight));
    return timed([&] {
        QPainter painter(&printer);
        painter.setPen(Qt::black);
        painter.setFont(f);
        const int ascent = QFontMetrics(f, &printer).ascent();
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (runs[i].pageBefore)
                printer.newPage();
            painter.drawText(runs[i].x, runs[i].y + ascent, texts[i]);
        }
        painter.end();
    });
}

// The rows' floor: every block of the view laid out at the view's width by one bare QTextLayout, the
// way the widget wraps it, nothing kept.
double bareRows(const tk::TMemo &memo)
{
    const QTextDocument *doc = memo.document();
    const qreal width = memo.viewport()->width() - 2 * doc->documentMargin();
    volatile qsizetype lines = 0; // kept, so the layout is really done
    return timed([&] {
        QTextLayout layout(QString(), doc->defaultFont());
        layout.setTextOption(doc->defaultTextOption());
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            layout.setText(block.text());
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                lines = lines + 1;
            }
            layout.endLayout();
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const QByteArray load = loadAverage();

    // The note's text view as TNoteEdit sets it up, shown, with a whole Bible in it.
    tk::TMemo memo;
    memo.setFont(tk::pixelFont(QStringLiteral("Arial"), kFontPixels));
    QPalette white = memo.palette();
    white.setColor(QPalette::Base, Qt::white);
    memo.setPalette(white);
    memo.resize(kViewWidth, kViewHeight);
    memo.show();
    QApplication::processEvents();
    const QString path = corpusPath(kBible);
    memo.setText(textfile::readDocument(path, tk::TMemo::Capacity + 1));
    QApplication::processEvents(); // the scroll bar appears, the viewport narrows
    const QFont font = memo.font();
    const tk::PrintFont viewFont{font.family(), font.pixelSize(), font.bold(), font.italic()};
    const int screenDpi = memo.logicalDpiY();

    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("note.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(pdfPath);
    tk::TQtPrinter printer(pdf);
    // The floors draw on a printer of their own, into a file of their own.
    QPrinter floorPdf(QPrinter::HighResolution);
    floorPdf.setOutputFormat(QPrinter::PdfFormat);
    floorPdf.setOutputFileName(dir.filePath(QStringLiteral("floor.pdf")));

    // Fonts, shaping caches and the PDF engine warm up before anything is timed; the measuring pass
    // also keeps the runs for the floors.
    QList<QByteArray> rows = memo.displayRows();
    if (QApplication::arguments().contains(QStringLiteral("--layout"))) {
        MeasuringPrinter measuring(printer);
        for (int i = 0; i < kRuns; ++i) {
            const double rowsMs = timed([&] { rows = memo.displayRows(); });
            const double layoutMs = timed([&] { notes::printNote(measuring, rows, viewFont, screenDpi); });
            std::printf("rows %.1f ms, layout %.1f ms\n", rowsMs, layoutMs);
        }
        return 0;
    }
    QList<DrawnRun> drawn;
    MeasuringPrinter keeping(printer, &drawn);
    notes::printNote(keeping, rows, viewFont, screenDpi);
    notes::printNote(printer, rows, viewFont, screenDpi);
    bareDrawing(floorPdf, drawn, keeping.font());

    QList<double> rowTimes, layoutTimes, fullTimes, timedFullTimes, beginTimes, drawTimes, pageTimes, endTimes,
        floorDraw, floorRows, rowCpu, layoutCpu;
    MeasuringPrinter measuring(printer);
    TimingPrinter timing(printer);
    // The runs of every step take turns, so a busy spell on the machine falls on all of them alike; the
    // rows and their floor also take turns at going first.
    for (int i = 0; i < kRowRuns; ++i) {
        if (i % 2)
            floorRows.append(bareRows(memo));
        rowTimes.append(timed([&] { rows = memo.displayRows(); }, rowCpu));
        if (i % 2 == 0)
            floorRows.append(bareRows(memo));
        layoutTimes.append(timed([&] { notes::printNote(measuring, rows, viewFont, screenDpi); }, layoutCpu));
    }
    for (int i = 0; i < kRuns; ++i) {
        fullTimes.append(timed([&] { notes::printNote(printer, rows, viewFont, screenDpi); }));
        timedFullTimes.append(timed([&] { notes::printNote(timing, rows, viewFont, screenDpi); }));
        beginTimes.append(timing.beginMs);
        drawTimes.append(timing.drawMs);
        pageTimes.append(timing.pageMs);
        endTimes.append(timing.endMs);
        floorDraw.append(bareDrawing(floorPdf, drawn, keeping.font()));
    }
    if (measuring.counts.hash != timing.counts.hash || measuring.counts.pages != timing.counts.pages)
        std::printf("warning: the measuring pass laid the note out differently from the real print\n");

    const double rowsMs = median(rowTimes), layoutMs = median(layoutTimes), fullMs = median(fullTimes);
    const double direct = median(beginTimes) + median(drawTimes) + median(pageTimes) + median(endTimes);
    const QPageLayout page = pdf.pageLayout();
    const QRect paint = page.paintRectPixels(pdf.resolution());

    std::printf("Medians in ms of %d runs (rows and layout) and %d runs (drawing, full print); %s platform. Load\n"
                "average at the start %s, at the end %s.\n"
                "%s in a TMemo %dx%d (viewport %d px wide), %s %d px at %d dpi; printed to a PDF file at %d dpi,\n"
                "%s %s, printable %dx%d px, font %d px.\n\n",
                kRowRuns, kRuns, qPrintable(QApplication::platformName()), load.constData(), loadAverage().constData(),
                kBible, kViewWidth, kViewHeight, memo.viewport()->width(), qPrintable(QFontInfo(font).family()),
                font.pixelSize(), screenDpi, pdf.resolution(), qPrintable(page.pageSize().name()),
                page.orientation() == QPageLayout::Portrait ? "portrait" : "landscape", paint.width(), paint.height(),
                keeping.font().pixelHeight);

    kTable.row(QString(), {QLatin1String(kBible)}, QStringLiteral("target"));
    const double rowsFloorMs = median(floorRows);
    kTable.row(QStringLiteral("1 rows: TMemo::displayRows"), {ms(rowsMs)});
    kTable.row(QStringLiteral("  rows floor: each block by one bare QTextLayout"), {ms(rowsFloorMs)});
    kTable.row(QStringLiteral("2 layout: printNote, measuring only"), {ms(layoutMs)});
    kTable.row(QStringLiteral("  rows + layout"), {ms(rowsMs + layoutMs)},
               rowsMs + layoutMs <= kRowsAndLayoutMs ? QStringLiteral("at most 500 ms: met")
                                                     : QStringLiteral("at most 500 ms: missed"));
    kTable.row(QStringLiteral("  rows + layout / rows floor"), {bench::ratio((rowsMs + layoutMs) / rowsFloorMs)},
               QStringLiteral("else within 1.2x of the rows floor"));
    kTable.row(QStringLiteral("  rows + layout, processor time of the thread"),
               {ms(median(rowCpu) + median(layoutCpu))});
    kTable.row(QStringLiteral("3 drawing: full print less layout"), {ms(fullMs - layoutMs)});
    kTable.row(QStringLiteral("  timed call by call"), {ms(direct)});
    kTable.row(QStringLiteral("    beginJob (PDF file opened)"), {ms(median(beginTimes))});
    kTable.row(QStringLiteral("    drawText"), {ms(median(drawTimes))});
    kTable.row(QStringLiteral("    newPage"), {ms(median(pageTimes))});
    kTable.row(QStringLiteral("    endJob (PDF file written)"), {ms(median(endTimes))});
    kTable.row(QStringLiteral("  drawing floor: one QPainter, the same runs"), {ms(median(floorDraw))});
    kTable.row(QStringLiteral("4 full print: printNote on TQtPrinter"), {ms(fullMs)});
    kTable.row(QStringLiteral("  the same, drawing calls timed"), {ms(median(timedFullTimes))});
    kTable.row(QStringLiteral("total: rows + full print"), {ms(rowsMs + fullMs)});

    std::printf("\n");
    kTable.row(QStringLiteral("display rows"), {QString::number(rows.size())});
    kTable.row(QStringLiteral("pages"), {QString::number(timing.counts.pages)});
    kTable.row(QStringLiteral("runs drawn"), {QString::number(timing.counts.runs)});
    kTable.row(QStringLiteral("runs measured (textExtent calls)"), {QString::number(timing.counts.extents)});
    kTable.row(QStringLiteral("PDF file (MiB)"),
               {QString::number(double(QFileInfo(pdfPath).size()) / 1048576, 'f', 1)});
    return 0;
}
