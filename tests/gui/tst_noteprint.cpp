#include "cupsprinter.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "shell/MAIN.h"
#include "toolkit/core/codepage.h"
#include "toolkit/memo.h"
#include "toolkit/qtprinter.h"

#include <QClipboard>
#include <QPrintDialog>

// Printing a note from its editor, end to end: the Print command, the printer dialog, the rows as
// the window shows them, through the tests' CUPS printer into a PDF read back with pdftotext.
class TestNotePrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMainForm> form;
    QString m_down;

    TNoteEdit *noteWith(const QString &text)
    {
        form->CreateNotesEditor();
        auto *note = qobject_cast<TNoteEdit *>(form->activeChild());
        QApplication::clipboard()->setText(text);
        note->NoteMemo->paste();
        return note;
    }

    void pressPrint()
    {
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(form.get()), 2000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    }

    // The printed lines as the rows read, blanks simplified as pdftotext lays them out.
    static QStringList expectedLines(const QList<QByteArray> &rows)
    {
        QStringList lines;
        for (const QByteArray &row : rows) {
            const QString line = tk::codepage::decode(row).simplified();
            if (!line.isEmpty())
                lines.append(line);
        }
        return lines;
    }

private Q_SLOTS:
    void initTestCase() { m_down = testPrinterDown(); }
    void init()
    {
        form = std::make_unique<TMainForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup()
    {
        tk::TPrintDialog::setShownHook({});
        form.reset();
    }

    void printsTheRowsAsShown()
    {
        if (!m_down.isEmpty())
            QSKIP(qPrintable(m_down));
        QFile::remove(outputOf(kDefaultQueue));
        const QString verse = QStringLiteral("Genesis 1:2 And the earth was without form, and void; and darkness was upon the "
                                             "face of the deep. And the Spirit of God moved upon the face of the waters.");
        TNoteEdit *note = noteWith(QStringLiteral("Preek over Genesis\r\n\r\n") + verse + QStringLiteral("\r\n\tAmen, één\r\n"));
        form->clientArea()->activeSubWindow()->resize(300, 300);
        const QList<QByteArray> rows = note->NoteMemo->displayRows();
        QVERIFY(rows.size() >= 6); // the verse wraps over three rows or more

        QString dialogPrinter;
        tk::TPrintDialog::setShownHook([&](QPrintDialog &dialog) {
            dialogPrinter = dialog.printer()->printerName();
            dialog.accept();
        });
        pressPrint();
        QCOMPARE(dialogPrinter, kDefaultQueue);
        QString why;
        QVERIFY2(waitForOutput(kDefaultQueue, &why), qPrintable(why));
        const QList<QStringList> pages = pagesOf(outputOf(kDefaultQueue));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first(), expectedLines(rows));
        QCOMPARE(note->NoteMemo->text(), tk::codepage::encode(QStringLiteral("Preek over Genesis\r\n\r\n") + verse
                                                              + QStringLiteral("\r\n\tAmen, één\r\n")));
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
            dialog.reject();
        });
        pressPrint();
        QVERIFY(shown);
        const Run pending = run(QStringLiteral("lpstat"), {QStringLiteral("-o"), kDefaultQueue});
        QCOMPARE(pending.out.trimmed(), QString());
        QTest::qWait(300);
        QVERIFY(!QFile::exists(outputOf(kDefaultQueue)));
    }

    // Run on its own by ctest with no scheduler to reach.
    void noDefaultPrinter()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("printers exist here; this case runs as ctest test tst_noteprint_noprinter, which reaches no scheduler");
        BoxRecorder boxes;
        bool shown = false;
        tk::TPrintDialog::setShownHook([&](QPrintDialog &) { shown = true; });
        TNoteEdit *note = noteWith(QStringLiteral("preek"));
        pressPrint();
        QVERIFY(!shown);
        QCOMPARE(boxes.texts, QStringList{"There is no default printer currently selected."});
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Error});
        QCOMPARE(note->NoteMemo->text(), QByteArray("preek"));
    }
};

VERIMUND_GUI_TEST_MAIN(TestNotePrint)
#include "tst_noteprint.moc"
