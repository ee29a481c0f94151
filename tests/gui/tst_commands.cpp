// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The commands without the program's frame: a command list of a bare window, a text view in it, and a
// stand-in for the frame that records what the window commands ask of it. Each kind of command is
// available when its rule says and does what its kind says.

#include "toolkit/commands/action.h"
#include "toolkit/text/memo.h"
#include "toolkit/application.h"
#include "toolkit/focus/frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QTest>
#include <QVBoxLayout>

using namespace tk;

namespace {

// clang-format off
const ActionRow kCommands[] = {
    {"Plain1",     "", "Plain",     "", -1, 0, CommandKind::Plain},
    {"Handled1",   "", "Handled",   "", -1, 0, CommandKind::Plain},
    {"Copy1",      "", "Copy",      "", -1, 0, CommandKind::EditCopy},
    {"Cut1",       "", "Cut",       "", -1, 0, CommandKind::EditCut},
    {"Paste1",     "", "Paste",     "", -1, 0, CommandKind::EditPaste},
    {"SelectAll1", "", "SelectAll", "", -1, 0, CommandKind::EditSelectAll},
    {"Undo1",      "", "Undo",      "", -1, 0, CommandKind::EditUndo},
    {"Delete1",    "", "Delete",    "", -1, 0, CommandKind::EditDelete},
    {"Close1",     "", "Close",     "", -1, 0, CommandKind::WindowClose},
    {"Cascade1",   "", "Cascade",   "", -1, 0, CommandKind::WindowCascade},
    {"TileH1",     "", "TileH",     "", -1, 0, CommandKind::WindowTileHorizontal},
    {"TileV1",     "", "TileV",     "", -1, 0, CommandKind::WindowTileVertical},
    {"MinAll1",    "", "MinAll",    "", -1, 0, CommandKind::WindowMinimizeAll},
    {"Arrange1",   "", "Arrange",   "", -1, 0, CommandKind::WindowArrange},
    {"FindNext1",  "", "FindNext",  "", -1, 0, CommandKind::SearchFindNext},
};
// clang-format on

// The frame as the commands see it, recording the window commands it is given.
class FrameStandIn : public Frame
{
public:
    QWidget window;
    bool children = true;
    QStringList done;

    QWidget *frameWindow() override { return &window; }
    bool hasChildWindows() const override { return children; }
    QMdiSubWindow *activeChildWindow() const override { return nullptr; }
    void cascade() override { done << QStringLiteral("cascade"); }
    void tileHorizontally() override { done << QStringLiteral("tile horizontally"); }
    void tileVertically() override { done << QStringLiteral("tile vertically"); }
    void minimizeAll() override { done << QStringLiteral("minimize all"); }
    void arrangeAll() override { done << QStringLiteral("arrange all"); }
    void closeActiveChild() override { done << QStringLiteral("close"); }
    void activateNextChild() override {}
    void activatePreviousChild() override {}
    TActionList *actionList() const override { return nullptr; }
    QList<TMenu *> mergedMenus() const override { return {}; }
    bool enterMenuBar() override { return false; }
    void leaveMenuBar() override {}
    bool menuBarHasKeyboard() const override { return false; }
    QList<QAbstractButton *> accessButtons() const override { return {}; }
    void showHint(const QString &) override {}
};

// A bare window with a text view holding a word, its commands, and the view focused.
struct Window
{
    QWidget widget;
    TMemo *memo = new TMemo(&widget);
    TActionList *commands = new TActionList(&widget, kCommands);

    Window()
    {
        (new QVBoxLayout(&widget))->addWidget(memo);
        memo->setText("word");
        widget.show();
        widget.activateWindow();
        memo->setFocus();
    }
    TAction *command(const char *name) const { return commands->action(QString::fromLatin1(name)); }
};

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QApplication::clipboard()->setText(QStringLiteral("clip")); }

    // Without a frame, the window commands are off and the rest follow their rules.
    void withoutAFrame()
    {
        Window window;
        QVERIFY(QTest::qWaitForWindowActive(&window.widget));
        QCOMPARE(Frame::current(), nullptr);
        for (const char *name : {"Close1", "Cascade1", "TileH1", "TileV1", "MinAll1", "Arrange1"}) {
            QVERIFY2(!window.command(name)->execute(), name);
            QVERIFY2(!window.command(name)->isEnabled(), name);
        }
        // A plain command runs its handler only; without one it is off.
        int handled = 0;
        window.command("Handled1")->setOnExecute([&handled] { ++handled; });
        QVERIFY(window.command("Handled1")->execute());
        QCOMPARE(handled, 1);
        QVERIFY(!window.command("Plain1")->execute());
        QVERIFY(!window.command("Plain1")->isEnabled());
        // Find Next repeats nothing: its key goes on to the text view.
        QVERIFY(!window.command("FindNext1")->execute());
    }

    // The edit commands act on the focused text view, each when its rule allows.
    void editCommands()
    {
        Window window;
        QVERIFY(QTest::qWaitForWindowActive(&window.widget));
        QVERIFY(!window.command("Copy1")->execute()); // nothing selected
        QVERIFY(window.command("SelectAll1")->execute());
        QCOMPARE(window.memo->SelLength(), 4);
        QVERIFY(window.command("Copy1")->execute());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("word"));
        QVERIFY(window.command("Cut1")->execute());
        QCOMPARE(window.memo->text(), QByteArray());
        QVERIFY(!window.command("SelectAll1")->execute()); // no text
        QVERIFY(window.command("Undo1")->execute());
        QCOMPARE(window.memo->text(), QByteArray("word"));
        window.memo->setSelection(0, 2);
        QVERIFY(window.command("Delete1")->execute());
        QCOMPARE(window.memo->text(), QByteArray("rd"));
        QVERIFY(window.command("Paste1")->execute());
        QCOMPARE(window.memo->text(), QByteArray("wordrd"));
        // With the focus nowhere in a text view, no edit command is available.
        window.memo->clearFocus();
        window.widget.setFocus();
        window.command("Paste1")->update();
        QVERIFY(!window.command("Paste1")->isEnabled());
    }

    // With a frame registered, the window commands go to it while it has child windows.
    void windowCommandsGoToTheFrame_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("done");
        QTest::newRow("close") << QByteArray("Close1") << QStringLiteral("close");
        QTest::newRow("cascade") << QByteArray("Cascade1") << QStringLiteral("cascade");
        QTest::newRow("tile horizontally") << QByteArray("TileH1") << QStringLiteral("tile horizontally");
        QTest::newRow("tile vertically") << QByteArray("TileV1") << QStringLiteral("tile vertically");
        QTest::newRow("minimize all") << QByteArray("MinAll1") << QStringLiteral("minimize all");
        QTest::newRow("arrange all") << QByteArray("Arrange1") << QStringLiteral("arrange all");
    }
    void windowCommandsGoToTheFrame()
    {
        QFETCH(QByteArray, command);
        QFETCH(QString, done);
        Window window;
        FrameStandIn frame;
        QCOMPARE(Frame::current(), &frame);
        QVERIFY(window.command(command)->execute());
        QCOMPARE(frame.done, QStringList{done});
        frame.children = false;
        QVERIFY(!window.command(command)->execute());
        QCOMPARE(frame.done, QStringList{done});
    }
};

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TestCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commands.moc"
