// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bible/CHILDWIN.h"
#include "childwindows.h"
#include "corpus.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "questions.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "toolkit/core/codepage.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/text/memo.h"
#include "toolkit/text/readview.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

// Searching: the Bible window's own search (Search, Search Again) and the standard find command of the
// Bible window and of the frame.
class TestBibleSearch : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    TMainForm *form = nullptr;

    TMDIChild *openBible(const QString &path)
    {
        form->OpenBibleFile(path);
        return focusedChild<TMDIChild>(*form);
    }

    // Types the find text into a find dialog (over what it held) and presses Enter: Find Next.
    static void findNext(tk::TFindDialog *dialog, const QString &text)
    {
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("FindText"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    static tk::TFindDialog *standardDialog(QWidget *owner)
    {
        return owner->findChild<tk::TFindDialog *>(QStringLiteral("SearchFind1Dialog"));
    }

private Q_SLOTS:
    void init()
    {
        program = std::make_unique<Program>();
        form = &program->mainForm();
        program->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void cleanup() { program.reset(); }

    void searchAndSearchAgainShowTheWindowsDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier);
        QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier);
    }
    void searchAndSearchAgainShowTheWindowsDialog()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TMDIChild *bible = openBible(corpusPath(QStringLiteral("KJV.BIB")));
        pressKey(form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(bible->ZoekDialog->isVisible());
        QCOMPARE(bible->ZoekDialog->options(), tk::TFindDialog::frDown | tk::TFindDialog::frFindNext);
        QCOMPARE(bible->Memo1->SelStart(), 0); // showing the dialog searches nothing
    }

    // The find dialogs stay open while their window is minimised (closed with "No", or by Minimize All),
    // maximised and restored; they go with the window itself.
    void findDialogsOutliveAMinimise()
    {
        TMDIChild *bible = openBible(corpusPath(QStringLiteral("KJV.BIB")));
        pressKey(form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(bible->ZoekDialog->isVisible());
        {
            BoxRecorder no({false});
            pressKey(form, Qt::Key_F4, Qt::ControlModifier);
            QCOMPARE(no.texts, QStringList{kBibleQuestion});
        }
        QTRY_VERIFY(bible->isMinimized());
        idle();
        QVERIFY(bible->ZoekDialog->isVisible());
        bible->showMaximized();
        idle();
        bible->showNormal();
        idle();
        form->minimizeAll();
        idle();
        QVERIFY(bible->ZoekDialog->isVisible());

        QPointer<tk::TFindDialog> dialog = bible->ZoekDialog;
        bible->showNormal();
        form->clientArea()->setActiveSubWindow(bible);
        BoxRecorder yes({true});
        pressKey(form, Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    // Find Next selects the next hit after the selection, gives the view the focus and closes the
    // dialog; Search again reopens it with the same text.
    void windowSearchStepsForward()
    {
        TMDIChild *bible = openBible(corpusPath(QStringLiteral("KJV.BIB")));
        const QByteArray text = fileBytes(corpusPath(QStringLiteral("KJV.BIB")));
        const QByteArray word = "Methuselah";
        qsizetype expected = text.indexOf(word);
        for (int hit = 0; hit < 3; ++hit) {
            pressKey(form, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(bible->ZoekDialog->isVisible());
            if (hit == 0)
                findNext(bible->ZoekDialog, QString::fromLatin1(word));
            else
                QTest::keyClick(bible->ZoekDialog->findChild<QLineEdit *>(QStringLiteral("FindText")), Qt::Key_Return);
            QCOMPARE(bible->Memo1->SelStart(), expected);
            QCOMPARE(bible->Memo1->SelLength(), word.size());
            QCOMPARE(bible->Memo1->selectedText(), word);
            QTRY_VERIFY(!bible->ZoekDialog->isVisible());
            QCOMPARE(QApplication::focusWidget(), bible->Memo1);
            QVERIFY(bible->Memo1->viewport()->rect().contains(bible->Memo1->cursorRect()));
            expected = text.indexOf(word, expected + word.size());
        }
    }

    void aMissIsReportedInDutch()
    {
        BoxRecorder boxes;
        TMDIChild *bible = openBible(corpusPath(QStringLiteral("edge/mixed-breaks.txt")));
        bible->Memo1->setSelection(3, 1);
        pressKey(form, Qt::Key_F3);
        findNext(bible->ZoekDialog, QStringLiteral("GOD"));
        QCOMPARE(boxes.texts, QStringList{"Fout: \"GOD\" is niet gevonden!"});
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Message});
        QVERIFY(bible->ZoekDialog->isVisible());
        QCOMPARE(bible->Memo1->SelStart(), 3);
        QCOMPARE(bible->Memo1->SelLength(), 1);
        // An empty find text: two quotes with nothing between.
        findNext(bible->ZoekDialog, QString());
        QCOMPARE(boxes.texts.last(), QStringLiteral("Fout: \"\" is niet gevonden!"));
    }

    void eachWindowSearchesItsOwnText()
    {
        TMDIChild *first = openBible(corpusPath(QStringLiteral("KJV.BIB")));
        pressKey(form, Qt::Key_S, Qt::ControlModifier);
        TMDIChild *second = openBible(corpusPath(QStringLiteral("RV1909.BIB")));
        pressKey(form, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(first->ZoekDialog->isVisible());
        QVERIFY(second->ZoekDialog->isVisible());
        QVERIFY(first->ZoekDialog != second->ZoekDialog);
        QCOMPARE(form->activeChild(), static_cast<tk::TMDIChildForm *>(second));

        // The first window's dialog searches the first window, which then becomes active.
        findNext(first->ZoekDialog, QStringLiteral("Babylon"));
        QCOMPARE(first->Memo1->selectedText(), QByteArray("Babylon"));
        QCOMPARE(second->Memo1->SelLength(), 0);
        QTRY_COMPARE(form->activeChild(), static_cast<tk::TMDIChildForm *>(first));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(first->Memo1));
        QVERIFY(second->ZoekDialog->isVisible());

        // Closing a window closes its dialog with it.
        QPointer<tk::TFindDialog> dialog = second->ZoekDialog;
        BoxRecorder boxes({true});
        second->close();
        QTRY_VERIFY(!dialog);
    }

    void standardFindInABibleWindow()
    {
        BoxRecorder boxes;
        TMDIChild *bible = openBible(corpusPath(QStringLiteral("KJV.BIB")));
        pressKey(form, Qt::Key_F, Qt::ControlModifier);
        tk::TFindDialog *dialog = standardDialog(bible);
        QVERIFY(dialog && dialog->isVisible());
        // The window's own dialog is not shown (nor made: it is made when first shown).
        QVERIFY(!bible->ZoekDialog);
        dialog->findChild<QCheckBox *>(QStringLiteral("WholeWord"))->click();
        findNext(dialog, QStringLiteral("lord"));
        const QByteArray text = bible->Memo1->text();
        const qsizetype first = text.indexOf("LORD");
        QCOMPARE(bible->Memo1->SelStart(), first);
        QVERIFY(dialog->isVisible()); // the dialog stays; so does its focus
        dialog->findChild<QCheckBox *>(QStringLiteral("MatchCase"))->click();
        QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("FindText")), Qt::Key_Return);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(bible->Memo1->selectedText(), QByteArray("lord"));
        // Up from the start of the text finds nothing.
        bible->Memo1->setSelection(0, 0);
        dialog->findChild<QRadioButton *>(QStringLiteral("Up"))->click();
        QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("FindText")), Qt::Key_Return);
        QCOMPARE(boxes.texts, QStringList{"Text not found: \"lord\""});
        QCOMPARE(bible->Memo1->SelStart(), 0);
    }

    // Every occurrence of a word in a whole Bible, down and then up, against an independent count.
    void standardFindStepsThroughAWholeBible()
    {
        BoxRecorder boxes;
        TMDIChild *bible = openBible(corpusPath(QStringLiteral("KJV.BIB")));
        const QByteArray text = fileBytes(corpusPath(QStringLiteral("KJV.BIB")));
        const QRegularExpression word(QStringLiteral("\\bBabylon\\b"));
        const int expected = int(QString::fromLatin1(text).count(word));
        QVERIFY(expected > 200);
        pressKey(form, Qt::Key_F, Qt::ControlModifier);
        tk::TFindDialog *dialog = standardDialog(bible);
        dialog->findChild<QCheckBox *>(QStringLiteral("WholeWord"))->click();
        dialog->findChild<QCheckBox *>(QStringLiteral("MatchCase"))->click();
        findNext(dialog, QStringLiteral("Babylon"));
        int down = 0;
        qsizetype previous = -1;
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("FindText"));
        while (boxes.texts.isEmpty()) {
            QVERIFY(bible->Memo1->SelStart() > previous);
            previous = bible->Memo1->SelStart();
            QCOMPARE(bible->Memo1->selectedText(), QByteArray("Babylon"));
            ++down;
            QTest::keyClick(field, Qt::Key_Return);
        }
        QCOMPARE(down, expected);
        QCOMPARE(bible->Memo1->SelStart(), previous); // a miss leaves the selection

        boxes.texts.clear();
        dialog->findChild<QRadioButton *>(QStringLiteral("Up"))->click();
        int up = 0;
        while (true) {
            QTest::keyClick(field, Qt::Key_Return);
            if (!boxes.texts.isEmpty())
                break;
            QVERIFY(bible->Memo1->SelStart() < previous);
            previous = bible->Memo1->SelStart();
            ++up;
        }
        QCOMPARE(up, expected - 1); // every occurrence before the last one
        QCOMPARE(bible->Memo1->SelStart(), word.match(QString::fromLatin1(text)).capturedStart());
    }

    // The frame's find searches the note as it is at each press: what was typed since the last press is
    // found, and what was undone since is not.
    void framesFindSeesEveryChangeOfTheNote()
    {
        BoxRecorder boxes;
        form->CreateNotesEditor();
        tk::TTextView *memo = form->activeChild()->textView();
        QTRY_COMPARE(QApplication::focusWidget(), memo->viewWidget());
        QTest::keyClicks(memo->viewWidget(), "In den beginne");
        memo->setSelection(0, 0);
        pressKey(form, Qt::Key_F, Qt::ControlModifier);
        tk::TFindDialog *dialog = standardDialog(form);
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("FindText"));
        findNext(dialog, QStringLiteral("God"));
        QCOMPARE(boxes.texts, QStringList{"Text not found: \"God\""});

        const auto typeIntoTheNote = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text) {
            memo->viewWidget()->activateWindow();
            memo->viewWidget()->setFocus();
            QTRY_VERIFY(memo->viewWidget()->hasFocus());
            QTest::keyClick(memo->viewWidget(), key, modifiers);
            QTest::keyClicks(memo->viewWidget(), text);
            memo->setSelection(0, 0);
        };
        typeIntoTheNote(Qt::Key_End, Qt::ControlModifier, QStringLiteral(" schiep God"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(memo->SelStart(), 22);
        QCOMPARE(selectedText(*memo), QByteArray("God"));

        typeIntoTheNote(Qt::Key_Z, Qt::ControlModifier, QString());
        QVERIFY(!memo->text().contains("God"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(boxes.texts, (QStringList{"Text not found: \"God\"", "Text not found: \"God\""}));
    }

    // Ctrl+F in a notes editor reaches the frame's find command, which searches the note.
    void framesFindSearchesANote()
    {
        BoxRecorder boxes;
        form->CreateNotesEditor();
        tk::TMDIChildForm *note = form->activeChild();
        tk::TTextView *memo = note->textView();
        QTRY_COMPARE(QApplication::focusWidget(), memo->viewWidget());
        QTest::keyClicks(memo->viewWidget(), "In den beginne schiep God");
        pressKey(form, Qt::Key_F, Qt::ControlModifier);
        tk::TFindDialog *dialog = standardDialog(form);
        QVERIFY(dialog && dialog->isVisible());
        dialog->findChild<QRadioButton *>(QStringLiteral("Up"))->click();
        findNext(dialog, QStringLiteral("god"));
        QCOMPARE(memo->SelStart(), 22);
        QCOMPARE(memo->SelLength(), 3);

        // Once the note has closed, Find Next does nothing.
        BoxRecorder yes({true});
        note->close();
        QTRY_COMPARE(form->childForms().size(), 0);
        QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("FindText")), Qt::Key_Return);
        QVERIFY(yes.texts.size() == 1 && yes.kinds.first() == tk::boxes::Kind::Confirmation);
    }
};

VERIMUND_GUI_TEST_MAIN(TestBibleSearch)
#include "tst_biblesearch.moc"
