// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bible/CHILDWIN.h"
#include "childwindows.h"
#include "corpus.h"
#include "guitest.h"
#include "questions.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "toolkit/core/codepage.h"
#include "toolkit/menus/menu.h"
#include "toolkit/menus/toolbar.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/text/memo.h"
#include "toolkit/text/readview.h"
#include "toolkit/windows/dialogs.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QWindow>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolTip>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The texts of a menu's visible entries, as the menu shows them when it opens.
QStringList openedMenu(tk::TMenu *menu)
{
    // The refresh comes before the actions are read, so the list matches what the menu would show
    // on opening rather than what it held when last built; windowListWithTenChildren calls this
    // again after activating a window for that reason.
    menu->refresh();
    QStringList texts;
    // Hidden actions are skipped, and a separator becomes "-", so expected lists read like the
    // menu itself; an entry's text keeps its shortcut after a tab, as in "&Open Bible\tCtrl+O".
    for (QAction *action : menu->menu()->actions()) {
        if (action->isVisible())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// The names a file dialog's list shows, sorted.
QStringList listedNames(const QListView *view)
{
    QStringList names;
    // Only the rows under the view's root index are read, which are the entries of the folder the
    // dialog is showing; column 0 holds the name.
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names.append(view->model()->index(row, 0, view->rootIndex()).data().toString());
    // The order of the model's rows can depend on the dialog's sort settings and on when each file
    // appears, so the names are sorted to compare them with fixed lists.
    names.sort();
    return names;
}

} // namespace

// Each test gets a new Program from init and loses it in cleanup, so every test starts with the
// frame alone, no child windows and no dialog hook left over from another test.
class TestMainForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    // Points into the Program that init creates; it is not owned here and is only valid until
    // cleanup resets program.
    TMainForm *form = nullptr;

    // qobject_cast gives null when there is no active child or when it is not a Bible window (a
    // notes editor, for one), so callers check the result before using it.
    TMDIChild *activeBible() const { return qobject_cast<TMDIChild *>(form->activeChild()); }
    // Tool-bar buttons and menus are found by object name, so the tests keep working when captions
    // or positions change.
    QAbstractButton *button(const char *name) const { return form->ToolBar2->button(QString::fromLatin1(name)); }
    tk::TMenu *menu(const char *name) const { return form->mainMenu()->menu(QString::fromLatin1(name)); }

private Q_SLOTS:
    void init()
    {
        // The frame comes from the Program and is shown through it; the test waits until the frame
        // is the active window before any key is pressed, since pressKey targets the form.
        program = std::make_unique<Program>();
        form = &program->mainForm();
        program->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        idle();
    }
    void cleanup()
    {
        // The hook is cleared before the Program goes, so a hook that captured one test's locals
        // is never called by a file dialog in a later test.
        tk::TOpenDialog::setShownHook({});
        program.reset();
    }

    void startsAsDesigned()
    {
        // Title, icon, geometry, heights and colour are exact values, so any change to the form's
        // layout or look shows up here first.
        QCOMPARE(form->windowTitle(), QStringLiteral("Verimund v1.0"));
        QCOMPARE(form->windowIcon().pixmap(16, 16).toImage(),
                 QIcon(QStringLiteral(":/images/gear.svg")).pixmap(16, 16).toImage());
        // frameGeometry includes the window frame, so this checks the outer position and size, not
        // only the client area.
        QCOMPARE(form->frameGeometry(), QRect(194, 107, 591, 470));
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Window", "&Help"}));
        QCOMPARE(form->childForms().size(), 0);
        QCOMPARE(form->ToolBar2->height(), 34);
        QCOMPARE(form->statusBar()->height(), 21);
        QCOMPARE(form->clientArea()->background().color(), QColor(128, 128, 128));
        // These four start disabled: later tests show Copy and Paste enabled by a selection or by
        // clipboard text, and the two tilings by open windows.
        for (const char *name : {"ToolButton5", "ToolButton6", "ToolButton10", "ToolButton11"})
            QVERIFY2(!button(name)->isEnabled(), name);
        for (const char *name : {"ToolButton1", "ToolButton4", "ToolButton9", "ToolButton2", "BCloseProgram"})
            QVERIFY2(button(name)->isEnabled(), name);
        QCOMPARE(button("BCloseProgram")->text(), QStringLiteral("E&xit"));
        QCOMPARE(button("BCloseProgram")->geometry(), QRect(241, 2, 71, 24));
        QCOMPARE(button("ToolButton11")->geometry(), QRect(165, 2, 23, 24));
    }

    void menusShowTheirItems()
    {
        // The text after the tab is the shortcut as the menu shows it; separators appear as "-".
        QCOMPARE(openedMenu(menu("File1")),
                 (QStringList{"&Open Bible\tCtrl+O", "-", "&New Notes\tCtrl+N", "O&pen Notes", "-", "E&xit\tCtrl+X"}));
        QCOMPARE(openedMenu(menu("Window1")),
                 (QStringList{"&Cascade", "Tile &Horizontally", "Tile &Vertically", "&Minimize All", "&Arrange All"}));
        QCOMPARE(openedMenu(menu("Help1")), (QStringList{"&Verimund", "-", "&About..."}));
        // With no child window open, no Window command applies, so every item of that menu is
        // disabled.
        for (tk::TMenuItem *item : menu("Window1")->items())
            QVERIFY(!item->qaction()->isEnabled());
        for (tk::TMenuItem *item : menu("File1")->items())
            QVERIFY(item->qaction()->isEnabled());
        // The Help menu's first item is disabled while About stays enabled;
        // disabledItemsAndPassedOverTitles relies on this.
        QVERIFY(!menu("Help1")->item(QStringLiteral("Verimund1"))->qaction()->isEnabled());
        QVERIFY(menu("Help1")->item(QStringLiteral("HelpAboutItem"))->qaction()->isEnabled());
    }

    void openBible_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("KJV") << corpusPath(QStringLiteral("KJV.BIB"));
        // A file holding every byte above 127 checks that the loaded text keeps each byte as it
        // was.
        QTest::newRow("every high byte") << corpusPath(QStringLiteral("edge/cp1252-high.txt"));
    }
    void openBible()
    {
        QFETCH(QString, file);
        // The recorder is made before the key press so that any box shown during the load is
        // recorded; a clean load shows none.
        BoxRecorder boxes;
        FileDialogAnswer answer(file);
        pressKey(form, Qt::Key_O, Qt::ControlModifier);
        TMDIChild *bible = activeBible();
        QVERIFY(bible);
        QCOMPARE(bible->windowTitle(), file);
        // text() gives bytes, compared with the file's own bytes, so the text view must hold the
        // file unchanged, line breaks and high bytes included.
        QCOMPARE(bible->Memo1->text(), fileBytes(file));
        // Focus reaches the text view through queued events after the window opens, so the
        // comparison is retried.
        QTRY_COMPARE(QApplication::focusWidget(), bible->Memo1);
        QCOMPARE(bible->Memo1->SelStart(), 0);
        // Any override cursor set during the load must have been removed by the time the load
        // returns.
        QVERIFY(!QApplication::overrideCursor());
        // Opening a Bible window merges its menu into the bar between File and Window.
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Bible", "&Window", "&Help"}));
        QVERIFY(boxes.texts.isEmpty());
    }

    void missingPathGivesAnEmptyWindowAndNoMessage()
    {
        BoxRecorder boxes;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Nergens.BIB"));
        FileDialogAnswer answer(path);
        // This opens through the tool-bar button rather than Ctrl+O, covering the second way to
        // the same command.
        QTest::mouseClick(button("ToolButton1"), Qt::LeftButton);
        QVERIFY(activeBible());
        QCOMPARE(activeBible()->windowTitle(), path);
        QVERIFY(activeBible()->Memo1->isEmpty());
        QVERIFY(boxes.texts.isEmpty());
        // Copy is checked only after idle, so the button's state has been brought up to date; an
        // empty text has nothing to copy.
        idle();
        QVERIFY(!button("ToolButton5")->isEnabled());
    }

    void failedLoadShowsTheErrorBox()
    {
        QTemporaryDir dir;
        // A name ending in ")" makes the error text end in a bracket, which the expected text
        // below depends on.
        const QString path = dir.filePath(QStringLiteral("Bezet (1)"));
        QFile::copy(corpusPath(QStringLiteral("edge/mixed-breaks.txt")), path);
        // Another program holds the file open for writing.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        // l_start and l_len are left zero, which locks the whole file; F_OFD_SETLK takes an
        // open-file-description lock, which conflicts with other descriptors even in the same
        // process, whereas a classic process-owned POSIX lock would not conflict with the
        // program's own later open of the file.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &lock), 0);

        BoxRecorder boxes;
        FileDialogAnswer answer(path);
        pressKey(form, Qt::Key_O, Qt::ControlModifier);
        ::close(fd);
        // Exactly one box, of the Error kind, with no further message or question.
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Error});
        // The path ends in ")", so no full stop is added.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Cannot open file ") + path});
        // A failed load still leaves a window titled with the path, holding no text.
        QVERIFY(activeBible());
        QCOMPARE(activeBible()->windowTitle(), path);
        QVERIFY(activeBible()->Memo1->isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The active Bible window's menu joins the bar between File and Window and leaves with it.
    void bibleMenuJoinsTheBar()
    {
        // Each Ctrl+F4 below asks the Bible window question once, which is why two boxes are
        // expected at the end.
        BoxRecorder boxes({true, true});
        // A path that does not exist is enough here: as missingPathGivesAnEmptyWindowAndNoMessage
        // shows, it opens an empty window.
        form->OpenBibleFile(QStringLiteral("/nergens/een.BIB"));
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Bible", "&Window", "&Help"}));
        auto *bible = activeBible();
        // The Search menu belongs to the child's own menu bar; the frame shows it through merging,
        // not by holding a copy.
        tk::TMenu *bibleMenu = bible->mainMenu()->menu(QStringLiteral("Search1"));
        QCOMPARE(openedMenu(bibleMenu), (QStringList{"&Search\tCtrl+S", "Search &Again\tF3", "-", "&Copy\tCtrl+C"}));
        // Copy starts disabled because the empty text has no selection.
        QVERIFY(!bibleMenu->item(QStringLiteral("Copy1"))->qaction()->isEnabled());

        form->OpenBibleFile(QStringLiteral("/nergens/twee.BIB"));
        QCOMPARE(form->childForms().size(), 2);
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Bible", "&Window", "&Help"}));
        // Closing the active one of two shows the other's menu.
        pressKey(form, Qt::Key_F4, Qt::ControlModifier);
        // Closing goes through a question and window activation events, so the count and the
        // active child are waited for.
        QTRY_COMPARE(form->childForms().size(), 1);
        QTRY_COMPARE(form->activeChild(), static_cast<tk::TMDIChildForm *>(bible));
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Bible", "&Window", "&Help"}));
        // The surviving window's own menu object is the one merged into the bar again.
        QVERIFY(form->mergedMenus().contains(bibleMenu));
        pressKey(form, Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(form->childForms().size(), 0);
        QTRY_COMPARE(menuBarTitles(*form), (QStringList{"&File", "&Window", "&Help"}));
        // One question per Ctrl+F4, both the Bible window question.
        QCOMPARE(boxes.texts, (QStringList{kBibleQuestion, kBibleQuestion}));
    }

    // Closing a Bible window asks; only Yes removes it, anything else leaves it minimised.
    void closingABibleWindowAsks_data() { confirmationAnswers(); }
    void closingABibleWindowAsks()
    {
        // The rows come from confirmationAnswers; only "yes" is treated apart here, every other
        // answer is expected to keep the window.
        QFETCH(QString, how);
        form->OpenBibleFile(corpusPath(QStringLiteral("edge/two-crlf.txt")));
        // A QPointer turns null when its object is destroyed, which is how the yes branch sees the
        // window removed.
        QPointer<TMDIChild> bible = activeBible();
        QString asked;
        answerConfirmation(how, &asked);
        bible->close(); // the close box's request
        // The question is asked on every close request, whatever the answer turns out to be.
        QCOMPARE(asked, kBibleQuestion);
        if (how == QLatin1String("yes")) {
            QTRY_VERIFY(!bible);
            QCOMPARE(form->childForms().size(), 0);
        } else {
            idle();
            QVERIFY(bible);
            QVERIFY(bible->isMinimized());
            // The minimised window keeps its text unchanged: the two CRLF line breaks of the file.
            QCOMPARE(bible->Memo1->text(), QByteArray("\r\n\r\n"));
        }
    }

    // Each path holds an "&": the menu must double it to "&&" so it is not taken as a mnemonic,
    // while the leading "&1 " gives each entry a digit mnemonic.
    void windowListWithTenChildren()
    {
        for (int i = 1; i <= 10; ++i)
            form->OpenBibleFile(QStringLiteral("/nergens/%1&B.BIB").arg(i));
        const QStringList texts = openedMenu(menu("Window1"));
        // Five Window commands, a separator, nine window entries and one entry for the rest: 16 in
        // all.
        QCOMPARE(texts.size(), 5 + 1 + 9 + 1);
        // Index 6 is the first window entry, after the commands at 0 to 4 and the separator at 5.
        QCOMPARE(texts[6], QStringLiteral("&1 /nergens/1&&B.BIB"));
        QCOMPARE(texts[13], QStringLiteral("&8 /nergens/8&&B.BIB"));
        QCOMPARE(texts[15], QStringLiteral("M&ore Windows..."));
        // The active (last opened) one is beyond the ninth: it takes the ninth place, checked.
        QCOMPARE(texts[14], QStringLiteral("&9 /nergens/10&&B.BIB"));
        // The window entries are taken from index 6; in the ten windows case that is nine entries
        // and the "More Windows" entry at index 9.
        QList<QAction *> entries = menu("Window1")->menu()->actions().mid(6);
        // Only the entry standing for the active window, at index 8, is checked.
        for (qsizetype i = 0; i < 9; ++i)
            QCOMPARE(entries[i]->isChecked(), i == 8);

        // Choosing an entry activates its window, which is then checked.
        entries[2]->trigger();
        QCOMPARE(form->activeChild()->windowTitle(), QStringLiteral("/nergens/3&B.BIB"));
        openedMenu(menu("Window1"));
        entries = menu("Window1")->menu()->actions().mid(6);
        QVERIFY(entries[2]->isChecked());
        QVERIFY(!entries[0]->isChecked());

        // The entry after the ninth lists all ten, the active one chosen.
        whenModalShown([](QWidget *dialog) {
            auto *list = dialog->findChild<QAbstractItemView *>();
            QVERIFY(list);
            QCOMPARE(list->model()->rowCount(), 10);
            // Row 2 is the third window, active since the trigger above; the test then chooses row
            // 9, the tenth window, and accepts with Return.
            QCOMPARE(list->currentIndex().row(), 2);
            list->setCurrentIndex(list->model()->index(9, 0));
            QTest::keyClick(list, Qt::Key_Return);
        });
        // Index 9 of the entries is "M&ore Windows...", the entry after the ninth window.
        entries[9]->trigger();
        QCOMPARE(form->activeChild()->windowTitle(), QStringLiteral("/nergens/10&B.BIB"));
    }

    // Windows with the same caption: the dialog starts on the active window itself, not on its namesake.
    void moreWindowsStartsOnTheActiveWindow()
    {
        // All ten windows share one caption, so finding the active window by its caption would
        // land on the first row, not on row 6.
        for (int i = 1; i <= 10; ++i)
            form->OpenBibleFile(QStringLiteral("/nergens/zelfde.BIB"));
        form->clientArea()->setActiveSubWindow(form->childForms()[6]);
        int chosen = -1;
        whenModalShown([&chosen](QWidget *dialog) {
            auto *list = dialog->findChild<QAbstractItemView *>();
            chosen = list->currentIndex().row();
            QTest::keyClick(list, Qt::Key_Escape);
        });
        openedMenu(menu("Window1"));
        // The last action of the Window menu is the entry that opens the list of all windows.
        menu("Window1")->menu()->actions().constLast()->trigger();
        QCOMPARE(chosen, 6);
    }

    // A minimised window chosen from the Window menu comes back restored, as the desktop's frame does.
    void choosingAMinimisedWindowRestoresIt()
    {
        form->OpenBibleFile(QStringLiteral("/nergens/1.BIB"));
        form->OpenBibleFile(QStringLiteral("/nergens/2.BIB"));
        // The first window is minimised and another made active, so choosing the first from the
        // menu must both activate and restore it.
        tk::TMDIChildForm *first = form->childForms().first();
        first->showMinimized();
        form->clientArea()->setActiveSubWindow(form->childForms().last());
        openedMenu(menu("Window1"));
        // The first window entry, at index 6 of the actions, stands for 1.BIB.
        menu("Window1")->menu()->actions().mid(6).first()->trigger();
        QCOMPARE(form->activeChild(), first);
        // Restoring completes through window events, so the state is waited for.
        QTRY_VERIFY(!first->isMinimized());
        QVERIFY(first->isVisible());
    }

    // "[*]" is Qt's mark of a modified window: a path holding it is still shown character for character.
    void captionShowsThePathAsItIs()
    {
        // Qt's window-title handling treats "[*]" as the place of the modified mark and leaves it
        // out of an unmodified title, so a path like this tests that the caption, the menu entry
        // and the frame title all keep it.
        const QString path = QStringLiteral("/nergens/[*]/boek[*][*].BIB");
        form->OpenBibleFile(path);
        tk::TMDIChildForm *child = form->activeChild();
        QCOMPARE(child->caption(), path);
        QCOMPARE(openedMenu(menu("Window1")).constLast(), QStringLiteral("&1 ") + path);
        // A maximised child's caption joins the frame's title in brackets; restoring it leaves the
        // frame's title alone again.
        child->showMaximized();
        QTRY_COMPARE(form->windowHandle()->title(), QStringLiteral("Verimund v1.0 - [%1]").arg(path));
        child->showNormal();
        QTRY_COMPARE(form->windowHandle()->title(), QStringLiteral("Verimund v1.0"));
    }

    // A very long path fits the screen in the Window menu, its middle left out; the caption keeps it whole.
    void longPathShortenedInTheWindowMenu()
    {
        // Some 267 characters, long enough that the menu entry must be shortened.
        const QString path = QStringLiteral("/bijbels/") + QString(250, QLatin1Char('x')) + QStringLiteral("/KJV.BIB");
        form->OpenBibleFile(path);
        QCOMPARE(form->activeChild()->caption(), path);
        const QString entry = openedMenu(menu("Window1")).constLast();
        // The entry keeps the start and end of the path and puts a U+2026 ellipsis in place of the
        // middle.
        QVERIFY2(entry.startsWith(QStringLiteral("&1 /bijbels/xx")), qPrintable(entry));
        QVERIFY2(entry.endsWith(QStringLiteral("xx/KJV.BIB")), qPrintable(entry));
        QVERIFY2(entry.contains(QChar(0x2026)), qPrintable(entry));
        QMenu *shown = menu("Window1")->menu();
        // The Window menu must stay within three quarters of the screen's available width.
        QVERIFY(shown->sizeHint().width() <= form->screen()->availableGeometry().width() * 3 / 4);
    }

    // Minimize All minimises every window, also when one of them is maximised, by its menu item and by
    // its key path through the menu.
    void minimizeAllBesideAMaximisedWindow_data()
    {
        QTest::addColumn<int>("windows");
        QTest::addColumn<bool>("byKeys");
        // Two ways in: clicking the menu item with two windows, and Alt+W then M with three.
        QTest::newRow("two, menu item") << 2 << false;
        QTest::newRow("three, Alt+W M") << 3 << true;
    }
    void minimizeAllBesideAMaximisedWindow()
    {
        QFETCH(int, windows);
        QFETCH(bool, byKeys);
        for (int i = 1; i <= windows; ++i)
            form->OpenBibleFile(QStringLiteral("/nergens/%1.BIB").arg(i));
        // The title is waited for so the child is really maximised before Minimize All runs.
        form->activeChild()->showMaximized();
        QTRY_COMPARE(form->windowHandle()->title(), QStringLiteral("Verimund v1.0 - [/nergens/%1.BIB]").arg(windows));
        if (byKeys) {
            pressKey(form, Qt::Key_W, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            // M picks "&Minimize All" by its mnemonic in the popup Alt+W opened.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_M);
        } else {
            menu("Window1")->item(QStringLiteral("WindowMinimizeItem"))->click();
        }
        // Every child must be minimised, the one that was maximised too.
        for (tk::TMDIChildForm *child : form->childForms())
            QTRY_VERIFY2(child->isMinimized(), qPrintable(child->caption()));
        // With no maximised child left, the frame's title goes back to the program name alone.
        QTRY_COMPARE(form->windowHandle()->title(), QStringLiteral("Verimund v1.0"));
    }

    // Closing the active window activates the one that was active before it, maximised if it was.
    void closingActivatesThePreviousWindow_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void closingActivatesThePreviousWindow()
    {
        QFETCH(bool, maximised);
        for (int i = 1; i <= 3; ++i)
            form->OpenBibleFile(QStringLiteral("/nergens/%1.BIB").arg(i));
        // The list is kept so that windows can be found by creation order after one of them has
        // closed.
        const QList<tk::TMDIChildForm *> children = form->childForms();
        // Active in turn: 2, 3, 1; then 1 is closed, and 3 is next, not 2 beside it in creation order.
        for (int i : {1, 2, 0})
            form->clientArea()->setActiveSubWindow(children[i]);
        // Maximising the window about to close checks that the next active window takes over its
        // maximised state.
        if (maximised)
            children[0]->showMaximized();
        // Ctrl+F4 on a Bible window asks first, so the recorder is set up before the key press.
        BoxRecorder yes({true});
        pressKey(form, Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(form->childForms().size(), 2);
        QCOMPARE(form->activeChild(), children[2]);
        QCOMPARE(children[2]->isMaximized(), maximised);
        // Focus moves into the newly active window's text view, not left on the frame.
        QTRY_COMPARE(QApplication::focusWidget(), children[2]->textView()->viewWidget());
    }

    // Cascade and the tilings leave the row of minimised windows free: their bars stay in sight.
    void tilingsKeepClearOfMinimisedWindows_data()
    {
        QTest::addColumn<QString>("button"); // a tool-bar button, or an item of the Window menu
        QTest::addColumn<bool>("fills");     // the windows fill the area above the row
        QTest::newRow("one above the other") << "ToolButton10" << true;
        QTest::newRow("side by side") << "ToolButton11" << true;
        QTest::newRow("cascade") << "WindowCascadeItem" << false;
    }
    void tilingsKeepClearOfMinimisedWindows()
    {
        QFETCH(QString, button);
        QFETCH(bool, fills);
        // Enough windows for a round of the cascade to reach the bottom of the client area.
        for (int i = 1; i <= 9; ++i)
            form->OpenBibleFile(QStringLiteral("/nergens/%1.BIB").arg(i));
        // The first window is minimised, so its icon sits on the bottom row that the arrangements
        // must leave free.
        tk::TMDIChildForm *icon = form->childForms().first();
        icon->showMinimized();
        idle();
        // For a name that is not a Window-menu item the lookup gives null, and the name is taken
        // as a tool-bar button instead.
        if (tk::TMenuItem *item = menu("Window1")->item(button))
            item->click();
        else
            QTest::mouseClick(this->button(qPrintable(button)), Qt::LeftButton);
        // Children's geometries are relative to the viewport, so the area starts at (0, 0) with
        // the viewport's size.
        const QRect area(QPoint(0, 0), form->clientArea()->viewport()->size());
        // The strip above the icon ends one pixel above its top: with a viewport 400 high and the
        // icon's top at 370, it covers rows 0 to 369.
        const QRect above(area.topLeft(), QPoint(area.right(), icon->geometry().top() - 1));
        QVERIFY(icon->isMinimized());
        QVERIFY(area.contains(icon->geometry()));
        QCOMPARE(icon->geometry().bottom(), area.bottom());
        QRect tiles;
        // The first child is skipped, as it is the minimised one.
        for (tk::TMDIChildForm *child : form->childForms().mid(1)) {
            QVERIFY(!child->isMinimized());
            QVERIFY2(above.contains(child->geometry()), qPrintable(child->caption()));
            // The union of all tiles; for the two tilings it must cover the strip above the icon
            // exactly.
            tiles |= child->geometry();
        }
        if (fills)
            QCOMPARE(tiles, above);
        else
            QCOMPARE(tiles.topLeft(), above.topLeft());
    }

    void windowCommandsArrangeTheChildren()
    {
        for (int i = 1; i <= 3; ++i)
            form->OpenBibleFile(QStringLiteral("/nergens/%1.BIB").arg(i));
        idle();
        // With windows open, both tiling buttons are enabled.
        QVERIFY(button("ToolButton10")->isEnabled());
        QVERIFY(button("ToolButton11")->isEnabled());
        const QRect area(QPoint(0, 0), form->clientArea()->viewport()->size());

        // Side by side: every child spans the full height at the top, and the widths add up to the
        // area's width, so there is no gap left over.
        QTest::mouseClick(button("ToolButton11"), Qt::LeftButton); // side by side
        QList<tk::TMDIChildForm *> children = form->childForms();
        int width = 0;
        for (tk::TMDIChildForm *child : children) {
            QCOMPARE(child->geometry().top(), 0);
            QCOMPARE(child->geometry().height(), area.height());
            width += child->width();
        }
        QCOMPARE(width, area.width());

        // One above the other: every child spans the full width from the left edge, and the
        // heights add up to the area's height.
        QTest::mouseClick(button("ToolButton10"), Qt::LeftButton); // one above the other
        int height = 0;
        for (tk::TMDIChildForm *child : children) {
            QCOMPARE(child->geometry().left(), 0);
            QCOMPARE(child->geometry().width(), area.width());
            height += child->height();
        }
        QCOMPARE(height, area.height());

        menu("Window1")->item(QStringLiteral("WindowCascadeItem"))->click();
        QList<QPoint> corners;
        for (tk::TMDIChildForm *child : children)
            corners.append(child->geometry().topLeft());
        // Corners are sorted by height, so the first is the top window and the second the next
        // step of the cascade.
        std::sort(corners.begin(), corners.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
        QCOMPARE(corners.first(), QPoint(0, 0));
        // The second corner lies down and to the right by the same amount in x and y, the diagonal
        // step of a cascade.
        QVERIFY(corners[1].x() > 0 && corners[1].x() == corners[1].y());
        // The active window lies on top.
        QCOMPARE(form->clientArea()->subWindowList(QMdiArea::StackingOrder).last(), form->activeChild());

        menu("Window1")->item(QStringLiteral("WindowMinimizeItem"))->click();
        for (tk::TMDIChildForm *child : children)
            QVERIFY(child->isMinimized());
        // Arrange lines up the minimised windows; each one must lie inside the area and overlap
        // none placed before it.
        menu("Window1")->item(QStringLiteral("WindowArrangeItem"))->click();
        // Lined up from the bottom-left corner, left to right, a new row above when one is full.
        QCOMPARE(children[0]->geometry().bottomLeft(), area.bottomLeft());
        for (qsizetype i = 0; i < children.size(); ++i) {
            QVERIFY(children[i]->isMinimized());
            QVERIFY(area.contains(children[i]->geometry()));
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY(!children[i]->geometry().intersects(children[j]->geometry()));
        }
        // The second fits beside the first on the bottom row.
        QCOMPARE(children[1]->geometry().bottom(), area.bottom());
    }

    // The keys that reach Exit (X, Alt+X, Ctrl+X) are rows of tst_keytable.
    void exitAsksInDutch_data()
    {
        // way 0 clicks the File menu's Exit item, 1 clicks the Exit button on the tool bar.
        QTest::addColumn<int>("way"); // 0 menu item, 1 button
        QTest::addColumn<bool>("yes");
        QTest::newRow("menu, No") << 0 << false;
        QTest::newRow("menu, Yes") << 0 << true;
        QTest::newRow("button, Yes") << 1 << true;
    }
    void exitAsksInDutch()
    {
        QFETCH(int, way);
        QFETCH(bool, yes);
        BoxRecorder boxes({yes});
        switch (way) {
        case 0:
            menu("File1")->item(QStringLiteral("FileExitItem"))->click();
            break;
        case 1:
            QTest::mouseClick(button("BCloseProgram"), Qt::LeftButton);
            break;
        }
        // Exactly one box is shown, a Confirmation asking the exit question.
        QCOMPARE(boxes.texts, QStringList{kExitQuestion});
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Confirmation});
        // Only a Yes answer hides the frame; No leaves it shown.
        QCOMPARE(form->isVisible(), !yes);
    }

    // Closing the frame directly ends the program without the question the Exit commands ask, even
    // with a Bible window open.
    void closeBoxEndsAtOnce()
    {
        BoxRecorder boxes;
        form->OpenBibleFile(corpusPath(QStringLiteral("edge/mixed-breaks.txt")));
        // close() returns true only when the close was accepted.
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        QVERIFY(boxes.texts.isEmpty());
    }

    // The Copy and Paste buttons act on the active child's text view and leave the focus there.
    void copyAndPasteButtons()
    {
        form->OpenBibleFile(corpusPath(QStringLiteral("RV1909.BIB")));
        tk::TReadView *memo = activeBible()->Memo1;
        QTRY_COMPARE(QApplication::focusWidget(), memo);
        const QByteArray text = memo->text();
        const QByteArray verse = "Salmos 23:1 ";
        // The start of the verse in the loaded bytes; the selection starts there.
        const qsizetype at = text.indexOf(verse);
        // End is the second line break after the verse: the inner search finds the verse's own
        // CRLF, +2 skips it, and the outer finds the end of the next line; with a CRLF at 140 and
        // the next at 180, a verse starting at 100 gives a selection of 80 bytes.
        const qsizetype end = text.indexOf("\r\n", text.indexOf("\r\n", at) + 2);
        idle();
        // With no selection yet, Copy is disabled.
        QVERIFY(!button("ToolButton5")->isEnabled());
        memo->setSelection(at, end - at); // two verses and the break between them
        idle();
        QVERIFY(button("ToolButton5")->isEnabled());
        QTest::mouseClick(button("ToolButton5"), Qt::LeftButton);
        // The clipboard holds the selected bytes decoded through the program's code page, CRLF
        // breaks kept as they were.
        QCOMPARE(QApplication::clipboard()->text(), tk::codepage::decode(text.mid(at, end - at)));
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("\r\n")));
        QCOMPARE(QApplication::focusWidget(), memo);

        // Any clipboard text enables Paste, but pasting into a Bible window leaves its text
        // exactly as it was.
        QApplication::clipboard()->setText(QStringLiteral("geplakt"));
        idle();
        QVERIFY(button("ToolButton6")->isEnabled());
        QTest::mouseClick(button("ToolButton6"), Qt::LeftButton);
        QCOMPARE(memo->text(), text);
        QCOMPARE(QApplication::focusWidget(), memo);

        // An empty clipboard disables Paste again, once the buttons have been updated.
        QApplication::clipboard()->clear();
        idle();
        QVERIFY(!button("ToolButton6")->isEnabled());
    }

    // While the standard find dialog is the active window, the frame's Copy and Paste buttons act on the
    // text view it searches, as the standard commands do.
    void copyAndPasteFollowTheFindDialogsView()
    {
        // A notes editor accepts typing, unlike a Bible window, so Paste can change its text here.
        form->CreateNotesEditor();
        auto *note = form->activeChild();
        tk::TTextView *memo = note->textView();
        QTRY_COMPARE(QApplication::focusWidget(), memo->viewWidget());
        QTest::keyClicks(memo->viewWidget(), "In den beginne");
        // From offset 3, three characters: "den" in "In den beginne".
        memo->setSelection(3, 3); // "den"
        pressKey(form, Qt::Key_F, Qt::ControlModifier);
        auto *find = form->findChild<tk::TFindDialog *>(QStringLiteral("SearchFind1Dialog"));
        QVERIFY(find);
        // The find dialog is its own window, so the frame's buttons must find their target through
        // it rather than through the active window.
        QTRY_VERIFY(find->isActiveWindow());
        idle();
        QVERIFY(button("ToolButton5")->isEnabled());
        QTest::mouseClick(button("ToolButton5"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("den"));

        QApplication::clipboard()->setText(QStringLiteral("het"));
        QTRY_VERIFY(find->isActiveWindow());
        idle();
        QVERIFY(button("ToolButton6")->isEnabled());
        QTest::mouseClick(button("ToolButton6"), Qt::LeftButton);
        // The pasted "het" replaces the selected "den".
        QCOMPARE(memo->text(), QByteArray("In het beginne"));
    }

    void tipsAndStatusTexts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("status");
        QTest::newRow("Open Bible") << "ToolButton1"
                                    << "Openen vertaling (alleen lezen) (Ctrl+O)"
                                    << "Openen vertaling (alleen lezen)";
        QTest::newRow("Open Notes") << "ToolButton4"
                                    << "Open notitie"
                                    << "Open notitie";
        QTest::newRow("New Notes") << "ToolButton9"
                                   << "Nieuwe notitie aanmaken.."
                                   << "Nieuwe notitie aanmaken..";
        QTest::newRow("Copy") << "ToolButton5"
                              << "Kopieëren naar klembord (Ctrl+C)"
                              << "Kopieëren naar klembord";
        QTest::newRow("Paste") << "ToolButton6"
                               << "Paste (Ctrl+V)"
                               << "Inserts Clipboard contents";
        // Paste's tip and status text differ, so a test reading one where the other belongs shows
        // up here.
        QTest::newRow("Tile") << "ToolButton10"
                              << "Boven elkaar plaatsen"
                              << "Boven elkaar plaatsen";
        // A button with no hint shows no tip and clears the status bar.
        QTest::newRow("no hint") << "ToolButton2"
                                 << ""
                                 << "";
        QTest::newRow("Exit") << "BCloseProgram"
                              << "Programma afsluiten"
                              << "Programma afsluiten";
    }
    void tipsAndStatusTexts()
    {
        QFETCH(QString, control);
        QFETCH(QString, tip);
        QFETCH(QString, status);
        QAbstractButton *b = form->ToolBar2->button(control);
        QCOMPARE(b->toolTip(), tip);
        // The real pointer is moved as well as the event sent, so the status bar sees the pointer
        // where the events say it is.
        QCursor::setPos(b->mapToGlobal(b->rect().center()));
        QTest::mouseMove(b);
        idle();
        // Hovering a button puts its status text in the status bar after the events run.
        QCOMPARE(form->statusBar()->currentMessage(), status);
        // Over the client area nothing is shown.
        QCursor::setPos(form->clientArea()->mapToGlobal(form->clientArea()->rect().center()));
        idle();
        QCOMPARE(form->statusBar()->currentMessage(), QString());
    }

    // Only the tool bar's controls show tips: not the child windows' title bars, for instance.
    void onlyToolBarControlsShowTips()
    {
        form->OpenBibleFile(QStringLiteral("/nergens/een.BIB"));
        // Any shown tip is first hidden and waited out for up to a second, then a tooltip help
        // event is sent directly, so the delay does not apply and the text shown, or an empty
        // string, is the widget's answer.
        auto tipFor = [](QWidget *widget, QPoint at) {
            QToolTip::hideText();
            for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
                QTest::qWait(10);
            QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
            QApplication::sendEvent(widget, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QAbstractButton *open = button("ToolButton1");
        QCOMPARE(tipFor(open, open->rect().center()), QStringLiteral("Openen vertaling (alleen lezen) (Ctrl+O)"));
        tk::TMDIChildForm *child = form->activeChild();
        // The point lies half a title-bar height in from the right edge and down from the top:
        // with a 20-pixel title bar on a child 300 wide, (290, 10).
        const int titleBar = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
        QCOMPARE(tipFor(child, QPoint(child->width() - titleBar / 2, titleBar / 2)), QString()); // its close button
        // A tip waits 500 ms for the pointer to rest.
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
        // No time after a tip has gone in which the next would show without its delay.
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 0);
        // Each tool-bar tip stays 2500 ms.
        QCOMPARE(open->toolTipDuration(), 2500);
    }

    // While a tool-bar tip is shown, moving onto the next control shows its tip at once; with none shown,
    // a control's tip waits for the pointer to rest there.
    void nextTipShowsAtOnce()
    {
        QWindow *window = form->windowHandle();
        // Moves go to the frame's window at a point eight pixels into the button, mapped to frame
        // coordinates, as a real pointer's moves arrive.
        auto pointAt = [&](const char *name) { QTest::mouseMove(window, button(name)->mapTo(form, QPoint(8, 8))); };
        pointAt("ToolButton4");
        // The first tip only shows after its wake-up delay, so it is waited for.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Open notitie"));
        pointAt("ToolButton9");
        // A single round of events is enough for the next tip while one is still shown.
        QCoreApplication::processEvents();
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Nieuwe notitie aanmaken.."));

        // Gone, and the pointer moved on: the next waits.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        pointAt("ToolButton1");
        QCoreApplication::processEvents();
        // After a tip has gone, the next is not shown at once; it appears only after the delay.
        QVERIFY(!QToolTip::isVisible());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Openen vertaling (alleen lezen) (Ctrl+O)"));
    }

    void menuHighlightShowsTheLongHint()
    {
        QMenuBar *bar = form->menuBar();
        // Opening a top-level menu highlights it: its own hint shows.
        auto open = [&](const char *name) {
            QMenu *m = menu(name)->menu();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(m->menuAction()).center());
            // QTRY_VERIFY returns on failure; inside a lambda that returns a QString that bare
            // return would not compile, so the check runs in a lambda of its own.
            [&] { QTRY_VERIFY(m->isVisible()); }();
            return form->statusBar()->currentMessage();
        };
        auto close = [&](const char *name) {
            QMenu *m = menu(name)->menu();
            m->close();
            // The close lambda returns nothing, so the check can stand in it directly.
            QTRY_VERIFY(!m->isVisible());
        };
        QCOMPARE(open("Window1"), QStringLiteral("Window related commands"));
        close("Window1");
        QCOMPARE(open("Help1"), QStringLiteral("Help topics"));
        close("Help1");

        // The File title has no hint, so opening it leaves the status bar empty.
        QCOMPARE(open("File1"), QString());
        QMenu *file = menu("File1")->menu();
        auto hoverItem = [&](const char *name) {
            QTest::mouseMove(file,
                             file->actionGeometry(menu("File1")->item(QString::fromLatin1(name))->qaction()).center());
            return form->statusBar()->currentMessage();
        };
        // Hovering an item shows its hint; an item with an empty hint, like NewNotes1, clears the
        // bar.
        QCOMPARE(hoverItem("FileOpenItem"), QStringLiteral("Open a file"));
        QCOMPARE(hoverItem("NewNotes1"), QString());
        QCOMPARE(hoverItem("FileExitItem"), QStringLiteral("Exit application"));
        close("File1");
        // Once the menu has closed, the status bar follows the pointer again.
        QCursor::setPos(form->clientArea()->mapToGlobal(form->clientArea()->rect().center()));
        idle();
        // With the menu closed, the pointer over the client area leaves the status bar empty.
        QCOMPARE(form->statusBar()->currentMessage(), QString());
    }

    // A disabled item is highlighted like any other, and its empty hint clears the status bar; a menu-bar
    // title the pointer merely passes over shows no hint.
    void disabledItemsAndPassedOverTitles()
    {
        QMenuBar *bar = form->menuBar();
        QMenu *window = menu("Window1")->menu();
        // Only moving over the title, without a click, must show nothing.
        QTest::mouseMove(bar, bar->actionGeometry(window->menuAction()).center());
        idle();
        QCOMPARE(form->statusBar()->currentMessage(), QString());

        QMenu *help = menu("Help1")->menu();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
        QTRY_VERIFY(help->isVisible());
        auto hoverItem = [&](const char *name) {
            QAction *item = menu("Help1")->item(QString::fromLatin1(name))->qaction();
            QTest::mouseMove(help, help->actionGeometry(item).center());
            // Pairs whether the item became the highlighted one with the message that followed.
            return std::make_pair(help->activeAction() == item, form->statusBar()->currentMessage());
        };
        QVERIFY(!hoverItem("HelpAboutItem").second.isEmpty());
        // The disabled item is highlighted like any other, and its empty hint empties the status
        // bar.
        QCOMPARE(hoverItem("Verimund1"), std::make_pair(true, QString()));
        help->close();
        QTRY_VERIFY(!help->isVisible());
    }

    void openDialogKeepsItsChoiceForTheRun()
    {
        QTemporaryDir dir;
        const QString note = dir.filePath(QStringLiteral("preek.TXT"));
        QFile::copy(corpusPath(QStringLiteral("edge/mixed-breaks.txt")), note);
        {
            // The first use picks the Notes filter and a notes file; the scope ends the answer
            // before the second use.
            FileDialogAnswer answer(note, QStringLiteral("Notes (*.TXT)"));
            pressKey(form, Qt::Key_O, Qt::ControlModifier);
        }
        // The chosen file opens in a Bible window, whose text view gets the focus.
        QTRY_COMPARE(QApplication::focusWidget(), activeBible()->Memo1);

        QString filter, name, nameBox, folder;
        QStringList filters;
        tk::TOpenDialog::setShownHook([&](QFileDialog &dialog) {
            filters = dialog.nameFilters();
            filter = dialog.selectedNameFilter();
            name = dialog.selectedFiles().value(0);
            // The name box as the program finds it: if Qt's dialog changes, this says so.
            QLineEdit *box = nameBoxOf(dialog);
            // When no single name box is found the text set here can never match a path, so the
            // comparison fails and says why.
            nameBox = box ? box->text() : QStringLiteral("(no single name box)");
            folder = dialog.directory().absolutePath();
            // Rejecting cancels the second use, so nothing new should open.
            dialog.reject();
        });
        const qsizetype windows = form->childForms().size();
        pressKey(form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(filter, QStringLiteral("Notes (*.TXT)"));
        QCOMPARE(name, note);
        QCOMPARE(nameBox, note);
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
        QCOMPARE(form->childForms().size(), windows); // cancelled: nothing opened
        // A cancelled dialog keeps the file name of the last use.
        QCOMPARE(form->OpenDialog->FileName(), note);
        // Three filters in a fixed order; allFilesListsNamesWithoutADot relies on All Files being
        // the third.
        QCOMPARE(filters, (QStringList{"Bible (*.BIB)", "Notes (*.TXT)", "All Files (*.*)"}));
    }

    // "All Files (*.*)" lists every file, as on the desktop it was made for: names without a dot too.
    void allFilesListsNamesWithoutADot_data()
    {
        QTest::addColumn<bool>("chosenBefore"); // chosen at an earlier use, so the dialog opens with it
        QTest::newRow("chosen in the dialog") << false;
        QTest::newRow("kept from the last use") << true;
    }
    void allFilesListsNamesWithoutADot()
    {
        QFETCH(bool, chosenBefore);
        QTemporaryDir dir;
        // Three files, one named without a dot, which a pattern "*.*" taken literally would leave
        // out.
        for (const char *name : {"LEESMIJ", "KJV.BIB", "preek.TXT"})
            QFile::copy(corpusPath(QStringLiteral("edge/two-crlf.txt")), dir.filePath(QString::fromLatin1(name)));
        // In this row All Files is chosen at a first use, so the second use opens with it already
        // selected.
        if (chosenBefore) {
            FileDialogAnswer answer(dir.filePath(QStringLiteral("KJV.BIB")), QStringLiteral("All Files (*.*)"));
            pressKey(form, Qt::Key_O, Qt::ControlModifier);
            QTRY_COMPARE(QApplication::focusWidget(), activeBible()->Memo1);
        }

        QStringList listed;
        tk::TOpenDialog::setShownHook([&](QFileDialog &dialog) {
            dialog.setDirectory(dir.path());
            if (!chosenBefore) {
                // The user picks the last filter in the file-type box.
                auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                QVERIFY(types);
                QTest::keyClick(types, Qt::Key_Down);
                QTest::keyClick(types, Qt::Key_Down);
            }
            QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("All Files (*.*)"));
            auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
            QVERIFY(view);
            auto shown = [view] { return listedNames(view); };
            // The list fills in after the folder has been read, so the count is waited for.
            QTRY_COMPARE(shown().size(), 3);
            listed = shown();
            dialog.reject();
        });
        pressKey(form, Qt::Key_O, Qt::ControlModifier);
        // LEESMIJ appears although its name has no dot.
        QCOMPARE(listed, (QStringList{"KJV.BIB", "LEESMIJ", "preek.TXT"}));
    }

    // A wildcard typed into the name box, then Enter, lists what it matches; the dialog stays open and
    // nothing is opened.
    void typedWildcardFiltersTheList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("*") << "*" << QStringList{"KJV.BIB", "LEESMIJ", "preek.TXT"};
        QTest::newRow("*.TXT") << "*.TXT" << QStringList{"preek.TXT"};
        QTest::newRow("?JV.*") << "?JV.*" << QStringList{"KJV.BIB"};
        // A folder in front of the pattern: the list must show that folder's matches, not the top
        // folder's.
        QTest::newRow("folder/*.TXT") << "psalmen/*.TXT" << QStringList{"psalm.TXT"};
    }
    void typedWildcardFiltersTheList()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        for (const char *name : {"LEESMIJ", "KJV.BIB", "preek.TXT"})
            QFile::copy(corpusPath(QStringLiteral("edge/two-crlf.txt")), dir.filePath(QString::fromLatin1(name)));
        // A pattern with a folder lists what it matches in that folder.
        const QString folder = QFileInfo(dir.filePath(typed)).absolutePath();
        // Only a separate folder is created and filled, with a name that matches the pattern and
        // one that does not.
        if (folder != QDir(dir.path()).absolutePath() && QDir().mkpath(folder)) {
            for (const char *name : {"psalm.TXT", "ASV.BIB"})
                QFile::copy(corpusPath(QStringLiteral("edge/two-crlf.txt")), folder + u'/' + QString::fromLatin1(name));
        }
        QString listedFolder;
        QStringList listed;
        bool stayedOpen = false;
        tk::TOpenDialog::setShownHook([&](QFileDialog &dialog) {
            // A failed check returns at once: the dialog must not stay open.
            const auto closeAnyway = qScopeGuard([&dialog] { dialog.reject(); });
            dialog.setDirectory(dir.path());
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
            QVERIFY(name && view);
            name->clear();
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
            // Read straight after Return, before any waiting, so a dialog that accepted the typed
            // text as a file shows up here.
            stayedOpen = dialog.isVisible();
            auto shown = [view] { return listedNames(view); };
            QTRY_COMPARE(shown(), expected);
            listed = shown();
            // With a folder in the pattern, the dialog is expected to have moved into that folder.
            listedFolder = dialog.directory().absolutePath();
        });
        pressKey(form, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(stayedOpen);
        QCOMPARE(listed, expected);
        QCOMPARE(listedFolder, folder);
        // Typing a pattern opens no window.
        QCOMPARE(form->childForms().size(), 0);
    }

    // A file whose name holds a wildcard opens like any other, double-clicked or typed: an existing
    // file's name wins over a pattern.
    void fileNamedLikeAPatternOpens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typed"); // else double-clicked in the list
        QTest::newRow("star, double-clicked") << "a*b.BIB" << false;
        QTest::newRow("question mark, double-clicked") << "a?b.BIB" << false;
        QTest::newRow("star, typed") << "a*b.BIB" << true;
        QTest::newRow("question mark, typed") << "a?b.BIB" << true;
    }
    void fileNamedLikeAPatternOpens()
    {
        QFETCH(QString, name);
        QFETCH(bool, typed);
        QTemporaryDir dir;
        // Another name the pattern would match, so a pattern would list two files and open neither.
        for (const QString &file : {name, QStringLiteral("axb.BIB")})
            QFile::copy(corpusPath(QStringLiteral("edge/mixed-breaks.txt")), dir.filePath(file));
        tk::TOpenDialog::setShownHook([&](QFileDialog &dialog) {
            // Closed unless it was answered (a failed check returns at once).
            const auto closeAnyway = qScopeGuard([&dialog] {
                if (dialog.isVisible())
                    dialog.reject();
            });
            dialog.setDirectory(dir.path());
            if (typed) {
                QLineEdit *box = nameBoxOf(dialog);
                QVERIFY(box);
                box->clear();
                QTest::keyClicks(box, name);
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                QAbstractItemView *view = nullptr;
                // The visible one of the list and tree views is used, whichever view mode the
                // dialog is in.
                for (auto *candidate : dialog.findChildren<QAbstractItemView *>()) {
                    const QString role = candidate->objectName();
                    if ((role == u"listView" || role == u"treeView") && candidate->isVisible())
                        view = candidate;
                }
                QVERIFY(view);
                QModelIndex index;
                // The row holding the exact name is searched for until the folder's contents have
                // appeared; the assignment inside the check keeps the index found.
                QTRY_VERIFY((index =
                                 [&] {
                                     for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                                         const QModelIndex at = view->model()->index(row, 0, view->rootIndex());
                                         if (at.data().toString() == name)
                                             return at;
                                     }
                                     return QModelIndex();
                                 }())
                                .isValid());
                // Scrolled into sight first, so the item's rectangle lies within the viewport the
                // clicks go to.
                view->scrollTo(index);
                const QPoint at = view->visualRect(index).center();
                // A single click selects the item before the double click opens it.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            }
        });
        pressKey(form, Qt::Key_O, Qt::ControlModifier);
        QVERIFY2(activeBible(), "nothing was opened");
        // The window's title is the full path of the file with the wildcard in its name.
        QCOMPARE(activeBible()->windowTitle(), dir.filePath(name));
        QCOMPARE(activeBible()->Memo1->text(), QByteArray("a\r\nb\r\nc\r\nd"));
    }
};

VERIMUND_GUI_TEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
