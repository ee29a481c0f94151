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
#include "toolkit/menus/menu.h"
#include "toolkit/menus/toolbar.h"
#include "toolkit/text/memo.h"
#include "toolkit/windows/dialogs.h"

#include <QClipboard>
#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>

// Each test gets a fresh Program from init and loses it in cleanup, so windows, menus and the
// clipboard never carry over from one test to the next.
class TestNoteEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    // The pointer points into program and is valid only between init and cleanup.
    TMainForm *form = nullptr;

    // The result is null when the active child is not a note, for example a Bible window.
    TNoteEdit *activeNote() const { return qobject_cast<TNoteEdit *>(form->activeChild()); }
    // The menu is reached through the active note's own menu, so a note must be active when this
    // is called.
    tk::TMenu *notesMenu() const { return activeNote()->mainMenu()->menu(QStringLiteral("Notes1")); }
    QAction *notesItem(const char *name) const { return notesMenu()->item(QString::fromLatin1(name))->qaction(); }

    // A note is opened the way a user does, with Ctrl+N on the main form, and the focused note
    // child is returned.
    TNoteEdit *newNote()
    {
        pressKey(form, Qt::Key_N, Qt::ControlModifier);
        return focusedChild<TNoteEdit>(*form);
    }

private Q_SLOTS:
    void init()
    {
        program = std::make_unique<Program>();
        form = &program->mainForm();
        program->show();
        // Waiting until the window is active makes sure the key presses in the test reach it.
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void cleanup()
    {
        program.reset();
        // The clipboard is cleared so that text left by one test cannot enable Paste in the next;
        // the menu test expects Paste to be disabled at first.
        QApplication::clipboard()->clear();
    }

    void newNotesFromKeyMenuAndButton()
    {
        newNote();
        form->mainMenu()->item(QStringLiteral("NewNotes1"))->click();
        QTest::mouseClick(form->ToolBar2->button(QStringLiteral("ToolButton9")), Qt::LeftButton);
        // Ctrl+N, the menu item and the toolbar button each opened one note.
        QCOMPARE(form->childForms().size(), 3);
        for (tk::TMDIChildForm *child : form->childForms()) {
            auto *note = qobject_cast<TNoteEdit *>(child);
            QVERIFY(note);
            QCOMPARE(note->windowTitle(), QStringLiteral("Notes Editor"));
            QVERIFY(note->NoteMemo->isEmpty());
            QVERIFY(!note->NoteMemo->isReadOnly());
        }
        // When a note is active, the menu bar shows a Notes menu in place of the Bible menu.
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Notes", "&Window", "&Help"}));
        QCOMPARE(activeNote()->NoteMemo->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(activeNote()->NoteMemo->font().pixelSize(), 15);
    }

    // Qt keeps the pictures of an icon under that icon's key for the whole run: notes that each made an
    // icon of their own would leave their pictures behind when they close.
    void notesShareOneIcon()
    {
        const TNoteEdit *first = newNote();
        const TNoteEdit *second = newNote();
        QVERIFY(first != second);
        // The icon must not be null, or two null icons could share a key and prove nothing.
        QVERIFY(!first->windowIcon().isNull());
        QCOMPARE(first->windowIcon().cacheKey(), second->windowIcon().cacheKey());
    }

    void openNotes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("a Bible as a note")
            << corpusPath(QStringLiteral("edge/mixed-breaks.txt")) << QByteArray("a\r\nb\r\nc\r\nd");
        // A missing path still opens an empty note, and the check below confirms no message box
        // appears.
        QTest::newRow("missing path") << QStringLiteral("/nergens/preek.TXT") << QByteArray();
    }
    void openNotes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, text);
        BoxRecorder boxes;
        {
            FileDialogAnswer answer(path);
            // The toolbar button opens the file as a note, not as a Bible.
            QTest::mouseClick(form->ToolBar2->button(QStringLiteral("ToolButton4")), Qt::LeftButton);
        }
        TNoteEdit *note = activeNote();
        QVERIFY(note);
        QCOMPARE(note->windowTitle(), QStringLiteral("Notes Editor"));
        QCOMPARE(note->NoteMemo->text(), text);
        QVERIFY(boxes.texts.isEmpty());
        // A note opened from a file does not pass its path to Save As.
        FileDialogAnswer cancel({});
        note->SaveAs1Click();
        QCOMPARE(cancel.shownName, QString());
    }

    void menuShowsItsItemsAndTheirStates()
    {
        TNoteEdit *note = newNote();
        // refresh updates the enabled states before they are read; without it they could be stale.
        notesMenu()->refresh();
        QStringList texts;
        for (QAction *a : notesMenu()->menu()->actions())
            texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts,
                 (QStringList{"Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "Select &All\tCtrl+A", "-", "&Save As",
                              "-", "P&rint...\tCtrl+P"}));
        // Empty note, nothing on the clipboard.
        QVERIFY(!notesItem("Cut1")->isEnabled());
        QVERIFY(!notesItem("Copy1")->isEnabled());
        QVERIFY(!notesItem("Paste1")->isEnabled());
        QVERIFY(!notesItem("SelectAll1")->isEnabled());
        QVERIFY(notesItem("SaveAs1")->isEnabled());
        QVERIFY(notesItem("Print1")->isEnabled());

        QTest::keyClicks(note->NoteMemo, "In den beginne");
        QApplication::clipboard()->setText(QStringLiteral("schiep God"));
        notesMenu()->refresh();
        // Text is typed but nothing is selected, so Cut stays disabled, while Paste and Select All
        // become enabled.
        QVERIFY(!notesItem("Cut1")->isEnabled());
        QVERIFY(notesItem("Paste1")->isEnabled());
        QVERIFY(notesItem("SelectAll1")->isEnabled());

        notesItem("SelectAll1")->trigger();
        // "In den beginne" is 14 characters, so Select All selects all of them.
        QCOMPARE(note->NoteMemo->SelLength(), 14);
        notesMenu()->refresh();
        QVERIFY(notesItem("Cut1")->isEnabled());
        QVERIFY(notesItem("Copy1")->isEnabled());

        notesItem("Copy1")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("In den beginne"));
        notesItem("Cut1")->trigger();
        QVERIFY(note->NoteMemo->isEmpty());
        notesMenu()->refresh();
        notesItem("Paste1")->trigger();
        // Paste is triggered twice on the emptied note, so the text appears twice.
        notesItem("Paste1")->trigger();
        QCOMPARE(note->NoteMemo->text(), QByteArray("In den beginneIn den beginne"));
        // Focus returns to the memo after a menu action.
        QCOMPARE(QApplication::focusWidget(), note->NoteMemo);
    }

    void editingKeys()
    {
        TNoteEdit *note = newNote();
        QTest::keyClicks(note->NoteMemo, "God");
        // Tab, pressed on the form, inserts a tab in the note rather than moving focus, as the
        // focus check confirms.
        pressKey(form, Qt::Key_Tab);
        QTest::keyClicks(note->NoteMemo, "en");
        pressKey(form, Qt::Key_Return);
        QTest::keyClicks(note->NoteMemo, "god");
        QCOMPARE(note->NoteMemo->text(), QByteArray("God\ten\r\ngod"));
        QCOMPARE(QApplication::focusWidget(), note->NoteMemo);

        // Shift+Home selects "god" on the last line, and Delete removes it but keeps the break.
        pressKey(form, Qt::Key_Home, Qt::ShiftModifier);
        pressKey(form, Qt::Key_Delete);
        QCOMPARE(note->NoteMemo->text(), QByteArray("God\ten\r\n"));
        pressKey(form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(note->NoteMemo->text(), QByteArray("God\ten\r\ngod"));
        pressKey(form, Qt::Key_A, Qt::ControlModifier);
        // "God\ten\r\ngod" is 3+1+2+2+3 = 11 bytes, with the break counted as two.
        QCOMPARE(note->NoteMemo->SelLength(), 11);
        pressKey(form, Qt::Key_X, Qt::ControlModifier); // with a selection: Cut
        QVERIFY(note->NoteMemo->isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("God\ten\r\ngod"));
        pressKey(form, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(note->NoteMemo->text(), QByteArray("God\ten\r\ngod"));
    }

    void saveAsWritesTheNoteAndRemembersThePath()
    {
        QTemporaryDir dir;
        TNoteEdit *note = newNote();
        QTest::keyClicks(note->NoteMemo, "Preek\tGenesis 1:1");
        pressKey(form, Qt::Key_Return);
        const QString first = dir.filePath(QStringLiteral("preek")); // no extension: saved as typed
        {
            FileDialogAnswer answer(first);
            notesItem("SaveAs1")->trigger();
            // The first Save As shows no name and at most one filter.
            QCOMPARE(answer.shownName, QString());
            QVERIFY(answer.shownFilters.size() <= 1);
        }
        QCOMPARE(fileBytes(first), QByteArray("Preek\tGenesis 1:1\r\n"));
        // Only "preek" exists in the folder, so no extension was added.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"preek"});
        QCOMPARE(note->windowTitle(), QStringLiteral("Notes Editor"));
        // Saving does not clear the undo history.
        QVERIFY(note->NoteMemo->document()->isUndoAvailable());

        const QString second = dir.filePath(QStringLiteral("preek2.TXT"));
        {
            FileDialogAnswer answer(second);
            notesItem("SaveAs1")->trigger();
            // The whole path, as the program finds the name box: if Qt's dialog changes, this says so.
            QCOMPARE(answer.shownName, first);
        }
        QCOMPARE(fileBytes(second), QByteArray("Preek\tGenesis 1:1\r\n"));

        // Another window's dialog starts empty.
        newNote();
        // Another note's Save As does not show the path remembered by the first note.
        FileDialogAnswer answer({});
        activeNote()->SaveAs1Click();
        QCOMPARE(answer.shownName, QString());
    }

    // The name typed is the name saved under, double quotes and all; another file is neither asked about
    // nor touched (Qt's own dialog reads q"x.txt as the quoted name x.txt).
    void saveAsTakesTheNameAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("quote inside") << "q\"x.txt";
        QTest::newRow("quoted") << "\"x.txt\"";
        QTest::newRow("quote at the end") << "x.txt\"";
    }
    void saveAsTakesTheNameAsTyped()
    {
        QFETCH(QString, typed);
        QTemporaryDir dir;
        // A file x.txt is made first, so a quoted name read as x.txt would show up as a change to
        // it.
        const QString other = dir.filePath(QStringLiteral("x.txt"));
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("andere preek");
        file.close();

        BoxRecorder boxes;
        TNoteEdit *note = newNote();
        QTest::keyClicks(note->NoteMemo, "nieuwe preek");
        const QString path = dir.filePath(typed);
        {
            FileDialogAnswer answer(path, QString(), true);
            notesItem("SaveAs1")->trigger();
            // The dialog closes, and no replace question is asked because the typed name did not
            // exist yet.
            QVERIFY(!answer.stayedOpen);
            QCOMPARE(answer.replaceQuestion, QString());
        }
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(fileBytes(path), QByteArray("nieuwe preek"));
        QCOMPARE(fileBytes(other), QByteArray("andere preek"));
        // Two files: the one saved under the typed name, and the untouched x.txt.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);

        // Saved again under the same name: the question names that file, and Yes replaces it.
        QTest::keyClicks(note->NoteMemo, " twee");
        {
            FileDialogAnswer answer(path, QString(), true);
            notesItem("SaveAs1")->trigger();
            // The second Save As shows the path saved under before.
            QCOMPARE(answer.shownName, path);
            // On failure, the question and the folder's file names are printed.
            QVERIFY2(answer.replaceQuestion.startsWith(typed + QStringLiteral(" already exists")),
                     qPrintable(answer.replaceQuestion + QDir(dir.path()).entryList(QDir::Files).join(u'|')));
        }
        QCOMPARE(fileBytes(path), QByteArray("nieuwe preek twee"));
        QCOMPARE(fileBytes(other), QByteArray("andere preek"));
    }

    // A name longer than the file system takes closes the dialog like any other and fails as saving does.
    void saveAsTooLongNameFails()
    {
        QTemporaryDir dir;
        // 296 a's plus ".txt" make a name of 300 characters.
        const QString path = dir.filePath(QString(296, QLatin1Char('a')) + QStringLiteral(".txt"));
        BoxRecorder boxes;
        TNoteEdit *note = newNote();
        QTest::keyClicks(note->NoteMemo, "preek");
        {
            FileDialogAnswer answer(path, QString(), true);
            notesItem("SaveAs1")->trigger();
            QVERIFY2(!answer.stayedOpen, "the dialog stayed open");
        }
        // Exactly one error box is shown, naming the full path.
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Error});
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Cannot create file ") + path + QStringLiteral(".")});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        // The note keeps its text after the failure.
        QCOMPARE(note->NoteMemo->text(), QByteArray("preek"));
    }

    void failedSaveKeepsTheOldFileAndTheNote()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alleen-lezen.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("oude preek");
        old.close();
        // The file is made readable only, so writing to it fails after the replace question.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

        BoxRecorder boxes;
        TNoteEdit *note = newNote();
        QTest::keyClicks(note->NoteMemo, "nieuwe preek");
        FileDialogAnswer answer(path);
        notesItem("SaveAs1")->trigger();
        // The replace question names the file before the save fails.
        QVERIFY(answer.replaceQuestion.contains(QStringLiteral("alleen-lezen.txt")));
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Error});
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Cannot create file ") + path + QStringLiteral(".")});
        QCOMPARE(fileBytes(path), QByteArray("oude preek"));
        QCOMPARE(note->NoteMemo->text(), QByteArray("nieuwe preek"));
        // The note stays open after the failed save.
        QVERIFY(form->childForms().contains(note));
    }

    void closingAsksEveryTime_data() { confirmationAnswers(); }
    void closingAsksEveryTime()
    {
        QFETCH(QString, how);
        // The QPointer becomes null once the note is deleted, so the test can tell whether the
        // note closed.
        QPointer<TNoteEdit> note = newNote();
        QTest::keyClicks(note->NoteMemo, "niet bewaard");
        QString asked;
        answerConfirmation(how, &asked);
        // Ctrl+F4 closes the active child, which asks the note's question.
        pressKey(form, Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(asked, kNoteQuestion);
        if (how == QLatin1String("yes")) {
            // QTRY_VERIFY waits, because the note is deleted later from the event loop, not during
            // the close.
            QTRY_VERIFY(!note);
            QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Window", "&Help"}));
            return;
        }
        idle();
        // When the question is not answered yes, the note stays open, minimized, with its text.
        QVERIFY(note && note->isMinimized());
        QCOMPARE(note->NoteMemo->text(), QByteArray("niet bewaard"));
        // Asked again next time, also for an untouched note.
        BoxRecorder boxes({false});
        note->close();
        QCOMPARE(boxes.texts.size(), 1);
    }

    void menuFollowsTheActiveChild()
    {
        // A Bible path that does not exist still opens a Bible child, as the Bible menu shows.
        form->OpenBibleFile(QStringLiteral("/nergens/een.BIB"));
        auto *bible = form->activeChild();
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Bible", "&Window", "&Help"}));
        newNote();
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Notes", "&Window", "&Help"}));
        // Activating the Bible child again brings its menu back.
        form->clientArea()->setActiveSubWindow(bible);
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Bible", "&Window", "&Help"}));
    }
};

VERIMUND_GUI_TEST_MAIN(TestNoteEdit)
#include "tst_noteedit.moc"
