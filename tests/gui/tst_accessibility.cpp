// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader hears, read in-process through Qt's accessibility interfaces the way the AT-SPI
// bridge reads them: the main window with a Bible window and a notes editor open, its menus (names
// without access-letter marks or keys, the keys as key bindings), its tool bar, its text views, and the
// reading order of the About box, the boxes and the find dialog.
#include "bible/CHILDWIN.h"
#include "corpus.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "questions.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "toolkit/menus/menu.h"
#include "toolkit/menus/toolbar.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/text/memo.h"
#include "toolkit/text/readview.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>

namespace {

// Depth first, as a screen reader walks the tree: the first interface whose object has that name.
QAccessibleInterface *findByObjectName(QAccessibleInterface *root, const QString &name)
{
    // child(i) can give null, so the walk checks each node before reading it.
    if (!root)
        return nullptr;
    // An interface with no QObject behind it is not matched, but its children are still searched.
    if (root->object() && root->object()->objectName() == name)
        return root;
    // Children are tried in index order, so of two parts with the same object name the earlier one
    // depth first is returned.
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *found = findByObjectName(root->child(i), name))
            return found;
    }
    return nullptr;
}

// Expects root and every child it reaches to be non-null. Returns the first interface, depth first
// and the root included, whose role matches.
QAccessibleInterface *findByRole(QAccessibleInterface *root, QAccessible::Role role)
{
    if (root->role() == role)
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *found = findByRole(root->child(i), role))
            return found;
    }
    return nullptr;
}

// Looks only at the direct children and compares the name a screen reader hears, not the object
// name. The first match wins, and the result is null when nothing matches. Used to pick a menu
// title from the menu bar and an item from its popup.
QAccessibleInterface *childNamed(QAccessibleInterface *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(QAccessible::Name) == name)
            return parent->child(i);
    }
    return nullptr;
}

// What is read, in order: the window's name, then every named part below it, depth first.
QStringList heardInOrder(QWidget *window)
{
    QStringList names;
    // The lambda is held in a std::function because it calls itself, and a lambda declared with
    // auto cannot name itself.
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        const QString name = node->text(QAccessible::Name);
        // Unnamed parts, such as a separator or the client area, add nothing but are still walked
        // into. Because the label and its edit field both answer "Find what:", the find dialog's
        // list holds that name twice.
        if (!name.isEmpty())
            names.append(name);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    // The window is visited first, so its title (for example "About" or "Confirm") leads the list.
    walk(QAccessible::queryAccessibleInterface(window));
    return names;
}

QStringList keyBindings(QAccessibleInterface *item)
{
    // An item with no action interface gives an empty list, which matches a row that expects no
    // key.
    QAccessibleActionInterface *actions = item->actionInterface();
    return actions ? actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()) : QStringList();
}

} // namespace

// One program, one Bible window and one note window are opened once in initTestCase and shared by
// every test, in declaration order. Each test either activates the child it needs first, or
// restores what it changes before it can fail, so later tests still find the Bible window under
// its normal caption.
class TestAccessibility : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    TMainForm *form = nullptr;
    // Expected wherever the Bible window is named, and with "1 " in front as its Window-menu
    // entry, because it was opened first.
    const QString biblePath = corpusPath(QStringLiteral("KJV.BIB"));
    TMDIChild *bible = nullptr;
    TNoteEdit *note = nullptr;

    // The literal "bible" selects the Bible window and any other string selects the note. The wait
    // polls until the form reports that child as active, since the merged menus and tool bar
    // states follow the active child.
    void activate(const QString &child)
    {
        // The cast gives both branches of the conditional a common type, QMdiSubWindow *, so the
        // note pointer converts to it.
        QMdiSubWindow *window = child == QLatin1String("bible") ? static_cast<QMdiSubWindow *>(bible) : note;
        form->clientArea()->setActiveSubWindow(window);
        QTRY_COMPARE(form->activeChild(), window);
        idle();
    }

    // Queried anew on each call and used as the root of every depth-first search.
    QAccessibleInterface *frame() const { return QAccessible::queryAccessibleInterface(form); }

private Q_SLOTS:
    void initTestCase()
    {
        program = std::make_unique<Program>();
        form = &program->mainForm();
        program->show();
        // Keys are sent only once the form is the active window, because key presses go to the
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The disabled Paste item and button in the tables below are checked against this empty
        // clipboard.
        QGuiApplication::clipboard()->clear();

        // A Bible through Open Bible's key and dialog, a note through New Notes' key.
        {
            // The block ends the answer's lifetime right after the one key press that shows the
            // open dialog.
            FileDialogAnswer answer(biblePath);
            pressKey(form, Qt::Key_O, Qt::ControlModifier);
        }
        // The newly opened window is the active child. qobject_cast yields null if it is of
        // another type, which the next line catches.
        bible = qobject_cast<TMDIChild *>(form->activeChild());
        QVERIFY(bible);
        // The note opens second, so it is "2 Notes Editor" in the Window list.
        pressKey(form, Qt::Key_N, Qt::ControlModifier);
        note = qobject_cast<TNoteEdit *>(form->activeChild());
        QVERIFY(note);
        idle();
    }
    void cleanupTestCase() { program.reset(); }

    // One row per menu item. The child column decides whose menus are merged in, and an empty
    // objectName means the object name is not checked, as for the Window list's generated entries.
    void menuItems_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("enabled");

        // Used for items with no key: they must have no key binding and an empty Accelerator text.
        const QStringList none;
        // clang-format off
        QTest::newRow("File/Open Bible")        << "note"  << "File"   << "Open Bible"        << "FileOpenItem"       << QStringList{"Ctrl+O"} << true;
        QTest::newRow("File/New Notes")         << "note"  << "File"   << "New Notes"         << "NewNotes1"          << QStringList{"Ctrl+N"} << true;
        QTest::newRow("File/Open Notes")        << "note"  << "File"   << "Open Notes"        << "Opennotes1"         << none                  << true;
        QTest::newRow("File/Exit")              << "note"  << "File"   << "Exit"              << "FileExitItem"       << QStringList{"Ctrl+X"} << true;
        QTest::newRow("Notes/Cut")              << "note"  << "Notes"  << "Cut"               << "Cut1"               << QStringList{"Ctrl+X"} << false;
        QTest::newRow("Notes/Paste")            << "note"  << "Notes"  << "Paste"             << "Paste1"             << QStringList{"Ctrl+V"} << false;
        QTest::newRow("Notes/Select All")       << "note"  << "Notes"  << "Select All"        << "SelectAll1"         << QStringList{"Ctrl+A"} << false;
        QTest::newRow("Notes/Save As")          << "note"  << "Notes"  << "Save As"           << "SaveAs1"            << none                  << true;
        QTest::newRow("Notes/Print")            << "note"  << "Notes"  << "Print..."          << "Print1"             << QStringList{"Ctrl+P"} << true;
        QTest::newRow("Bible/Search")           << "bible" << "Bible"  << "Search"            << "Find1"              << QStringList{"Ctrl+S"} << true;
        QTest::newRow("Bible/Search Again")     << "bible" << "Bible"  << "Search Again"      << "SearchAgain1"       << QStringList{"F3"}     << true;
        QTest::newRow("Bible/Copy")             << "bible" << "Bible"  << "Copy"              << "Copy1"              << QStringList{"Ctrl+C"} << false;
        QTest::newRow("Window/Tile Vertically") << "bible" << "Window" << "Tile Vertically"   << "WindowTileItem2"    << none                  << true;
        // Window-list entries are numbered in opening order, followed by the child's caption.
        QTest::newRow("Window/list, Bible")     << "bible" << "Window" << "1 " + biblePath    << ""                   << none                  << true;
        QTest::newRow("Window/list, note")      << "bible" << "Window" << "2 Notes Editor"    << ""                   << none                  << true;
        QTest::newRow("Help/Verimund")          << "note"  << "Help"   << "Verimund"          << "Verimund1"          << none                  << false;
        QTest::newRow("Help/About")             << "note"  << "Help"   << "About..."          << "HelpAboutItem"      << none                  << true;
        // clang-format on
    }
    void menuItems()
    {
        QFETCH(QString, child);
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, objectName);
        QFETCH(QStringList, keys);
        QFETCH(bool, enabled);
        activate(child);

        // Brought up to date as the menu does when it opens (the offscreen platform loses the active
        // window to a popup menu), then read as a screen reader reads it, from the menu bar down.
        for (tk::TMenu *shown : form->mergedMenus())
            shown->refresh();
        // The first menu bar found depth first under the main window.
        QAccessibleInterface *bar = findByRole(frame(), QAccessible::MenuBar);
        QVERIFY(bar);
        // Menu titles are direct children of the bar, and each title's popup is its first child.
        QAccessibleInterface *title = childNamed(bar, menu);
        QVERIFY2(title, qPrintable(menu));
        QAccessibleInterface *popup = title->child(0);
        QVERIFY(popup);
        QCOMPARE(popup->role(), QAccessible::PopupMenu);

        QAccessibleInterface *item = childNamed(popup, name);
        QVERIFY2(item, qPrintable(QStringLiteral("no item named \"%1\"").arg(name)));
        if (!objectName.isEmpty())
            QCOMPARE(item->object()->objectName(), objectName);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QCOMPARE(keyBindings(item), keys);
        // With no keys, value(0) gives an empty QString, so the Accelerator must then be empty.
        // Otherwise it must equal the first binding, for example "F3".
        QCOMPARE(item->text(QAccessible::Accelerator), keys.value(0));
        // The disabled state must be the inverse of the row's enabled flag.
        QCOMPARE(item->state().disabled, !enabled);
    }

    void separatorsAreSeparators()
    {
        activate(QStringLiteral("note"));
        // Each of these three objects must read as a separator with no name, so heardInOrder skips
        // it.
        for (const char *name : {"N1", "N4", "N3"}) {
            QAccessibleInterface *separator = findByObjectName(frame(), QString::fromLatin1(name));
            QVERIFY2(separator, name);
            QCOMPARE(separator->role(), QAccessible::Separator);
            QCOMPARE(separator->text(QAccessible::Name), QString());
        }
    }

    void windowListMarksTheActiveWindow()
    {
        activate(QStringLiteral("note"));
        // The Window menu is found by its object name, and its entries are matched by heard name.
        QAccessibleInterface *list = findByObjectName(frame(), QStringLiteral("Window1"));
        QVERIFY(list);
        QAccessibleInterface *bibleEntry = childNamed(list, "1 " + biblePath);
        QAccessibleInterface *noteEntry = childNamed(list, QStringLiteral("2 Notes Editor"));
        QVERIFY(bibleEntry && noteEntry);
        // With the note active, only the note's entry is checked.
        QVERIFY(noteEntry->state().checked);
        QVERIFY(!bibleEntry->state().checked);
    }

    // A long path is shortened in the Window menu; a screen reader hears its entry whole.
    void longPathHeardWhole()
    {
        // The path is 9 + 250 + 8 = 267 characters, so the entry must be heard as all 269
        // characters of "1 " plus the path.
        const QString path = QStringLiteral("/bijbels/") + QString(250, QLatin1Char('x')) + QStringLiteral("/KJV.BIB");
        bible->setCaption(path);
        QAccessibleInterface *list = findByObjectName(frame(), QStringLiteral("Window1"));
        QVERIFY(list);
        QAccessibleInterface *entry = childNamed(list, "1 " + path);
        // The caption is restored before any QVERIFY, since a failing check returns at once and
        // would otherwise leave the long caption for later tests.
        bible->setCaption(biblePath);
        QVERIFY(entry);
        // The list must follow the caption back to the normal path.
        QVERIFY(childNamed(list, "1 " + biblePath));
    }

    // The tool bar is a tool bar to a screen reader, unnamed, holding its controls.
    void toolBarIsAToolBar()
    {
        // Queried directly from the form's member rather than searched for.
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(form->ToolBar2);
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::ToolBar);
        QCOMPARE(bar->text(QAccessible::Name), QString());
        QVERIFY(childNamed(bar, QStringLiteral("Openen vertaling (alleen lezen)")));
        QVERIFY(childNamed(bar, QStringLiteral("Exit")));
    }

    // The description is what a screen reader gives after the name. It equals the name for most
    // buttons, but Paste and Exit have a separate hint, and Cascade has none.
    void toolBarControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("enabled");
        // clang-format off
        QTest::newRow("Open Bible")     << "ToolButton1"   << "Openen vertaling (alleen lezen)" << "Openen vertaling (alleen lezen)" << true;
        QTest::newRow("Open Notes")     << "ToolButton4"   << "Open notitie"                    << "Open notitie"                    << true;
        QTest::newRow("New Notes")      << "ToolButton9"   << "Nieuwe notitie aanmaken.."       << "Nieuwe notitie aanmaken.."       << true;
        QTest::newRow("Copy")           << "ToolButton5"   << "Kopieëren naar klembord"         << "Kopieëren naar klembord"         << false;
        QTest::newRow("Paste")          << "ToolButton6"   << "Paste"                           << "Inserts Clipboard contents"      << false;
        QTest::newRow("Tile, stacked")  << "ToolButton10"  << "Boven elkaar plaatsen"           << "Boven elkaar plaatsen"           << true;
        QTest::newRow("Tile, side")     << "ToolButton11"  << "Naast elkaar plaatsen"           << "Naast elkaar plaatsen"           << true;
        // No hint and no command: named after the picture it shows, as a sighted user reads it.
        QTest::newRow("Cascade picture") << "ToolButton2"  << "Cascade"                         << ""                                << true;
        // The Exit button shows a caption: it is read by that caption, its hint as the description.
        QTest::newRow("Exit")           << "BCloseProgram" << "Exit"                            << "Programma afsluiten"             << true;
        // clang-format on
    }
    void toolBarControls()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(bool, enabled);
        // The enabled flags in the rows are the states with the note active.
        activate(QStringLiteral("note"));

        QAccessibleInterface *button = findByObjectName(frame(), control);
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), name);
        QCOMPARE(button->text(QAccessible::Description), description);
        QCOMPARE(button->state().disabled, !enabled);
    }

    // Both views must read as editable text, told apart by their read-only state. The Bible view
    // has no name of its own, and the note's view is named after its window.
    void textViews_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("Bible window") << "bible"
                                      << "Memo1" << QString() << true;
        QTest::newRow("notes editor") << "note"
                                      << "NoteMemo"
                                      << "Notes Editor" << false;
    }
    void textViews()
    {
        QFETCH(QString, child);
        QFETCH(QString, view);
        QFETCH(QString, name);
        QFETCH(bool, readOnly);
        activate(child);

        QAccessibleInterface *text = findByObjectName(frame(), view);
        QVERIFY(text);
        QCOMPARE(text->role(), QAccessible::EditableText);
        QCOMPARE(text->text(QAccessible::Name), name);
        QCOMPARE(text->state().readOnly, readOnly);
        // The activated child's text view must hold the keyboard focus.
        QVERIFY(text->state().focused);
    }

    // A child window is named by its caption exactly, "[*]" (Qt's modified mark) and all.
    void childWindowNamedByItsCaption()
    {
        // The caption holds Qt's "[*]" mark twice, and both must survive into the name.
        const QString caption = QStringLiteral("/nergens/[*]/boek[*].BIB");
        bible->setCaption(caption);
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(bible);
        QVERIFY(window);
        QCOMPARE(window->text(QAccessible::Name), caption);
        bible->setCaption(biblePath);
        // The same interface gives the new caption, so the name is read live, not cached.
        QCOMPARE(window->text(QAccessible::Name), biblePath);
    }

    // A note minimised at its close question says so after its caption (Qt has no minimised state to give a
    // screen reader); restored, it is named by its caption again.
    void minimisedWindowSaysSo()
    {
        activate(QStringLiteral("note"));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(note);
        QVERIFY(window);
        QString asked;
        // The close question is answered with Escape, which the later wait expects to leave the
        // note minimised rather than closed.
        answerConfirmation(QStringLiteral("escape"), &asked);
        pressKey(form, Qt::Key_F4, Qt::ControlModifier);
        // A polling wait, because the note is minimised only after the question has been answered.
        QTRY_VERIFY(note->isMinimized());
        // A note captioned "Notes Editor" is heard as "Notes Editor, minimized".
        QCOMPARE(window->text(QAccessible::Name), note->caption() + QStringLiteral(", minimized"));
        note->showNormal();
        QCOMPARE(window->text(QAccessible::Name), note->caption());
        // The note is activated again so later tests start with it restored and active.
        activate(QStringLiteral("note"));
    }

    // The client area is a plain background that nothing is said of, with the child windows below it.
    void clientAreaIsNotAnnounced()
    {
        QAccessibleInterface *client = findByObjectName(frame(), QStringLiteral("ClientArea"));
        QVERIFY(client);
        QCOMPARE(client->role(), QAccessible::Client);
        QCOMPARE(client->text(QAccessible::Name), QString());
        // Exactly the two child windows opened in initTestCase.
        QCOMPARE(client->childCount(), 2);
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface *window = client->child(i);
            QVERIFY(window);
            // Each child's index must lead back to itself, so walking up from a window and down
            // again gives the same part.
            QCOMPARE(client->indexOfChild(window), i);
        }
    }

    // Each row names which window to open and the names expected in order, starting with its
    // title.
    void readingOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("About box") << "about"
                                   << QStringList{"About", "Verimund v 1.0 ", "https://verimund.example.org",
                                                  "Versie 1.0.0.6 - Verimund, GNU GPL versie 3 of later", "OK"};
        QTest::newRow("confirmation box") << "confirmation" << QStringList{"Confirm", kExitQuestion, "Yes", "No"};
        QTest::newRow("message box") << "message" << QStringList{"Verimund", "Fout: \"zzz\" is niet gevonden!", "OK"};
        // The expected text ends in a full stop that the call below does not pass in.
        QTest::newRow("error box") << "error" << QStringList{"Verimund", "Cannot open file x.", "OK"};
        QTest::newRow("find dialog") << "find"
                                     << QStringList{"Find",       "Find what:", "Find what:", "Match whole word only",
                                                    "Match case", "Direction",  "Up",         "Down",
                                                    "Find Next",  "Cancel"};
    }
    void readingOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, expected);
        // The Bible window is made active because Ctrl+S is its Search key.
        activate(QStringLiteral("bible"));

        QStringList heard;
        if (window == QLatin1String("find")) {
            // The find dialog is not modal. It is read while shown, then closed with Escape, and
            // the wait for it to hide means no later row starts with it open.
            pressKey(form, Qt::Key_S, Qt::ControlModifier);
            QTRY_VERIFY(bible->ZoekDialog->isVisible());
            heard = heardInOrder(bible->ZoekDialog);
            QTest::keyClick(bible->ZoekDialog, Qt::Key_Escape);
            QTRY_VERIFY(!bible->ZoekDialog->isVisible());
        } else {
            // The callback is registered before the box is opened, because each box call blocks
            // until its box closes. Inside it, the names are read, then Return on the focused
            // widget closes the box so the call can return.
            whenModalShown([&heard](QWidget *box) {
                heard = heardInOrder(box);
                QTest::keyClick(box->focusWidget(), Qt::Key_Return);
            });
            if (window == QLatin1String("about"))
                form->HelpAbout1Execute();
            else if (window == QLatin1String("confirmation"))
                tk::boxes::confirm(kExitQuestion);
            else if (window == QLatin1String("message"))
                tk::boxes::showMessage(QStringLiteral("Fout: \"zzz\" is niet gevonden!"));
            else
                tk::boxes::showError(QStringLiteral("Cannot open file x"));
        }
        // The whole sequence must match, so a part heard out of order fails just as a missing one
        // does.
        QCOMPARE(heard, expected);
    }
};

VERIMUND_GUI_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
