// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window's tables bind everything they name, or stop the program naming the row that does not resolve;
// every handler runs through the command runner.

#include "bible/CHILDWIN.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "shell/MAIN.h"
#include "toolkit/binding.h"
#include "toolkit/core/apperror.h"
#include "toolkit/core/shortcut.h"
#include "failureof.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QProcess>

using namespace tk;

namespace {

// clang-format off
const ActionRow kCommands[] = {
    {"Command1", "", "Command", "Command|Runs the command", -1, shortcut::CtrlO, CommandKind::Plain},
    {"Copy1",    "", "&Copy",   "",                         -1, shortcut::CtrlC, CommandKind::EditCopy},
};
const MenuItemRow kItems[] = {
    {"Item1",      "Item",  0, -1, "", nullptr},
    {"N1",         "-",     0, -1, nullptr, nullptr},
    {"CopyItem",   nullptr, 0, -1, nullptr, "Copy1"},
};
const MenuItemRow kMisspeltItems[] = {
    {"Item1",      "Item",  0, -1, "", "Misspelt1"},
};
const MenuItemRow kTwiceNamedItems[] = {
    {"Item1",      "Item",  0, -1, "", nullptr},
    {"Button1",    "Item",  0, -1, "", nullptr},
};
const MenuRow kMenus[] = {{"Menu1", "&Menu", 0, nullptr, kItems}};
const MenuRow kTwiceNamedMenus[] = {{"Menu1", "&Menu", 0, nullptr, kTwiceNamedItems}};
const MenuRow kMisspeltMenus[] = {{"Menu1", "&Menu", 0, nullptr, kMisspeltItems}};
const ToolRow kTools[] = {
    {"Button1",   ToolRow::Button,    0,  23, -1, "Button", nullptr},
    {"Gap1",      ToolRow::Separator, 23, 8,  -1, nullptr,  nullptr},
    {"CopyButton", ToolRow::Button,   31, 23, -1, nullptr,  "Copy1"},
};
const ToolRow kMisspeltTools[] = {
    {"CopyButton", ToolRow::Button,   31, 23, -1, nullptr,  "Copy2"},
};
// clang-format on

const WindowTables kTables = {"Bar1", kCommands, kMenus, kTools};

// A frame whose every handler fails.
class FailingWindow : public TMDIFrame
{
public:
    explicit FailingWindow(const WindowTables &tables)
    {
        setObjectName(QStringLiteral("FailingWindow"));
        static const HandlerRow<FailingWindow> handlers[] = {
            {"Command1", &FailingWindow::fail},
            {"Item1", &FailingWindow::fail},
            {"Button1", &FailingWindow::fail},
        };
        bound = bindWindow<FailingWindow>(this, tables, handlers);
    }

    void fail() { throw AppError(QStringLiteral("The handler failed")); }

    BoundWindow bound;
};

} // namespace

class TestBinding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableProblems_data()
    {
        QTest::addColumn<QList<const char *>>("handlers");
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QStringList>("problems");
        const QList<const char *> good = {"Command1", "Item1", "Button1"};
        QTest::newRow("every name resolves") << good << QByteArray() << QStringList();
        QTest::newRow("a menu item's command")
            << good << QByteArray("misspelt item")
            << QStringList{QStringLiteral(
                   "W: menu item \"Item1\" names the command \"Misspelt1\", which the window does not have")};
        QTest::newRow("a tool-bar control's command")
            << QList<const char *>{"Command1", "Item1"} << QByteArray("misspelt tool")
            << QStringList{QStringLiteral(
                   "W: tool-bar control \"CopyButton\" names the command \"Copy2\", which the window does not have")};
        QTest::newRow("a handler naming nothing")
            << QList<const char *>{"Command2"} << QByteArray()
            << QStringList{QStringLiteral(
                   "W: the handler row \"Command2\" names no command, menu item or tool-bar button of the window")};
        QTest::newRow("a handler naming a separator")
            << QList<const char *>{"N1", "Gap1"} << QByteArray()
            << QStringList{
                   QStringLiteral(
                       "W: the handler row \"N1\" names no command, menu item or tool-bar button of the window"),
                   QStringLiteral(
                       "W: the handler row \"Gap1\" names no command, menu item or tool-bar button of the window")};
        // A name given twice would leave it to chance which row a handler runs from.
        QTest::newRow("a name given to two rows")
            << good << QByteArray("twice-named item")
            << QStringList{QStringLiteral("W: the name \"Button1\" is given to two rows")};
        QTest::newRow("a handler row given twice")
            << QList<const char *>{"Command1", "Item1", "Command1"} << QByteArray()
            << QStringList{QStringLiteral("W: the handler row \"Command1\" is given twice")};
        // The copy command's effect is its own: a handler would silently replace it.
        QTest::newRow("a handler for a standard command")
            << QList<const char *>{"Copy1"} << QByteArray()
            << QStringList{
                   QStringLiteral("W: the handler row \"Copy1\" names a standard command, whose effect is its own")};
        QTest::newRow("a window menu that is no menu")
            << good << QByteArray("window menu")
            << QStringList{QStringLiteral("W: the window menu \"Window1\" is none of the window's menus")};
    }
    void tableProblems()
    {
        QFETCH(QList<const char *>, handlers);
        QFETCH(QByteArray, fault);
        QFETCH(QStringList, problems);
        WindowTables tables = kTables;
        if (fault == "misspelt item")
            tables.menus = kMisspeltMenus;
        else if (fault == "misspelt tool")
            tables.toolBar = kMisspeltTools;
        else if (fault == "twice-named item")
            tables.menus = kTwiceNamedMenus;
        else if (fault == "window menu")
            tables.windowMenu = "Window1";
        QCOMPARE(tk::tableProblems(QStringLiteral("W"), tables, handlers), problems);
    }

    // The program's windows bind their tables, and take up what the binding made: a name that did not
    // resolve would have stopped the program.
    void programWindowsBind()
    {
        TMainForm frame;
        QVERIFY(frame.mainMenu() && frame.actionList() && frame.ToolBar2);
        QVERIFY(frame.ToolBar2->speedButton(QStringLiteral("BCloseProgram")));
        QCOMPARE(frame.centralWidget()->layout()->itemAt(0)->widget(), frame.ToolBar2);
        QCOMPARE(frame.mergedMenus().size(), 3);
        TMDIChild bible;
        QVERIFY(bible.mainMenu() && bible.actionList());
        TNoteEdit note;
        QVERIFY(note.mainMenu() && note.actionList());
    }

    // A failing handler, whether a menu item or a tool-bar button runs it, is shown in the error box by
    // the command runner: nothing reaches the caller.
    void failuresStayWithTheRunner()
    {
        FailingWindow window(kTables);
        BoxRecorder boxes;
        QAbstractButton *button = window.bound.toolBar->button(QStringLiteral("Button1"));
        QCOMPARE(failureOf([&] { button->click(); }), QString());
        QAction *item = window.bound.menuBar->item(QStringLiteral("Item1"))->qaction();
        QCOMPARE(failureOf([&] { item->trigger(); }), QString());
        QCOMPARE(boxes.kinds, (QList<boxes::Kind>{boxes::Kind::Error, boxes::Kind::Error}));
        QCOMPARE(boxes.texts,
                 (QStringList{QStringLiteral("The handler failed."), QStringLiteral("The handler failed.")}));
    }

    // A row that names something the window lacks stops the program as the window is made, in every
    // build type, with a message naming the row; so does a second frame, made while the first lives, which
    // the commands and the key dispatch would otherwise act on or not by chance.
    void faultyWindowStopsTheProgram_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("a misspelt row") << QStringLiteral("--make-misspelt-window")
                                        << QStringLiteral("FailingWindow: menu item \"Item1\" names the command "
                                                          "\"Misspelt1\", which the window does not have");
        QTest::newRow("a second frame")
            << QStringLiteral("--make-two-frames")
            << QStringLiteral("A second frame is made while the first one lives: the program has one frame at a time");
    }
    void faultyWindowStopsTheProgram()
    {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {mode});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QString said = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(said.contains(message), qPrintable(said));
    }
};

int main(int argc, char *argv[])
{
    tk::TApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--make-misspelt-window") {
        WindowTables tables = kTables;
        tables.menus = kMisspeltMenus;
        FailingWindow window(tables);
        return 0; // not reached
    }
    if (argc > 1 && QByteArray(argv[1]) == "--make-two-frames") {
        FailingWindow first(kTables);
        FailingWindow second(kTables);
        return 0; // not reached
    }
    TestBinding test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_binding.moc"
