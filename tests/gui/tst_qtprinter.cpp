// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cupsprinter.h"
#include "failureof.h"
#include "guitest.h"
#include "toolkit/print/qtprinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <functional>

// The printer device and the printer dialog for real, through the tests' CUPS printer.

namespace {

// Reads the count from the Pages: line of pdfinfo's report. It returns -1 when there is no such
// line, for example when the file is missing, so any comparison with a real count fails.
int pageCountOf(const QString &pdf)
{
    const Run info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Returns the rest of pdfinfo's Page size: line, trimmed, or an empty string when there is none.
// Callers check only that it contains a paper name.
QString pageSizeOf(const QString &pdf)
{
    const Run info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Page size:\\s+(.*)$"), QRegularExpression::MultilineOption).match(info.out);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// A word as pdftotext -bbox places it, in the printer's device pixels from the top-left corner of the
// printable area.
struct Word
{
    // Zero-based page index. findWord returns -1 here for a word it did not find, which fails
    // every page check.
    int page = 0;
    QString text;
    // Only the left edge, top and bottom are kept, because the checks test a run's top-left corner
    // and its height.
    double left = 0, top = 0, bottom = 0;
};

// A landscape page reaches the sheet turned a quarter counter-clockwise (the queue's orientation 4):
// the page's left edge runs along the bottom of the upright sheet, its top edge along the sheet's left.
QList<Word> wordsOf(const QString &pdf, const QPrinter &printer)
{
    // With -bbox, pdftotext writes each word as a word element carrying its box in PDF points,
    // measured from the top-left corner of the page as the PDF lays it out; the - argument sends
    // this to stdout.
    const Run boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The printable area in points. Its corner is subtracted so that positions count from the
    // device's origin rather than from the sheet's corner.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    const double pageWidth = printer.pageLayout().fullRect(QPageLayout::Point).width();
    const bool turned = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // A point is 1/72 inch, so points become device pixels by multiplying by dpi/72. At 1200 dpi
    // one point is about 16.7 pixels.
    const double scale = printer.resolution() / 72.0;
    QList<Word> words;
    // Starts at -1 and goes up at each page element, so words on the first page get 0.
    int page = -1;
    static const QRegularExpression wordPattern(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QString &line : boxes.out.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("<page ")))
            ++page;
        const QRegularExpressionMatch m = wordPattern.match(line);
        if (!m.hasMatch())
            continue;
        Word word;
        word.page = page;
        word.text = m.captured(5);
        const double xMin = m.captured(1).toDouble(), yMin = m.captured(2).toDouble();
        const double xMax = m.captured(3).toDouble(), yMax = m.captured(4).toDouble();
        // On a turned sheet the page's x runs up the sheet's y and its y runs along the sheet's x.
        // Example: on a landscape page 792 points wide, a word whose yMax on the sheet is 700
        // begins 92 points from the page's left edge, before the area's corner is subtracted.
        word.left = ((turned ? pageWidth - yMax : xMin) - area.left()) * scale;
        word.top = ((turned ? xMin : yMin) - area.top()) * scale;
        word.bottom = ((turned ? xMax : yMax) - area.top()) * scale;
        words.append(word);
    }
    return words;
}

// Returns the first word with exactly this text, in the order pdftotext wrote them. Only whole
// words match, so tests look up one word of a run, such as Verimund in Verimund first line.
Word findWord(const QList<Word> &words, const QString &text)
{
    for (const Word &word : words) {
        if (word.text == text)
            return word;
    }
    Word none;
    none.page = -1;
    return none;
}

// Returns the first button in the dialog's QDialogButtonBox that has this role. It returns null
// when there is no box or no such button; answerDialog then rejects the dialog itself.
QPushButton *buttonWithRole(QDialog &dialog, QDialogButtonBox::ButtonRole role)
{
    const auto *box = dialog.findChild<QDialogButtonBox *>();
    if (!box)
        return nullptr;
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == role)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

// Answers the next printer dialog through its widgets and records what it offered.
struct DialogAnswer
{
    QString printer;                            // picked in the printer list when not empty
    int copies = 0;                             // typed into the copies box when not 0
    bool confirm = true;                        // Print, or else Cancel
    std::function<void(QPrintDialog &)> before; // anything more, before the answer

    // Filled in by the hook. They stay false, empty and 0 when the dialog never opened, for
    // example when Execute failed before showing it.
    bool shown = false;
    QString offeredPrinter; // the printer the dialog opened with
    int offeredCopies = 0;
};

// Installs a hook that reads the dialog and answers it, then runs a TPrintDialog and returns
// whether it was confirmed. The hook captures answer by reference, so it is removed on the normal
// path and again before rethrowing. The caller's failureOf then sees the exception, and no later
// dialog can reach a dead answer.
bool answerDialog(DialogAnswer &answer)
{
    tk::TPrintDialog::setShownHook([&answer](QPrintDialog &dialog) {
        answer.shown = true;
        auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies"));
        // Read before anything is changed, so these are the values the dialog opened with, not the
        // requested ones.
        answer.offeredPrinter = printers ? printers->currentText() : QString();
        answer.offeredCopies = copies ? copies->value() : 0;
        if (printers && !answer.printer.isEmpty())
            printers->setCurrentIndex(printers->findText(answer.printer));
        // selectAll makes the typed digits replace the old count, and interpretText commits the
        // typed text to the spin box's value before a button is clicked.
        if (copies && answer.copies > 0) {
            copies->selectAll();
            QTest::keyClicks(copies, QString::number(answer.copies));
            copies->interpretText();
        }
        if (answer.before)
            answer.before(dialog);
        // Rejecting when no button is found still closes the dialog, so Execute returns and the
        // case can report its failure.
        QPushButton *button =
            buttonWithRole(dialog, answer.confirm ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
        if (button)
            button->click();
        else
            dialog.reject();
    });
    // Has no parent, so the dialog is shown as a window of its own.
    tk::TPrintDialog dialog(nullptr);
    bool confirmed = false;
    try {
        confirmed = dialog.Execute();
    } catch (...) {
        tk::TPrintDialog::setShownHook({});
        throw;
    }
    tk::TPrintDialog::setShownHook({});
    return confirmed;
}

} // namespace

class TestQtPrinter : public QObject
{
    Q_OBJECT

private:
    // Set only when testPrinterDown found nothing wrong. Cases that need the queue skip with
    // m_down's text otherwise.
    bool m_up = false;
    QString m_down;

    // Makes the default queue the current printer again, one copy.
    void restoreCurrent()
    {
        // The current printer and copy count outlive each case, because current() keeps returning
        // the same device. Confirming the default queue with one copy puts back what the other
        // cases expect.
        DialogAnswer answer;
        answer.printer = kDefaultQueue;
        answer.copies = 1;
        answerDialog(answer);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_down = testPrinterDown();
        if (!m_down.isEmpty())
            return;
        m_up = true;
    }

    // Runs on its own as ctest test tst_qtprinter_noprinter, where CUPS_SERVER names a scheduler
    // socket that does not exist, so the system has no printer at all.
    void noDefaultPrinter()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("printers exist here; this case runs as ctest test tst_qtprinter_noprinter, which reaches no "
                  "scheduler");
        // With no printers there is no default printer either, which is the case under test.
        QVERIFY(QPrinterInfo::defaultPrinter().isNull());

        DialogAnswer answer;
        // Execute must fail with the program's message before the dialog ever shows, so the hook
        // never runs.
        QCOMPARE(failureOf([&] { answerDialog(answer); }),
                 QStringLiteral("There is no default printer currently selected"));
        QVERIFY2(!answer.shown, "the dialog must not be shown");
        // current() fails with the same message, and neither failure leaves a job marked as
        // running.
        QCOMPARE(failureOf([] { tk::TQtPrinter::current(); }),
                 QStringLiteral("There is no default printer currently selected"));
        QVERIFY(!tk::TQtPrinter::jobRunning());
    }

    // Runs on its own as ctest test tst_qtprinter_landscape, where the default printer is the test queue
    // whose default orientation is landscape: the first print is laid out on a landscape page and comes
    // out on the sheet that way, the text where it was drawn.
    void firstPrintOnLandscapeDefault()
    {
        // The PRINTER variable set by that ctest entry selects the landscape queue as the default.
        if (qEnvironmentVariable("PRINTER") != kLandscapeQueue)
            QSKIP("this case runs as ctest test tst_qtprinter_landscape, whose default printer is the landscape queue");
        const QString down = testPrinterDown(kLandscapeQueue);
        if (!down.isEmpty())
            QSKIP(qPrintable(down));
        tk::TQtPrinter &device = tk::TQtPrinter::current();
        QCOMPARE(device.printer().printerName(), kLandscapeQueue);
        QCOMPARE(device.printer().pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(device.printer().pageLayout().pageSize().id(), QPageSize::Letter);
        // A landscape Letter sheet at 1200 dpi is 13200 by 10200 pixels, so a printable area above
        // 12000 by 8000 and wider than it is tall shows the landscape layout was used.
        const int W = device.pageWidth();
        const int H = device.pageHeight();
        QVERIFY2(W > 12000 && H > 8000 && W > H, qPrintable(QStringLiteral("%1 x %2").arg(W).arg(H)));

        QFile::remove(outputOf(kLandscapeQueue));
        device.beginJob(QString());
        device.selectFont({QStringLiteral("Arial"), 92, false, false});
        device.drawText(0, 0, "Verimund first line");
        device.drawText(W / 2, H / 2, "middle");
        // A run drawn one cell above the bottom edge ends exactly at the bottom of the printable
        // area.
        device.drawText(0, H - device.cellHeight(), "bottom");
        device.endJob();
        QString why;
        QVERIFY2(waitForOutput(kLandscapeQueue, &why), qPrintable(why));
        const QString pdf = outputOf(kLandscapeQueue);
        QCOMPARE(pageCountOf(pdf), 1);
        QCOMPARE(pagesOf(pdf).value(0).value(0), QStringLiteral("Verimund first line"));
        // wordsOf turns the landscape sheet back, so the positions can be compared with the
        // coordinates passed to drawText.
        const QList<Word> words = wordsOf(pdf, device.printer());
        const auto placedAt = [&](const QString &text, int x, int y) {
            const Word word = findWord(words, text);
            const QString where = QStringLiteral("%1 at (%2, %3), expected (%4, %5)")
                                      .arg(text)
                                      .arg(word.left)
                                      .arg(word.top)
                                      .arg(x)
                                      .arg(y);
            QVERIFY2(word.page == 0, qPrintable(where));
            QVERIFY2(qAbs(word.left - x) <= 3 && qAbs(word.top - y) <= 3, qPrintable(where));
            // The word's box must be as tall as the font's cell, within 3 pixels, which shows that
            // text is drawn at its size in device pixels.
            QVERIFY2(qAbs(word.bottom - word.top - device.cellHeight()) <= 3, qPrintable(where));
        };
        placedAt(QStringLiteral("Verimund"), 0, 0);
        placedAt(QStringLiteral("middle"), W / 2, H / 2);
        placedAt(QStringLiteral("bottom"), 0, H - device.cellHeight());
    }

    void currentIsTheDefaultPrinter()
    {
        if (!m_up)
            QSKIP(qPrintable(m_down));
        tk::TQtPrinter &device = tk::TQtPrinter::current();
        // Every call to current() returns the same device object.
        QCOMPARE(&tk::TQtPrinter::current(), &device);
        QCOMPARE(device.printer().printerName(), kDefaultQueue);
        // NativeFormat means the job goes to a real print queue rather than to a PDF file.
        QCOMPARE(device.printer().outputFormat(), QPrinter::NativeFormat);
        // The first print of a run is on the default printer's own paper (the test queue's is Letter).
        QCOMPARE(QPrinterInfo::defaultPrinter().defaultPageSize().id(), QPageSize::Letter);
        QCOMPARE(device.printer().pageLayout().pageSize().id(), QPageSize::Letter);
        QCOMPARE(device.verticalDpi(), 1200);
        QCOMPARE(device.verticalDpi(), device.printer().logicalDpiY());
        // The printable area in device pixels at the printer's resolution is what pageWidth and
        // pageHeight must report.
        const QRect area = device.printer().pageLayout().paintRectPixels(device.printer().resolution());
        QCOMPARE(device.pageWidth(), area.width());
        QCOMPARE(device.pageHeight(), area.height());
        QVERIFY(device.pageWidth() > 8000 && device.pageHeight() > 10000); // a sheet of paper at 1200 dpi

        // Character heights are device pixels: a 92-pixel font is 92 pixels high, not scaled by the dpi.
        device.selectFont({QStringLiteral("Arial"), 92, false, false});
        QVERIFY2(device.cellHeight() >= 92 && device.cellHeight() <= 120,
                 qPrintable(QString::number(device.cellHeight())));
        // Any average width strictly between 20 and 92 pixels fits a 92-pixel Arial; this is a
        // plausibility bound, not an exact value.
        QVERIFY(device.averageCharWidth() > 20 && device.averageCharWidth() < 92);
        const QSize extent = device.textExtent("Verimund");
        QCOMPARE(extent.height(), device.cellHeight());
        QVERIFY(extent.width() > 4 * device.averageCharWidth());
        // An empty run measures 0 wide.
        QCOMPARE(device.textExtent(QByteArrayView()).width(), 0);
        // Runs are the program's 8-bit text: 0x80 is the euro sign.
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(92);
        // The width of the 8-bit byte must equal that of the matching Unicode character measured
        // on the printer device itself, so the two agree on the character mapping and on the
        // metrics.
        QCOMPARE(device.textExtent("\x80").width(),
                 QFontMetrics(arial, &device.printer()).horizontalAdvance(QString(QChar(0x20AC))));
        // The third and fourth fields of the font select bold here, and double the size below;
        // each must widen the same word.
        device.selectFont({QStringLiteral("Arial"), 92, true, false});
        QVERIFY(device.textExtent("Verimund").width() > extent.width());
        device.selectFont({QStringLiteral("Arial"), 184, false, false});
        QVERIFY(device.textExtent("Verimund").width() > extent.width() * 3 / 2);
    }

    // Lines drawn through the device come out of a real CUPS queue in order, where they were drawn,
    // on the pages they were drawn on.
    void printsLinesAndPagesThroughCups()
    {
        if (!m_up)
            QSKIP(qPrintable(m_down));
        tk::TQtPrinter &device = tk::TQtPrinter::current();
        QFile::remove(outputOf(kDefaultQueue));

        // printing() belongs to this device, while jobRunning() is the static state shared by all
        // devices, and both must turn on.
        device.beginJob(QString());
        QVERIFY(device.printing());
        QVERIFY(tk::TQtPrinter::jobRunning());
        device.selectFont({QStringLiteral("Arial"), 92, false, false});
        const int W = device.pageWidth();
        const int H = device.pageHeight();
        // The extra 2 pixels between lines match the row spacing that layoutMeasuringEveryRun adds
        // above a cell's height.
        const int line = device.cellHeight() + 2;
        device.drawText(0, 0, "Verimund first line");
        device.drawText(0, line, "second line");
        const QByteArray start = "Caf\xE9 \x80 5 ";
        device.drawText(0, 2 * line, start);
        // The continuation starts at the measured width of the first run, so pdftotext joins the
        // two into one line. The position check below also tests that textExtent agrees with the
        // advance actually drawn.
        const int continuedAt = device.textExtent(start).width();
        device.drawText(continuedAt, 2 * line, "continued");
        device.drawText(W / 2, 3 * line, "middle");
        device.selectFont({QStringLiteral("Arial"), 92, true, false});
        device.drawText(0, 4 * line, "boldface");
        device.selectFont({QStringLiteral("Arial"), 92, false, false});
        device.newPage();
        device.drawText(0, 0, "Page two top");
        device.drawText(0, H - device.cellHeight(), "Page two bottom");
        // newPage right before endJob still yields a third page, which must come out empty.
        device.newPage(); // an empty last page
        device.endJob();
        QVERIFY(!device.printing());
        QVERIFY(!tk::TQtPrinter::jobRunning());

        QString why;
        QVERIFY2(waitForOutput(kDefaultQueue, &why), qPrintable(why));
        const QString pdf = outputOf(kDefaultQueue);
        QCOMPARE(pageCountOf(pdf), 3);
        const QList<QStringList> pages = pagesOf(pdf);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(
            pages[0],
            (QStringList{QStringLiteral("Verimund first line"), QStringLiteral("second line"),
                         QStringLiteral("Café € 5 continued"), QStringLiteral("middle"), QStringLiteral("boldface")}));
        QCOMPARE(pages[1], (QStringList{QStringLiteral("Page two top"), QStringLiteral("Page two bottom")}));
        QCOMPARE(pages[2], QStringList());

        // Each run's top-left corner is where it was drawn (within the rounding of the PDF's points),
        // and the characters are as high as the font's cell.
        const QList<Word> words = wordsOf(pdf, device.printer());
        const auto placedAt = [&](const QString &text, int page, int x, int y) {
            const Word word = findWord(words, text);
            const QString where = QStringLiteral("%1 on page %2 at (%3, %4), expected page %5 at (%6, %7)")
                                      .arg(text)
                                      .arg(word.page)
                                      .arg(word.left)
                                      .arg(word.top)
                                      .arg(page)
                                      .arg(x)
                                      .arg(y);
            QVERIFY2(word.page == page, qPrintable(where));
            QVERIFY2(qAbs(word.left - x) <= 3 && qAbs(word.top - y) <= 3, qPrintable(where));
            QVERIFY2(qAbs(word.bottom - word.top - device.cellHeight()) <= 3, qPrintable(where));
        };
        placedAt(QStringLiteral("Verimund"), 0, 0, 0);
        placedAt(QStringLiteral("second"), 0, 0, line);
        placedAt(QStringLiteral("Café"), 0, 0, 2 * line);
        placedAt(QStringLiteral("continued"), 0, continuedAt, 2 * line);
        placedAt(QStringLiteral("middle"), 0, W / 2, 3 * line);
        placedAt(QStringLiteral("boldface"), 0, 0, 4 * line);
        // top and bottom are the second words of their runs, so each starts at the measured width
        // of Page two with its trailing blank.
        placedAt(QStringLiteral("top"), 1, device.textExtent("Page two ").width(), 0);
        placedAt(QStringLiteral("bottom"), 1, device.textExtent("Page two ").width(), H - device.cellHeight());
        // The bottom run must end within the printable height, allowing the same 3-pixel rounding.
        QVERIFY(findWord(words, QStringLiteral("bottom")).bottom <= H + 3);

        const Run fonts = run(QStringLiteral("pdffonts"), {pdf});
        // The bold run must have been printed in a bold face: pdffonts must list Liberation Sans
        // Bold, the face that appears for the Arial request.
        QVERIFY2(fonts.out.contains(QLatin1String("LiberationSans-Bold")), qPrintable(fonts.out));
    }

    // A second job, on any device or through the dialog, fails while one runs; the running job goes on.
    void secondJobWhilePrinting()
    {
        if (!m_up)
            QSKIP(qPrintable(m_down));
        tk::TQtPrinter &device = tk::TQtPrinter::current();
        QFile::remove(outputOf(kDefaultQueue));
        QTemporaryDir dir;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("other.pdf")));
        // A second device writing to its own PDF file, to show the lock holds across devices and
        // not only within one.
        tk::TQtPrinter other(pdf);

        device.beginJob(QString());
        device.selectFont({QStringLiteral("Arial"), 92, false, false});
        device.drawText(0, 0, "first job");

        // Both the running device and another device are refused with the same message. The
        // refusals neither end nor disturb the first job, which goes on to a second page below.
        QCOMPARE(failureOf([&] { device.beginJob(QString()); }), QStringLiteral("Printing in progress"));
        QCOMPARE(failureOf([&] { other.beginJob(QString()); }), QStringLiteral("Printing in progress"));
        QVERIFY(!other.printing());
        DialogAnswer answer;
        QCOMPARE(failureOf([&] { answerDialog(answer); }), QStringLiteral("Printing in progress"));
        // The dialog is refused before it shows while a job runs.
        QVERIFY2(!answer.shown, "the dialog must not be shown while a job runs");
        QVERIFY(device.printing());

        device.newPage();
        device.drawText(0, 0, "still the first job");
        device.endJob();
        QString why;
        QVERIFY2(waitForOutput(kDefaultQueue, &why), qPrintable(why));
        QCOMPARE(pagesOf(outputOf(kDefaultQueue)),
                 (QList<QStringList>{{QStringLiteral("first job")}, {QStringLiteral("still the first job")}}));
        // The refused device created no file at all.
        QVERIFY(!QFile::exists(pdf.outputFileName()));

        // Once the job has ended, the next one starts.
        other.beginJob(QStringLiteral("next"));
        other.selectFont({QStringLiteral("Arial"), 92, false, false});
        other.drawText(0, 0, "the next job");
        other.endJob();
        QCOMPARE(pagesOf(pdf.outputFileName()), (QList<QStringList>{{QStringLiteral("the next job")}}));
    }

    // A file printer cannot make copies: asking it for two fails before anything is written.
    void copiesOnPrinterWithoutCopies()
    {
        QTemporaryDir dir;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("copies.pdf")));
        pdf.setCopyCount(2);
        // A PDF-file QPrinter reports no support for copies, so a copy count of 2 cannot be
        // honoured.
        QVERIFY(!pdf.supportsMultipleCopies());
        tk::TQtPrinter device(pdf);
        // beginJob fails before the output file is created, and no job is left running.
        QCOMPARE(failureOf([&] { device.beginJob(QString()); }),
                 QStringLiteral("Operation not supported on selected printer"));
        QVERIFY(!device.printing());
        QVERIFY(!tk::TQtPrinter::jobRunning());
        QVERIFY(!QFile::exists(pdf.outputFileName()));

        // Lowering the count on pdf is enough for the next beginJob on the same device to succeed.
        pdf.setCopyCount(1);
        device.beginJob(QString());
        device.selectFont({QStringLiteral("Arial"), 92, false, false});
        device.drawText(0, 0, "one copy");
        device.endJob();
        QCOMPARE(pagesOf(pdf.outputFileName()), (QList<QStringList>{{QStringLiteral("one copy")}}));
    }

    void printerThatCannotBeOpened()
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // A folder that does not exist, so the output file cannot be opened and beginJob must
        // fail.
        pdf.setOutputFileName(QStringLiteral("/nonexistent-verimund-folder/out.pdf"));
        tk::TQtPrinter device(pdf);
        QCOMPARE(failureOf([&] { device.beginJob(QString()); }), QStringLiteral("Printer selected is not valid"));
        QVERIFY(!device.printing());
        QVERIFY(!tk::TQtPrinter::jobRunning());
        // Drawing without a job does nothing.
        device.drawText(0, 0, "nothing");
        device.newPage();
        device.endJob();
    }

    // The dialog offers the printers, their settings and the copy count; no file, no page range.
    void dialogOffersNoFileAndNoPageRange()
    {
        if (!m_up)
            QSKIP(qPrintable(m_down));
        QStringList listed;
        // The flags that must end up false start true, and the ones that must end up true start
        // false. So the checks below pass only when the hook ran and set them.
        bool fileShown = true, rangeShown = true, rangeEnabled = true, selectionShown = true;
        bool currentPageShown = true, copiesOffered = false, propertiesOffered = false;
        QAbstractPrintDialog::PrintDialogOptions options;
        DialogAnswer answer;
        answer.confirm = false;
        answer.before = [&](QPrintDialog &dialog) {
            options = dialog.options();
            auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
            for (int i = 0; printers && i < printers->count(); ++i)
                listed.append(printers->itemText(i));
            // Open the options half, then look at what it shows.
            for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
                // The options half is opened by clicking the button whose text holds both Options
                // and >>, so the range widgets in it are laid out before their visibility is read.
                if (button->text().contains(QLatin1String("Options")) && button->text().contains(QLatin1String(">>")))
                    button->click();
            }
            // isVisibleTo the dialog is true for a widget that would show with the dialog; a
            // missing widget counts as not shown.
            const auto visible = [&dialog](QWidget *widget) { return widget && widget->isVisibleTo(&dialog); };
            fileShown = visible(dialog.findChild<QLineEdit *>(QStringLiteral("filename")));
            auto *range = dialog.findChild<QGroupBox *>(QStringLiteral("gbPrintRange"));
            rangeShown = visible(range);
            rangeEnabled = false;
            // Any one of the four range radio buttons being visible counts as offering a range.
            for (const char *name : {"printRange", "pagesRadioButton", "printSelection", "printCurrentPage"}) {
                if (visible(dialog.findChild<QRadioButton *>(QLatin1String(name))))
                    rangeEnabled = true;
            }
            selectionShown = visible(dialog.findChild<QRadioButton *>(QStringLiteral("printSelection")));
            currentPageShown = visible(dialog.findChild<QRadioButton *>(QStringLiteral("printCurrentPage")));
            auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies"));
            copiesOffered = visible(copies) && copies->isEnabled();
            auto *properties = dialog.findChild<QPushButton *>(QStringLiteral("properties"));
            propertiesOffered = visible(properties) && properties->isEnabled();
            // Picking the other printer leaves the range hidden.
            printers->setCurrentIndex(printers->findText(kSecondQueue));
            if (visible(range))
                rangeShown = true;
        };
        QVERIFY(!answerDialog(answer));
        QVERIFY(answer.shown);
        // The list must hold every system printer, in the order QPrinterInfo gives them.
        QCOMPARE(listed, QPrinterInfo::availablePrinterNames());
        QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintToFile));
        QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintPageRange));
        QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintSelection));
        QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
        QVERIFY2(!fileShown, "no output file is offered");
        QVERIFY2(!rangeShown, "no page range is offered");
        QVERIFY2(!rangeEnabled, "no page range is offered");
        QVERIFY(!selectionShown);
        QVERIFY(!currentPageShown);
        QVERIFY(copiesOffered);
        QVERIFY(propertiesOffered);
    }

    // Cancelling changes nothing, even after another printer and a copy count were picked.
    void cancelledDialogChangesNothing()
    {
        if (!m_up)
            QSKIP(qPrintable(m_down));
        tk::TQtPrinter &device = tk::TQtPrinter::current();
        // The address is kept to check that cancelling does not replace the QPrinter object.
        const QPrinter *before = &device.printer();
        DialogAnswer answer;
        answer.printer = kSecondQueue;
        answer.copies = 5;
        answer.confirm = false;
        QVERIFY(!answerDialog(answer));
        QVERIFY(answer.shown);
        // The dialog opened on the default queue with one copy, as restoreCurrent left it.
        QCOMPARE(answer.offeredPrinter, kDefaultQueue);
        QCOMPARE(answer.offeredCopies, 1);
        // Cancelling leaves the same QPrinter object in place, and with it the same settings.
        QCOMPARE(&device.printer(), before);
        QCOMPARE(device.printer().printerName(), kDefaultQueue);
        QCOMPARE(device.printer().copyCount(), 1);
    }

    // A confirmed dialog's printer and copy count are the current ones: offered by the next dialog and
    // used by the next job, which the printer makes the copies of.
    void confirmedDialogChoosesPrinterAndCopies()
    {
        if (!m_up)
            QSKIP(qPrintable(m_down));
        DialogAnswer answer;
        answer.printer = kSecondQueue;
        answer.copies = 2;
        QVERIFY(answerDialog(answer));
        tk::TQtPrinter &device = tk::TQtPrinter::current();
        QCOMPARE(device.printer().printerName(), kSecondQueue);
        // The confirmed choices are now the current device's, and the resolution is still 1200 dpi
        // on the second queue.
        QCOMPARE(device.printer().copyCount(), 2);
        QCOMPARE(device.verticalDpi(), 1200);

        DialogAnswer again;
        again.confirm = false;
        QVERIFY(!answerDialog(again));
        // A later dialog opens on the confirmed printer and copy count, not on the system default.
        QCOMPARE(again.offeredPrinter, kSecondQueue);
        QCOMPARE(again.offeredCopies, 2);

        // Both outputs are removed, so the check below that the default queue got nothing is
        // meaningful.
        QFile::remove(outputOf(kDefaultQueue));
        QFile::remove(outputOf(kSecondQueue));
        device.beginJob(QString());
        device.selectFont({QStringLiteral("Arial"), 92, false, false});
        device.drawText(0, 0, "printed twice");
        device.endJob();
        QString why;
        QVERIFY2(waitForOutput(kSecondQueue, &why), qPrintable(why));
        // The two copies arrive as two identical pages in one PDF.
        QCOMPARE(pagesOf(outputOf(kSecondQueue)),
                 (QList<QStringList>{{QStringLiteral("printed twice")}, {QStringLiteral("printed twice")}}));
        QVERIFY(!QFile::exists(outputOf(kDefaultQueue)));

        restoreCurrent();
        QCOMPARE(device.printer().printerName(), kDefaultQueue);
        QCOMPARE(device.printer().copyCount(), 1);
    }

    // Paper chosen on the printer's Properties page stays the current printer's through later
    // dialogs confirmed without that page, and the job is printed on it.
    void propertiesPageSettingsStay()
    {
        if (!m_up)
            QSKIP(qPrintable(m_down));
        QString chosenPaper;
        DialogAnswer answer;
        answer.before = [&](QPrintDialog &dialog) {
            auto *properties = dialog.findChild<QPushButton *>(QStringLiteral("properties"));
            QVERIFY(properties);
            // Armed before the click, because the click does not return until the page is closed.
            // The callback picks A5 and presses the page's accept button.
            whenModalShown(
                [&chosenPaper](QWidget *page) {
                    auto *paper = page->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
                    if (paper) {
                        // chosenPaper stays empty when the combo or the A5 entry is missing, so
                        // the comparison below fails.
                        paper->setCurrentIndex(paper->findText(QStringLiteral("A5")));
                        chosenPaper = paper->currentText();
                    }
                    if (auto *box = page->findChild<QDialogButtonBox *>()) {
                        for (QAbstractButton *button : box->buttons()) {
                            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                                button->click();
                        }
                    }
                },
                &dialog);
            properties->click(); // the Properties page runs modally until it is answered
        };
        QVERIFY(answerDialog(answer));
        QCOMPARE(chosenPaper, QStringLiteral("A5"));
        tk::TQtPrinter &device = tk::TQtPrinter::current();
        QCOMPARE(device.printer().pageLayout().pageSize().id(), QPageSize::A5);
        // Kept to check that the next dialog, confirmed without the Properties page, does not
        // change the printable height.
        const int a5Height = device.pageHeight();

        DialogAnswer plain; // confirmed without opening the Properties page
        QVERIFY(answerDialog(plain));
        QCOMPARE(device.printer().pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(device.pageHeight(), a5Height);

        QFile::remove(outputOf(kDefaultQueue));
        device.beginJob(QString());
        device.selectFont({QStringLiteral("Arial"), 92, false, false});
        device.drawText(0, 0, "on A5");
        device.endJob();
        QString why;
        QVERIFY2(waitForOutput(kDefaultQueue, &why), qPrintable(why));
        // pdfinfo's page size line must name A5, so the paper reached the printed file as well as
        // the layout.
        QVERIFY2(pageSizeOf(outputOf(kDefaultQueue)).contains(QLatin1String("A5")),
                 qPrintable(pageSizeOf(outputOf(kDefaultQueue))));
        QCOMPARE(pagesOf(outputOf(kDefaultQueue)), (QList<QStringList>{{QStringLiteral("on A5")}}));

        // Back to the other printer and back again: a newly picked printer starts from its driver's paper.
        DialogAnswer other;
        other.printer = kSecondQueue;
        QVERIFY(answerDialog(other));
        restoreCurrent();
        QVERIFY(device.printer().pageLayout().pageSize().id() != QPageSize::A5);
    }

    // A chosen printer removed from the system before the job: the job fails and nothing is left running.
    void chosenPrinterRemoved()
    {
        if (!m_up)
            QSKIP(qPrintable(m_down));
        // A throwaway queue, added for this case only.
        const QString queue = QStringLiteral("verimund-gone");
        // lpadmin -p names the queue, -E enables it to accept jobs, and -v gives it a file device
        // under the test CUPS root.
        const Run added = run(QStringLiteral("lpadmin"),
                              {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                               QStringLiteral("file://") + cupsRoot() + QStringLiteral("/out/gone.pdf")});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        DialogAnswer answer;
        answer.printer = queue;
        const bool confirmed = answerDialog(answer);
        // Removed right after the dialog and before any check, so the queue is taken away even
        // when a check below fails.
        const Run removed = run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        QVERIFY(confirmed);
        QVERIFY2(removed.exitCode == 0, qPrintable(removed.err));
        tk::TQtPrinter &device = tk::TQtPrinter::current();
        // The device still names the removed queue; only beginJob finds out that it is gone.
        QCOMPARE(device.printer().printerName(), queue);

        QCOMPARE(failureOf([&] { device.beginJob(QString()); }), QStringLiteral("Printer selected is not valid"));
        QVERIFY(!device.printing());
        QVERIFY(!tk::TQtPrinter::jobRunning());

        restoreCurrent();
        QCOMPARE(device.printer().printerName(), kDefaultQueue);
    }

    void cleanup()
    {
        tk::TPrintDialog::setShownHook({});
        // No case may leave a job running, or every later beginJob and dialog would fail with
        // Printing in progress.
        QVERIFY(!tk::TQtPrinter::jobRunning());
    }
};

VERIMUND_GUI_TEST_MAIN(TestQtPrinter)
#include "tst_qtprinter.moc"
