// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cupsprinter.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "toolkit/core/codepage.h"
#include "toolkit/print/qtprinter.h"
#include "toolkit/text/memo.h"

#include <QClipboard>
#include <QImage>
#include <QPrintDialog>
#include <QTemporaryDir>

// Printing a note from its editor, end to end: the Print command, the printer dialog, the rows as
// the window shows them, through the tests' CUPS printer into a PDF read back with pdftotext.
class TestNotePrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    // Owned by program and replaced in each init, so it points at a live main window only between
    // init and cleanup.
    TMainForm *form = nullptr;
    // Empty when the test printer can be used; otherwise it holds the reason, which each printing
    // case passes to QSKIP.
    QString m_down;

    // Opens a new note editor and fills it by pasting through the clipboard. The new editor is
    // found as the active MDI child, so nothing else may become active between the two calls.
    TNoteEdit *noteWith(const QString &text)
    {
        form->CreateNotesEditor();
        auto *note = qobject_cast<TNoteEdit *>(form->activeChild());
        QApplication::clipboard()->setText(text);
        note->NoteMemo->paste();
        return note;
    }

    // The printed lines as the rows read, blanks simplified as pdftotext lays them out.
    static QStringList expectedLines(const QList<QByteArray> &rows)
    {
        QStringList lines;
        for (const QByteArray &row : rows) {
            // Rows are the program's 8-bit text, so each is decoded before simplifying. Rows that
            // end up empty are dropped because pdftotext writes no line for them; the blank second
            // row of the sermon note, for example, yields no entry.
            const QString line = tk::codepage::decode(row).simplified();
            if (!line.isEmpty())
                lines.append(line);
        }
        return lines;
    }

private Q_SLOTS:
    // Checked once for the whole run; the empty-string test in each case decides whether it runs
    // or skips.
    void initTestCase() { m_down = testPrinterDown(); }
    void init()
    {
        // A fresh Program for every case, so each starts with an empty main window and no note
        // windows left over from the previous case.
        program = std::make_unique<Program>();
        form = &program->mainForm();
        program->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void cleanup()
    {
        // The hook is static and several cases capture their locals by reference in it. Clearing
        // it before the program is destroyed keeps a later dialog from calling into a finished
        // case's stack.
        tk::TPrintDialog::setShownHook({});
        program.reset();
    }

    void printsTheRowsAsShown()
    {
        if (!m_down.isEmpty())
            QSKIP(qPrintable(m_down));
        // Any earlier output is removed first, so the file waited for below can only come from
        // this job.
        QFile::remove(outputOf(kDefaultQueue));
        const QString verse =
            QStringLiteral("Genesis 1:2 And the earth was without form, and void; and darkness was upon the "
                           "face of the deep. And the Spirit of God moved upon the face of the waters.");
        TNoteEdit *note =
            noteWith(QStringLiteral("Preek over Genesis\r\n\r\n") + verse + QStringLiteral("\r\n\tAmen, één\r\n"));
        // A 300 by 300 window makes the verse wrap. The rows taken next are the wrapped ones, so
        // the check below compares the print with the window's rows rather than with the text's
        // lines.
        form->clientArea()->activeSubWindow()->resize(300, 300);
        const QList<QByteArray> rows = note->NoteMemo->displayRows();
        QVERIFY(rows.size() >= 6); // the verse wraps over three rows or more

        QString dialogPrinter;
        // The hook answers in place of the user: it records the printer the dialog opened with and
        // accepts, so Ctrl+P runs through to the job without waiting on a modal dialog.
        tk::TPrintDialog::setShownHook([&](QPrintDialog &dialog) {
            dialogPrinter = dialog.printer()->printerName();
            dialog.accept();
        });
        pressKey(form, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogPrinter, kDefaultQueue);
        QString why;
        QVERIFY2(waitForOutput(kDefaultQueue, &why), qPrintable(why));
        const QList<QStringList> pages = pagesOf(outputOf(kDefaultQueue));
        // A short note must fit on a single page.
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first(), expectedLines(rows));
        // Printing must leave the note's bytes unchanged, CR LF pairs and the tab included.
        QCOMPARE(note->NoteMemo->text(),
                 tk::codepage::encode(QStringLiteral("Preek over Genesis\r\n\r\n") + verse
                                      + QStringLiteral("\r\n\tAmen, één\r\n")));
    }

    // The note is printed in its view's text colour.
    void printsInTheTextColour()
    {
        if (!m_down.isEmpty())
            QSKIP(qPrintable(m_down));
        QFile::remove(outputOf(kDefaultQueue));
        TNoteEdit *note = noteWith(QStringLiteral("MMMMMMMM WWWWWWWW"));
        const QColor blue(0, 0, 160);
        QPalette palette = note->NoteMemo->palette();
        palette.setColor(QPalette::Text, blue);
        note->NoteMemo->setPalette(palette);
        // Accepted as offered: only the colour matters here, not the printer.
        tk::TPrintDialog::setShownHook([](QPrintDialog &dialog) { dialog.accept(); });
        pressKey(form, Qt::Key_P, Qt::ControlModifier);
        QString why;
        QVERIFY2(waitForOutput(kDefaultQueue, &why), qPrintable(why));

        // The first page as an image: its well-inked pixels are blue, none is grey or black.
        QTemporaryDir dir;
        // Renders only page 1, at 100 dpi, into dir/page.png; -singlefile keeps pdftoppm from
        // adding a page number to the name.
        const Run render =
            run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                 outputOf(kDefaultQueue), dir.filePath(QStringLiteral("page"))});
        QVERIFY2(render.exitCode == 0, qPrintable(render.err));
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        int inked = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // A pixel counts as ink only when both red and green are below 100. For example,
                // (40, 40, 200) is ink and passes, while (30, 30, 30) is ink and fails because its
                // blue is not 60 above red and green.
                if (c.red() >= 100 || c.green() >= 100)
                    continue; // paper, or the smoothed edge of a letter
                ++inked;
                QVERIFY2(c.blue() > c.red() + 60 && c.blue() > c.green() + 60,
                         qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(c.name())));
            }
        }
        // Requiring more than 100 inked pixels keeps a blank or nearly blank page from passing the
        // loop without checking anything.
        QVERIFY(inked > 100);
    }

    void cancelPrintsNothing()
    {
        if (!m_down.isEmpty())
            QSKIP(qPrintable(m_down));
        QFile::remove(outputOf(kDefaultQueue));
        noteWith(QStringLiteral("niet afdrukken"));
        bool shown = false;
        tk::TPrintDialog::setShownHook([&](QPrintDialog &dialog) {
            shown = true;
            // Rejecting stands for the user pressing Cancel.
            dialog.reject();
        });
        pressKey(form, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(shown);
        // lpstat -o lists the jobs still queued; empty output means that no job reached the queue.
        const Run pending = run(QStringLiteral("lpstat"), {QStringLiteral("-o"), kDefaultQueue});
        QCOMPARE(pending.out.trimmed(), QString());
        // Waits 300 ms so that a job that did get through would have time to write its file before
        // the absence check.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(outputOf(kDefaultQueue)));
    }

    // Run on its own by ctest with no scheduler to reach.
    void noDefaultPrinter()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("printers exist here; this case runs as ctest test tst_noteprint_noprinter, which reaches no "
                  "scheduler");
        BoxRecorder boxes;
        bool shown = false;
        tk::TPrintDialog::setShownHook([&](QPrintDialog &) { shown = true; });
        TNoteEdit *note = noteWith(QStringLiteral("preek"));
        pressKey(form, Qt::Key_P, Qt::ControlModifier);
        // With no default printer the dialog never opens. One error box is shown instead, and the
        // note text stays as it was.
        QVERIFY(!shown);
        QCOMPARE(boxes.texts, QStringList{"There is no default printer currently selected."});
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Error});
        QCOMPARE(note->NoteMemo->text(), QByteArray("preek"));
    }
};

VERIMUND_GUI_TEST_MAIN(TestNotePrint)
#include "tst_noteprint.moc"
