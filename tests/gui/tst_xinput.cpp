// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bible/CHILDWIN.h"
#include "childwindows.h"
#include "corpus.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "seenlines.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "toolkit/menus/menu.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/text/memo.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>

// Keys typed for real: the program runs on the X platform under its own X server (tests/gui/run-under-x)
// and xdotool sends each key through the X server's test extension to the focused X window, as a
// keyboard does. The X platform hands each key to the application twice (to the window, then to the
// focused widget), and the program's key dispatch must act once: every row is a key whose second action
// would show (a second question, a second child window, a second step, text cut or pasted twice).
namespace {

// Set by run-under-x when no X server can be started: every test skips with this reason.
const char *const kSkipVariable = "VERIMUND_XINPUT_SKIP";

// The situation a key is pressed in.
enum class Situation {
    Frame,         // no child window open; the frame has the focus
    Bible,         // a Bible window on a small file, active, its text view focused
    Note,          // a notes editor on the same file, active, its text view focused
    ThreeChildren, // a Bible window, a notes editor and an empty Bible window, the last one active
};

// The file opened in the Bible and note situations: "a", LF, "b", CR, "c", CR LF, "d".
const char *const kFile = "edge/mixed-breaks.txt";
const QString kClipboard = QStringLiteral("schiep");

// What a test sees happen, besides the lines of seenlines.h.
QString activeLine(qsizetype from, qsizetype to)
{
    return QStringLiteral("active child window: #%1 -> #%2").arg(from).arg(to);
}
QString childrenLine(qsizetype from, qsizetype to)
{
    return QStringLiteral("child windows: %1 -> %2").arg(from).arg(to);
}
QString minimisedLine(qsizetype index)
{
    return QStringLiteral("child window #%1 minimised").arg(index);
}

bool isModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// Watches every key event the application receives, before the program's key dispatch sees it: how
// often each key press reached a window and a widget, and how many keys other than modifiers have been
// let go (the release of Tab typed with Shift comes as Tab, its press as Backtab).
class KeyWatcher : public QObject
{
public:
    using QObject::QObject;

    void reset() { m_presses.clear(); }
    // How many times a press of the key reached an object of the kind (a window or a widget).
    int presses(int key, bool atWindow) const { return m_presses.value({key, atWindow}); }
    int releases() const { return m_releases; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            ++m_presses[{static_cast<QKeyEvent *>(event)->key(), object->isWindowType()}];
        } else if (event->type() == QEvent::KeyRelease && object->isWindowType()
                   && !isModifier(static_cast<QKeyEvent *>(event)->key())) {
            ++m_releases;
        }
        return false;
    }

private:
    QMap<std::pair<int, bool>, int> m_presses;
    int m_releases = 0;
};

} // namespace

Q_DECLARE_METATYPE(Situation)

class TestXInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    TMainForm *form = nullptr;
    KeyWatcher *watcher = nullptr;

    // Runs xdotool; false with its messages when it fails.
    static bool xdotool(const QStringList &arguments, QString *error)
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            *error = QStringLiteral("xdotool %1: %2 %3")
                         .arg(arguments.join(QLatin1Char(' ')), process.errorString(),
                              QString::fromLocal8Bit(process.readAllStandardError()));
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
        return true;
    }

    // Types a key combination (xdotool's names, e.g. "ctrl+Tab") into the focused X window, and waits
    // until the application has received all of it: the release of its main key has come in, so its
    // press has been through every delivery.
    void type(const QString &combination)
    {
        const int releases = watcher->releases();
        QString error;
        QVERIFY2(xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combination}, &error),
                 qPrintable(error));
        QTRY_VERIFY2_WITH_TIMEOUT(
            watcher->releases() > releases,
            qPrintable(QStringLiteral("the release of %1 never reached the program").arg(combination)), 10000);
        QCoreApplication::processEvents();
    }

    // Opens the child windows of a situation; the last one is active with its text view focused.
    void open(Situation situation)
    {
        switch (situation) {
        case Situation::Frame:
            return;
        case Situation::Bible:
            form->OpenBibleFile(corpusPath(QString::fromLatin1(kFile)));
            break;
        case Situation::Note:
            form->OpenNotesFile(corpusPath(QString::fromLatin1(kFile)));
            break;
        case Situation::ThreeChildren:
            form->OpenBibleFile(corpusPath(QString::fromLatin1(kFile)));
            form->OpenNotesFile(corpusPath(QString::fromLatin1(kFile)));
            form->OpenBibleFile(QStringLiteral("/nergens/leeg.BIB"));
            QCOMPARE(form->childForms().size(), 3);
            break;
        }
        focusedChild(*form);
    }

    struct Before
    {
        QList<QWidget *> windows;
        QList<tk::TMDIChildForm *> children;
        tk::TMDIChildForm *active = nullptr;
        TextViewPointer memo;
        QString text;
        qsizetype selStart = 0;
        qsizetype selLength = 0;
        QString clipboard;
    };

    Before snapshot() const
    {
        Before before;
        before.windows = visibleWindows();
        before.children = form->childForms();
        before.active = form->activeChild();
        before.memo = textViewOf(before.active);
        if (before.memo) {
            before.text = QString::fromLatin1(before.memo->text());
            before.selStart = before.memo->SelStart();
            before.selLength = before.memo->SelLength();
        }
        before.clipboard = QApplication::clipboard()->text();
        return before;
    }

    // What changed since the snapshot, as the user sees it, one line per change.
    QStringList observe(const Before &before, const BoxRecorder &boxes) const
    {
        QStringList seen;
        const QList<tk::TMDIChildForm *> children = form->childForms();
        if (children.size() == before.children.size() + 1 && qobject_cast<TNoteEdit *>(children.last())
            && form->activeChild() == children.last())
            seen.append(kNewNote);
        else if (children.size() != before.children.size())
            seen.append(childrenLine(before.children.size(), children.size()));
        else if (form->activeChild() != before.active)
            seen.append(activeLine(before.children.indexOf(before.active), children.indexOf(form->activeChild())));
        for (qsizetype i = 0; i < before.children.size(); ++i) {
            if (children.contains(before.children[i]) && before.children[i]->isMinimized())
                seen.append(minimisedLine(i));
        }
        for (qsizetype i = 0; i < boxes.texts.size(); ++i) {
            seen.append(boxes.kinds[i] == tk::boxes::Kind::Confirmation
                            ? box(boxes.texts[i])
                            : QStringLiteral("other box: ") + boxes.texts[i]);
        }
        for (QWidget *w : visibleWindows()) {
            if (!before.windows.contains(w)) {
                const QObject *owner = w->parentWidget();
                const QString ownerName = qobject_cast<const TMDIChild *>(owner) ? QStringLiteral("the Bible window")
                    : owner == form                                              ? QStringLiteral("the frame")
                    : owner                                                      ? owner->objectName()
                                                                                 : QStringLiteral("nobody");
                seen.append(QStringLiteral("window %1 of %2").arg(w->objectName(), ownerName));
            }
        }
        if (before.memo) {
            if (QString::fromLatin1(before.memo->text()) != before.text)
                seen.append(textLine(before.memo->text()));
            if (before.memo->SelStart() != before.selStart || before.memo->SelLength() != before.selLength)
                seen.append(selectionLine(before.memo->SelStart(), before.memo->SelLength()));
        }
        if (QApplication::clipboard()->text() != before.clipboard)
            seen.append(clipboardLine(QApplication::clipboard()->text()));
        return seen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(kSkipVariable))
            return; // each test says why it skips
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 qPrintable(
                     QStringLiteral("running on the %1 platform, not on X: run this test through tests/gui/run-under-x")
                         .arg(QGuiApplication::platformName())));
        // Installed after the program's own key dispatch, so it sees every key first.
        watcher = new KeyWatcher(this);
        qApp->installEventFilter(watcher);
    }

    void init()
    {
        if (qEnvironmentVariableIsSet(kSkipVariable))
            QSKIP(qPrintable(QStringLiteral("no X server to type into: %1").arg(qEnvironmentVariable(kSkipVariable))));
        program = std::make_unique<Program>();
        form = &program->mainForm();
        program->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // There is no window manager: the X input focus goes to the frame's window by hand, as a click
        // on it would give it.
        QString error;
        QVERIFY2(
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(form->winId())}, &error),
            qPrintable(error));
        QVERIFY(QTest::qWaitForWindowActive(form));
        QApplication::clipboard()->setText(kClipboard);
        watcher->reset();
    }

    void cleanup()
    {
        program.reset();
        if (!qEnvironmentVariableIsSet(kSkipVariable))
            QApplication::clipboard()->clear();
    }

    // A key typed in a situation does what it does exactly once.
    void keyActsOnce_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<bool>("selection"); // Shift+Down typed first: the first line and its break selected
        QTest::addColumn<QString>("keys");   // as xdotool names them
        QTest::addColumn<int>("key");        // the main key, as the program receives it
        QTest::addColumn<bool>("yes");       // the answer to the first confirmation box; later ones get "&No"
        QTest::addColumn<QStringList>("expected");
        using S = Situation;
        const QString firstLine = clipboardLine(QStringLiteral("a\r\n"));
        auto row = [](const char *name, Situation situation, bool selection, const char *keys, int key, bool yes,
                      const QStringList &expected) {
            QTest::newRow(name) << situation << selection << QString::fromLatin1(keys) << key << yes << expected;
        };

        // clang-format off
        row("Ctrl+N, no child window",                S::Frame,         false, "ctrl+n",         Qt::Key_N,       false, {kNewNote});
        row("Ctrl+N, Bible window",                   S::Bible,         false, "ctrl+n",         Qt::Key_N,       false, {kNewNote});
        row("Ctrl+N, notes editor",                   S::Note,          false, "ctrl+n",         Qt::Key_N,       false, {kNewNote});
        row("X, no child window",                     S::Frame,         false, "x",              Qt::Key_X,       false, {box(kExitQuestion)});
        row("Alt+X, no child window",                 S::Frame,         false, "alt+x",          Qt::Key_X,       false, {box(kExitQuestion)});
        row("Alt+X, Bible window",                    S::Bible,         true,  "alt+x",          Qt::Key_X,       false, {});
        row("Alt+X, notes editor, with a selection",  S::Note,          true,  "alt+x",          Qt::Key_X,       false,
            {textLine("xb\r\nc\r\nd"), selectionLine(1, 0)});
        row("Shift+X, no child window",               S::Frame,         false, "shift+x",        Qt::Key_X,       false, {box(kExitQuestion)});
        row("Ctrl+X, no child window",                S::Frame,         false, "ctrl+x",         Qt::Key_X,       false, {box(kExitQuestion)});
        row("Ctrl+X, Bible window",                   S::Bible,         true,  "ctrl+x",         Qt::Key_X,       false, {box(kExitQuestion)});
        row("Ctrl+S, Bible window",                   S::Bible,         false, "ctrl+s",         Qt::Key_S,       false, {kZoek});
        row("Ctrl+X, notes editor, with a selection", S::Note,          true,  "ctrl+x",         Qt::Key_X,       false,
            {textLine("b\r\nc\r\nd"), selectionLine(0, 0), firstLine});
        row("Ctrl+X, notes editor, no selection",     S::Note,          false, "ctrl+x",         Qt::Key_X,       false, {box(kExitQuestion)});
        row("Ctrl+V, notes editor, with a selection", S::Note,          true,  "ctrl+v",         Qt::Key_V,       false,
            {textLine("schiepb\r\nc\r\nd"), selectionLine(6, 0)});
        row("X, notes editor",                        S::Note,          false, "x",              Qt::Key_X,       false,
            {textLine("xa\r\nb\r\nc\r\nd"), selectionLine(1, 0)});
        row("Del, notes editor, no selection",        S::Note,          false, "Delete",         Qt::Key_Delete,  false,
            {textLine("\r\nb\r\nc\r\nd")});
        row("Shift+Enter, notes editor",              S::Note,          false, "shift+Return",   Qt::Key_Return,  false,
            {textLine("\r\na\r\nb\r\nc\r\nd"), selectionLine(2, 0)});
        row("Shift+keypad Enter, notes editor",       S::Note,          false, "shift+KP_Enter", Qt::Key_Enter,   false,
            {textLine("\r\na\r\nb\r\nc\r\nd"), selectionLine(2, 0)});
        row("Ctrl+Tab, three child windows",          S::ThreeChildren, false, "ctrl+Tab",       Qt::Key_Tab,     false, {activeLine(2, 0)});
        row("Shift+Ctrl+Tab, three child windows",    S::ThreeChildren, false, "shift+ctrl+Tab", Qt::Key_Backtab, false, {activeLine(2, 1)});
        row("Ctrl+F6, three child windows",           S::ThreeChildren, false, "ctrl+F6",        Qt::Key_F6,      false, {activeLine(2, 0)});
        row("Ctrl+F4, three child windows, Yes",      S::ThreeChildren, false, "ctrl+F4",        Qt::Key_F4,      true,
            {childrenLine(3, 2), box(kBibleQuestion)});
        row("Ctrl+F4, three child windows, No",       S::ThreeChildren, false, "ctrl+F4",        Qt::Key_F4,      false,
            {minimisedLine(2), box(kBibleQuestion)});
        row("Ctrl+F4, notes editor, No",              S::Note,          false, "ctrl+F4",        Qt::Key_F4,      false,
            {minimisedLine(0), box(kNoteQuestion)});
        // clang-format on
    }
    void keyActsOnce()
    {
        QFETCH(Situation, situation);
        QFETCH(bool, selection);
        QFETCH(QString, keys);
        QFETCH(int, key);
        QFETCH(bool, yes);
        QFETCH(QStringList, expected);

        open(situation);
        if (QTest::currentTestFailed())
            return;
        if (selection) {
            type(QStringLiteral("shift+Down"));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(form->activeChild()->textView()->SelLength(), 3); // "a", CR, LF
        }
        QCOMPARE(QApplication::clipboard()->text(), kClipboard);

        BoxRecorder boxes({yes});
        const Before before = snapshot();
        watcher->reset();
        type(keys);
        if (QTest::currentTestFailed())
            return;
        // The key came from the X server: the window got it first, then the focused widget.
        QCOMPARE(watcher->presses(key, true), 1);
        QVERIFY(watcher->presses(key, false) >= 1);

        // Whatever the key does, it has done once its expected outcome shows; anything done twice
        // would show as well.
        QTRY_COMPARE_WITH_TIMEOUT(observe(before, boxes).size() >= expected.size(), true, 5000);
        QCoreApplication::processEvents();
        QCOMPARE(observe(before, boxes).join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    }

    // A menu opened and closed with Escape gives the keyboard back to the note: the keys that follow do
    // in the note what they do there, not in the menu bar.
    void menuGivesTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("byMouse"); // the File menu opened by a click on it, else by Alt+F
        QTest::addColumn<QString>("keys"); // typed after the menu has closed
        QTest::addColumn<QStringList>("expected");
        const QString firstLine = clipboardLine(QStringLiteral("a\r\n"));
        QTest::newRow("Alt+F, Escape, Ctrl+X cuts")
            << false << "ctrl+x" << QStringList{textLine("b\r\nc\r\nd"), selectionLine(0, 0), firstLine};
        QTest::newRow("Alt+F, Escape, Ctrl+C copies") << false << "ctrl+c" << QStringList{firstLine};
        QTest::newRow("Alt+F, Escape, a letter is typed")
            << false << "q" << QStringList{textLine("qb\r\nc\r\nd"), selectionLine(1, 0)};
        QTest::newRow("click on File, Escape, Ctrl+X cuts")
            << true << "ctrl+x" << QStringList{textLine("b\r\nc\r\nd"), selectionLine(0, 0), firstLine};
    }
    void menuGivesTheKeyboardBack()
    {
        QFETCH(bool, byMouse);
        QFETCH(QString, keys);
        QFETCH(QStringList, expected);
        open(Situation::Note);
        if (QTest::currentTestFailed())
            return;
        type(QStringLiteral("shift+Down"));
        QCOMPARE(form->activeChild()->textView()->SelLength(), 3);

        QMenu *file = form->mainMenu()->menu(QStringLiteral("File1"))->menu();
        if (byMouse) {
            QMenuBar *bar = form->menuBar();
            const QPoint at = bar->mapToGlobal(bar->actionGeometry(file->menuAction()).center());
            QString error;
            QVERIFY2(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                              QStringLiteral("click"), QStringLiteral("1")},
                             &error),
                     qPrintable(error));
        } else {
            type(QStringLiteral("alt+f"));
        }
        QTRY_VERIFY(file->isVisible());
        type(QStringLiteral("Escape"));
        QTRY_VERIFY(!file->isVisible());

        BoxRecorder boxes;
        const Before before = snapshot();
        type(keys);
        QTRY_COMPARE_WITH_TIMEOUT(observe(before, boxes).size() >= expected.size(), true, 5000);
        QCoreApplication::processEvents();
        QCOMPARE(observe(before, boxes).join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    }

    // An open menu takes every key: one that none of its items owns does nothing behind it, and the menu
    // stays open.
    void openMenuTakesEveryKey_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<QString>("menuKey");
        QTest::addColumn<QString>("menuName");
        QTest::addColumn<QString>("keys");
        QTest::newRow("File open, Ctrl+N") << Situation::Note << "alt+f"
                                           << "File1"
                                           << "ctrl+n";
        QTest::newRow("Help open, no child window, X") << Situation::Frame << "alt+h"
                                                       << "Help1"
                                                       << "x";
        QTest::newRow("Help open, no child window, Ctrl+X") << Situation::Frame << "alt+h"
                                                            << "Help1"
                                                            << "ctrl+x";
        QTest::newRow("Help open, notes editor, Ctrl+X") << Situation::Note << "alt+h"
                                                         << "Help1"
                                                         << "ctrl+x";
        QTest::newRow("Notes open, Ctrl+A") << Situation::Note << "alt+n"
                                            << "Notes1"
                                            << "ctrl+a";
    }
    void openMenuTakesEveryKey()
    {
        QFETCH(Situation, situation);
        QFETCH(QString, menuKey);
        QFETCH(QString, menuName);
        QFETCH(QString, keys);
        open(situation);
        if (QTest::currentTestFailed())
            return;
        type(menuKey);
        QMenu *menu = nullptr;
        for (tk::TMenu *shown : form->mergedMenus()) {
            if (shown->objectName() == menuName)
                menu = shown->menu();
        }
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());

        BoxRecorder boxes;
        const Before before = snapshot();
        type(keys);
        QTest::qWait(200);
        QCOMPARE(observe(before, boxes).join(QStringLiteral(" | ")), QString());
        QVERIFY(menu->isVisible());
        type(QStringLiteral("Escape"));
        QTRY_VERIFY(!menu->isVisible());
    }

    // Alt pressed and let go alone, or F10, enters the menu bar from a text view or from the frame: the
    // first title is highlighted and no menu opens; Down or Enter opens it. Escape leaves the menu bar,
    // and the keyboard is back where it was.
    void keyboardMenuMode_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<QString>("enter"); // the key that enters the menu bar
        QTest::addColumn<QString>("open");  // the key that then opens the highlighted menu
        const QList<std::pair<const char *, Situation>> situations{{"no child window", Situation::Frame},
                                                                   {"Bible window", Situation::Bible},
                                                                   {"notes editor", Situation::Note}};
        for (const auto &[name, situation] : situations) {
            QTest::addRow("Alt, Down, %s", name) << situation << "alt"
                                                 << "Down";
            QTest::addRow("F10, Enter, %s", name) << situation << "F10"
                                                  << "Return";
        }
    }
    void keyboardMenuMode()
    {
        QFETCH(Situation, situation);
        QFETCH(QString, enter);
        QFETCH(QString, open);
        this->open(situation);
        if (QTest::currentTestFailed())
            return;
        QWidget *focus = QApplication::focusWidget();
        QMenuBar *bar = form->menuBar();
        QMenu *file = form->mainMenu()->menu(QStringLiteral("File1"))->menu();

        // Alt alone is a modifier, whose release type() does not wait for.
        const auto enterMenuBar = [&] {
            if (enter == QLatin1String("alt")) {
                QString error;
                QVERIFY2(xdotool({QStringLiteral("key"), enter}, &error), qPrintable(error));
            } else {
                type(enter);
            }
        };
        enterMenuBar();
        QTRY_COMPARE(bar->activeAction(), file->menuAction());
        QTest::qWait(200); // no menu opens meanwhile
        QVERIFY(!file->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // The title shows highlighted.
        const QImage shown = bar->grab(bar->actionGeometry(file->menuAction())).toImage();
        const QColor highlight = bar->palette().color(QPalette::Active, QPalette::Highlight);
        bool highlighted = false;
        for (int y = 0; y < shown.height() && !highlighted; ++y) {
            for (int x = 0; x < shown.width() && !highlighted; ++x)
                highlighted = shown.pixelColor(x, y) == highlight;
        }
        QVERIFY(highlighted);
        type(open);
        QTRY_VERIFY(file->isVisible());
        type(QStringLiteral("Escape"));
        QTRY_VERIFY(!file->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), focus);

        enterMenuBar();
        QTRY_COMPARE(bar->activeAction(), file->menuAction());
        type(QStringLiteral("Escape"));
        QTRY_COMPARE(bar->activeAction(), nullptr);
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        QVERIFY(!file->isVisible());
    }

    // Ctrl+N, a click on the note's close box, Yes, and again without moving the pointer: each click asks.
    void closeBoxUnderAPointerAtRestAsks()
    {
        BoxRecorder boxes({true, true, true});
        QString error;
        for (int round = 1; round <= 3; ++round) {
            type(QStringLiteral("ctrl+n"));
            QPointer<TNoteEdit> note = focusedChild<TNoteEdit>(*form);
            if (round == 1) {
                const int bar = note->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, note);
                const QPoint box = note->mapToGlobal(QPoint(note->width() - bar / 2 - 2, bar / 2));
                QVERIFY2(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(box.x()),
                                  QString::number(box.y())},
                                 &error),
                         qPrintable(error));
            }
            // The pointer rests, as while the user reads the question: no click makes a double-click.
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            QVERIFY2(xdotool({QStringLiteral("click"), QStringLiteral("1")}, &error), qPrintable(error));
            QTRY_VERIFY2(boxes.texts.size() == round, qPrintable(QStringLiteral("click %1 asked nothing").arg(round)));
            QCOMPARE(boxes.texts.constLast(), kNoteQuestion);
            QTRY_VERIFY(!note);
        }
    }

    // Alt+F, then Right: the note's menu opens with its edit items as the selection makes them.
    void menuReachedByKeysShowsTheNotesState()
    {
        open(Situation::Note);
        if (QTest::currentTestFailed())
            return;
        type(QStringLiteral("shift+Down"));
        type(QStringLiteral("alt+f"));
        type(QStringLiteral("Right"));
        tk::TMenu *notes = form->activeChild()->mainMenu()->menu(QStringLiteral("Notes1"));
        QTRY_VERIFY(notes->menu()->isVisible());
        for (const char *name : {"Cut1", "Copy1", "Paste1", "SelectAll1"})
            QVERIFY2(notes->item(QString::fromLatin1(name))->qaction()->isEnabled(), name);
        type(QStringLiteral("Escape"));
        type(QStringLiteral("Escape"));
    }

    // A word selected by a double-click at a line's start and dragged at once, quickly, out of its view onto
    // the window beside it only selects: nothing is dragged or dropped, and the next key reaches its
    // command. (A text drag whose auto-scrolling outlived the button once kept the program in the drag.)
    void quickDragOfAWordOnlySelects_data()
    {
        QTest::addColumn<bool>("fromBible");
        QTest::newRow("from a Bible onto a note") << true;
        QTest::newRow("from a note onto a Bible") << false;
    }
    void quickDragOfAWordOnlySelects()
    {
        QFETCH(bool, fromBible);
        form->OpenNotesFile(corpusPath(fromBible ? QString::fromLatin1(kFile) : QStringLiteral("KJV.BIB")));
        form->OpenBibleFile(corpusPath(fromBible ? QStringLiteral("KJV.BIB") : QString::fromLatin1(kFile)));
        tk::TMDIChildForm *source = form->childForms().at(fromBible ? 1 : 0);
        tk::TMDIChildForm *other = form->childForms().at(fromBible ? 0 : 1);
        // Side by side, the source on the right: the first step of the drag leaves its view.
        form->tileVertically();
        if (source->x() < other->x()) {
            const QRect left = source->geometry();
            source->setGeometry(other->geometry());
            other->setGeometry(left);
        }
        form->clientArea()->setActiveSubWindow(source);
        QCOMPARE(focusedChild(*form), source);
        const QByteArray otherText = other->textView()->text();
        // Within "Genesis", the first word of the first row.
        auto *view = qobject_cast<QAbstractScrollArea *>(source->textView()->viewWidget());
        QVERIFY(view);
        const QPoint word = view->viewport()->mapToGlobal(QPoint(14, view->fontMetrics().height() / 2 + 4));

        QString error;
        const auto mouse = [&](QStringList arguments) { QVERIFY2(xdotool(arguments, &error), qPrintable(error)); };
        mouse({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(word.x()),
               QString::number(word.y())});
        mouse({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
               QStringLiteral("60"), QStringLiteral("1")});
        QTRY_COMPARE(selectedText(*source->textView()), QByteArray("Genesis"));
        // Pressed again once a third click would no longer select the line.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        mouse({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; step <= 20; ++step)
            mouse(
                {QStringLiteral("mousemove"), QString::number(word.x() - 15 * step), QString::number(word.y() + step)});
        mouse({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTRY_COMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
        QCOMPARE(other->textView()->text(), otherText);

        const qsizetype windows = form->childForms().size();
        type(QStringLiteral("ctrl+n"));
        QTRY_COMPARE(form->childForms().size(), windows + 1);
        QCOMPARE(other->textView()->text(), otherText);
    }

    // The active window, minimised by "No" to its question, then chosen in the Window menu by keys, comes
    // back with its text view focused: what is typed next reaches it.
    void restoredFromTheWindowMenuTakesTheKeys()
    {
        open(Situation::Note);
        if (QTest::currentTestFailed())
            return;
        tk::TMDIChildForm *note = form->activeChild();
        whenModalShown([](QWidget *box) {
            if (!QTest::qWaitForWindowActive(box))
                qWarning("the question never became active");
            QString error;
            xdotool({QStringLiteral("key"), QStringLiteral("n")}, &error);
        });
        type(QStringLiteral("ctrl+F4"));
        QTRY_VERIFY(note->isMinimized());
        type(QStringLiteral("alt+w"));
        QMenu *window = form->mainMenu()->menu(QStringLiteral("Window1"))->menu();
        QTRY_VERIFY(window->isVisible());
        type(QStringLiteral("1"));
        QTRY_VERIFY(!note->isMinimized());
        QTRY_COMPARE(QApplication::focusWidget(), note->textView()->viewWidget());
        const QByteArray before = note->textView()->text();
        type(QStringLiteral("x"));
        QTRY_COMPARE(note->textView()->text(), "x" + before);
    }

    // Ten Bibles opened in a row through the open dialog: after each, the frame is the active window in
    // the program's eyes too, so the window keys work (Ctrl+S opens the window's search).
    void eachOpenLeavesTheFrameActive()
    {
        const QString path = corpusPath(QString::fromLatin1(kFile));
        for (int i = 1; i <= 10; ++i) {
            {
                FileDialogAnswer answer(path);
                type(QStringLiteral("ctrl+o"));
                QTRY_COMPARE(form->childForms().size(), i);
            }
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(form));
            auto *bible = focusedChild<TMDIChild>(*form);
            QVERIFY(bible);
            type(QStringLiteral("ctrl+s"));
            QTRY_VERIFY(bible->ZoekDialog->isVisible());
            // Active itself: its owner's activation counts as its own for isActiveWindow().
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(bible->ZoekDialog));
            type(QStringLiteral("Escape"));
            QTRY_VERIFY(!bible->ZoekDialog->isVisible());
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(form));
        }
    }

    // A load that fails leaves its new, empty window in front, with the keyboard, once the error is read.
    void failedLoadKeepsTheNewWindowInFront()
    {
        open(Situation::Bible);
        if (QTest::currentTestFailed())
            return;
        tk::TMDIChildForm *first = form->activeChild();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bezet.BIB"));
        QVERIFY(QFile::copy(corpusPath(QString::fromLatin1(kFile)), path));
        // Another program holds the file open for writing.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &lock), 0);

        FileDialogAnswer answer(path);
        QString shown;
        whenModalShown([&shown](QWidget *box) {
            if (QLabel *text = box->findChild<QLabel *>(QStringLiteral("Text")))
                shown = text->text();
            if (!QTest::qWaitForWindowActive(box))
                qWarning("the error box never became active");
            QString error;
            xdotool({QStringLiteral("key"), QStringLiteral("Return")}, &error);
        });
        type(QStringLiteral("ctrl+o"));
        ::close(fd);
        QCOMPARE(shown, QStringLiteral("Cannot open file %1.").arg(path));

        QCOMPARE(form->childForms().size(), 2);
        tk::TMDIChildForm *opened = form->childForms().last();
        QVERIFY(opened != first);
        QTRY_COMPARE(form->activeChild(), opened);
        QTRY_COMPARE(QApplication::focusWidget(), opened->textView()->viewWidget());
        QCOMPARE(form->clientArea()->subWindowList(QMdiArea::StackingOrder).constLast(), opened);
        QTest::qWait(200); // nothing takes it away afterwards
        QCOMPARE(form->activeChild(), opened);
    }

    // Keys typed while a large note loads wait for the load and then go to the new note, where the user
    // typed them, at its start; the note that had the keyboard before gets none of them.
    void keysTypedDuringALoadGoToTheNewNote()
    {
        open(Situation::Note);
        if (QTest::currentTestFailed())
            return;
        auto *before = qobject_cast<TNoteEdit *>(form->activeChild());
        const QByteArray beforeText = before->NoteMemo->text();
        // One line of 2 MiB: its load takes a second or more, long enough to type into.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("een regel.txt"));
        {
            QByteArray line = fileBytes(corpusPath(QStringLiteral("KJV.BIB"))).replace("\r\n", " ");
            while (line.size() < 2 * 1024 * 1024)
                line += line;
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(line.first(2 * 1024 * 1024)), 2 * 1024 * 1024);
        }
        QProcess typist;
        typist.start(QStringLiteral("xdotool"),
                     {QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("type"), QStringLiteral("--delay"),
                      QStringLiteral("20"), QStringLiteral("xyz")});
        QVERIFY(typist.waitForStarted());
        QElapsedTimer load;
        load.start();
        form->OpenNotesFile(path);
        const qint64 loadMs = load.elapsed();
        QVERIFY(typist.waitForFinished(20000));
        if (loadMs < 300)
            QSKIP("the load ended before the keys were typed");
        auto *opened = qobject_cast<TNoteEdit *>(form->activeChild());
        QVERIFY(opened && opened != before);
        QTRY_COMPARE(opened->NoteMemo->text().first(10), QByteArray("xyzGenesis"));
        QCOMPARE(before->NoteMemo->text(), beforeText);
    }

    // The Window menu, opened and used from the keyboard with ten windows, lists and marks the active one.
    void windowMenuWithTenWindows_data()
    {
        QTest::addColumn<int>("active");      // the window made active first, counted from 0
        QTest::addColumn<QString>("choose");  // typed in the open Window menu
        QTest::addColumn<QString>("checked"); // the checked entry as the menu shows it
        QTest::newRow("the tenth, in the ninth place") << 9 << "9"
                                                       << "&9 /nergens/zelfde.BIB";
        QTest::newRow("the seventh, through More Windows") << 6 << "o"
                                                           << "&7 /nergens/zelfde.BIB";
    }
    void windowMenuWithTenWindows()
    {
        QFETCH(int, active);
        QFETCH(QString, choose);
        QFETCH(QString, checked);
        for (int i = 0; i < 10; ++i)
            form->OpenBibleFile(QStringLiteral("/nergens/zelfde.BIB"));
        tk::TMDIChildForm *chosen = form->childForms()[active];
        form->clientArea()->setActiveSubWindow(chosen);
        QTRY_COMPARE(QApplication::focusWidget(), chosen->textView()->viewWidget());

        type(QStringLiteral("alt+w"));
        QMenu *window = form->mainMenu()->menu(QStringLiteral("Window1"))->menu();
        QTRY_VERIFY(window->isVisible());
        QStringList marked;
        for (QAction *entry : window->actions()) {
            if (entry->isChecked())
                marked.append(entry->text());
        }
        QCOMPARE(marked, QStringList{checked});

        // More Windows lists all ten and starts on the active one; Enter keeps it.
        const bool moreWindows = choose == QLatin1String("o");
        int startRow = -1;
        if (moreWindows) {
            whenModalShown([&startRow](QWidget *dialog) {
                if (!QTest::qWaitForWindowActive(dialog))
                    qWarning("the window list never became active");
                startRow = dialog->findChild<QAbstractItemView *>()->currentIndex().row();
                QString error;
                xdotool({QStringLiteral("key"), QStringLiteral("Return")}, &error);
            });
        }
        type(choose);
        QTRY_VERIFY(!window->isVisible());
        if (moreWindows)
            QCOMPARE(startRow, active);
        QTRY_COMPARE(form->activeChild(), chosen);
        QTRY_COMPARE(QApplication::focusWidget(), chosen->textView()->viewWidget());
    }
};

VERIMUND_GUI_TEST_MAIN(TestXInput)
#include "tst_xinput.moc"
