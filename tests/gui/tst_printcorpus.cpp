// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "corpus.h"
#include "forwardingprinter.h"
#include "notes/core/printlayout.h"
#include "toolkit/print/qtprinter.h"
#include "toolkit/text/memo.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// The line layout of whole texts on the PDF printer's real font metrics, in the note's font and in a
// serif one with more kerning: it estimates runs from their characters' advances, and must still
// place every line exactly where measuring every run places it.

namespace {

constexpr int kScreenDpi = 96;
constexpr int kFontPixels = 15;

// Measures as the PDF printer measures and writes down what a job draws, one line each as
// RecordingPrinter writes them, without starting a job (nothing is drawn or written).
class MeasuringRecorder : public ForwardingPrinter
{
public:
    using ForwardingPrinter::ForwardingPrinter;

    QStringList lines;

    void beginJob(const QString &) override {}
    void newPage() override { lines.append(QStringLiteral("page")); }
    void endJob() override {}
    void drawText(int x, int y, QByteArrayView run) override { lines.append(drawn(x, y, run)); }

    static QString drawn(int x, int y, QByteArrayView run)
    {
        return QStringLiteral("text %1 %2 '%3'").arg(x).arg(y).arg(QLatin1String(run));
    }
};

// The layout as it was before it estimated runs: each run measured whole, then one character given back
// at a time while it does not fit. The rows hold no tab, line feed, form feed or carriage return, so
// each row is one run beginning at the left edge, and this is the whole of it.
QStringList layoutMeasuringEveryRun(MeasuringRecorder &printer, const QList<QByteArray> &rows,
                                    const tk::PrintFont &viewFont)
{
    printer.selectFont(notes::printFont(viewFont, kScreenDpi, printer.verticalDpi()));
    const int width = printer.pageWidth();
    const int height = printer.pageHeight();
    const int cellHeight = printer.cellHeight();
    QStringList lines;
    int y = 0;
    int h = 0;
    const auto newLine = [&] {
        y += h != 0 ? h : cellHeight;
        if (y > height - 2 * h) {
            lines.append(QStringLiteral("page"));
            y = 0;
        }
        h = 0;
    };
    for (QByteArrayView run : rows) {
        run = run.first(qMin(run.size(), notes::MaxPrintedRowLength));
        while (!run.isEmpty()) {
            qsizetype taken = run.size();
            QSize extent = printer.textExtent(run);
            while (taken > 0 && extent.width() > width) {
                --taken;
                extent = taken > 0 ? printer.textExtent(run.first(taken)) : QSize(0, 0);
            }
            if (taken == 0) {
                taken = 1;
                extent = printer.textExtent(run.first(1));
            }
            if (extent.height() > h)
                h = extent.height() + 2;
            lines.append(MeasuringRecorder::drawn(0, y, run.first(taken)));
            if (taken == run.size())
                break;
            newLine();
            run = run.sliced(taken);
        }
        newLine();
    }
    return lines;
}

} // namespace

class TestPrintCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows as a note window wraps them: at the width of a note window, whose rows print well inside the
    // page, and at a width whose rows print a little wider than the page, so that a quarter of them break
    // near its right edge and many others end just inside it, where the estimates decide nothing.
    void layoutEqualsMeasuringEveryRun_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("pageWide");
        const QStringList files{"KJV.BIB", "WEB.BIB", "RV1909.BIB", "edge/cp1252-high.txt", "edge/long-line.txt"};
        for (const QString &file : files) {
            for (const char *face : {"Arial", "Times New Roman"}) {
                QTest::addRow("%s, %s, note window", qPrintable(file), face) << file << face << false;
                QTest::addRow("%s, %s, rows a little wider than the page", qPrintable(file), face)
                    << file << face << true;
            }
        }
    }
    void layoutEqualsMeasuringEveryRun()
    {
        QFETCH(QString, file);
        QFETCH(QString, face);
        QFETCH(bool, pageWide);
        QTemporaryDir dir;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("never-written.pdf")));
        tk::TQtPrinter qtPrinter(pdf);
        const tk::PrintFont viewFont{face, kFontPixels};

        tk::TMemo memo;
        memo.setFont(tk::pixelFont(face, kFontPixels));
        memo.resize(540, 380);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        if (pageWide) {
            // A viewport whose width, scaled to print size, is 4% more than the printable width.
            const int printPixels = notes::printPixelHeight(kFontPixels, kScreenDpi, qtPrinter.verticalDpi());
            const int viewport = qtPrinter.pageWidth() * kFontPixels * 104 / (printPixels * 100);
            memo.resize(viewport + memo.width() - memo.viewport()->width(), 380);
        }
        memo.setText(fileBytes(corpusPath(file)));
        const QList<QByteArray> rows = memo.displayRows();
        for (const QByteArray &row : rows)
            QVERIFY2(!row.contains('\t') && !row.contains('\n') && !row.contains('\f') && !row.contains('\r'), row);

        MeasuringRecorder estimating(qtPrinter);
        notes::printNote(estimating, rows, viewFont, kScreenDpi);
        MeasuringRecorder measuring(qtPrinter);
        const QStringList expected = layoutMeasuringEveryRun(measuring, rows, viewFont);
        QVERIFY(expected.size() >= rows.size()); // every row, and a line more for each row broken
        QCOMPARE(estimating.lines, expected);
    }
};

QTEST_MAIN(TestPrintCorpus)
#include "tst_printcorpus.moc"
