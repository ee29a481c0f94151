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
#include "toolkit/print/qtprinter.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/text/memo.h"
#include "toolkit/windows/dialogs.h"

#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>

// Which command each key reaches: the twelve keys of the program in its three situations (no child
// window; a Bible window with the focus in its text; a notes editor with the focus in its text), the
// child-window keys, the menus' access letters, F1, and keys pressed while a modal box is open. Every
// key is a real key press through the program's key dispatch; what is checked is what the user sees.
namespace {

// The situation a key is pressed in.
enum class Situation {
    Frame,      // no child window open
    Bible,      // a Bible window on a small file, active, its text view focused
    EmptyBible, // a Bible window on a path where no file is: empty text
    Note,       // a notes editor opened on the same small file
    EmptyNote,  // a new, empty notes editor
};

// What is done in the situation before the key goes down.
enum Setup {
    Plain = 0,
    Selection = 0x1,   // Shift+Down: the first line and its break are selected
    Change = 0x2,      // a character typed at the caret: a change to undo
    NoClipboard = 0x4, // the clipboard holds no text (otherwise it holds kClipboard)
    SearchNote = 0x8,  // the find dialog that opened is used to search the note
    Yes = 0x10,        // the first box is answered "&Yes" (every other one "&No")
    ChooseFile = 0x20, // a file dialog is answered with kFile and Open (otherwise with Cancel)
};

// The file opened in the Bible and note situations: "a", LF, "b", CR, "c", CR LF, "d".
const char *const kFile = "edge/mixed-breaks.txt";
const QByteArray kText = QByteArrayLiteral("a\r\nb\r\nc\r\nd");
const QString kClipboard = QStringLiteral("schiep");

// With no printer on the machine, Print stops before its dialog with this error box.
const QString kNoPrinter = QStringLiteral("There is no default printer currently selected.");

// What a test sees happen; each item is one line of the comparison (seenlines.h has more).
const QString kOpenBible = QStringLiteral("file dialog OpenDialog of the frame");
const QString kNoteOpen = QStringLiteral("file dialog OpenDialog of the notes editor");
const QString kBibleFind = QStringLiteral("window SearchFind1Dialog of the Bible window");
const QString kFrameFind = QStringLiteral("window SearchFind1Dialog of the frame");
const QString kPrintRan = QStringLiteral("Print ran");
const QString kMenuOpen = QStringLiteral("a menu is open");
const QString kEnded = QStringLiteral("the program ended");

} // namespace

Q_DECLARE_METATYPE(Situation)

class TestKeyTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    TMainForm *form = nullptr;
    bool m_printDialogShown = false;

    QString ownerName(const QObject *owner) const
    {
        if (owner == form)
            return QStringLiteral("the frame");
        if (qobject_cast<const TMDIChild *>(owner))
            return QStringLiteral("the Bible window");
        if (qobject_cast<const TNoteEdit *>(owner))
            return QStringLiteral("the notes editor");
        return owner ? owner->objectName() : QStringLiteral("nobody");
    }

    // Presses a key as the user does: at the control with the keyboard focus, once the frame is active.
    void press(int key, int modifiers) { pressKey(form, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); }

    // Opens the child window of a situation; it is active with its text view focused.
    tk::TMDIChildForm *open(Situation situation)
    {
        switch (situation) {
        case Situation::Frame:
            return nullptr;
        case Situation::Bible:
            form->OpenBibleFile(corpusPath(QString::fromLatin1(kFile)));
            break;
        case Situation::EmptyBible:
            form->OpenBibleFile(QStringLiteral("/nergens/leeg.BIB"));
            break;
        case Situation::Note:
            form->OpenNotesFile(corpusPath(QString::fromLatin1(kFile)));
            break;
        case Situation::EmptyNote:
            form->CreateNotesEditor();
            break;
        }
        return focusedChild(*form);
    }

    struct Before
    {
        QList<QWidget *> windows;
        QList<tk::TMDIChildForm *> children;
        TextViewPointer memo;
        QByteArray text;
        qsizetype selStart = 0;
        qsizetype selLength = 0;
        QString clipboard;
    };

    Before snapshot(tk::TTextView *memo) const
    {
        Before before;
        before.windows = visibleWindows();
        before.children = form->childForms();
        before.memo = memo;
        if (memo) {
            before.text = memo->text();
            before.selStart = memo->SelStart();
            before.selLength = memo->SelLength();
        }
        before.clipboard = QApplication::clipboard()->text();
        return before;
    }

    // What changed since the snapshot, as the user sees it, one line per change.
    QStringList observe(const Before &before, const BoxRecorder &boxes, const QStringList &dialogs,
                        bool printDialogShown) const
    {
        QStringList seen;
        const QList<tk::TMDIChildForm *> children = form->childForms();
        if (children.size() == before.children.size() + 1 && qobject_cast<TNoteEdit *>(children.last())
            && form->activeChild() == children.last())
            seen.append(kNewNote);
        else if (children != before.children)
            seen.append(QStringLiteral("child windows: %1 -> %2").arg(before.children.size()).arg(children.size()));
        seen.append(dialogs);
        bool printRan = printDialogShown;
        for (qsizetype i = 0; i < boxes.texts.size(); ++i) {
            if (boxes.kinds[i] == tk::boxes::Kind::Error && boxes.texts[i] == kNoPrinter)
                printRan = true;
            else if (boxes.kinds[i] == tk::boxes::Kind::Confirmation)
                seen.append(box(boxes.texts[i]));
            else
                seen.append(QStringLiteral("%1 box: %2")
                                .arg(boxes.kinds[i] == tk::boxes::Kind::Error ? QStringLiteral("error")
                                                                              : QStringLiteral("message"),
                                     boxes.texts[i]));
        }
        if (printRan)
            seen.append(kPrintRan);
        for (QWidget *w : visibleWindows()) {
            if (!before.windows.contains(w))
                seen.append(QStringLiteral("window %1 of %2").arg(w->objectName(), ownerName(w->parentWidget())));
        }
        if (QApplication::activePopupWidget())
            seen.append(kMenuOpen);
        if (before.memo) {
            if (before.memo->text() != before.text)
                seen.append(textLine(before.memo->text()));
            if (before.memo->SelStart() != before.selStart || before.memo->SelLength() != before.selLength)
                seen.append(selectionLine(before.memo->SelStart(), before.memo->SelLength()));
        }
        if (QApplication::clipboard()->text() != before.clipboard)
            seen.append(clipboardLine(QApplication::clipboard()->text()));
        if (!form->isVisible())
            seen.append(kEnded);
        return seen;
    }

    // Records the file and printer dialogs that a key opens, and closes them with Cancel; a file dialog
    // is answered with the file `chosen` and Open when there is one.
    struct DialogRecorder
    {
        QStringList dialogs;
        bool printDialogShown = false;

        explicit DialogRecorder(const TestKeyTable *test, const QString &chosen = QString())
        {
            tk::TFileDialog::setShownHook([this, test, chosen](QFileDialog &dialog) {
                dialogs.append(QStringLiteral("file dialog %1 of %2")
                                   .arg(dialog.objectName(), test->ownerName(dialog.parentWidget())));
                if (chosen.isEmpty()) {
                    dialog.reject();
                    return;
                }
                dialog.selectFile(chosen);
                QMetaObject::invokeMethod(&dialog, "accept");
            });
            tk::TPrintDialog::setShownHook([this](QPrintDialog &dialog) {
                printDialogShown = true;
                dialog.reject();
            });
        }
        ~DialogRecorder()
        {
            tk::TFileDialog::setShownHook({});
            tk::TPrintDialog::setShownHook({});
        }
    };

    // Sets up a situation, presses the key and returns what the user sees happen.
    QStringList pressIn(Situation situation, int setup, int key, int modifiers)
    {
        tk::TMDIChildForm *child = open(situation);
        tk::TTextView *memo = textViewOf(child);
        if (setup & Selection)
            press(Qt::Key_Down, Qt::ShiftModifier);
        if (setup & Change)
            QTest::keyClick(memo->viewWidget(), Qt::Key_X);
        if (setup & NoClipboard)
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(kClipboard);
        idle();
        const QMimeData *clipboard = QApplication::clipboard()->mimeData();
        [&] { QCOMPARE(clipboard && clipboard->hasText(), !(setup & NoClipboard)); }();

        BoxRecorder boxes(setup & Yes ? QList<bool>{true} : QList<bool>{}); // "&No" goes on with the program
        DialogRecorder dialogs(this, setup & ChooseFile ? corpusPath(QString::fromLatin1(kFile)) : QString());
        const Before before = snapshot(memo);
        press(key, modifiers);
        idle();
        m_printDialogShown = dialogs.printDialogShown;
        return observe(before, boxes, dialogs.dialogs, dialogs.printDialogShown);
    }

    // The row's situation and key, pressed; what the user sees must be the row's expectation.
    void pressRow()
    {
        QFETCH(Situation, situation);
        QFETCH(int, setup);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, expected);
        const QStringList seen = pressIn(situation, setup, key, modifiers);
        QCOMPARE(seen.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    }

    void addKeyColumns()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("expected");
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
    void cleanup()
    {
        tk::TFileDialog::setShownHook({});
        tk::TPrintDialog::setShownHook({});
        program.reset();
        QApplication::clipboard()->clear();
    }

    // The key table: each key in each situation, with the variants that decide its outcome.
    void keyTable_data()
    {
        addKeyColumns();
        const int ctrl = Qt::ControlModifier;
        const int none = Qt::NoModifier;
        const QStringList nothing;
        const QString firstLine = clipboardLine(QStringLiteral("a\r\n"));
        auto row = [](const char *name, Situation situation, int setup, int key, int modifiers,
                      const QStringList &expected) {
            QTest::newRow(name) << situation << setup << key << modifiers << expected;
        };
        using S = Situation;

        // clang-format off
        // No child window open.
        row("Ctrl+N, no child window",  S::Frame, Plain, Qt::Key_N,      ctrl, {kNewNote});
        row("Ctrl+O, no child window",  S::Frame, Plain, Qt::Key_O,      ctrl, {kOpenBible});
        row("Ctrl+S, no child window",  S::Frame, Plain, Qt::Key_S,      ctrl, nothing);
        row("Ctrl+X, no child window",  S::Frame, Plain, Qt::Key_X,      ctrl, {box(kExitQuestion)});
        row("Ctrl+X, no child window, Yes", S::Frame, Yes, Qt::Key_X,    ctrl, {box(kExitQuestion), kEnded});
        row("Ctrl+C, no child window",  S::Frame, Plain, Qt::Key_C,      ctrl, nothing);
        row("Ctrl+V, no child window",  S::Frame, Plain, Qt::Key_V,      ctrl, nothing);
        row("Ctrl+F, no child window",  S::Frame, Plain, Qt::Key_F,      ctrl, nothing);
        row("F3, no child window",      S::Frame, Plain, Qt::Key_F3,     none, nothing);
        row("Ctrl+A, no child window",  S::Frame, Plain, Qt::Key_A,      ctrl, nothing);
        row("Ctrl+Z, no child window",  S::Frame, Plain, Qt::Key_Z,      ctrl, nothing);
        row("Del, no child window",     S::Frame, Plain, Qt::Key_Delete, none, nothing);
        row("Ctrl+P, no child window",  S::Frame, Plain, Qt::Key_P,      ctrl, nothing);

        // A Bible window active, the focus in its read-only text view. Where a key could change the text or
        // the selection, the row starts from a selection, so that a key that acted would show.
        row("Ctrl+N, Bible window",                                   S::Bible,      Plain,       Qt::Key_N,      ctrl, {kNewNote});
        row("Ctrl+O, Bible window",                                   S::Bible,      Plain,       Qt::Key_O,      ctrl, {kOpenBible});
        row("Ctrl+S, Bible window",                                   S::Bible,      Plain,       Qt::Key_S,      ctrl, {kZoek});
        row("Ctrl+X, Bible window",                                   S::Bible,      Selection,   Qt::Key_X,      ctrl, {box(kExitQuestion)});
        row("Ctrl+C, Bible window, with a selection",                 S::Bible,      Selection,   Qt::Key_C,      ctrl, {firstLine});
        row("Ctrl+C, Bible window, with no selection",                S::Bible,      Plain,       Qt::Key_C,      ctrl, nothing);
        row("Ctrl+V, Bible window, with text on the clipboard",       S::Bible,      Selection,   Qt::Key_V,      ctrl, nothing);
        row("Ctrl+V, Bible window, without text on the clipboard",    S::Bible,      Selection | NoClipboard, Qt::Key_V, ctrl, nothing);
        row("Ctrl+F, Bible window, text not empty",                   S::Bible,      Plain,       Qt::Key_F,      ctrl, {kBibleFind});
        row("Ctrl+F, Bible window, empty text",                       S::EmptyBible, Plain,       Qt::Key_F,      ctrl, nothing);
        row("F3, Bible window",                                       S::Bible,      Plain,       Qt::Key_F3,     none, {kZoek});
        // No command has Ctrl+A here: the read-only view's own Select All selects, the text stays.
        row("Ctrl+A, Bible window",                                   S::Bible,      Plain,       Qt::Key_A,      ctrl, {selectionLine(0, kText.size())});
        row("Ctrl+Z, Bible window",                                   S::Bible,      Selection,   Qt::Key_Z,      ctrl, nothing);
        row("Del, Bible window",                                      S::Bible,      Selection,   Qt::Key_Delete, none, nothing);
        row("Ctrl+P, Bible window",                                   S::Bible,      Selection,   Qt::Key_P,      ctrl, nothing);

        // A notes editor active, the focus in its text view.
        row("Ctrl+N, notes editor",                                   S::Note,      Plain,       Qt::Key_N,      ctrl, {kNewNote});
        row("Ctrl+O, notes editor",                                   S::Note,      Plain,       Qt::Key_O,      ctrl, {kNoteOpen});
        // The notes editor's Open only shows its dialog: a file chosen there opens nowhere.
        row("Ctrl+O, notes editor, a file chosen",                    S::EmptyNote, ChooseFile,  Qt::Key_O,      ctrl, {kNoteOpen});
        row("Ctrl+S, notes editor",                                   S::Note,      Selection,   Qt::Key_S,      ctrl, nothing);
        row("Ctrl+X, notes editor, with a selection",                 S::Note,      Selection,   Qt::Key_X,      ctrl, {textLine("b\r\nc\r\nd"), selectionLine(0, 0), firstLine});
        row("Ctrl+X, notes editor, with no selection",                S::Note,      Plain,       Qt::Key_X,      ctrl, {box(kExitQuestion)});
        row("Ctrl+C, notes editor, with a selection",                 S::Note,      Selection,   Qt::Key_C,      ctrl, {firstLine});
        row("Ctrl+C, notes editor, with no selection",                S::Note,      Plain,       Qt::Key_C,      ctrl, nothing);
        row("Ctrl+V, notes editor, with text on the clipboard",       S::Note,      Selection,   Qt::Key_V,      ctrl, {textLine("schiepb\r\nc\r\nd"), selectionLine(6, 0)});
        row("Ctrl+V, notes editor, without text on the clipboard",    S::Note,      Selection | NoClipboard, Qt::Key_V, ctrl, nothing);
        row("Ctrl+F, notes editor, note not empty",                   S::Note,      SearchNote,  Qt::Key_F,      ctrl, {kFrameFind});
        row("Ctrl+F, notes editor, empty note",                       S::EmptyNote, Plain,       Qt::Key_F,      ctrl, nothing);
        row("F3, notes editor",                                       S::Note,      Plain,       Qt::Key_F3,     none, nothing);
        row("Ctrl+A, notes editor, note not empty",                   S::Note,      Plain,       Qt::Key_A,      ctrl, {selectionLine(0, kText.size())});
        row("Ctrl+A, notes editor, empty note",                       S::EmptyNote, Plain,       Qt::Key_A,      ctrl, nothing);
        row("Ctrl+Z, notes editor, with a change to undo",            S::Note,      Change,      Qt::Key_Z,      ctrl, {textLine(kText), selectionLine(0, 0)});
        row("Ctrl+Z, notes editor, with nothing to undo",             S::Note,      Selection,   Qt::Key_Z,      ctrl, nothing);
        row("Del, notes editor, with a selection",                    S::Note,      Selection,   Qt::Key_Delete, none, {textLine("b\r\nc\r\nd"), selectionLine(0, 0)});
        row("Del, notes editor, with no selection",                   S::Note,      Plain,       Qt::Key_Delete, none, {textLine("\r\nb\r\nc\r\nd")});
        row("Ctrl+P, notes editor",                                   S::Note,      Plain,       Qt::Key_P,      ctrl, {kPrintRan});
        // clang-format on
    }
    void keyTable()
    {
        QFETCH(int, setup);
        QFETCH(QStringList, expected);
        pressRow();
        if (expected.contains(kPrintRan))
            qInfo("%s",
                  m_printDialogShown ? "Print showed the printer dialog" : "no printer: Print showed the error box");

        if (setup & SearchNote) {
            // The frame's find dialog searches the note: Find Next selects the first "c" after the caret.
            auto *dialog =
                form->findChild<tk::TFindDialog *>(QStringLiteral("SearchFind1Dialog"), Qt::FindDirectChildrenOnly);
            QVERIFY(dialog);
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("FindText"));
            QTest::keyClicks(field, QStringLiteral("c"));
            QTest::keyClick(field, Qt::Key_Return);
            const tk::TTextView *memo = form->activeChild()->textView();
            QCOMPARE(memo->SelStart(), kText.indexOf('c'));
            QCOMPARE(memo->SelLength(), 1);
        }
    }

    // With no child window open, X, with or without Alt, clicks the frame's Exit button; in a child
    // window's text view it is a letter like any other.
    void letterX_data()
    {
        addKeyColumns();
        const int x = Qt::Key_X;
        QTest::newRow("X, no child window")
            << Situation::Frame << int(Plain) << x << int(Qt::NoModifier) << QStringList{box(kExitQuestion)};
        QTest::newRow("Alt+X, no child window")
            << Situation::Frame << int(Plain) << x << int(Qt::AltModifier) << QStringList{box(kExitQuestion)};
        QTest::newRow("Alt+X, no child window, Yes")
            << Situation::Frame << int(Yes) << x << int(Qt::AltModifier) << QStringList{box(kExitQuestion), kEnded};
        QTest::newRow("X, Bible window") << Situation::Bible << int(Plain) << x << int(Qt::NoModifier) << QStringList();
        QTest::newRow("Alt+X, Bible window")
            << Situation::Bible << int(Plain) << x << int(Qt::AltModifier) << QStringList();
        QTest::newRow("X, notes editor") << Situation::Note << int(Plain) << x << int(Qt::NoModifier)
                                         << QStringList{textLine("xa\r\nb\r\nc\r\nd"), selectionLine(1, 0)};
    }
    void letterX() { pressRow(); }

    // F1 does nothing, wherever it is pressed: the program has no help.
    void f1DoesNothing_data()
    {
        addKeyColumns();
        QTest::newRow("no child window") << Situation::Frame << int(Plain) << int(Qt::Key_F1) << int(Qt::NoModifier)
                                         << QStringList();
        QTest::newRow("Bible window") << Situation::Bible << int(Selection) << int(Qt::Key_F1) << int(Qt::NoModifier)
                                      << QStringList();
        QTest::newRow("notes editor") << Situation::Note << int(Selection) << int(Qt::Key_F1) << int(Qt::NoModifier)
                                      << QStringList();
    }
    void f1DoesNothing() { pressRow(); }

    // F1 over a highlighted menu item: the menu stays open and nothing else happens.
    void f1InAnOpenMenuDoesNothing()
    {
        open(Situation::Note);
        press(Qt::Key_F, Qt::AltModifier);
        QMenu *file = form->mainMenu()->menu(QStringLiteral("File1"))->menu();
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(file));
        QTest::keyClick(file, Qt::Key_Down); // a highlighted item
        QVERIFY(file->activeAction());
        BoxRecorder boxes;
        DialogRecorder dialogs(this);
        const Before before = snapshot(textViewOf(form->activeChild()));
        QTest::keyClick(file, Qt::Key_F1);
        idle();
        QCOMPARE(observe(before, boxes, dialogs.dialogs, dialogs.printDialogShown).join(QStringLiteral(" | ")),
                 kMenuOpen);
        QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(file));
        QTest::keyClick(file, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // Ctrl+F4 closes the active child window through its own question: Yes removes it, No minimises it.
    void ctrlF4ClosesTheActiveChild_data()
    {
        QTest::addColumn<Situation>("active");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::newRow("Bible window, Yes") << Situation::Bible << true << kBibleQuestion;
        QTest::newRow("Bible window, No") << Situation::Bible << false << kBibleQuestion;
        QTest::newRow("notes editor, Yes") << Situation::Note << true << kNoteQuestion;
        QTest::newRow("notes editor, No") << Situation::Note << false << kNoteQuestion;
    }
    void ctrlF4ClosesTheActiveChild()
    {
        QFETCH(Situation, active);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        // The other kind of child window stays behind the active one.
        QPointer<tk::TMDIChildForm> other = open(active == Situation::Bible ? Situation::Note : Situation::Bible);
        QPointer<tk::TMDIChildForm> child = open(active);
        QTest::keyClicks(child->textView()->viewWidget(), "x"); // typed into a note; nothing in a Bible window
        const QByteArray text = child->textView()->text();

        BoxRecorder boxes({answer});
        press(Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(boxes.texts, QStringList{question});
        QCOMPARE(boxes.kinds, QList<tk::boxes::Kind>{tk::boxes::Kind::Confirmation});
        if (answer) {
            QTRY_VERIFY(!child);
            QCOMPARE(form->childForms(), QList<tk::TMDIChildForm *>{other.data()});
        } else {
            idle();
            QVERIFY(child);
            QVERIFY(child->isMinimized());
            QCOMPARE(child->textView()->text(), text);
            QCOMPARE(form->childForms().size(), 2);
        }
        QVERIFY(other && !other->isMinimized());
    }

    // Ctrl+F6 and Ctrl+Tab activate the next child window in the windowing layer's order (the order in
    // which they were created, going round); with Shift held they step the other way.
    void childWindowKeysStep_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("steps"); // the active child after each press, by creation
        const QList<int> forward{0, 1, 2};
        const QList<int> backward{1, 0, 2};
        QTest::newRow("Ctrl+F6") << int(Qt::Key_F6) << int(Qt::ControlModifier) << forward;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << forward;
        QTest::newRow("Shift+Ctrl+F6") << int(Qt::Key_F6) << int(Qt::ControlModifier | Qt::ShiftModifier) << backward;
        // Shift+Tab arrives as the key Backtab.
        QTest::newRow("Shift+Ctrl+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                        << backward;
    }
    void childWindowKeysStep()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, steps);
        open(Situation::Bible);
        open(Situation::Note);
        open(Situation::EmptyBible);
        const QList<tk::TMDIChildForm *> children = form->childForms();
        QCOMPARE(children.size(), 3);
        QList<int> seen;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            press(key, modifiers);
            idle();
            tk::TMDIChildForm *active = form->activeChild();
            seen.append(int(children.indexOf(active)));
            // The newly active window's text view has the focus, so the next key is pressed there.
            QTRY_COMPARE(QApplication::focusWidget(), active->textView()->viewWidget());
        }
        QCOMPARE(seen, steps);
        QCOMPARE(form->childForms(), children);
    }

    // Alt with a menu's access letter opens that menu of the merged menu bar; Escape closes it.
    void altLetterOpensAMenu_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F, no child window") << Situation::Frame << int(Qt::Key_F) << "File1";
        QTest::newRow("Alt+W, no child window") << Situation::Frame << int(Qt::Key_W) << "Window1";
        QTest::newRow("Alt+H, no child window") << Situation::Frame << int(Qt::Key_H) << "Help1";
        QTest::newRow("Alt+F, Bible window") << Situation::Bible << int(Qt::Key_F) << "File1";
        QTest::newRow("Alt+B, Bible window") << Situation::Bible << int(Qt::Key_B) << "Search1";
        QTest::newRow("Alt+W, Bible window") << Situation::Bible << int(Qt::Key_W) << "Window1";
        QTest::newRow("Alt+H, Bible window") << Situation::Bible << int(Qt::Key_H) << "Help1";
        QTest::newRow("Alt+F, notes editor") << Situation::Note << int(Qt::Key_F) << "File1";
        QTest::newRow("Alt+N, notes editor") << Situation::Note << int(Qt::Key_N) << "Notes1";
        QTest::newRow("Alt+W, notes editor") << Situation::Note << int(Qt::Key_W) << "Window1";
        QTest::newRow("Alt+H, notes editor") << Situation::Note << int(Qt::Key_H) << "Help1";
    }
    void altLetterOpensAMenu()
    {
        QFETCH(Situation, situation);
        QFETCH(int, key);
        QFETCH(QString, menu);
        tk::TMDIChildForm *child = open(situation);
        tk::TMenu *expected = nullptr;
        for (tk::TMenu *m : form->mergedMenus()) {
            if (m->objectName() == menu)
                expected = m;
        }
        QVERIFY(expected);
        const QByteArray text = child ? child->textView()->text() : QByteArray();

        press(key, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(expected->menu()));
        QCOMPARE(form->childForms().size(), child ? 1 : 0);
        if (child)
            QCOMPARE(child->textView()->text(), text); // the letter was not typed
        QTest::keyClick(expected->menu(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // While a modal box is open, a key pressed at it reaches neither the frame's menu and commands nor
    // the child windows; the box goes on taking its own keys (Escape: "&No").
    void modalBoxTakesTheKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << ctrl;
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl;
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl;
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl;
        QTest::newRow("Ctrl+F4") << int(Qt::Key_F4) << ctrl;
        QTest::newRow("Ctrl+F6") << int(Qt::Key_F6) << ctrl;
        QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier);
    }
    void modalBoxTakesTheKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        open(Situation::Bible);
        tk::TMDIChildForm *note = open(Situation::Note);
        const QList<tk::TMDIChildForm *> children = form->childForms();

        QString question;
        QStringList seen;
        bool stillShown = false;
        bool closedByEscape = false;
        whenModalShown([&](QWidget *modal) {
            // Under a window manager the box takes the input once it has been activated.
            QVERIFY(QTest::qWaitForWindowActive(modal));
            question = modal->findChild<QLabel *>(QStringLiteral("Text"))->text();
            // Any box or dialog the key might open is recorded and closed, not shown.
            BoxRecorder boxes;
            DialogRecorder dialogs(this);
            const Before before = snapshot(note->textView());
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
            QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            idle();
            seen = observe(before, boxes, dialogs.dialogs, dialogs.printDialogShown);
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            stillShown = QApplication::activeModalWidget() == modal && modal->isVisible();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
            closedByEscape = !modal->isVisible();
        });
        press(Qt::Key_X, Qt::ControlModifier); // nothing selected: the Exit question
        QCOMPARE(question, kExitQuestion);
        QCOMPARE(seen.join(QStringLiteral(" | ")), QString());
        QVERIFY(stillShown);
        QVERIFY(closedByEscape);
        QVERIFY(form->isVisible()); // "&No": the program goes on
        QCOMPARE(form->childForms(), children);
        QCOMPARE(form->activeChild(), note);
    }
};

VERIMUND_GUI_TEST_MAIN(TestKeyTable)
#include "tst_keytable.moc"
