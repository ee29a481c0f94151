// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gestures.h"
#include "guitest.h"
#include "toolkit/core/apperror.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/boxes/boxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>

using tk::TFindDialog;
using Options = TFindDialog::FindOptions;

// Tests a modeless find dialog owned by a window, with a text field, whole-word and match-case
// boxes, Up and Down choices, Find Next and Cancel. Before each test, init builds a new owner
// window centred on the primary screen and a new dialog whose find handler records the text and
// options into searches; cleanup destroys the owner and, with it, the dialog. The helpers look up
// controls by object name, and execute shows the dialog and waits until it holds the input. The
// tests drive it with gestures and then check the options the search saw, where the focus is, the
// position kept across closing, the 255-character limit, and behaviour under a modal box or a
// thrown error. Registering Options as a metatype lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Options)

namespace {

// What the owner's search saw each time Find Next ran it.
struct Search
{
    // The text as findText() returned it at the moment the handler ran.
    QString text;
    // The options as options() returned them then; Find Next always adds frFindNext to them.
    Options options;
};

// Finds the dialog's child with this object name, or returns nullptr when no child of type T has
// that name.
template<typename T = QWidget>
T *part(TFindDialog *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

// Gives an empty name when nothing has focus, so a comparison with an expected name fails instead
// of dereferencing null.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// The options the dialog reports before any choice is changed: direction Down plus the Find Next
// flag.
const Options kDown = TFindDialog::frDown | TFindDialog::frFindNext;

} // namespace

// Each slot runs between init and cleanup, so every test gets a fresh owner, dialog and search
// record.
class TestFindDialog : public QObject
{
    Q_OBJECT

    // The window that owns the dialog, with a control to type into.
    std::unique_ptr<QWidget> owner;
    // Owned by the owner through its parent, so it goes when cleanup resets the owner.
    QLineEdit *ownerEdit = nullptr;
    // A QPointer goes null when the dialog is deleted with its owner, which destroyedWithTheOwner
    // checks.
    QPointer<TFindDialog> dialog;
    // Filled by the find handler set in init; a test counts its entries to see how many times Find
    // Next reached the owner.
    QList<Search> searches;

    // Each accessor looks the control up again, so it always refers to the current test's dialog.
    QLineEdit *findText() const { return part<QLineEdit>(dialog, "FindText"); }
    QCheckBox *wholeWord() const { return part<QCheckBox>(dialog, "WholeWord"); }
    QCheckBox *matchCase() const { return part<QCheckBox>(dialog, "MatchCase"); }
    QRadioButton *up() const { return part<QRadioButton>(dialog, "Up"); }
    QRadioButton *down() const { return part<QRadioButton>(dialog, "Down"); }
    QPushButton *findNext() const { return part<QPushButton>(dialog, "FindNext"); }
    QPushButton *cancel() const { return part<QPushButton>(dialog, "Cancel"); }

    // A window counts as active in Qt while a window it owns is, so wait for the input to move.
    static bool becomesActive(QWidget *window)
    {
        // qWaitFor keeps processing events until the condition holds or its default timeout runs
        // out, and returns false on timeout.
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }

    bool execute()
    {
        // Shows the dialog, or raises it if it is already shown; success means it became the
        // active window.
        dialog->Execute();
        return becomesActive(dialog);
    }

    // As the window system moves the window when the user drags its title bar.
    bool drag(const QPoint &to)
    {
        // The move reaches the widget asynchronously, so the wait ends only once pos() reports the
        // new frame position.
        dialog->windowHandle()->setFramePosition(to);
        return QTest::qWaitFor([this, to] { return dialog->pos() == to; });
    }

private Q_SLOTS:
    void init()
    {
        // A new owner each test; the previous one was destroyed in cleanup.
        owner = std::make_unique<QWidget>();
        owner->setWindowTitle(QStringLiteral("Verimund v1.0"));
        auto *layout = new QVBoxLayout(owner.get());
        ownerEdit = new QLineEdit(owner.get());
        ownerEdit->setObjectName(QStringLiteral("OwnerEdit"));
        layout->addWidget(ownerEdit);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // A 600×400 window whose top-left is the screen centre minus (300, 200), so its centre
        // falls on the screen centre.
        owner->setGeometry(QRect(QPoint(), QSize(600, 400)).translated(screen.center() - QPoint(300, 200)));
        owner->show();
        // The dialog is created only once the owner is active, so later activation checks start
        // from a known state.
        QVERIFY(QTest::qWaitForWindowActive(owner.get()));
        // With the owner as parent, the dialog is destroyed together with it.
        dialog = new TFindDialog(owner.get());
        searches.clear();
        // Reads the dialog's text and options at the moment Find Next runs; later tests replace
        // this handler.
        dialog->setOnFind([this] { searches.append({dialog->findText(), dialog->options()}); });
    }
    void cleanup()
    {
        // An empty hook, so a box-answering hook set during one test does not reach the next.
        tk::boxes::setAnswerHook({});
        owner.reset();
    }

    void startsEmptyWithDownPreset()
    {
        // Before the first Execute the dialog already holds its defaults and is hidden.
        QCOMPARE(dialog->findText(), QString());
        QCOMPARE(dialog->options(), kDown);
        QVERIFY(!dialog->isVisible());

        QVERIFY(execute());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Find"));
        QCOMPARE(dialog->windowModality(), Qt::NonModal);
        // A window of the owner: it stays above it.
        QCOMPARE(dialog->windowHandle()->transientParent(), owner->windowHandle());
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

        QCOMPARE(findText()->text(), QString());
        QCOMPARE(focusName(), QStringLiteral("FindText"));
        // The same limit that findTextHoldsAtMost255Characters and aTextPutInTheFieldIsCutTo255
        // exercise.
        QCOMPARE(findText()->maxLength(), 255);
        auto *label = dialog->findChild<QLabel *>();
        QCOMPARE(label->text(), QStringLiteral("Fi&nd what:"));
        QCOMPARE(label->buddy(), findText());
        QCOMPARE(wholeWord()->text(), QStringLiteral("Match &whole word only"));
        QCOMPARE(matchCase()->text(), QStringLiteral("Match &case"));
        QCOMPARE(dialog->findChild<QGroupBox *>()->title(), QStringLiteral("Direction"));
        QCOMPARE(up()->text(), QStringLiteral("&Up"));
        QCOMPARE(down()->text(), QStringLiteral("&Down"));
        QCOMPARE(findNext()->text(), QStringLiteral("&Find Next"));
        QCOMPARE(cancel()->text(), QStringLiteral("Cancel"));
        for (QWidget *control :
             QList<QWidget *>{findText(), wholeWord(), matchCase(), up(), down(), findNext(), cancel()}) {
            // QVERIFY2 names the control that fails.
            QVERIFY2(control->isVisible() && control->isEnabled(), qPrintable(control->objectName()));
        }
        QVERIFY(!wholeWord()->isChecked());
        QVERIFY(!matchCase()->isChecked());
        QVERIFY(!up()->isChecked());
        QVERIFY(down()->isChecked());
        // As the default button, Find Next takes Enter pressed in the field or on a check box.
        QVERIFY(findNext()->isDefault());
        QVERIFY(!cancel()->isDefault());

        // Laid out as the desktop's dialog: the buttons at the right, Cancel under Find Next; the check
        // boxes under the field, the direction beside them.
        auto at = [this](QWidget *control) { return QRect(control->mapTo(dialog, QPoint()), control->size()); };
        // Each control's rectangle is mapped into dialog coordinates, so controls inside the group
        // box compare with the others in one space.
        QVERIFY(at(findNext()).left() > at(findText()).right());
        QCOMPARE(at(cancel()).left(), at(findNext()).left());
        QVERIFY(at(cancel()).top() > at(findNext()).bottom());
        QVERIFY(at(wholeWord()).top() > at(findText()).bottom());
        QVERIFY(at(matchCase()).top() > at(wholeWord()).bottom());
        QVERIFY(at(up()).left() > at(wholeWord()).right());
        QVERIFY(at(down()).left() > at(up()).right());
        QVERIFY(at(down()).right() < at(findNext()).left());
    }

    void firstShownCentredOverTheOwner()
    {
        QVERIFY(execute());
        const QPoint centre = dialog->frameGeometry().center();
        const QPoint ownerCentre = owner->frameGeometry().center();
        // A tolerance of 2 in Manhattan length allows for rounding when halving odd widths or
        // heights.
        QVERIFY2((centre - ownerCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("dialog centre (%1,%2), owner centre (%3,%4)")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(ownerCentre.x())
                                .arg(ownerCentre.y())));
    }

    // Each row types a text and then applies a gesture that should run Find Next exactly once.
    void findNextRunsTheSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Gesture>("gesture");
        QTest::newRow("Enter in the field") << "God" << key(Qt::Key_Return);
        QTest::newRow("keypad Enter") << "God" << key(Qt::Key_Enter, Qt::KeypadModifier);
        QTest::newRow("click Find Next") << "God" << click("FindNext");
        QTest::newRow("Alt+F") << "God" << key(Qt::Key_F, Qt::AltModifier);
        // One Tab puts the focus on the whole-word box; Return there still goes to the default
        // button.
        QTest::newRow("Enter on a check box") << "God" << keys({key(Qt::Key_Tab), key(Qt::Key_Return)});
        // Four Tabs pass WholeWord, MatchCase and Down and land on Find Next, following the order
        // tabOrder checks; Space presses it.
        QTest::newRow("Tab to Find Next, Space")
            << "God"
            << keys({key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Space)});
        // Find Next stays usable with an empty field: the owner's search reports that nothing was found.
        QTest::newRow("empty field, Enter") << "" << key(Qt::Key_Return);
        QTest::newRow("empty field, click Find Next") << "" << click("FindNext");
    }
    void findNextRunsTheSearch()
    {
        QFETCH(QString, typed);
        QFETCH(Gesture, gesture);
        QVERIFY(execute());
        // After Execute the focus is in the field, so typing into the dialog window fills the
        // field.
        typeInto(dialog->windowHandle(), typed);
        QCOMPARE(findText()->text(), typed);
        QVERIFY(findNext()->isEnabled());
        gesture(dialog);
        // Waited for, since some gestures are delivered only after further event processing.
        QTRY_COMPARE(searches.size(), 1);
        QCOMPARE(searches[0].text, typed);
        // No choice was touched, so the search sees the defaults.
        QCOMPARE(searches[0].options, kDown);
        // Finding does not close the dialog; the next press searches again.
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::activeWindow(), dialog.data());
        clickAt(dialog, findNext());
        // Compared without waiting: the click has been handled once clickAt returns.
        QCOMPARE(searches.size(), 2);
    }

    void choicesShownAndPassedOn_data()
    {
        QTest::addColumn<Gesture>("gesture");
        // Object names of the checked buttons, in the order WholeWord, MatchCase, Up, Down that
        // the loop below collects them.
        QTest::addColumn<QList<QString>>("checked");
        QTest::addColumn<Options>("options");
        using F = TFindDialog;
        QTest::newRow("none") << Gesture([](QWidget *) {}) << QList<QString>{"Down"} << kDown;
        QTest::newRow("click Match case")
            << click("MatchCase") << QList<QString>{"MatchCase", "Down"} << (kDown | F::frMatchCase);
        QTest::newRow("click whole word")
            << click("WholeWord") << QList<QString>{"WholeWord", "Down"} << (kDown | F::frWholeWord);
        // Choosing Up drops frDown, leaving only frFindNext.
        QTest::newRow("click Up") << click("Up") << QList<QString>{"Up"} << Options(F::frFindNext);
        // keys applies its gestures in order; going back to Down restores the defaults.
        QTest::newRow("click Up, click Down") << keys({click("Up"), click("Down")}) << QList<QString>{"Down"} << kDown;
        // A second click clears the box again.
        QTest::newRow("click Match case twice")
            << keys({click("MatchCase"), click("MatchCase")}) << QList<QString>{"Down"} << kDown;
        QTest::newRow("all three") << keys({click("WholeWord"), click("MatchCase"), click("Up")})
                                   << QList<QString>{"WholeWord", "MatchCase", "Up"}
                                   << (F::frFindNext | F::frWholeWord | F::frMatchCase);
        QTest::newRow("Alt+C") << key(Qt::Key_C, Qt::AltModifier) << QList<QString>{"MatchCase", "Down"}
                               << (kDown | F::frMatchCase);
        QTest::newRow("Alt+W") << key(Qt::Key_W, Qt::AltModifier) << QList<QString>{"WholeWord", "Down"}
                               << (kDown | F::frWholeWord);
        QTest::newRow("Alt+U") << key(Qt::Key_U, Qt::AltModifier) << QList<QString>{"Up"} << Options(F::frFindNext);
        QTest::newRow("Tab, Space") << keys({key(Qt::Key_Tab), key(Qt::Key_Space)})
                                    << QList<QString>{"WholeWord", "Down"} << (kDown | F::frWholeWord);
        // Three Tabs reach the Down button; Left moves the choice within the group to Up.
        QTest::newRow("Tab to Down, arrow Left")
            << keys({key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Left)}) << QList<QString>{"Up"}
            << Options(F::frFindNext);
    }
    void choicesShownAndPassedOn()
    {
        QFETCH(Gesture, gesture);
        QFETCH(QList<QString>, checked);
        QFETCH(Options, options);
        QVERIFY(execute());
        // A text to search for, so the search record carries both text and options.
        typeInto(dialog->windowHandle(), QStringLiteral("in"));
        gesture(dialog);
        // Waited for, since the options can change only after the events are processed.
        QTRY_COMPARE(dialog->options(), options);
        QList<QString> shown;
        for (QAbstractButton *box : QList<QAbstractButton *>{wholeWord(), matchCase(), up(), down()}) {
            if (box->isChecked())
                shown.append(box->objectName());
        }
        QCOMPARE(shown, checked);
        clickAt(dialog, findNext());
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches[0].options, options);
        QCOMPARE(searches[0].text, QStringLiteral("in"));
    }

    void optionsSetByTheOwnerAreShown()
    {
        using F = TFindDialog;
        // Without frDown the dialog shows Up chosen; frFindNext is left out here and added by Find
        // Next itself.
        dialog->setOptions(F::frWholeWord | F::frMatchCase);
        // The field is set directly before the dialog is shown, and dialog->findText() reads it
        // back.
        findText()->setText(QStringLiteral("Heer"));
        QCOMPARE(dialog->options(), Options(F::frWholeWord | F::frMatchCase));
        QVERIFY(execute());
        QCOMPARE(findText()->text(), QStringLiteral("Heer"));
        QVERIFY(wholeWord()->isChecked());
        QVERIFY(matchCase()->isChecked());
        QVERIFY(up()->isChecked());
        QVERIFY(!down()->isChecked());
        // Find Next marks itself in the options the search sees.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches[0].options, Options(F::frWholeWord | F::frMatchCase | F::frFindNext));
    }

    // The focus names expected after each Tab from the field: only the chosen direction button is
    // a stop, and the last Tab wraps round to the field.
    void tabOrder_data()
    {
        QTest::addColumn<Gesture>("before");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("down chosen") << Gesture([](QWidget *) {})
                                     << QStringList{"WholeWord", "MatchCase", "Down", "FindNext", "Cancel", "FindText"};
        QTest::newRow("up chosen") << click("Up")
                                   << QStringList{"WholeWord", "MatchCase", "Up", "FindNext", "Cancel", "FindText"};
    }
    void tabOrder()
    {
        QFETCH(Gesture, before);
        QFETCH(QStringList, stops);
        QVERIFY(execute());
        before(dialog);
        // Alt+N, the field's access letter, puts the focus back in the field.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(focusName(), QStringLiteral("FindText"));
        QStringList seen;
        // One Tab per expected stop, recording where the focus lands after each.
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
            seen.append(focusName());
        }
        QCOMPARE(seen, stops);
    }

    // Every row closes the dialog without running a search.
    void closingKeepsTextChoicesAndPlace_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::newRow("click Cancel") << click("Cancel");
        QTest::newRow("Escape in the field") << key(Qt::Key_Escape);
        QTest::newRow("Escape on a check box") << keys({key(Qt::Key_Tab), key(Qt::Key_Escape)});
        // Five Tabs reach Cancel; Return on the focused Cancel closes the dialog instead of
        // pressing Find Next.
        QTest::newRow("Tab to Cancel, Enter") << keys({key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Tab),
                                                       key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Return)});
        QTest::newRow("close box") << closeBox();
        QTest::newRow("closeDialog") << Gesture(
            [](QWidget *dialog) { static_cast<TFindDialog *>(dialog)->closeDialog(); });
        QTest::newRow("closeDialogLater")
            << Gesture([](QWidget *dialog) { static_cast<TFindDialog *>(dialog)->closeDialogLater(); });
    }
    void closingKeepsTextChoicesAndPlace()
    {
        QFETCH(Gesture, gesture);
        QVERIFY(execute());
        typeInto(dialog->windowHandle(), QStringLiteral("Jezus"));
        // Match case and Up are chosen so that the kept options differ from the defaults.
        clickAt(dialog, matchCase());
        clickAt(dialog, up());
        QTest::keyClick(dialog->windowHandle(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(focusName(), QStringLiteral("FindText"));
        // Dragged 130 pixels left and 70 down, away from the place that centring over the owner
        // would give.
        const QPoint place = dialog->pos() + QPoint(-130, 70);
        QVERIFY(drag(place));

        gesture(dialog);
        // Waited for, since closeDialogLater closes only after control returns to the event loop.
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(searches.size(), 0);
        // The input goes back to the owner's window.
        QTRY_COMPARE(QApplication::activeWindow(), owner.get());
        QCOMPARE(dialog->findText(), QStringLiteral("Jezus"));
        // Up means no frDown; match case is on and frFindNext is always present.
        const Options chosen = TFindDialog::frFindNext | TFindDialog::frMatchCase;
        QCOMPARE(dialog->options(), chosen);

        // The owner moves meanwhile; the dialog comes back where it was, not over the owner.
        owner->move(owner->pos() + QPoint(40, -30));
        QVERIFY(execute());
        // The dragged position is kept even though the owner moved by (40, −30).
        QCOMPARE(dialog->pos(), place);
        QCOMPARE(findText()->text(), QStringLiteral("Jezus"));
        QVERIFY(matchCase()->isChecked());
        QVERIFY(!wholeWord()->isChecked());
        QVERIFY(up()->isChecked());
        QVERIFY(!down()->isChecked());
        QCOMPARE(dialog->options(), chosen);
        // The remembered text comes up selected: typing replaces it.
        QCOMPARE(focusName(), QStringLiteral("FindText"));
        QCOMPARE(findText()->selectedText(), QStringLiteral("Jezus"));
        // Typing replaces the selected text, so the field reads God and not JezusGod.
        typeInto(dialog->windowHandle(), QStringLiteral("God"));
        QCOMPARE(dialog->findText(), QStringLiteral("God"));
        QCOMPARE(searches.size(), 0);
    }

    void executeWhileShownBringsItToTheFront()
    {
        QVERIFY(execute());
        // Moved 50 pixels right and down, so that a reposition on the next Execute would show.
        const QPoint place = dialog->pos() + QPoint(50, 50);
        QVERIFY(drag(place));
        typeInto(dialog->windowHandle(), QStringLiteral("Ge"));
        clickAt(dialog, wholeWord());

        // Modeless: the owner's window takes input while the dialog is shown.
        owner->activateWindow();
        // Waited for, because Qt reports the owner as active while its dialog is active too.
        QVERIFY(becomesActive(owner.get()));
        ownerEdit->setFocus();
        typeInto(owner->windowHandle(), QStringLiteral("abc"));
        QCOMPARE(ownerEdit->text(), QStringLiteral("abc"));
        QVERIFY(dialog->isVisible());

        // Execute on an already shown dialog only brings it to the front and gives it the input.
        QVERIFY(execute());
        QCOMPARE(QApplication::activeWindow(), dialog.data());
        QCOMPARE(dialog->pos(), place);
        QCOMPARE(findText()->text(), QStringLiteral("Ge"));
        QVERIFY(wholeWord()->isChecked());
        // The focus stays where the user left it, on the check box, and the field is as typed.
        QCOMPARE(focusName(), QStringLiteral("WholeWord"));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(focusName(), QStringLiteral("FindText"));
        // Moves the cursor to the end without selecting, so the typed n is appended: Ge becomes
        // Gen.
        findText()->end(false);
        typeInto(dialog->windowHandle(), QStringLiteral("n"));
        QCOMPARE(dialog->findText(), QStringLiteral("Gen"));
        QCOMPARE(searches.size(), 0);
    }

    // Lengths on either side of the 255 limit; typed characters beyond it are dropped.
    void findTextHoldsAtMost255Characters_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("254") << 254 << 254;
        QTest::newRow("255") << 255 << 255;
        QTest::newRow("256") << 256 << 255;
        QTest::newRow("300") << 300 << 255;
    }
    void findTextHoldsAtMost255Characters()
    {
        QFETCH(int, typed);
        QFETCH(int, kept);
        QVERIFY(execute());
        QString letters;
        // Letters run a to z and then repeat, so index 27 is b.
        for (int i = 0; i < typed; ++i)
            letters.append(QChar(u'a' + i % 26));
        typeInto(dialog->windowHandle(), letters);
        // For 300 typed characters only the first 255 stay, and the search receives exactly those.
        QCOMPARE(findText()->text(), letters.left(kept));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches[0].text, letters.left(kept));
    }

    void aTextPutInTheFieldIsCutTo255()
    {
        // QLineEdit::setText truncates to maxLength, so 300 characters become 255 before the
        // dialog is shown.
        findText()->setText(QString(300, QLatin1Char('x')));
        QCOMPARE(dialog->findText(), QString(255, QLatin1Char('x')));
        QVERIFY(execute());
        QCOMPARE(findText()->text(), QString(255, QLatin1Char('x')));
    }

    void destroyedWithTheOwner_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("close");
        QTest::newRow("never shown") << false << false;
        QTest::newRow("shown") << true << false;
        QTest::newRow("shown and closed") << true << true;
    }
    void destroyedWithTheOwner()
    {
        QFETCH(bool, show);
        QFETCH(bool, close);
        // Escape closes the dialog, just as in closingKeepsTextChoicesAndPlace.
        if (show)
            QVERIFY(execute());
        if (close)
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        // Visible only when it was shown and not closed.
        QCOMPARE(dialog->isVisible(), show && !close);
        owner.reset();
        // In every row the dialog was deleted along with its owner.
        QVERIFY(dialog.isNull());
        QCOMPARE(searches.size(), 0);
    }

    void closingTheOwnerClosesIt()
    {
        QVERIFY(execute());
        typeInto(dialog->windowHandle(), QStringLiteral("God"));
        // Closing the owner hides the dialog too, without running a search.
        owner->close();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(searches.size(), 0);
        owner->show();
        QVERIFY(becomesActive(owner.get()));
        // Showing the owner again leaves the dialog hidden; only Execute brings it back, with its
        // text kept.
        QVERIFY(!dialog->isVisible());
        QVERIFY(execute());
        QCOMPARE(findText()->text(), QStringLiteral("God"));
    }

    void modalBoxBlocksTheDialog()
    {
        // The owner's search reports a miss in the plain message box, as the Bible window does.
        QString reported;
        // Replaces init's handler: it still records, then shows a modal box whose message contains
        // the searched text, so the handler returns only after the box is answered.
        dialog->setOnFind([&] {
            searches.append({dialog->findText(), dialog->options()});
            tk::boxes::showMessage(QStringLiteral("Fout: \"%1\" is niet gevonden!").arg(dialog->findText()));
        });
        QVERIFY(execute());
        typeInto(dialog->windowHandle(), QStringLiteral("God"));

        bool boxActive = false;
        bool blocked = false;
        // Receives the shown box, tries the dialog's controls, records whether anything changed,
        // and finally answers the box with Return.
        whenModalShown([&](QWidget *box) {
            boxActive = QTest::qWaitForWindowActive(box);
            reported = box->findChild<QLabel *>(QStringLiteral("Text"))->text();
            // Clicks and keys in the find dialog go nowhere while the box is up.
            QWindow *window = dialog->windowHandle();
            clickAt(dialog, findNext());
            clickAt(dialog, matchCase());
            clickAt(dialog, up());
            typeInto(window, QStringLiteral("xyz"));
            QTest::keyClick(window, Qt::Key_Return);
            QTest::keyClick(window, Qt::Key_Escape);
            // True only if there is still just the first search, the dialog is still shown, and
            // its text and options are unchanged.
            blocked = searches.size() == 1 && dialog->isVisible() && dialog->findText() == QStringLiteral("God")
                && dialog->options() == kDown;
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        // Return in the field runs Find Next, which brings up the box.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);

        QVERIFY(boxActive);
        QCOMPARE(reported, QStringLiteral("Fout: \"God\" is niet gevonden!"));
        QVERIFY(blocked);
        QCOMPARE(searches.size(), 1);
        // After OK the dialog is still shown and takes input again.
        QVERIFY(dialog->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        QCOMPARE(focusName(), QStringLiteral("FindText"));
        typeInto(dialog->windowHandle(), QStringLiteral("s"));
        QCOMPARE(dialog->findText(), QStringLiteral("Gods"));
    }

    void failureInTheSearchIsShown()
    {
        // Collects the kind and text of each box shown while it exists.
        BoxRecorder boxes;
        // The error escapes the handler; the dialog shows it as an error box whose text is the
        // message with a full stop added.
        dialog->setOnFind([] { throw tk::AppError(QStringLiteral("Cannot open file /tmp/Genesis.BIB")); });
        QVERIFY(execute());
        typeInto(dialog->windowHandle(), QStringLiteral("God"));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Error});
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Cannot open file /tmp/Genesis.BIB.")});
        // After the error the dialog stays open with the focus back in the field.
        QVERIFY(dialog->isVisible());
        QCOMPARE(focusName(), QStringLiteral("FindText"));
    }

    void hitClosesItAfterTheSearch()
    {
        // As the Bible window does on a hit: focus to its text, then close the dialog once the search is done.
        bool shownDuringSearch = false;
        // Moves the focus to the owner's field and asks for a close, which must not happen before
        // the handler returns.
        dialog->setOnFind([&] {
            searches.append({dialog->findText(), dialog->options()});
            ownerEdit->setFocus();
            dialog->closeDialogLater();
            shownDuringSearch = dialog->isVisible();
        });
        QVERIFY(execute());
        const QPoint place = dialog->pos() + QPoint(20, 20);
        QVERIFY(drag(place));
        typeInto(dialog->windowHandle(), QStringLiteral("God"));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QVERIFY(shownDuringSearch);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(searches.size(), 1);
        // The input returns to the owner, and the focus set during the search is kept.
        QTRY_COMPARE(QApplication::activeWindow(), owner.get());
        QCOMPARE(QApplication::focusWidget(), ownerEdit);
        typeInto(owner->windowHandle(), QStringLiteral("ok"));
        QCOMPARE(ownerEdit->text(), QStringLiteral("ok"));

        QVERIFY(execute());
        // Reopened after a hit, the dialog keeps its dragged place and shows the remembered text
        // selected.
        QCOMPARE(dialog->pos(), place);
        QCOMPARE(findText()->selectedText(), QStringLiteral("God"));
    }
};

VERIMUND_GUI_TEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
