// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every action a user takes on a whole Bible once it is open, taken as the user takes it: real keys
// through the program's key dispatch, real buttons, the frame's own commands. Each action is timed from
// the key or click to the next paint of what it changed, several times, and printed beside its floor:
// the same work done the plainest way, on bare Qt widgets holding the same text. Then the memory of ten
// open Bibles, and what a closed note or file dialog leaves on the heap.
//
//   bench_actions               the table (offscreen unless QT_QPA_PLATFORM says otherwise)
//   bench_actions --closed      only what closed notes and file dialogs leave on the heap
//
// Target for each action: median at most 16 ms (one frame at 60 Hz) and slowest at most 50 ms; or,
// where the floor itself is slower than that, within 1.2x of the floor. Ten open Bibles: the resident
// memory they add to the program at most 4x their combined file size, or within 1.2x of the floor.

#include "benchutil.h"
#include "bible/CHILDWIN.h"
#include "notes/Notitie.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "toolkit/commands/action.h"
#include "toolkit/core/codepage.h"
#include "toolkit/core/findtext.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/text/memo.h"
#include "toolkit/text/readview.h"
#include "toolkit/application.h"
#include "toolkit/boxes/boxes.h"
#include "toolkit/windows/dialogs.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>

namespace {

using namespace bench;

constexpr int kRuns = 11;       // of each quick action
constexpr int kPasteRuns = 5;   // pasting a whole Bible takes a while each time
constexpr int kWindows = 10;    // Bible windows open for switching and arranging
constexpr double kFrameMs = 16; // one frame at 60 Hz
constexpr double kSlowestMs = 50;
constexpr double kFloorFactor = 1.2;
constexpr double kMemoryFactor = 4;
const char *const kBibles[] = {"KJV.BIB", "WEB.BIB"};
const char *const kCommonWord = "God";
// The frame as the program shows it for the window's actions, and while a maximised window re-wraps.
constexpr QSize kFrame(1000, 700);
constexpr int kNarrowFrame = 760;
constexpr int kFontPixels = 15;

// The times of one action on one Bible, ours and the floor's.
struct Times
{
    QList<double> ours, floor;
};

// A table row: one action, its times per Bible.
struct Row
{
    QString label;
    QList<Times> bibles;
};

// The hits of the window's search: a word of the first verse (found there, as a search from the start
// finds its first occurrence), and a word of the last line found nowhere else (or the shortest run of
// its words that is), so the search runs through the whole text.
QByteArray firstVerseWord(const QByteArray &bytes)
{
    const QByteArray line = bytes.left(bytes.indexOf('\r'));
    qsizetype end = line.size();
    while (end > 0 && !QChar::isLetter(uchar(line[end - 1])))
        --end;
    qsizetype start = end;
    while (start > 0 && QChar::isLetter(uchar(line[start - 1])))
        --start;
    return line.sliced(start, end - start);
}

QByteArray lastLineWord(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n'))
        --end;
    const qsizetype lineStart = bytes.lastIndexOf('\n', end - 1) + 1;
    const QList<QByteArray> words = bytes.sliced(lineStart, end - lineStart).split(' ');
    for (qsizetype n = 1; n <= words.size(); ++n) {
        for (qsizetype i = 0; i + n <= words.size(); ++i) {
            const QByteArray run = words.mid(i, n).join(' ');
            const qsizetype at = bytes.indexOf(run);
            if (at >= lineStart && bytes.indexOf(run, at + 1) < 0)
                return run;
        }
    }
    qFatal("The last line occurs elsewhere in full");
    return {};
}

// Runs the action, then the event loop until the widget (or one of the widgets) has painted; the time
// of both.
double toPaint(const QList<QWidget *> &painted, const std::function<void()> &action)
{
    PaintWatch watch(painted);
    QElapsedTimer timer;
    timer.start();
    action();
    watch.wait();
    return msSince(timer);
}

double toPaint(QWidget *painted, const std::function<void()> &action)
{
    return toPaint(QList<QWidget *>{painted}, action);
}

// The runs of the program and of the floor take turns, each going first every other time, so that a
// busy spell on the machine, and whatever one leaves behind for the next, fall on both alike.
void inTurn(int run, const std::function<void()> &ours, const std::function<void()> &floor)
{
    if (run % 2 == 0) {
        ours();
        floor();
    } else {
        floor();
        ours();
    }
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Keys go to the program through its dispatch only while its frame is the active window.
void activate(QWidget *window, QWidget *focus)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qFatal("%s did not become active", window->metaObject()->className());
    focus->setFocus(Qt::OtherFocusReason);
}

// The floor's view: a bare QPlainTextEdit wrapping and scrolling as the program's view does.
void setUpBare(QPlainTextEdit *edit, bool readOnly)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontPixels);
    edit->setFont(font);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setReadOnly(readOnly);
    if (readOnly)
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// A bare view in a window of its own, the size of the program's view, holding the text.
std::unique_ptr<QPlainTextEdit> bareView(const QString &text, const QSize &size, bool readOnly)
{
    auto edit = std::make_unique<QPlainTextEdit>();
    setUpBare(edit.get(), readOnly);
    edit->resize(size);
    edit->show();
    if (!QTest::qWaitForWindowExposed(edit.get()))
        qFatal("The bare view was not shown");
    edit->setPlainText(text);
    settle();
    return edit;
}

TMDIChild *activeBible(TMainForm &frame)
{
    return qobject_cast<TMDIChild *>(frame.activeChild());
}

// ---------------------------------------------------------------------------------------------------------------
// A Bible window's actions.

// One press of the window's search from the start of the text, to the view painted with the hit. With
// two windows given, the presses go to each in turn: only one view keeps its text, so each press then
// takes the text out of its view first.
void windowSearch(TMainForm &frame, QList<TMDIChild *> windows, QPlainTextEdit &bare, const QByteArray &bytes,
                  const QByteArray &word, Times &times)
{
    const qsizetype expected = bytes.indexOf(word);
    for (int i = 0; i < kRuns; ++i) {
        TMDIChild *child = windows[i % windows.size()];
        inTurn(
            i,
            [&] {
                activate(&frame, child->Memo1);
                child->Memo1->setSelection(0, 0);
                child->Find1Click();
                child->ZoekDialog->findChild<QLineEdit *>(QStringLiteral("FindText"))
                    ->setText(QString::fromLatin1(word));
                auto *findNext = child->ZoekDialog->findChild<QPushButton *>(QStringLiteral("FindNext"));
                settle();
                times.ours.append(toPaint(child->Memo1->viewport(), [&] { findNext->click(); }));
                if (child->Memo1->SelStart() != expected)
                    qFatal("The window's search selected %lld, not %lld", qlonglong(child->Memo1->SelStart()),
                           qlonglong(expected));
                settle();
            },
            [&] {
                activate(&bare, &bare);
                bare.moveCursor(QTextCursor::Start);
                settle();
                times.floor.append(toPaint(bare.viewport(), [&] {
                    bare.find(QString::fromLatin1(word), QTextDocument::FindCaseSensitively);
                }));
                settle();
            });
    }
}

// Find Next of the standard find (down, match case and whole word off), pressed once for every hit of
// a common word from the start of the text; each press to the view's next paint.
void findNextThroughAllHits(TMainForm &frame, TMDIChild *child, QPlainTextEdit &bare, const QByteArray &bytes,
                            Times &times)
{
    const QByteArray word(kCommonWord);
    const tk::findtext::Options options; // down, match case and whole word off
    QList<qsizetype> hits;
    for (qsizetype at = tk::findtext::find(bytes, 0, 0, word, options); at >= 0;
         at = tk::findtext::find(bytes, at, word.size(), word, options))
        hits.append(at);

    activate(&frame, child->Memo1);
    child->Memo1->setSelection(0, 0);
    pressKey(Qt::Key_F, Qt::ControlModifier);
    auto *dialog = child->findChild<tk::TFindDialog *>(QStringLiteral("SearchFind1Dialog"));
    dialog->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(QString::fromLatin1(word));
    dialog->setOptions(tk::TFindDialog::frDown | tk::TFindDialog::frFindNext);
    settle();
    auto *findNext = dialog->findChild<QPushButton *>(QStringLiteral("FindNext"));
    for (const qsizetype hit : hits) {
        times.ours.append(toPaint(child->Memo1->viewport(), [&] { findNext->click(); }));
        if (child->Memo1->SelStart() != hit)
            qFatal("Find Next selected %lld, not %lld", qlonglong(child->Memo1->SelStart()), qlonglong(hit));
    }
    dialog->close();

    activate(&bare, &bare);
    bare.moveCursor(QTextCursor::Start);
    settle();
    for (qsizetype i = 0; i < hits.size(); ++i)
        times.floor.append(toPaint(bare.viewport(), [&] { bare.find(QString::fromLatin1(word)); }));
}

// Select All, then Copy: from Ctrl+A until the clipboard holds the text and the selection is painted.
void selectAllAndCopy(TMainForm &frame, TMDIChild *child, QPlainTextEdit &bare, Times &times)
{
    QClipboard *clipboard = QApplication::clipboard();
    const qsizetype expected = bare.document()->characterCount() - 1 + bare.document()->blockCount() - 1;
    for (int i = 0; i < kRuns; ++i) {
        inTurn(
            i,
            [&] {
                activate(&frame, child->Memo1);
                child->Memo1->setSelection(0, 0);
                clipboard->clear();
                settle();
                times.ours.append(toPaint(child->Memo1->viewport(), [&] {
                    pressKey(Qt::Key_A, Qt::ControlModifier);
                    pressKey(Qt::Key_C, Qt::ControlModifier);
                }));
                if (clipboard->text().size() != expected)
                    qFatal("The clipboard holds %lld characters, not %lld", qlonglong(clipboard->text().size()),
                           qlonglong(expected));
                settle();
            },
            [&] {
                activate(&bare, &bare);
                bare.moveCursor(QTextCursor::Start);
                clipboard->clear();
                settle();
                times.floor.append(toPaint(bare.viewport(), [&] {
                    bare.selectAll();
                    bare.copy();
                }));
                settle();
            });
    }
}

// One key in the Bible window and in the bare view, each from the same starting place.
void navigationKey(TMainForm &frame, TMDIChild *child, QPlainTextEdit &bare, Qt::Key key,
                   Qt::KeyboardModifiers modifiers, Qt::Key startKey, Times &times)
{
    for (int i = 0; i < kRuns; ++i) {
        inTurn(
            i,
            [&] {
                activate(&frame, child->Memo1);
                pressKey(startKey, Qt::ControlModifier);
                settle();
                times.ours.append(toPaint(child->Memo1->viewport(), [&] { pressKey(key, modifiers); }));
                settle();
            },
            [&] {
                activate(&bare, &bare);
                QTest::keyClick(&bare, startKey, Qt::ControlModifier);
                settle();
                times.floor.append(toPaint(bare.viewport(), [&] { QTest::keyClick(&bare, key, modifiers); }));
                settle();
            });
    }
}

// Page Down pressed over and over from the top.
void pageDown(TMainForm &frame, TMDIChild *child, QPlainTextEdit &bare, Times &times)
{
    activate(&frame, child->Memo1);
    pressKey(Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&bare, Qt::Key_Home, Qt::ControlModifier);
    settle();
    for (int i = 0; i < kRuns; ++i) {
        inTurn(
            i,
            [&] {
                activate(&frame, child->Memo1);
                settle();
                times.ours.append(toPaint(child->Memo1->viewport(), [&] { pressKey(Qt::Key_PageDown); }));
                settle();
            },
            [&] {
                activate(&bare, &bare);
                settle();
                times.floor.append(toPaint(bare.viewport(), [&] { QTest::keyClick(&bare, Qt::Key_PageDown); }));
                settle();
            });
    }
}

// A maximised window re-wrapping as the frame's width goes to and fro; the floor is a bare MDI area in a
// main window with one maximised bare view.
void rewrap(TMainForm &frame, TMDIChild *child, const QString &text, Times &times)
{
    QMainWindow bareFrame;
    auto *area = new QMdiArea;
    bareFrame.setCentralWidget(area);
    auto *edit = new QPlainTextEdit;
    setUpBare(edit, true);
    QMdiSubWindow *window = area->addSubWindow(edit);
    bareFrame.resize(kFrame);
    bareFrame.show();
    window->showMaximized();
    edit->setPlainText(text);
    settle();

    child->showMaximized();
    settle();
    // Each resize is quick, and the machine's noise large beside it: four times the runs.
    for (int i = 0; i < 4 * kRuns; ++i) {
        const int width = i % 2 == 0 ? kNarrowFrame : kFrame.width();
        inTurn(
            i / 2,
            [&] {
                times.ours.append(toPaint(child->Memo1->viewport(), [&] { frame.resize(width, kFrame.height()); }));
                settle();
            },
            [&] {
                times.floor.append(toPaint(edit->viewport(), [&] { bareFrame.resize(width, kFrame.height()); }));
                settle();
            });
    }
    frame.resize(kFrame);
    child->showNormal();
    settle();
}

// ---------------------------------------------------------------------------------------------------------------
// A note's actions.

// A whole Bible pasted into an empty note with Ctrl+V, to the note painted.
void pasteIntoNote(TMainForm &frame, TNoteEdit *note, QPlainTextEdit &bare, const QString &text, Times &times)
{
    QApplication::clipboard()->setText(text);
    for (int i = 0; i < kPasteRuns; ++i) {
        inTurn(
            i,
            [&] {
                activate(&frame, note->NoteMemo);
                note->NoteMemo->setText(QByteArray());
                settle();
                times.ours.append(
                    toPaint(note->NoteMemo->viewport(), [&] { pressKey(Qt::Key_V, Qt::ControlModifier); }));
                settle();
            },
            [&] {
                activate(&bare, &bare);
                bare.clear();
                settle();
                times.floor.append(toPaint(bare.viewport(), [&] { bare.paste(); }));
                settle();
            });
    }
}

// One character typed into a note holding a whole Bible, at its start or its end.
void typeIntoNote(TMainForm &frame, TNoteEdit *note, QPlainTextEdit &bare, Qt::Key place, Times &times)
{
    for (int i = 0; i < kRuns; ++i) {
        inTurn(
            i,
            [&] {
                activate(&frame, note->NoteMemo);
                pressKey(place, Qt::ControlModifier);
                settle();
                times.ours.append(toPaint(note->NoteMemo->viewport(), [&] { pressKey(Qt::Key_X); }));
                settle();
            },
            [&] {
                activate(&bare, &bare);
                QTest::keyClick(&bare, place, Qt::ControlModifier);
                settle();
                times.floor.append(toPaint(bare.viewport(), [&] { QTest::keyClick(&bare, Qt::Key_X); }));
                settle();
            });
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Ten Bible windows.

// The floor of ten windows: bare views in a bare MDI area the size of the frame's client area.
struct BareWindows
{
    QMdiArea area;
    QList<QMdiSubWindow *> windows;
    QList<QPlainTextEdit *> edits;

    BareWindows(const QString &text, const QSize &size, const QList<QRect> &places)
    {
        area.resize(size);
        area.show();
        for (const QRect &place : places) {
            // As the program opens a Bible: the window at its place first, then the text.
            auto *edit = new QPlainTextEdit;
            setUpBare(edit, true);
            QMdiSubWindow *window = area.addSubWindow(edit);
            window->setGeometry(place);
            window->show();
            settle();
            edit->setPlainText(text);
            windows.append(window);
            edits.append(edit);
        }
        settle();
    }

    QList<QWidget *> viewports() const
    {
        QList<QWidget *> all;
        for (QPlainTextEdit *edit : edits)
            all.append(edit->viewport());
        return all;
    }
};

QList<QRect> placesOf(const QList<tk::TMDIChildForm *> &children)
{
    QList<QRect> places;
    for (const tk::TMDIChildForm *child : children)
        places.append(child->geometry());
    return places;
}

// Ctrl+F6 through the windows, each press to the newly active window painted.
void switchWindows(TMainForm &frame, BareWindows &bare, Times &times)
{
    for (int i = 0; i < 2 * kRuns; ++i) {
        inTurn(
            i,
            [&] {
                activate(&frame, activeBible(frame)->Memo1);
                settle();
                const QList<tk::TMDIChildForm *> children = frame.childForms();
                const qsizetype at = children.indexOf(frame.activeChild());
                const auto *next = static_cast<TMDIChild *>(children[(at + 1) % children.size()]);
                times.ours.append(toPaint(next->Memo1->viewport(), [&] { pressKey(Qt::Key_F6, Qt::ControlModifier); }));
                if (frame.activeChild() != next)
                    qFatal("Ctrl+F6 did not activate the next window");
                settle();
            },
            [&] {
                const int at = int(bare.windows.indexOf(bare.area.activeSubWindow()));
                QPlainTextEdit *nextEdit = bare.edits[(at + 1) % bare.edits.size()];
                times.floor.append(toPaint(nextEdit->viewport(), [&] { bare.area.activateNextSubWindow(); }));
                settle();
            });
    }
}

// One of the frame's window commands, from the arrangement the previous one left, to the windows
// painted (windows may cover one another, so whichever paints: they all paint in the same pass). The
// floor then gives the bare windows the places the command gave, so it always goes second.
void arrange(TMainForm &frame, BareWindows &bare, const char *command, Times &times)
{
    tk::TAction *action = frame.actionList()->action(QLatin1String(command));
    QList<QWidget *> memos;
    for (tk::TMDIChildForm *child : frame.childForms())
        memos.append(static_cast<TMDIChild *>(child)->Memo1->viewport());
    times.ours.append(toPaint(memos, [&] { action->execute(); }));
    settle();
    const QList<QRect> places = placesOf(frame.childForms());
    times.floor.append(toPaint(bare.viewports(), [&] {
        for (qsizetype i = 0; i < places.size(); ++i)
            bare.windows[i]->setGeometry(places[i]);
    }));
    settle();
}

// ---------------------------------------------------------------------------------------------------------------
// Memory: ten Bibles opened in a process of their own, the program's way or the bare way.

// Prints the process's resident KiB with nothing open, with ten Bibles open, after a search in each in
// turn, and once every view has re-wrapped (Tile Vertically): Qt gives every block of a document a
// layout object of its own the first time its view changes width.
int memoryChild(const QString &path, bool bare)
{
    QList<qint64> figures;
    if (bare) {
        const QByteArray bytes = wholeFile(path);
        QMainWindow window;
        auto *area = new QMdiArea;
        window.setCentralWidget(area);
        window.resize(kFrame);
        window.show();
        settle();
        figures.append(residentKiB());
        for (int i = 0; i < kWindows; ++i) {
            // As the program opens a Bible: the window at its place first, then the text.
            auto *edit = new QPlainTextEdit;
            setUpBare(edit, true);
            QMdiSubWindow *sub = area->addSubWindow(edit);
            sub->resize(area->size() * 3 / 4);
            sub->show();
            settle();
            edit->setPlainText(tk::codepage::decode(bytes));
            settle();
        }
        settle(200);
        figures += {residentKiB(), residentKiB()};
        area->tileSubWindows();
        settle(200);
        figures.append(residentKiB());
    } else {
        Program program;
        TMainForm &frame = program.mainForm();
        frame.resize(kFrame);
        program.show();
        settle();
        figures.append(residentKiB());
        for (int i = 0; i < kWindows; ++i) {
            frame.OpenBibleFile(path);
            settle();
        }
        settle(200);
        figures.append(residentKiB());
        for (tk::TMDIChildForm *child : frame.childForms())
            child->textView()->text();
        settle(200);
        figures.append(residentKiB());
        frame.tileVertically();
        settle(200);
        figures.append(residentKiB());
    }
    for (const qint64 kib : figures)
        std::printf("%lld ", kib);
    std::printf("\n");
    return 0;
}

// The resident KiB of the four stages, the program's way and the bare way.
struct Memory
{
    double fileMiB = 0;
    QList<qint64> ours, bare;
};

QList<qint64> runMemoryChild(const QString &path, bool bare)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--memory"), path};
    if (bare)
        arguments.append(QStringLiteral("--bare"));
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    QList<qint64> figures;
    for (const QByteArray &f : child.readAllStandardOutput().simplified().split(' '))
        figures.append(f.toLongLong());
    if (figures.size() != 4)
        qFatal("The memory run of %s printed nothing", qPrintable(path));
    return figures;
}

Memory measureMemory(const QString &path)
{
    return {double(QFileInfo(path).size()) * kWindows / 1048576, runMemoryChild(path, false),
            runMemoryChild(path, true)};
}

// ---------------------------------------------------------------------------------------------------------------
// What closed windows leave behind: the live heap before and after opening and closing many of them, in a
// process of its own, the program's way and the bare way.

constexpr int kClosed = 100;

// The bytes malloc has handed out and not had back.
qint64 liveHeap()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// The heap's growth per window, in bytes, over kClosed windows opened and closed after one that fills
// what is made once for a run (fonts, icons, the style's caches).
qint64 growthPerWindow(const std::function<void()> &openAndClose)
{
    openAndClose();
    const qint64 before = liveHeap();
    for (int i = 0; i < kClosed; ++i)
        openAndClose();
    return (liveHeap() - before) / kClosed;
}

// Runs the event loop until the windows closed so far are gone.
void settleClosed()
{
    settle(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Prints two figures: bytes per note, bytes per file dialog.
int closedChild(bool bare)
{
    qint64 note = 0, dialog = 0;
    if (bare) {
        QMainWindow frame;
        auto *area = new QMdiArea;
        frame.setCentralWidget(area);
        frame.resize(kFrame);
        frame.show();
        settle();
        note = growthPerWindow([&] {
            auto *window = area->addSubWindow(new QPlainTextEdit);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            settle(20);
            window->close();
            settleClosed();
        });
        dialog = growthPerWindow([&] {
            QFileDialog files(&frame);
            files.setOption(QFileDialog::DontUseNativeDialog);
            QTimer::singleShot(0, &files, &QDialog::reject);
            files.exec();
            settleClosed();
        });
    } else {
        Program program;
        TMainForm &frame = program.mainForm();
        frame.resize(kFrame);
        program.show();
        settle();
        tk::boxes::setAnswerHook([](tk::boxes::Kind, const QString &) { return true; });
        tk::TFileDialog::setShownHook([](QFileDialog &files) { files.reject(); });
        note = growthPerWindow([&] {
            frame.CreateNotesEditor();
            settle(20);
            frame.activeChild()->close();
            settleClosed();
        });
        dialog = growthPerWindow([&] {
            frame.OpenDialog->Execute();
            settleClosed();
        });
    }
    std::printf("%lld %lld\n", note, dialog);
    return 0;
}

QList<qint64> runClosedChild(bool bare)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--closed-child")};
    if (bare)
        arguments.append(QStringLiteral("--bare"));
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    QList<qint64> figures;
    for (const QByteArray &f : child.readAllStandardOutput().simplified().split(' '))
        figures.append(f.toLongLong());
    if (figures.size() != 2)
        qFatal("The closed-windows run printed nothing");
    return figures;
}

void printClosed()
{
    const QList<qint64> ours = runClosedChild(false), bare = runClosedChild(true);
    std::printf("\nWhat a closed window leaves on the heap: the live heap's growth (mallinfo2) over %d windows\n"
                "opened and closed, per window, in KiB. The floor: a bare QMdiSubWindow holding a QPlainTextEdit,\n"
                "and a bare QFileDialog. Load average %s.\n",
                kClosed, loadAverage().constData());
    const bench::Table table{46, 10};
    table.row(QString(), {QStringLiteral("program"), QStringLiteral("floor")});
    const auto kib = [](qint64 bytes) { return QString::number(double(bytes) / 1024, 'f', 1); };
    table.row(QStringLiteral("a notes editor, closed"), {kib(ours[0]), kib(bare[0])});
    table.row(QStringLiteral("a file dialog, closed"), {kib(ours[1]), kib(bare[1])});
}

// ---------------------------------------------------------------------------------------------------------------
// The table.

// Whether the action meets its target: "met", "floor" (the floor itself misses the one-frame target and
// the action is within 1.2x of it), or "MISSED".
QString verdict(const Times &t)
{
    const double m = median(t.ours), slowest = maximum(t.ours);
    if (m <= kFrameMs && slowest <= kSlowestMs)
        return QStringLiteral("met");
    const double fm = median(t.floor), fslowest = maximum(t.floor);
    const bool floorMisses = fm > kFrameMs || fslowest > kSlowestMs;
    const bool medianOk = m <= kFrameMs || m <= kFloorFactor * fm;
    const bool slowestOk = slowest <= kSlowestMs || slowest <= kFloorFactor * fslowest;
    if (floorMisses && medianOk && slowestOk)
        return QStringLiteral("floor");
    return QStringLiteral("MISSED");
}

void printTable(const QStringList &names, const QList<Row> &rows)
{
    constexpr int kLabel = 46, kCell = 8;
    const bench::Table table{kLabel, kCell};
    QString bibles(kLabel, QLatin1Char(' '));
    QStringList columns;
    for (const QString &name : names) {
        bibles += name.rightJustified(4 * kCell);
        columns +=
            {QStringLiteral("median"), QStringLiteral("slowest"), QStringLiteral("floor"), QStringLiteral("f.slow")};
    }
    std::printf("%s\n", qPrintable(bibles));
    table.row(QString(), columns, QStringLiteral("target met"));
    for (const Row &row : rows) {
        QStringList cells, verdicts;
        for (const Times &t : row.bibles) {
            cells += {ms(median(t.ours)), ms(maximum(t.ours)), ms(median(t.floor)), ms(maximum(t.floor))};
            verdicts.append(verdict(t));
        }
        table.row(row.label, cells, verdicts.join(QLatin1Char(' ')));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    bench::offscreenUnlessSet();
    // The offscreen platform warns that it keeps no size hints and cannot raise a window, and Qt that the
    // session has no runtime folder: noise in the table.
    bench::dropWarnings({"propagateSizeHints", "does not support raise()", "XDG_RUNTIME_DIR"});
    // The program's application object takes no arguments: read them first.
    const bool memoryRun = argc >= 3 && qstrcmp(argv[1], "--memory") == 0;
    const QString memoryPath = memoryRun ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool bareRun = argc >= 4 && qstrcmp(argv[3], "--bare") == 0;
    const bool closedRun = argc >= 2 && qstrcmp(argv[1], "--closed-child") == 0;
    const bool closedBare = argc >= 3 && qstrcmp(argv[2], "--bare") == 0;
    const bool closedOnly = argc >= 2 && qstrcmp(argv[1], "--closed") == 0;
    tk::TApplication app(argc, argv);
    if (memoryRun)
        return memoryChild(memoryPath, bareRun);
    if (closedRun)
        return closedChild(closedBare);
    if (closedOnly) {
        printClosed();
        return 0;
    }

    const QByteArray load = loadAverage();
    QStringList names;
    QList<Row> rows{{QStringLiteral("window's search, hit in the first verse"), {}},
                    {QStringLiteral("window's search, hit in the last verse"), {}},
                    {QStringLiteral("  the same, two windows in turn"), {}},
                    {QStringLiteral("Find Next, every \"God\" from the start"), {}},
                    {QStringLiteral("Select All + Copy, clipboard filled"), {}},
                    {QStringLiteral("Ctrl+End from the top"), {}},
                    {QStringLiteral("Ctrl+Home from the end"), {}},
                    {QStringLiteral("Page Down"), {}},
                    {QStringLiteral("re-wrap of a maximised window on a resize"), {}},
                    {QStringLiteral("paste a whole Bible into an empty note"), {}},
                    {QStringLiteral("type a character at a Bible note's start"), {}},
                    {QStringLiteral("type a character at a Bible note's end"), {}},
                    {QStringLiteral("Ctrl+F6 among ten windows (menus merged)"), {}},
                    {QStringLiteral("Cascade, ten windows"), {}},
                    {QStringLiteral("Tile Horizontally, ten windows"), {}},
                    {QStringLiteral("Tile Vertically, ten windows"), {}}};
    QList<Memory> memory;
    QList<int> findNextPresses;

    for (const char *name : kBibles) {
        names.append(QLatin1String(name));
        const QString path = corpusPath(name);
        const QByteArray bytes = wholeFile(path);
        const QString text = tk::codepage::decode(bytes);
        QList<Times> times(rows.size());

        Program program;
        TMainForm &frame = program.mainForm();
        frame.resize(kFrame);
        program.show();
        if (!QTest::qWaitForWindowActive(&frame))
            qFatal("The frame did not become active");

        // One Bible window, and a bare view of the same size.
        frame.OpenBibleFile(path);
        TMDIChild *child = activeBible(frame);
        settle();
        {
            const std::unique_ptr<QPlainTextEdit> bare = bareView(text, child->Memo1->size(), true);
            windowSearch(frame, {child}, *bare, bytes, firstVerseWord(bytes), times[0]);
            windowSearch(frame, {child}, *bare, bytes, lastLineWord(bytes), times[1]);
            frame.OpenBibleFile(path);
            auto *second = activeBible(frame);
            settle();
            windowSearch(frame, {child, second}, *bare, bytes, lastLineWord(bytes), times[2]);
            delete second;
            settle();
            findNextThroughAllHits(frame, child, *bare, bytes, times[3]);
            findNextPresses.append(int(times[3].ours.size()));
            selectAllAndCopy(frame, child, *bare, times[4]);
            navigationKey(frame, child, *bare, Qt::Key_End, Qt::ControlModifier, Qt::Key_Home, times[5]);
            navigationKey(frame, child, *bare, Qt::Key_Home, Qt::ControlModifier, Qt::Key_End, times[6]);
            pageDown(frame, child, *bare, times[7]);
        }
        activate(&frame, child->Memo1);
        rewrap(frame, child, text, times[8]);
        if (child->Memo1->text() != bytes)
            qFatal("%s: the view's text is not the file's", name);
        delete child;
        settle();

        // A note, and a bare editable view of the same size.
        frame.CreateNotesEditor();
        auto *note = qobject_cast<TNoteEdit *>(frame.activeChild());
        settle();
        {
            const std::unique_ptr<QPlainTextEdit> bare = bareView(QString(), note->NoteMemo->size(), false);
            pasteIntoNote(frame, note, *bare, text, times[9]);
            typeIntoNote(frame, note, *bare, Qt::Key_Home, times[10]);
            typeIntoNote(frame, note, *bare, Qt::Key_End, times[11]);
        }
        delete note;
        settle();

        // Ten Bible windows, and ten bare ones in a bare area of the same size.
        for (int i = 0; i < kWindows; ++i) {
            frame.OpenBibleFile(path);
            settle();
        }
        {
            BareWindows bare(text, frame.clientArea()->size(), placesOf(frame.childForms()));
            switchWindows(frame, bare, times[12]);
            for (int i = 0; i < kRuns; ++i) {
                arrange(frame, bare, "WindowCascade1", times[13]);
                arrange(frame, bare, "WindowTileHorizontal1", times[14]);
                arrange(frame, bare, "WindowTileVertical1", times[15]);
            }
        }
        frame.destroyChildForms();
        settle();

        for (qsizetype r = 0; r < rows.size(); ++r)
            rows[r].bibles.append(times[r]);
        memory.append(measureMemory(path));
    }

    std::printf("Each action from its key or click to the next paint, in ms: median and slowest of %d runs\n"
                "(%d for pasting, %d for re-wrapping; Find Next once per hit: %d and %d presses), beside the\n"
                "floor: the same work on bare Qt widgets holding the same text. %s platform, frame %dx%d,\n"
                "Arial %d px. Load average at the start %s, at the end %s.\n\n",
                kRuns, kPasteRuns, 4 * kRuns, findNextPresses.value(0), findNextPresses.value(1),
                qPrintable(QApplication::platformName()), kFrame.width(), kFrame.height(), kFontPixels,
                load.constData(), loadAverage().constData());
    printTable(names, rows);

    std::printf("\nTen open Bibles: resident memory in MiB, of the whole process and the part the ten Bibles added\n"
                "(over the frame with nothing open), and that part over the files' size. The floor: ten bare views,\n"
                "each sized before its text is set, as the program opens them. Target: the ten Bibles' part at\n"
                "most %.0fx the files.\n",
                kMemoryFactor);
    const bench::Table table{46, 10};
    QStringList header;
    for (const QString &name : names)
        header += {name, QStringLiteral("part"), QStringLiteral("/ files")};
    table.row(QString(), header);
    const auto mib = [](qint64 kib) { return QString::number(double(kib) / 1024, 'f', 1); };
    {
        QStringList files;
        for (const Memory &m : memory)
            files += {QString::number(m.fileMiB, 'f', 1), QString(), QString()};
        table.row(QStringLiteral("the ten files"), files);
    }
    const char *const stages[] = {"nothing open", "ten Bibles open", "  after a search in each, in turn",
                                  "  after Tile Vertically (views re-wrapped)"};
    for (int stage = 0; stage < 4; ++stage) {
        for (const bool floor : {false, true}) {
            if (floor && stage == 2)
                continue; // bare views keep nothing for a search
            QStringList cells, verdicts;
            for (const Memory &m : memory) {
                const QList<qint64> &kib = floor ? m.bare : m.ours;
                const double part = double(kib[stage] - kib[0]) / 1024;
                cells += {mib(kib[stage]), stage ? QString::number(part, 'f', 1) : QString(),
                          stage ? ratio(part / m.fileMiB) : QString()};
                if (stage && !floor) {
                    const double floorPart = double(m.bare[qMin(stage, 3)] - m.bare[0]) / 1024;
                    verdicts.append(part <= kMemoryFactor * m.fileMiB      ? QStringLiteral("met")
                                        : part <= kFloorFactor * floorPart ? QStringLiteral("floor")
                                                                           : QStringLiteral("MISSED"));
                }
            }
            const QString label = (floor ? QStringLiteral("  floor: ") : QStringLiteral("program: "))
                + QLatin1String(stages[stage]).trimmed();
            table.row(label, cells, verdicts.join(QLatin1Char(' ')));
        }
    }
    printClosed();
    return 0;
}
