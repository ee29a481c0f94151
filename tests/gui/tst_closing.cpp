// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Closing a child window, in every way the user has, with keys coming in while it goes; and its state when
// it comes back from its icon.
#include "bible/CHILDWIN.h"
#include "childwindows.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "questions.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "toolkit/menus/menu.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComplex>

namespace {

// The ways a child window goes (or is asked to).
enum class Way {
    CtrlF4,         // the key of the windowing layer
    CloseBox,       // the close box in its title bar
    SystemMenu,     // Close in its system menu
    MenuBarButton,  // maximised: the close button at the right end of the frame's menu bar
    MenuBarSysMenu, // maximised: Close in its system menu, at the left end of the frame's menu bar
    Destroy,        // destroyed without a question, as when the program ends
};

// Where the close box of a child window's title bar is, in its frame's coordinates.
QPoint closeBoxOf(tk::TMDIChildForm *child, QWidget *frame)
{
    const int bar = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
    return child->mapTo(frame, QPoint(child->width() - bar / 2 - 2, bar / 2));
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestClosing : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    TMainForm *form = nullptr;

    // Clicks on the frame's window, where the user points.
    void clickAt(QPoint at) { QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at); }

    // Opens the window's system menu by a click on its icon and chooses Close by its access letter.
    void chooseClose(tk::TMDIChildForm *child, QPoint icon)
    {
        clickAt(icon);
        QTRY_VERIFY(child->systemMenu()->isVisible());
        QTest::keyClick(child->systemMenu(), Qt::Key_C);
    }

    void close(Way way, tk::TMDIChildForm *child)
    {
        switch (way) {
        case Way::CtrlF4:
            pressKey(form, Qt::Key_F4, Qt::ControlModifier);
            break;
        case Way::CloseBox:
            clickAt(closeBoxOf(child, form));
            break;
        case Way::SystemMenu: {
            const int bar = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
            chooseClose(child, child->mapTo(form, QPoint(bar / 2 + 2, bar / 2)));
            break;
        }
        case Way::MenuBarButton: {
            QWidget *buttons = form->menuBar()->cornerWidget(Qt::TopRightCorner);
            QVERIFY(buttons && buttons->isVisible());
            QStyleOptionComplex option;
            option.initFrom(buttons);
            option.subControls = QStyle::SC_All;
            const QRect box =
                buttons->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiCloseButton, buttons);
            clickAt(buttons->mapTo(form, box.center()));
            break;
        }
        case Way::MenuBarSysMenu: {
            QWidget *icon = form->menuBar()->cornerWidget(Qt::TopLeftCorner);
            QVERIFY(icon && icon->isVisible());
            chooseClose(child, icon->mapTo(form, icon->rect().center()));
            break;
        }
        case Way::Destroy:
            delete child;
            break;
        }
    }

private Q_SLOTS:
    void init()
    {
        program = std::make_unique<Program>();
        form = &program->mainForm();
        program->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        idle();
    }
    void cleanup() { program.reset(); }

    // A key that comes in while a child window goes walks the menu bar it finds: the window's menu is out
    // of it before any of its parts is destroyed, whether another window takes its place or none does.
    void keysWhileAWindowGoes_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("yes");      // the answer to the window's question
        QTest::addColumn<bool>("withNote"); // a notes editor behind the Bible window
        const QList<std::tuple<const char *, Way, bool>> ways{
            {"Ctrl+F4", Way::CtrlF4, false},
            {"close box", Way::CloseBox, false},
            {"system menu", Way::SystemMenu, false},
            {"maximised, menu bar's close button", Way::MenuBarButton, true},
            {"maximised, menu bar's system menu", Way::MenuBarSysMenu, true},
        };
        for (const auto &[name, way, maximised] : ways) {
            for (const bool withNote : {false, true}) {
                for (const bool yes : {true, false}) {
                    QTest::addRow("%s, %s, %s", name, yes ? "Yes" : "No", withNote ? "a note behind" : "alone")
                        << way << maximised << yes << withNote;
                }
            }
        }
        QTest::newRow("destroyed, alone") << Way::Destroy << false << true << false;
        QTest::newRow("destroyed, a note behind") << Way::Destroy << false << true << true;
    }
    void keysWhileAWindowGoes()
    {
        QFETCH(Way, way);
        QFETCH(bool, maximised);
        QFETCH(bool, yes);
        QFETCH(bool, withNote);
        if (withNote)
            form->CreateNotesEditor();
        form->OpenBibleFile(QStringLiteral("/nergens/een.BIB"));
        QPointer<TMDIChild> bible = focusedChild<TMDIChild>(*form);
        if (maximised) {
            bible->showMaximized();
            QTRY_VERIFY(form->menuBar()->cornerWidget(Qt::TopRightCorner));
        }
        idle();
        QList<const tk::TMenu *> bibleMenus;
        for (const tk::TMenu *menu : bible->mainMenu()->menus())
            bibleMenus.append(menu);
        QVERIFY(form->mergedMenus().contains(bible->mainMenu()->menu(QStringLiteral("Search1"))));

        BoxRecorder boxes({yes});
        close(way, bible);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(boxes.texts, way == Way::Destroy ? QStringList() : QStringList{kBibleQuestion});
        if (yes) {
            // The window goes with the deferred deletion its answer asked for; nothing else has run since.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!bible);
            for (const tk::TMenu *menu : form->mergedMenus())
                QVERIFY2(!bibleMenus.contains(menu), "a menu of the destroyed window is still in the menu bar");
        }
        // Keys come in at once, those of the Bible's menu among them: once it has gone they reach nothing.
        const QList<QWidget *> windows = visibleWindows();
        const qsizetype children = form->childForms().size();
        pressKey(form, Qt::Key_S, Qt::ControlModifier);
        pressKey(form, Qt::Key_F3);
        pressKey(form, Qt::Key_C, Qt::ControlModifier);
        idle();
        QCOMPARE(form->childForms().size(), children);
        QCOMPARE(boxes.texts.size(), way == Way::Destroy ? 0 : 1);
        if (!yes) {
            QVERIFY(bible);
            QVERIFY(bible->isMinimized());
            QVERIFY(form->childForms().contains(bible.data()));
            return;
        }
        QCOMPARE(visibleWindows(), windows);
        QCOMPARE(menuBarTitles(*form),
                 withNote ? QStringList({"&File", "&Notes", "&Window", "&Help"})
                          : QStringList({"&File", "&Window", "&Help"}));
    }

    // Each click on a child window's close box asks its question, also when the window has just
    // appeared under a pointer at rest: Ctrl+N, a click on the close box, Yes, and again.
    void everyClickOnTheCloseBoxAsks()
    {
        BoxRecorder boxes({true, true, true});
        QPoint box;
        for (int round = 1; round <= 3; ++round) {
            pressKey(form, Qt::Key_N, Qt::ControlModifier);
            QPointer<TNoteEdit> note = focusedChild<TNoteEdit>(*form);
            if (round == 1) {
                box = closeBoxOf(note, form);
                QTest::mouseMove(form->windowHandle(), box); // the pointer comes to rest on the close box
            } else {
                QCOMPARE(closeBoxOf(note, form), box);
            }
            clickAt(box);
            QCOMPARE(boxes.texts.size(), round);
            QCOMPARE(boxes.texts.constLast(), kNoteQuestion);
            QTRY_VERIFY(!note);
        }
    }

    // A maximised window minimised, by its button or by "No" to its question, comes back maximised,
    // however it is restored; a window minimised from its normal size comes back at that size.
    void restoredAsItWasMinimised_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("byQuestion"); // minimised by "No" to its question, else by its button
        QTest::addColumn<bool>("fromMenu");   // restored by its entry in the Window menu, else by its Restore
        QTest::newRow("maximised, minimise button, Window menu") << true << false << true;
        QTest::newRow("maximised, minimise button, Restore") << true << false << false;
        QTest::newRow("maximised, No, Window menu") << true << true << true;
        QTest::newRow("maximised, No, Restore") << true << true << false;
        QTest::newRow("normal, No, Window menu") << false << true << true;
        QTest::newRow("normal, minimise button, Restore") << false << false << false;
    }
    void restoredAsItWasMinimised()
    {
        QFETCH(bool, maximised);
        QFETCH(bool, byQuestion);
        QFETCH(bool, fromMenu);
        form->OpenBibleFile(QStringLiteral("/nergens/een.BIB"));
        form->CreateNotesEditor();
        TNoteEdit *note = focusedChild<TNoteEdit>(*form);
        const QRect normal = note->geometry();
        if (maximised)
            note->showMaximized();
        QTRY_COMPARE(note->isMaximized(), maximised);

        if (byQuestion) {
            BoxRecorder no({false});
            pressKey(form, Qt::Key_F4, Qt::ControlModifier);
        } else if (maximised) {
            QWidget *buttons = form->menuBar()->cornerWidget(Qt::TopRightCorner);
            QStyleOptionComplex option;
            option.initFrom(buttons);
            option.subControls = QStyle::SC_All;
            const QRect button =
                buttons->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiMinButton, buttons);
            clickAt(buttons->mapTo(form, button.center()));
        } else {
            note->showMinimized();
        }
        QTRY_VERIFY(note->isMinimized());
        idle();

        if (fromMenu) {
            tk::TMenu *window = form->mainMenu()->menu(QStringLiteral("Window1"));
            window->refresh();
            const QList<QAction *> entries = window->menu()->actions();
            const auto entry = std::find_if(entries.begin(), entries.end(),
                                            [](QAction *a) { return a->text() == QLatin1String("&2 Notes Editor"); });
            QVERIFY(entry != entries.end());
            (*entry)->trigger();
        } else {
            const QList<QAction *> actions = note->systemMenu()->actions();
            const auto restore = std::find_if(actions.begin(), actions.end(), [](QAction *a) {
                return a->text().remove(QLatin1Char('&')) == QLatin1String("Restore");
            });
            QVERIFY(restore != actions.end());
            (*restore)->trigger();
        }
        QTRY_VERIFY(!note->isMinimized());
        QCOMPARE(note->isMaximized(), maximised);
        if (!maximised)
            QCOMPARE(note->geometry(), normal);
        QTRY_COMPARE(QApplication::focusWidget(), textViewOf(note)->viewWidget());
    }
};

VERIMUND_GUI_TEST_MAIN(TestClosing)
#include "tst_closing.moc"
