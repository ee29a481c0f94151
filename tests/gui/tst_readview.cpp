// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Bible window's read-only view against the notes editor's QPlainTextEdit: the same rows for the
// same text, font and width, and the same caret and selection after the same keys and clicks.
#include "childwindows.h"
#include "corpus.h"
#include "guitest.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "textfile/textfile.h"
#include "toolkit/core/codepage.h"
#include "toolkit/core/offsets.h"
#include "toolkit/core/lineindex.h"
#include "toolkit/text/memo.h"
#include "toolkit/text/readlayout.h"
#include "toolkit/text/readview.h"
#include "toolkit/text/wraprule.h"
#include "widgetrows.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QProcess>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

using tk::TMemo;
using tk::TReadView;

namespace {

QByteArray document(const QString &name)
{
    return textfile::readDocument(corpusPath(name), TMemo::Capacity + 1);
}

// One line of 200 000 characters, words of alike widths: laid out from any word but a row's start,
// its rows never fall in with the true ones, so a layout that guesses where rows start shows it.
QByteArray madeUpLine()
{
    QByteArray line;
    for (int i = 0; line.size() < 200000; ++i)
        line += QByteArray(1 + i % 3, char('a' + i % 7)) + (i % 5 ? " " : "  ");
    return line;
}

void show(QWidget &widget, QSize size)
{
    widget.resize(size);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

void focus(QWidget &widget)
{
    widget.activateWindow();
    widget.setFocus();
    QTRY_VERIFY(widget.hasFocus());
}

// A gesture by its name: a key ("Down", "Shift+End", "Ctrl+Right"), a mouse action at a point of the
// viewport ("click 120 40", "shift-click 10 100", "double-click 60 22"), or the wheel turned a notch
// down or up ("wheel -120").
void perform(QAbstractScrollArea &view, const QString &gesture)
{
    const QStringList parts = gesture.split(QLatin1Char(' '));
    if (parts.size() == 2) {
        const QPoint at = view.viewport()->rect().center();
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, parts[1].toInt()), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
        return;
    }
    if (parts.size() == 3) {
        const QPoint at(parts[1].toInt(), parts[2].toInt());
        if (parts[0] == QLatin1String("click"))
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        else if (parts[0] == QLatin1String("shift-click"))
            QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
        else
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
        return;
    }
    const QKeySequence key = QKeySequence::fromString(gesture);
    const QKeyCombination combination = key[0];
    QTest::keyClick(&view, combination.key(), combination.keyboardModifiers());
}

// Runs xdotool, which sends input through the X server as a mouse and keyboard do; false when it fails.
bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestReadView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every corpus file in two faces at three widths: the layout gives row for row what the
    // QPlainTextEdit shows.
    void sameRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("width");
        const QStringList files{"KJV.BIB",
                                "WEB.BIB",
                                "RV1909.BIB",
                                "edge/mixed-breaks.txt",
                                "edge/lf-cr.txt",
                                "edge/cr-cr-lf.txt",
                                "edge/trailing-cr.txt",
                                "edge/two-crlf.txt",
                                "edge/crlf-no-final-break.txt",
                                "edge/nul-middle.txt",
                                "edge/bom-utf8.txt",
                                "edge/bom-utf16le.txt",
                                "edge/empty.txt",
                                "edge/cp1252-high.txt",
                                "edge/long-line.txt",
                                "a made-up line"};
        // Liberation Sans stands in for Arial, the view's face; Liberation Serif kerns differently.
        for (const QString &file : files) {
            for (const char *face : {"Arial", "Liberation Serif"}) {
                for (int width : {160, 420, 1100}) {
                    QTest::addRow("%s, %s, %d px", qPrintable(file), face, width)
                        << file << QString::fromLatin1(face) << width;
                }
            }
        }
    }
    void sameRows()
    {
        QFETCH(QString, file);
        QFETCH(QString, face);
        QFETCH(int, width);
        const QByteArray text = file == QLatin1String("a made-up line") ? madeUpLine() : document(file);
        QFont font(face);
        font.setPixelSize(15);
        TMemo memo;
        memo.setFont(font);
        show(memo, QSize(width, 300));
        memo.setText(text);
        const tk::LineIndex lines(text);
        tk::ReadLayout layout;
        layout.setFont(font);
        layout.setWidth(tk::wrap::rowWidth(memo.viewport()->width()));
        layout.setText(&text, &lines);
        QCOMPARE(layout.displayRows(), widgetRows(memo));
    }

    // The view lays its text out at its viewport's width, as wide as the editor's at the same size.
    void viewRowsAsTheEditors()
    {
        const QByteArray text = document(QStringLiteral("WEB.BIB"));
        TMemo memo;
        TReadView view;
        for (QAbstractScrollArea *widget :
             {static_cast<QAbstractScrollArea *>(&memo), static_cast<QAbstractScrollArea *>(&view)}) {
            widget->setFont(tk::viewFace());
            show(*widget, QSize(420, 300));
        }
        memo.setText(text);
        view.setText(text);
        QCOMPARE(view.viewport()->width(), memo.viewport()->width());
        QCOMPARE(view.displayRows(), widgetRows(memo));
    }

    // The same gestures on both views, each holding the start of a Bible in the view's face at the same
    // size: the same caret and selection after each.
    void sameGestures_data()
    {
        QTest::addColumn<QStringList>("gestures");
        // clang-format off
        QTest::newRow("right and left")        << QStringList{"Right", "Right", "Left"};
        QTest::newRow("down keeps the column") << QStringList{"Right", "Right", "Right", "Down", "Down", "Down"};
        QTest::newRow("up at the top")         << QStringList{"Up"};
        QTest::newRow("end of a row")          << QStringList{"End"};
        QTest::newRow("end then down")         << QStringList{"End", "Down", "Down"};
        QTest::newRow("home")                  << QStringList{"Down", "Right", "Right", "Home"};
        QTest::newRow("right over a break")    << QStringList{"Down", "Down", "End", "Right", "Right"};
        QTest::newRow("left over a break")     << QStringList{"Down", "Down", "Down", "Down", "Home", "Left"};
        QTest::newRow("words right")           << QStringList{"Ctrl+Right", "Ctrl+Right", "Ctrl+Right"};
        QTest::newRow("words left")            << QStringList{"Down", "Down", "Ctrl+Left", "Ctrl+Left"};
        QTest::newRow("select right")          << QStringList{"Shift+Right", "Shift+Right"};
        QTest::newRow("select down")           << QStringList{"Right", "Shift+Down", "Shift+Down"};
        QTest::newRow("select words")          << QStringList{"Ctrl+Shift+Right", "Ctrl+Shift+Right"};
        QTest::newRow("select to row end")     << QStringList{"Shift+End"};
        QTest::newRow("collapse to the left")  << QStringList{"Shift+Right", "Shift+Right", "Left"};
        QTest::newRow("collapse to the right") << QStringList{"Shift+Right", "Shift+Right", "Right"};
        QTest::newRow("to the end")            << QStringList{"Ctrl+End"};
        QTest::newRow("select to the end")     << QStringList{"Down", "Ctrl+Shift+End"};
        QTest::newRow("back to the start")     << QStringList{"Down", "Down", "Ctrl+Home"};
        QTest::newRow("page down")             << QStringList{"PgDown"};
        QTest::newRow("page down and up")      << QStringList{"PgDown", "PgDown", "PgUp"};
        QTest::newRow("page down at the end")  << QStringList{"Ctrl+End", "PgDown"};
        QTest::newRow("down at the end")       << QStringList{"Ctrl+End", "Up", "Down", "Down"};
        QTest::newRow("select all")            << QStringList{"Ctrl+A"};
        QTest::newRow("ctrl+down scrolls only") << QStringList{"Right", "Ctrl+Down", "Ctrl+Down", "Down"};
        QTest::newRow("space pages")           << QStringList{"Right", "Space", "Space", "Shift+Space"};
        QTest::newRow("click")                 << QStringList{"click 120 40"};
        QTest::newRow("click past a row end")  << QStringList{"click 390 25"};
        QTest::newRow("shift-click")           << QStringList{"click 30 10", "shift-click 200 70"};
        QTest::newRow("click, shift+down")     << QStringList{"click 60 30", "Shift+Down"};
        QTest::newRow("double-click a word")   << QStringList{"double-click 60 8"};
        QTest::newRow("wheel, then click")     << QStringList{"wheel -120", "wheel -120", "wheel 120", "click 100 50"};
        QTest::newRow("page down, shift-click") << QStringList{"PgDown", "shift-click 150 120"};
        // clang-format on
    }
    void sameGestures()
    {
        QFETCH(QStringList, gestures);
        const QByteArray text = document(QStringLiteral("KJV.BIB")).first(40000);
        TMemo memo;
        memo.setReadOnly(true);
        memo.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        memo.useViewFace();
        TReadView view;
        view.useViewFace();
        for (QAbstractScrollArea *widget :
             {static_cast<QAbstractScrollArea *>(&memo), static_cast<QAbstractScrollArea *>(&view)}) {
            show(*widget, QSize(420, 300));
            focus(*widget);
        }
        memo.setText(text);
        view.setText(text);
        for (const QString &gesture : gestures) {
            focus(memo);
            perform(memo, gesture);
            focus(view);
            perform(view, gesture);
            const bool memoCaretAtStart = memo.textCursor().position() < memo.textCursor().anchor();
            const bool viewCaretAtStart = view.caret() < view.SelStart() + view.SelLength();
            QCOMPARE(view.SelStart(), memo.SelStart());
            QCOMPARE(view.SelLength(), memo.SelLength());
            QCOMPARE(viewCaretAtStart, memoCaretAtStart);
            // Scrolled alike: where the editor shows its caret, the view shows it at the same height.
            const QTextCursor top = memo.cursorForPosition(QPoint(1, 10));
            QCOMPARE(view.offsetAt(QPoint(1, 10)), tk::offsets::offsetOf(top.position(), top.blockNumber()));
            if (memo.viewport()->rect().contains(memo.cursorRect()))
                QVERIFY(qAbs(view.cursorRect().center().y() - memo.cursorRect().center().y()) <= 2);
        }
    }

    // Selected text is drawn in the selection's colours, also in a line wrapped over several rows whose
    // first row alone is selected: no character of the text's own colour shows within the selection.
    void selectionColoursInAWrappedLine()
    {
        TReadView view;
        view.useViewFace();
        show(view, QSize(300, 200));
        focus(view);
        view.setText(document(QStringLiteral("KJV.BIB")));
        QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
        QVERIFY(view.SelLength() > 0);
        const QRect caret = view.cursorRect();
        const QImage shown = view.viewport()->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        const QColor text = view.palette().color(QPalette::Text);
        int textColoured = 0;
        for (int y = int(caret.top() * ratio) + 2; y < int(caret.bottom() * ratio) - 2; ++y) {
            for (int x = 0; x < int(caret.left() * ratio) - 2; ++x)
                textColoured += shown.pixelColor(x, y) == text;
        }
        QCOMPARE(textColoured, 0);
    }

    // Dragging below the view selects on while it scrolls; no text is dragged out.
    void dragPastTheBottom()
    {
        TReadView view;
        view.useViewFace();
        show(view, QSize(420, 300));
        focus(view);
        view.setText(document(QStringLiteral("KJV.BIB")));
        QWidget *port = view.viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(port, QPoint(60, 100));
        QTest::mouseMove(port, QPoint(60, port->height() + 20));
        QTRY_VERIFY(view.verticalScrollBar()->value() > 10);
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(60, port->height() + 20));
        const int scrolled = view.verticalScrollBar()->value();
        QVERIFY(view.SelLength() > 0);
        QVERIFY(port->rect().contains(view.cursorRect().center()));
        idle(200);
        QCOMPARE(view.verticalScrollBar()->value(), scrolled); // the release ended it
        QCOMPARE(view.text(), document(QStringLiteral("KJV.BIB")));
    }

    // With real X input: a word double-clicked at a line's end and dragged quickly onto a note beside the
    // view is not dragged out; the mouse only selected, and the next click and key act in the note.
    void noTextDragOut()
    {
        if (qEnvironmentVariableIsSet("VERIMUND_XINPUT_SKIP"))
            QSKIP(qPrintable(qEnvironmentVariable("VERIMUND_XINPUT_SKIP")));
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("real mouse input needs the X platform (run-under-x runs this test so)");
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *view = new TReadView;
        auto *note = new TMemo;
        layout->addWidget(view);
        layout->addWidget(note);
        view->useViewFace();
        note->useViewFace();
        window.resize(800, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QByteArray text("In the beginning God created the heaven and the earth.\r\nAnd the earth was");
        view->setText(text);
        focus(*view);

        const QPoint word = view->viewport()->mapToGlobal(view->characterRect(text.indexOf("earth.") + 2).center());
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(word.x()),
                         QString::number(word.y())}));
        QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
        QTRY_COMPARE(view->selectedText(), QByteArray("earth"));

        const QPoint target = note->viewport()->mapToGlobal(note->viewport()->rect().center());
        QVERIFY(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        for (QPoint at = word; at.x() < target.x(); at += QPoint(15, 3))
            QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(target.x()),
                         QString::number(target.y())}));
        QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        idle(300);
        QVERIFY(view->SelLength() > 0);
        QCOMPARE(note->text(), QByteArray());

        QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY(note->hasFocus());
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("x")}));
        QTRY_COMPARE(note->text(), QByteArray("x"));
        QCOMPARE(view->text(), text);
    }

    // In a Bible window, Tab and Shift+Tab leave the focus in its text view, the window's only control.
    void tabStaysInTheBibleWindow()
    {
        Program program;
        TMainForm &form = program.mainForm();
        program.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.OpenBibleFile(corpusPath(QStringLiteral("KJV.BIB")));
        auto *bible = focusedChild<TMDIChild>(form);
        QVERIFY(bible);
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            pressKey(&form, key, modifiers);
            idle();
            QCOMPARE(QApplication::focusWidget(), bible->Memo1);
        }
    }

    // Copy gives the exact characters, breaks as CR LF; Tab keeps the focus; no key changes the text.
    void copyTabAndNoChange()
    {
        QWidget window;
        auto *view = new TReadView(&window);
        auto *other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        view->setGeometry(0, 0, 300, 200);
        other->setGeometry(0, 210, 300, 20);
        show(window, QSize(300, 240));
        focus(*view);
        const QByteArray text("In the beginning \xe9\r\nGod created\r\n");
        view->setText(text);
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("In the beginning \u00e9\r\nG"));
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_X, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Return})
            QTest::keyClick(view, key);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(view->text(), text);
        QVERIFY(!view->acceptDrops());
    }

    // Select All and Copy put the whole text on the clipboard and in the X11 primary selection, as the
    // code page decodes it and with its CR LF breaks: for this program and for another that pastes it.
    void selectAllAndCopyAsPasted()
    {
        TReadView view;
        show(view, QSize(300, 200));
        focus(view);
        const QByteArray text =
            document(QStringLiteral("edge/cp1252-high.txt")) + document(QStringLiteral("RV1909.BIB"));
        view.setText(text);
        const QString expected = tk::codepage::decode(text);
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        const QList<QClipboard::Mode> modes = clipboard->supportsSelection()
            ? QList<QClipboard::Mode>{QClipboard::Clipboard, QClipboard::Selection}
            : QList<QClipboard::Mode>{QClipboard::Clipboard};
        for (const QClipboard::Mode mode : modes) {
            QCOMPARE(clipboard->mimeData(mode)->formats(), QStringList{QStringLiteral("text/plain")});
            QVERIFY(clipboard->text(mode) == expected);
            QVERIFY(clipboard->mimeData(mode)->data(QStringLiteral("text/plain")) == expected.toUtf8());
        }
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        for (const char *mode : {"clipboard", "selection"}) {
            // This process's event loop runs meanwhile, to hand the text over.
            QProcess reader;
            QEventLoop loop;
            connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
            reader.start(QStringLiteral(VERIMUND_READCLIPBOARD), {QString::fromLatin1(mode)});
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
            QCOMPARE(reader.exitCode(), 0);
            QVERIFY2(reader.readAllStandardOutput() == expected.toUtf8(), mode);
        }
    }

    // What a screen reader reads: the role and states, and the text interface counting a break as one "\n".
    void accessibleText()
    {
        TReadView view;
        view.useViewFace();
        show(view, QSize(300, 200));
        focus(view);
        view.setText(QByteArray("In the beginning\r\nGod created the heaven"));
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::EditableText);
        QVERIFY(node->state().readOnly);
        QVERIFY(node->state().multiLine);
        QVERIFY(node->state().focusable);
        QVERIFY(node->state().focused);
        QAccessibleTextInterface *text = node->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 39);
        QCOMPARE(text->text(14, 19), QStringLiteral("ng\nGo"));
        int start = 0, end = 0;
        QCOMPARE(text->textAtOffset(18, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("God created the heaven"));
        QCOMPARE(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end), QStringLiteral("In the beginning\n"));
        QCOMPARE(text->textAtOffset(8, QAccessible::WordBoundary, &start, &end), QStringLiteral("beginning"));
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(text->cursorPosition(), 17);
        QCOMPARE(text->textAtOffset(30, QAccessible::SentenceBoundary, &start, &end),
                 QStringLiteral("God created the heaven"));
        text->setSelection(0, 17, 20);
        QCOMPARE(view.selectedText(), QByteArray("God"));
        QCOMPARE(view.SelStart(), 18);
        QVERIFY(text->characterRect(17).height() > 0);
    }

    // A word deep inside a long line is found whole, also where it is read from part of the line.
    void accessibleWordsInALongLine_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("word");
        const QByteArray line = madeUpLine();
        for (int at : {0, 4095, 4096, 4097, 100000, 100003, 199990}) {
            while (line[at] == ' ')
                ++at;
            int first = at;
            while (first > 0 && line[first - 1] != ' ')
                --first;
            int end = at;
            while (end < line.size() && line[end] != ' ')
                ++end;
            QTest::addRow("at %d", at) << at << QString::fromLatin1(line.mid(first, end - first));
        }
    }
    void accessibleWordsInALongLine()
    {
        QFETCH(int, at);
        QFETCH(QString, word);
        TReadView view;
        view.useViewFace();
        show(view, QSize(300, 200));
        view.setText(QByteArray("First line\r\n") + madeUpLine());
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&view)->textInterface();
        int start = 0, end = 0;
        const int line = 11; // the characters of "First line" and its break
        QCOMPARE(text->textAtOffset(line + at, QAccessible::WordBoundary, &start, &end), word);
    }
};

VERIMUND_GUI_TEST_MAIN(TestReadView)
#include "tst_readview.moc"
