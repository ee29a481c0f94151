// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gestures.h"
#include "guitest.h"
#include "toolkit/focus/runner.h"
#include "toolkit/core/apperror.h"
#include "toolkit/boxes/boxes.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// What a box showed the moment it came up, before anything was pressed.
struct Seen
{
    QString objectName;
    QString title;
    Qt::WindowModality modality = Qt::NonModal;
    QString text;
    QImage icon; // null when the box has no icon
    bool iconLeftOfText = false;
    QStringList buttons; // captions from left to right
    QString defaultButton;
    QString focused;         // caption of the button with the keyboard focus
    int buttonRowCentre = 0; // x of the middle of the button row, in the box
    int width = 0;           // the box's client width
    QRect frame;             // outer geometry on the screen
    QRect screen;
    QRect textGeometry;
    // Measured with heightForWidth at the label's own width, so it counts the wrapped lines at the
    // width the label actually got rather than at its preferred width.
    int textLinesHeight = 0; // the height the message's lines take at the label's width
    int lineSpacing = 0;
    // The bounding rectangle uses the label's width and word wrap. A run with no break point still
    // comes out wider than that width.
    int textWidestLine = 0; // the widest of the lines at the label's width
};

// What came of showing a box and doing one thing to it.
struct Outcome
{
    Seen seen;
    bool answer = false;
    bool active = false; // the box became the active window
    bool closed = false; // the box went away because of what was done to it
};

using Show = std::function<bool()>; // shows a box; returns its answer (true where there is none)

// Yields an empty caption when the widget is null or is not a push button, so a focus on anything
// else never matches a button's caption.
QString captionOf(const QWidget *widget)
{
    const auto *button = qobject_cast<const QPushButton *>(widget);
    return button ? button->text() : QString();
}

// Fills a Seen from the box's child widgets, found by object name and type. A box lacking the
// "Text" or "Icon" label leaves those fields at their defaults, so comparisons on them fail
// instead of crashing.
Seen look(QWidget *box)
{
    Seen seen;
    seen.objectName = box->objectName();
    seen.title = box->windowTitle();
    seen.modality = box->windowModality();
    seen.width = box->width();
    seen.frame = box->frameGeometry();
    seen.screen = box->screen()->geometry();
    auto *text = box->findChild<QLabel *>(QStringLiteral("Text"));
    if (text) {
        seen.text = text->text();
        seen.textGeometry = text->geometry();
        // heightForWidth is asked for the label's current width, so a label laid out too short
        // shows up as a geometry height below this value.
        seen.textLinesHeight = text->heightForWidth(text->width());
        seen.lineSpacing = text->fontMetrics().lineSpacing();
        seen.textWidestLine =
            text->fontMetrics().boundingRect(QRect(0, 0, text->width(), 0), Qt::TextWordWrap, text->text()).width();
    }
    if (auto *icon = box->findChild<QLabel *>(QStringLiteral("Icon"))) {
        seen.icon = icon->pixmap().toImage();
        // True only when there is a text label, the icon is visible and the icon's right edge lies
        // left of the text's left edge. An icon above or overlapping the text gives false.
        seen.iconLeftOfText = text && icon->isVisible() && icon->geometry().right() < text->geometry().left();
    }
    // findChildren gives the buttons in the order of the child tree, not on screen, so they are
    // sorted by their x in the box's coordinates to read the captions from left to right.
    QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(), [box](QPushButton *a, QPushButton *b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    for (QPushButton *button : buttons) {
        // Hidden buttons are left out of the captions and the default, so only what the user can
        // see is compared.
        if (!button->isVisible())
            continue;
        seen.buttons.append(button->text());
        if (button->isDefault())
            seen.defaultButton = button->text();
    }
    // The row runs from the left edge of the first sorted button to the right edge of the last.
    // For example, buttons at x 100 and 200 with the last 80 wide give (100 + 200 + 80) / 2 = 190.
    if (!buttons.isEmpty())
        seen.buttonRowCentre = (buttons.first()->mapTo(box, QPoint()).x() + buttons.last()->mapTo(box, QPoint()).x()
                                + buttons.last()->width())
            / 2;
    // Read at look time, before the gesture, so it records which button the box gave the focus to
    // on its own.
    seen.focused = captionOf(QApplication::focusWidget());
    return seen;
}

// Shows a box for real, waits until it is the active window, looks at it, does the gesture and waits for
// the box to go. A box that stays is closed afterwards so that the test goes on (and fails).
Outcome run(const Show &show, const Gesture &gesture)
{
    // whenModalShown is set up before show is called because show blocks in the box's modal loop.
    // The callback runs while the box is up, and show returns only once the box has gone.
    Outcome outcome;
    whenModalShown([&outcome, gesture](QWidget *box) {
        outcome.active = QTest::qWaitForWindowActive(box);
        outcome.seen = look(box);
        gesture(box);
        // Waits up to 2000 ms for the box to hide. When it does not, it is closed so that the
        // modal loop ends and show can return.
        outcome.closed = QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
        if (!outcome.closed)
            box->close();
    });
    // The answer is taken only after the callback has run and the box has gone, so it reflects the
    // gesture.
    outcome.answer = show();
    return outcome;
}

Show confirmation(const QString &question)
{
    // The question is captured by value, so the Show stays usable after the data row that made it
    // is gone.
    return [question] { return tk::boxes::confirm(question); };
}

Show message(const QString &text)
{
    // The message and error boxes have no answer, so these Shows return true for the Outcome.
    return [text] {
        tk::boxes::showMessage(text);
        return true;
    };
}

Show error(const QString &text)
{
    return [text] {
        tk::boxes::showError(text);
        return true;
    };
}

QImage standardIcon(QStyle::StandardPixmap which, const QSize &size)
{
    // Rendered at the size of the icon the box showed, so the two images can be compared pixel for
    // pixel.
    return QApplication::style()->standardIcon(which).pixmap(size).toImage();
}

// Long enough to need more than one line at half a screen's width. The centred-and-wrapped cases
// use it for each kind of box.
const QString kLong = QStringLiteral(
    "Sluiten programma, gegevens gaan mogelijk verloren. De notities die nog niet zijn bewaard gaan verloren "
    "en de geopende vertalingen worden gesloten zonder verder te vragen of dat wel de bedoeling was. Afsluiten?");

} // namespace

class TestBoxes : public QObject
{
    Q_OBJECT

    // The program's window that is active when a box comes up.
    std::unique_ptr<QWidget> owner;
    // Owned by the owner window through its layout. It is the control that a click tries to type
    // into while a box is up.
    QLineEdit *firstEdit = nullptr;
    QLineEdit *secondEdit = nullptr;

    // QTRY_COMPARE polls, because the owner becomes active again only after the box's window has
    // gone.
    void expectOwnerActiveAgain()
    {
        QTRY_COMPARE(QApplication::activeWindow(), owner.get());
        QVERIFY(!QApplication::activeModalWidget());
    }

private Q_SLOTS:
    void init()
    {
        // A fresh owner per test function, so a focus or an activation left over from the previous
        // test cannot carry over.
        owner = std::make_unique<QWidget>();
        owner->setWindowTitle(QStringLiteral("Verimund v1.0"));
        auto *layout = new QVBoxLayout(owner.get());
        firstEdit = new QLineEdit(owner.get());
        secondEdit = new QLineEdit(owner.get());
        layout->addWidget(firstEdit);
        layout->addWidget(secondEdit);
        // The owner is placed away from the screen's centre, so the box, which is centred, does
        // not come up on top of it.
        owner->setGeometry(40, 60, 300, 100);
        owner->show();
        QVERIFY(QTest::qWaitForWindowActive(owner.get()));
        // Not the first control: the focus has to come back to this one, not just to the window.
        secondEdit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), secondEdit);
    }
    void cleanup()
    {
        // Resets the answer hook to an empty one, so a hook set by one test does not answer the
        // boxes of the next.
        tk::boxes::setAnswerHook({});
        owner.reset();
    }

    void confirmationBoxAsShown()
    {
        // Escape only closes the box here. What matters is what look recorded before it.
        const Outcome outcome = run(confirmation(QStringLiteral("Sluiten Bijbelvertaling?")), key(Qt::Key_Escape));
        const Seen &seen = outcome.seen;
        QCOMPARE(seen.objectName, QStringLiteral("MessageBox"));
        QCOMPARE(seen.title, QStringLiteral("Confirm"));
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QCOMPARE(seen.text, QStringLiteral("Sluiten Bijbelvertaling?"));
        QVERIFY(!seen.icon.isNull());
        QCOMPARE(seen.icon, standardIcon(QStyle::SP_MessageBoxQuestion, seen.icon.size()));
        QVERIFY(seen.iconLeftOfText);
        QCOMPARE(seen.buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
        QCOMPARE(seen.defaultButton, QStringLiteral("&Yes"));
        QCOMPARE(seen.focused, QStringLiteral("&Yes"));
        // The buttons stand centred under the message.
        QVERIFY2(qAbs(seen.buttonRowCentre - seen.width / 2) <= 1,
                 qPrintable(QStringLiteral("row centre %1, box width %2").arg(seen.buttonRowCentre).arg(seen.width)));
        // The box must have become the active window, otherwise the keys of the gesture would have
        // gone to the owner.
        QVERIFY(outcome.active);
        QVERIFY(outcome.closed);
        // Escape on a confirmation counts as No.
        QCOMPARE(outcome.answer, false);
    }

    void confirmationAnswers_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<bool>("answer");
        // Each row pairs a gesture with the answer it must give. Enter, Space, Y and a click on
        // Yes say yes because Yes is the focused default, while Escape, N, the close box and No
        // say no.
        QTest::newRow("Enter") << key(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << key(Qt::Key_Enter, Qt::KeypadModifier) << true;
        QTest::newRow("Space on the focused Yes") << key(Qt::Key_Space) << true;
        QTest::newRow("click Yes") << click("Yes") << true;
        QTest::newRow("Alt+Y") << key(Qt::Key_Y, Qt::AltModifier) << true;
        QTest::newRow("Y") << key(Qt::Key_Y) << true;
        QTest::newRow("Escape") << key(Qt::Key_Escape) << false;
        QTest::newRow("click No") << click("No") << false;
        QTest::newRow("close box") << closeBox() << false;
        QTest::newRow("Alt+N") << key(Qt::Key_N, Qt::AltModifier) << false;
        QTest::newRow("N") << key(Qt::Key_N) << false;
        // Tab moves the focus from Yes to No, so Enter presses No. A second Tab wraps back to Yes.
        QTest::newRow("Tab to No, Enter") << keys({key(Qt::Key_Tab), key(Qt::Key_Return)}) << false;
        QTest::newRow("Tab to No, Tab back to Yes, Enter")
            << keys({key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Return)}) << true;
    }
    void confirmationAnswers()
    {
        QFETCH(Gesture, gesture);
        QFETCH(bool, answer);
        // The owner's focus is on the second edit from init, and after each answer it must be back
        // on that same control.
        const Outcome outcome = run(confirmation(QStringLiteral("Sluiten Bijbelvertaling?")), gesture);
        QVERIFY(outcome.active);
        QVERIFY(outcome.closed);
        QCOMPARE(outcome.answer, answer);
        expectOwnerActiveAgain();
        QCOMPARE(QApplication::focusWidget(), secondEdit);
    }

    void okBoxes_data()
    {
        QTest::addColumn<Show>("show");
        QTest::addColumn<bool>("hasIcon");
        QTest::addColumn<Gesture>("gesture");
        // Each Show is built once and shared by the five gesture rows of its kind.
        const Show found = message(QStringLiteral("Zoektekst niet gevonden"));
        const Show failed = error(QStringLiteral("Cannot open file /tmp/Genesis.BIB"));
        // A message box has no icon, while an error box shows the critical icon.
        QTest::newRow("message, Enter") << found << false << key(Qt::Key_Return);
        QTest::newRow("message, Escape") << found << false << key(Qt::Key_Escape);
        QTest::newRow("message, Space") << found << false << key(Qt::Key_Space);
        QTest::newRow("message, click OK") << found << false << click("OK");
        QTest::newRow("message, close box") << found << false << closeBox();
        QTest::newRow("error, Enter") << failed << true << key(Qt::Key_Return);
        QTest::newRow("error, Escape") << failed << true << key(Qt::Key_Escape);
        QTest::newRow("error, Space") << failed << true << key(Qt::Key_Space);
        QTest::newRow("error, click OK") << failed << true << click("OK");
        QTest::newRow("error, close box") << failed << true << closeBox();
    }
    void okBoxes()
    {
        QFETCH(Show, show);
        QFETCH(bool, hasIcon);
        QFETCH(Gesture, gesture);
        const Outcome outcome = run(show, gesture);
        const Seen &seen = outcome.seen;
        QCOMPARE(seen.objectName, QStringLiteral("MessageBox"));
        QCOMPARE(seen.title, QStringLiteral("Verimund"));
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        // A null icon image means no icon, so the message rows expect null and the error rows
        // expect an image.
        QCOMPARE(seen.icon.isNull(), !hasIcon);
        if (hasIcon) {
            QCOMPARE(seen.icon, standardIcon(QStyle::SP_MessageBoxCritical, seen.icon.size()));
            QVERIFY(seen.iconLeftOfText);
        }
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen.defaultButton, QStringLiteral("OK"));
        QCOMPARE(seen.focused, QStringLiteral("OK"));
        // One pixel of slack for rounding. A box 301 wide has its middle at 150, and a row centre
        // of 149 to 151 passes.
        QVERIFY(qAbs(seen.buttonRowCentre - seen.width / 2) <= 1);
        QVERIFY(outcome.active);
        QVERIFY(outcome.closed);
        expectOwnerActiveAgain();
        QCOMPARE(QApplication::focusWidget(), secondEdit);
    }

    // The rows give the text shown for each message. A full stop is added after a letter, a digit
    // or a slash, and none after a bracket, a full stop, a blank, an exclamation mark or a hyphen.
    void errorTextFullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain message") << "Stream write error"
                                       << "Stream write error.";
        QTest::newRow("ends in a bracket") << "Cannot open file /tmp/Bezet (1)"
                                           << "Cannot open file /tmp/Bezet (1)";
        QTest::newRow("ends in a full stop") << "Printing in progress."
                                             << "Printing in progress.";
        QTest::newRow("ends in a blank") << "Cannot create file "
                                         << "Cannot create file ";
        QTest::newRow("ends in an exclamation mark") << "Fout!"
                                                     << "Fout!";
        QTest::newRow("ends in a hyphen (45)") << "Cannot open file a-"
                                               << "Cannot open file a-";
        QTest::newRow("ends in a slash (47)") << "Cannot open file /tmp/"
                                              << "Cannot open file /tmp/.";
        QTest::newRow("ends in a digit") << "Cannot open file 1"
                                         << "Cannot open file 1.";
        QTest::newRow("ends in a non-ASCII letter")
            << QStringLiteral("Kopiëren mislukt: ë") << QStringLiteral("Kopiëren mislukt: ë.");
        // An empty message stays empty: nothing is added.
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorTextFullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Enter only closes the box. The check is on the text look recorded while it was up.
        const Outcome outcome = run(error(message), key(Qt::Key_Return));
        QVERIFY(outcome.active);
        QVERIFY(outcome.closed);
        QCOMPARE(outcome.seen.text, shown);
        QCOMPARE(outcome.seen.title, QStringLiteral("Verimund"));
    }

    // Each kind of box gets a short text, which must stay on one line, and a long one, which must
    // wrap.
    void centredAndWrapped_data()
    {
        QTest::addColumn<Show>("show");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("confirmation, short") << confirmation(QStringLiteral("Afsluiten?")) << false;
        QTest::newRow("confirmation, long") << confirmation(kLong) << true;
        QTest::newRow("message, short") << message(QStringLiteral("Niet gevonden")) << false;
        QTest::newRow("message, long") << message(kLong) << true;
        QTest::newRow("error, short") << error(QStringLiteral("Stream write error")) << false;
        QTest::newRow("error, long") << error(kLong) << true;
        // A run with no break point wider than the box: broken anywhere, so that the whole of it shows.
        QTest::newRow("message, a find text of 255 x")
            << message(QStringLiteral("Fout: \"%1\" is niet gevonden!").arg(QString(255, QLatin1Char('x')))) << true;
        // Twenty-two characters around the placeholder plus 186 n's make 190 characters in all.
        // The file name alone is 186 n's plus ".BIB", also 190.
        QTest::newRow("error, a file name of 190 characters")
            << error(QStringLiteral("Cannot open file /tmp/%1.BIB.").arg(QString(186, QLatin1Char('n')))) << true;
    }
    void centredAndWrapped()
    {
        QFETCH(Show, show);
        QFETCH(bool, wraps);
        const Outcome outcome = run(show, key(Qt::Key_Escape));
        QVERIFY(outcome.active);
        QVERIFY(outcome.closed);
        const Seen &seen = outcome.seen;
        // The outer frame is centred on the screen, halves rounded down.
        const QPoint centred(seen.screen.x() + (seen.screen.width() - seen.frame.width()) / 2,
                             seen.screen.y() + (seen.screen.height() - seen.frame.height()) / 2);
        // For example, a screen 1920 wide at x 0 and a frame 401 wide give (1920 - 401) / 2 = 759
        // for the left edge.
        QCOMPARE(seen.frame.topLeft(), centred);
        QVERIFY(seen.screen.contains(seen.frame));
        // The text label may take at most half the screen's width, which is 960 on a 1920-wide
        // screen.
        QVERIFY2(seen.textGeometry.width() <= seen.screen.width() / 2,
                 qPrintable(QStringLiteral("text %1 wide on a screen %2 wide")
                                .arg(seen.textGeometry.width())
                                .arg(seen.screen.width())));
        if (wraps) {
            // Broken into lines that use the width it may have, not early.
            QVERIFY(seen.textLinesHeight >= 2 * seen.lineSpacing);
            // Integer steps from left to right: 1920 / 2 * 3 / 4 = 720, so a wrapped text on that
            // screen must be more than 720 wide.
            QVERIFY(seen.textGeometry.width() > seen.screen.width() / 2 * 3 / 4);
        } else {
            // A message that fits on one line stays on one line.
            QVERIFY(seen.textLinesHeight < 2 * seen.lineSpacing);
        }
        // The label shows all its lines, each whole.
        QVERIFY(seen.textGeometry.height() >= seen.textLinesHeight);
        // For the rows of unbroken x's or n's, this holds only if the label breaks the run
        // anywhere instead of only at word boundaries.
        QVERIFY2(seen.textWidestLine <= seen.textGeometry.width(),
                 qPrintable(QStringLiteral("a line %1 wide in a text %2 wide")
                                .arg(seen.textWidestLine)
                                .arg(seen.textGeometry.width())));
    }

    // A box that the window manager minimises comes back: the program never waits on a box out of sight.
    void minimisedBoxComesBack_data()
    {
        // One row for each kind of box, each with a short text.
        QTest::addColumn<Show>("show");
        QTest::newRow("confirmation") << confirmation(QStringLiteral("Afsluiten?"));
        QTest::newRow("message") << message(QStringLiteral("Niet gevonden"));
        QTest::newRow("error") << error(QStringLiteral("Stream write error"));
    }
    void minimisedBoxComesBack()
    {
        QFETCH(Show, show);
        bool cameBack = false;
        const Outcome outcome = run(show, [&cameBack](QWidget *box) {
            // Under X11 the window manager is asked to minimise the box through xdotool. Elsewhere
            // the box minimises itself.
            if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                // Asked of the window manager, as a pager or its window menu would (openbox offers to
                // minimise any window, whatever the program asks); the box may be back before we look.
                QProcess xdotool;
                xdotool.start(QStringLiteral("xdotool"),
                              {QStringLiteral("windowminimize"), QString::number(box->winId())});
                // If xdotool fails, the macro returns from this lambda, so no Escape is sent and
                // run closes the box after its 2000 ms wait.
                QVERIFY(xdotool.waitForFinished(10000) && xdotool.exitCode() == 0);
                (void)QTest::qWaitFor([box] { return box->isMinimized(); }, 500);
            } else {
                box->showMinimized();
            }
            // Waits up to 5000 ms for the box to be visible, not minimised and the active window
            // all at once.
            cameBack = QTest::qWaitFor(
                [box] { return box->isVisible() && !box->isMinimized() && box->isActiveWindow(); }, 5000);
            // Escape closes the box so that show returns. The closed flag then shows that it was
            // the box itself that took the key.
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        });
        QVERIFY(cameBack);
        QVERIFY(outcome.closed);
    }

    // The box is wide enough for its whole title in the title bar, however short its message.
    void titleShowsWhole_data()
    {
        QTest::addColumn<Show>("show");
        QTest::addColumn<QString>("title");
        QTest::newRow("confirmation") << confirmation(QStringLiteral("?")) << "Confirm";
        QTest::newRow("message") << message(QStringLiteral("!")) << "Verimund";
        // An error with an empty text shows nothing in the message, so the title alone decides the
        // width.
        QTest::newRow("error") << error(QString()) << "Verimund";
    }
    void titleShowsWhole()
    {
        QFETCH(Show, show);
        QFETCH(QString, title);
        const Outcome outcome = run(show, key(Qt::Key_Escape));
        QVERIFY(outcome.closed);
        QCOMPARE(outcome.seen.title, title);
        // The title is measured in the application's font made bold.
        QFont bold = QApplication::font();
        bold.setBold(true);
        // Four title-bar heights are added for the title bar's icon and buttons. For example, a
        // title 60 wide and a bar height of 20 need 60 + 4 * 20 = 140.
        const int needed = QFontMetrics(bold).horizontalAdvance(title)
            + 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        QVERIFY2(outcome.seen.width >= needed,
                 qPrintable(QStringLiteral("%1 wide for a title that needs %2").arg(outcome.seen.width).arg(needed)));
    }

    void boxBlocksTheOtherWindows()
    {
        // While the box is up, typing into the program's window goes nowhere.
        bool typed = false;
        const Outcome outcome = run(confirmation(QStringLiteral("Afsluiten?")), [&typed, this](QWidget *box) {
            // The click goes to the owner's window at the centre of the first edit, in the owner's
            // coordinates, as a user would click while the box is up.
            QTest::mouseClick(owner->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              firstEdit->mapTo(owner.get(), firstEdit->rect().center()));
            typeInto(owner->windowHandle(), QStringLiteral("abc"));
            // Both edits are checked because the focus could be on either one.
            typed = !firstEdit->text().isEmpty() || !secondEdit->text().isEmpty();
            // The key is sent to the box's window, so the confirmation closes with No.
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        });
        QVERIFY(outcome.active);
        QVERIFY(outcome.closed);
        QVERIFY(!typed);
        QCOMPARE(outcome.answer, false);
    }

    void runnerShowsTheFailureAndGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        // An application error shown by the runner gets the same full stop rule as showError:
        // added after a plain word, not after a closing bracket.
        QTest::newRow("stream write error") << "Stream write error"
                                            << "Stream write error.";
        QTest::newRow("path in brackets") << "Cannot create file /tmp/Nota (2)"
                                          << "Cannot create file /tmp/Nota (2)";
    }
    void runnerShowsTheFailureAndGivesTheFocusBack()
    {
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        bool after = false;
        const Outcome outcome = run(
            [&] {
                // runGuarded catches the AppError and shows it in an error box, which the gesture
                // closes with Enter.
                tk::runGuarded([&] { throw tk::AppError(failure); });
                // Reached only if runGuarded returns normally after the box, so the exception does
                // not escape it.
                after = true;
                return true;
            },
            key(Qt::Key_Return));
        QVERIFY(outcome.active);
        QVERIFY(outcome.closed);
        QVERIFY(after); // the program goes on
        QCOMPARE(outcome.seen.title, QStringLiteral("Verimund"));
        QCOMPARE(outcome.seen.text, shown);
        QVERIFY(!outcome.seen.icon.isNull());
        QCOMPARE(outcome.seen.buttons, QStringList{QStringLiteral("OK")});
        expectOwnerActiveAgain();
        // Polled, because the focus returns to the control after the owner's activation.
        QTRY_COMPARE(QApplication::focusWidget(), secondEdit);
        // And the control takes input again.
        typeInto(owner->windowHandle(), QStringLiteral("ok"));
        QCOMPARE(secondEdit->text(), QStringLiteral("ok"));
    }
};

// Provides main for the TestBoxes test object.
VERIMUND_GUI_TEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
