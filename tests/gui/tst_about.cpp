// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gestures.h"
#include "guitest.h"
#include "shell/about.h"

#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

using Step = std::function<void(TAboutBox *)>;

// Where the box's outer frame goes when centred on a screen: halves rounded down, never off its top-left.
QPoint centredOn(const QRect &screen, const QSize &outer)
{
    return {screen.x() + qMax(0, (screen.width() - outer.width()) / 2),
            screen.y() + qMax(0, (screen.height() - outer.height()) / 2)};
}

QColor pixel(const QImage &image, const QPoint &at)
{
    return image.pixelColor(at);
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

    std::unique_ptr<QMainWindow> main;
    QLineEdit *mainEdit = nullptr;
    std::unique_ptr<TAboutBox> about;

    template<typename T>
    T *part(const char *name) const
    {
        return about->findChild<T *>(QString::fromLatin1(name));
    }

    // Shows the box with showModal(); once it is the active window, runs the step on it. A box the step
    // left open is closed afterwards so that the test goes on (and fails on `closed`).
    struct Showing
    {
        bool active = false;
        bool closed = false;
        int result = -1;
    };
    Showing show(const Step &step, const Gesture &closing)
    {
        Showing showing;
        TAboutBox *box = about.get();
        whenModalShown([&showing, box, step, closing](QWidget *modal) {
            showing.active = modal == box && QTest::qWaitForWindowActive(box);
            step(box);
            closing(box);
            showing.closed = QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
            if (!showing.closed)
                box->done(-2);
        });
        showing.result = about->showModal();
        return showing;
    }

    void expectMainTakesInputAgain()
    {
        QTRY_COMPARE(QApplication::activeWindow(), main.get());
        QVERIFY(!QApplication::activeModalWidget());
        mainEdit->clear();
        QTest::keyClick(main->windowHandle(), 'a');
        QCOMPARE(mainEdit->text(), QStringLiteral("a"));
    }

private Q_SLOTS:
    void init()
    {
        main = std::make_unique<QMainWindow>();
        main->setWindowTitle(QStringLiteral("Verimund v1.0"));
        mainEdit = new QLineEdit;
        main->setCentralWidget(mainEdit);
        main->setGeometry(194, 107, 591, 470);
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        mainEdit->setFocus();
        about = std::make_unique<TAboutBox>(main.get());
        QVERIFY(about->isHidden());
    }
    void cleanup()
    {
        about.reset();
        main.reset();
    }

    void looksAsDesigned()
    {
        QString title;
        QSize size, minimum, maximum, afterResize;
        Qt::WindowFlags flags;
        Qt::WindowModality modality = Qt::NonModal;
        QWidget *focus = nullptr;
        QWidget *focusAfterTab = nullptr;
        QImage picture;
        const Showing showing = show(
            [&](TAboutBox *box) {
                title = box->windowTitle();
                size = box->size();
                minimum = box->minimumSize();
                maximum = box->maximumSize();
                flags = box->windowFlags();
                modality = box->windowModality();
                focus = QApplication::focusWidget();
                // Only the button takes the focus: Tab leaves it there.
                QTest::keyClick(box->windowHandle(), Qt::Key_Tab);
                focusAfterTab = QApplication::focusWidget();
                picture = box->grab().toImage();
                // The user cannot make it larger or smaller.
                box->resize(500, 300);
                afterResize = box->size();
            },
            key(Qt::Key_Return));
        QVERIFY(showing.active);
        QVERIFY(showing.closed);

        QCOMPARE(title, QStringLiteral("About"));
        QCOMPARE(size, QSize(353, 153));
        QCOMPARE(minimum, QSize(353, 153));
        QCOMPARE(maximum, QSize(353, 153));
        QCOMPARE(afterResize, QSize(353, 153));
        QCOMPARE(modality, Qt::ApplicationModal);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));

        auto *panel1 = part<QFrame>("Panel1");
        auto *panel2 = part<QFrame>("Panel2");
        auto *ok = part<QPushButton>("OKButton");
        auto *icon = part<QLabel>("ProgramIcon");
        auto *name = part<QLabel>("ProductName");
        QVERIFY(panel1 && panel2 && ok && icon && name);
        QCOMPARE(panel1->parentWidget(), about.get());
        QCOMPARE(panel2->parentWidget(), about.get());
        QCOMPARE(ok->parentWidget(), about.get());
        QCOMPARE(icon->parentWidget(), panel1);
        QCOMPARE(name->parentWidget(), panel1);
        QCOMPARE(panel1->geometry(), QRect(8, 8, 337, 52));
        QCOMPARE(panel2->geometry(), QRect(8, 72, 337, 22));
        QCOMPARE(ok->geometry(), QRect(152, 107, 65, 33));
        QCOMPARE(icon->geometry(), QRect(6, 1, 48, 56));
        QCOMPARE(name->pos(), QPoint(81, 4));

        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        QCOMPARE(focus, ok);
        QCOMPARE(focusAfterTab, ok);

        QCOMPARE(name->text(), QStringLiteral("Verimund v 1.0 "));
        const QFontInfo nameFont(name->font());
        QCOMPARE(nameFont.pixelSize(), 21);
        QVERIFY(nameFont.bold());
        // Sized to its text, the trailing blank included.
        QVERIFY(name->width() >= name->fontMetrics().horizontalAdvance(QStringLiteral("Verimund v 1.0 ")));

        // The rights line: the version the program file carries, then the licence (tst_hidpi: it fits its panel).
        auto *rights = part<QLabel>("Label1");
        QVERIFY(rights);
        QCOMPARE(rights->parentWidget(), panel2);
        QCOMPARE(rights->pos(), QPoint(6, 4));
        QVERIFY(rights->text().startsWith(QStringLiteral("Versie 1.0.0.6 - Verimund, ")));
        QVERIFY(rights->text().contains(QStringLiteral("GPL")));

        QCOMPARE(icon->pixmap().size(), QSize(50, 50));
        QVERIFY(!icon->pixmap().isNull());

        // What the user sees: both panels silver inside their edges, also behind the big label's blank.
        const QColor silver(192, 192, 192);
        QCOMPARE(pixel(picture, panel1->geometry().topLeft() + QPoint(333, 26)), silver);
        QCOMPARE(pixel(picture, panel1->geometry().topLeft() + QPoint(60, 48)), silver);
        QCOMPARE(pixel(picture, panel2->geometry().topLeft() + QPoint(333, 11)), silver);
        QCOMPARE(pixel(picture, panel2->geometry().topLeft() + QPoint(3, 11)), silver);
        QCOMPARE(pixel(picture, panel1->geometry().topLeft() + name->geometry().topRight() + QPoint(-1, 1)), silver);
        // The picture is drawn from the icon's top-left corner at its natural size, not scaled or centred.
        const QImage iconImage = icon->pixmap().toImage();
        const QPoint iconAt = panel1->geometry().topLeft() + icon->pos();
        int differing = 0;
        for (int y = 0; y < 44; ++y) {
            for (int x = 0; x < 44; ++x)
                differing += pixel(picture, iconAt + QPoint(x, y)) != iconImage.pixelColor(x, y);
        }
        QCOMPARE(differing, 0);
    }

    // The title bar shows no icon: the box's own is an empty picture, not the program's gear.
    void titleBarShowsNoIcon()
    {
        const QImage icon = about->windowHandle() ? about->windowHandle()->icon().pixmap(16, 16).toImage()
                                                  : about->windowIcon().pixmap(16, 16).toImage();
        QVERIFY(!icon.isNull());
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x)
                QCOMPARE(icon.pixelColor(x, y).alpha(), 0);
        }
    }

    void closing_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << key(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("keypad Enter") << key(Qt::Key_Enter, Qt::KeypadModifier) << int(QDialog::Accepted);
        QTest::newRow("Space") << key(Qt::Key_Space) << int(QDialog::Accepted);
        QTest::newRow("click OK") << click("OKButton") << int(QDialog::Accepted);
        QTest::newRow("close box") << closeBox() << int(QDialog::Rejected);
    }
    void closing()
    {
        QFETCH(Gesture, gesture);
        QFETCH(int, result);
        QPointer<TAboutBox> box = about.get();
        const Showing showing = show([](TAboutBox *) {}, gesture);
        QVERIFY(showing.active);
        QVERIFY(showing.closed);
        QCOMPARE(showing.result, result);
        // Hidden, not destroyed: the same window shows next time.
        QVERIFY(box);
        QVERIFY(box->isHidden());
        expectMainTakesInputAgain();

        const Showing again = show([](TAboutBox *) {}, key(Qt::Key_Return));
        QVERIFY(again.active);
        QVERIFY(again.closed);
        QCOMPARE(again.result, int(QDialog::Accepted));
    }

    void escapeAndTheMainWindowGetNothing()
    {
        bool openAfterEscape = false;
        bool stillModal = false;
        QString typedIntoMain;
        const Showing showing = show(
            [&](TAboutBox *box) {
                QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
                idle();
                openAfterEscape = box->isVisible();
                stillModal = QApplication::activeModalWidget() == box;
                // The main window takes no input while the box is up.
                QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  mainEdit->mapTo(main.get(), mainEdit->rect().center()));
                QTest::keyClick(main->windowHandle(), 'x');
                typedIntoMain = mainEdit->text();
            },
            closeBox());
        QVERIFY(showing.active);
        QVERIFY(openAfterEscape);
        QVERIFY(stillModal);
        QVERIFY(typedIntoMain.isEmpty());
        QVERIFY(showing.closed);
        QCOMPARE(showing.result, int(QDialog::Rejected));
        expectMainTakesInputAgain();
    }

    void firstShowingIsCentredOnTheMainWindowsScreen_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("first screen") << 0;
        QTest::newRow("second screen, narrower than the box") << 1;
    }
    void firstShowingIsCentredOnTheMainWindowsScreen()
    {
        QFETCH(int, screen);
        if (screen >= QGuiApplication::screens().size())
            QSKIP("the platform offers one screen only");
        QScreen *target = QGuiApplication::screens().at(screen);
        if (main->screen() != target) {
            // The user has put the main window on the other screen.
            main->move(target->geometry().topLeft() + QPoint(10, 10));
            main->resize(200, 120);
            QTRY_COMPARE(main->screen(), target);
        }
        QRect frame;
        const Showing showing = show([&frame](TAboutBox *box) { frame = box->frameGeometry(); }, key(Qt::Key_Return));
        QVERIFY(showing.active);
        QVERIFY(showing.closed);
        QVERIFY(frame.width() >= 353 && frame.height() >= 153);
        QCOMPARE(frame.topLeft(), centredOn(target->geometry(), frame.size()));
    }

    void movedBoxComesBackWhereItWas()
    {
        QRect first;
        const QPoint movedTo(37, 45);
        Showing showing = show(
            [&](TAboutBox *box) {
                first = box->frameGeometry();
                // The user drags it by its title bar.
                box->move(movedTo);
            },
            key(Qt::Key_Return));
        QVERIFY(showing.active && showing.closed);
        QCOMPARE(first.topLeft(), centredOn(main->screen()->geometry(), first.size()));

        QPoint second;
        showing = show([&second](TAboutBox *box) { second = box->frameGeometry().topLeft(); }, closeBox());
        QVERIFY(showing.active && showing.closed);
        QCOMPARE(second, movedTo);

        // Closing by the close box keeps the place as well; moving the main window does not move the box.
        main->move(300, 200);
        QPoint third;
        showing = show([&third](TAboutBox *box) { third = box->frameGeometry().topLeft(); }, key(Qt::Key_Space));
        QVERIFY(showing.active && showing.closed);
        QCOMPARE(third, movedTo);
    }
};

// The usual 800 by 600 screen and, right of it, a second screen narrower than the box, so that placing on the
// main window's screen can be seen. The offscreen platform reads its screens from a file.
int main(int argc, char *argv[])
{
    QTemporaryFile config;
    if (config.open()) {
        config.write(R"({"windowFrameMargins": true, "screens": [
            {"name": "Screen1", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "Screen2", "x": 800, "y": 0, "width": 320, "height": 240, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})");
        config.flush();
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    tk::TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verimund"));
    TestAbout test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_about.moc"
