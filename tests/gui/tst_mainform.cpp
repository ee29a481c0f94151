#include "bible/CHILDWIN.h"
#include "corpus.h"
#include "guitest.h"
#include "shell/MAIN.h"
#include "shell/about.h"
#include "toolkit/core/codepage.h"
#include "toolkit/dialogs.h"
#include "toolkit/memo.h"
#include "toolkit/menu.h"
#include "toolkit/toolbar.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList menuBarTitles(QMainWindow &window)
{
    QStringList titles;
    for (QAction *action : window.menuBar()->actions())
        titles.append(action->text());
    return titles;
}

// The texts of a menu's visible entries, as the menu shows them when it opens.
QStringList openedMenu(tk::TMenu *menu)
{
    menu->refresh();
    QStringList texts;
    for (QAction *action : menu->menu()->actions()) {
        if (action->isVisible())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// Answers the open dialog through its own widgets: the path in its name box, then Open.
void answerOpenDialog(const QString &path, const QString &filter = QString())
{
    tk::TOpenDialog::setShownHook([path, filter](QFileDialog &dialog) {
        if (!filter.isEmpty())
            dialog.selectNameFilter(filter);
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
}

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TAboutBox> about;

    TMDIChild *activeBible() const { return qobject_cast<TMDIChild *>(form->activeChild()); }
    QAbstractButton *button(const char *name) const { return form->ToolBar2->button(QString::fromLatin1(name)); }
    tk::TMenu *menu(const char *name) const { return form->mainMenu()->menu(QString::fromLatin1(name)); }

    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, key, modifiers);
    }

private Q_SLOTS:
    void init()
    {
        form = std::make_unique<TMainForm>();
        about = std::make_unique<TAboutBox>(form.get());
        form->setAboutBox(about.get());
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        idle();
    }
    void cleanup()
    {
        tk::TOpenDialog::setShownHook({});
        about.reset();
        form.reset();
    }

    void startsAsDesigned()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Verimund v1.0"));
        QCOMPARE(form->frameGeometry(), QRect(194, 107, 591, 470));
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Window", "&Help"}));
        QCOMPARE(form->childForms().size(), 0);
        QCOMPARE(form->ToolBar2->height(), 34);
        QCOMPARE(form->statusBar()->height(), 21);
        QCOMPARE(form->clientArea()->background().color(), QColor(128, 128, 128));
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
        QCOMPARE(openedMenu(menu("File1")), (QStringList{"&Open Bible\tCtrl+O", "-", "&New Notes\tCtrl+N", "O&pen Notes", "-",
                                                         "E&xit\tCtrl+X"}));
        QCOMPARE(openedMenu(menu("Window1")),
                 (QStringList{"&Cascade", "Tile &Horizontally", "Tile &Vertically", "&Minimize All", "&Arrange All"}));
        QCOMPARE(openedMenu(menu("Help1")), (QStringList{"&Verimund", "-", "&About..."}));
        for (tk::TMenuItem *item : menu("Window1")->items())
            QVERIFY(!item->qaction()->isEnabled());
        for (tk::TMenuItem *item : menu("File1")->items())
            QVERIFY(item->qaction()->isEnabled());
        QVERIFY(!menu("Help1")->item(QStringLiteral("Verimund1"))->qaction()->isEnabled());
        QVERIFY(menu("Help1")->item(QStringLiteral("HelpAboutItem"))->qaction()->isEnabled());
    }

    void openBible_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("KJV") << corpusPath(QStringLiteral("KJV.BIB"));
        QTest::newRow("every high byte") << corpusPath(QStringLiteral("edge/cp1252-high.txt"));
    }
    void openBible()
    {
        QFETCH(QString, file);
        BoxRecorder boxes;
        answerOpenDialog(file);
        pressKey(Qt::Key_O, Qt::ControlModifier);
        TMDIChild *bible = activeBible();
        QVERIFY(bible);
        QCOMPARE(bible->windowTitle(), file);
        QCOMPARE(bible->Memo1->text(), fileBytes(file));
        QTRY_COMPARE(QApplication::focusWidget(), bible->Memo1);
        QCOMPARE(bible->Memo1->SelStart(), 0);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(menuBarTitles(*form), (QStringList{"&File", "&Bible", "&Window", "&Help"}));
        QVERIFY(boxes.texts.isEmpty());
    }

    void missingPathGivesAnEmptyWindowAndNoMessage()
    {
        BoxRecorder boxes;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Nergens.BIB"));
        answerOpenDialog(path);
        QTest::mouseClick(button("ToolButton1"), Qt::LeftButton);
        QVERIFY(activeBible());
        QCOMPARE(activeBible()->windowTitle(), path);
        QVERIFY(activeBible()->Memo1->isEmpty());
        QVERIFY(boxes.texts.isEmpty());
        idle();
        QVERIFY(!button("ToolButton5")->isEnabled());
    }

    void failedLoadShowsTheErrorBox()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Bezet (1)"));
        QFile::copy(corpusPath(QStringLiteral("edge/mixed-breaks.txt")), path);
        // Another program holds the file open for writing.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &lock), 0);

        BoxRecorder boxes;
        answerOpenDialog(path);
        pressKey(Qt::Key_O, Qt::ControlModifier);
        ::close(fd);
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Error});
        // The path ends in ")", so no full stop is added.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Cannot open file ") + path});
        QVERIFY(activeBible());
        QCOMPARE(activeBible()->windowTitle(), path);
        QVERIFY(activeBible()->Memo1->isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }
};

VERIMUND_GUI_TEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
