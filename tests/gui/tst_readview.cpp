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
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QProcess>
#include <QScopeGuard>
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
// viewport ("click 120 40", "shift-click 10 100", "double-click 60 22"; "press", "drag" with the button
// held, "release"; a double click leaves the button held, as the second click of a real one does), or
// the wheel turned a notch down or up ("wheel -120").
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
        else if (parts[0] == QLatin1String("press"))
            QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
        else if (parts[0] == QLatin1String("drag"))
            QTest::mouseMove(view.viewport(), at);
        else if (parts[0] == QLatin1String("release"))
            QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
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
    // size: the same caret and selection after each, scrolled alike.
    void sameGestures_data()
    {
        QTest::addColumn<QStringList>("gestures");
        QTest::addColumn<int>("height");
        const auto add = [](const char *name, const QStringList &gestures, int height = 300) {
            QTest::newRow(name) << gestures << height;
        };
        // clang-format off
        add("right and left",         {"Right", "Right", "Left"});
        add("down keeps the column",  {"Right", "Right", "Right", "Down", "Down", "Down"});
        add("up at the top",          {"Up"});
        add("end of a row",           {"End"});
        add("end then down",          {"End", "Down", "Down"});
        add("home",                   {"Down", "Right", "Right", "Home"});
        add("right over a break",     {"Down", "Down", "End", "Right", "Right"});
        add("left over a break",      {"Down", "Down", "Down", "Down", "Home", "Left"});
        add("words right",            {"Ctrl+Right", "Ctrl+Right", "Ctrl+Right"});
        add("words left",             {"Down", "Down", "Ctrl+Left", "Ctrl+Left"});
        add("select right",           {"Shift+Right", "Shift+Right"});
        add("select down",            {"Right", "Shift+Down", "Shift+Down"});
        add("select words",           {"Ctrl+Shift+Right", "Ctrl+Shift+Right"});
        add("select to row end",      {"Shift+End"});
        add("collapse to the left",   {"Shift+Right", "Shift+Right", "Left"});
        add("collapse to the right",  {"Shift+Right", "Shift+Right", "Right"});
        add("to the end",             {"Ctrl+End"});
        add("select to the end",      {"Down", "Ctrl+Shift+End"});
        add("back to the start",      {"Down", "Down", "Ctrl+Home"});
        add("page down",              {"PgDown"});
        add("page down and up",       {"PgDown", "PgDown", "PgUp"});
        add("page down at the end",   {"Ctrl+End", "PgDown"});
        add("down at the end",        {"Ctrl+End", "Up", "Down", "Down"});
        add("select all",             {"Ctrl+A"});
        add("ctrl+down scrolls only", {"Right", "Ctrl+Down", "Ctrl+Down", "Down"});
        add("space pages",            {"Right", "Space", "Space", "Shift+Space"});
        add("click",                  {"click 120 40"});
        add("click past a row end",   {"click 390 25"});
        add("shift-click",            {"click 30 10", "shift-click 200 70"});
        add("click, shift+down",      {"click 60 30", "Shift+Down"});
        add("double-click a word",    {"double-click 60 8"});
        add("wheel, then click",      {"wheel -120", "wheel -120", "wheel 120", "click 100 50"});
        add("page down, shift-click", {"PgDown", "shift-click 150 120"});
        // Paging: the caret keeps its height in the view, and goes to the start or the end where there
        // is no page left; the view stops where the editor's does.
        add("page up on the first page",       {"Down", "Down", "PgUp"});
        add("page up from the second row",     {"Down", "PgUp"});
        add("page down twice",                 {"PgDown", "PgDown"});
        add("page down, up, up, page down",    {"PgDown", "Up", "Up", "PgDown"});
        add("page down, down, page up",        {"PgDown", "Down", "Down", "Down", "PgUp"});
        add("page down and back to the top",   {"PgDown", "PgDown", "PgUp", "PgUp", "PgUp"});
        add("end, page up",                    {"Ctrl+End", "PgUp"});
        add("end, page up twice",              {"Ctrl+End", "PgUp", "PgUp"});
        add("end, page up, page down",         {"Ctrl+End", "PgUp", "PgDown"});
        add("end, up, page down",              {"Ctrl+End", "Up", "Up", "PgDown"});
        add("select a page down",              {"Right", "Shift+PgDown"});
        add("select a page down and up",       {"Shift+PgDown", "Shift+PgDown", "Shift+PgUp"});
        add("select to the end, page up",      {"Ctrl+Shift+End", "Shift+PgUp"});
        add("click, page down",                {"click 200 100", "PgDown", "PgDown"});
        add("row end, page down",              {"Down", "End", "PgDown", "PgUp"});
        add("wheel, page up",                  {"wheel -120", "wheel -120", "PgUp"});
        add("page down in a short view",       {"PgDown", "PgDown", "PgUp"}, 143);
        add("page up in a short view",         {"Down", "Down", "PgUp", "Ctrl+End", "PgUp"}, 143);
        add("page keys in a tall view",        {"PgDown", "Up", "PgDown", "PgUp", "PgUp"}, 451);
        add("page keys in an odd view",        {"PgDown", "Down", "PgDown", "PgUp"}, 217);
        add("end, page up in an odd view",     {"Ctrl+End", "PgUp", "PgUp"}, 217);
        // The end of the text shown as the editor shows it, at several heights.
        add("to the end, short view",          {"Ctrl+End"}, 143);
        add("to the end, odd view",            {"Ctrl+End"}, 217);
        add("to the end, other odd view",      {"Ctrl+End"}, 260);
        add("to the end, tall view",           {"Ctrl+End"}, 451);
        add("to the end and up, odd view",     {"Ctrl+End", "Up", "Up", "Down"}, 217);
        add("select to the end, odd view",     {"Down", "Ctrl+Shift+End"}, 329);
        // Clicks: a third click selects the line with its break; a drag after a double click goes by
        // whole words, after a third click by whole lines; nothing is a word past a line's end.
        add("triple-click a line",             {"double-click 60 8", "press 60 8", "release 60 8"});
        add("triple-click a wrapped row",      {"double-click 60 25", "press 60 25", "release 60 25"});
        add("triple-click, then drag",         {"double-click 60 8", "press 60 8", "drag 100 60", "release 100 60"});
        add("triple-click, then drag up",      {"double-click 60 60", "press 60 60", "drag 100 8", "release 100 8"});
        add("double-click, drag by words",     {"double-click 60 8", "drag 150 8", "drag 200 40", "release 200 40"});
        add("double-click, drag back",         {"double-click 200 40", "drag 90 40", "drag 20 8", "release 20 8"});
        add("double-click, drag in the word",  {"double-click 60 8", "drag 64 8", "release 64 8"});
        add("double-click past a line end",    {"double-click 400 25"});
        add("double-click an empty row end",   {"double-click 400 42"});
        add("double-click, click",             {"double-click 60 8", "release 60 8", "click 120 40"});
        // clang-format on
    }
    void sameGestures()
    {
        QFETCH(QStringList, gestures);
        QFETCH(int, height);
        const QByteArray text = document(QStringLiteral("KJV.BIB")).first(40000);
        TMemo memo;
        memo.setReadOnly(true);
        memo.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        memo.useViewFace();
        TReadView view;
        view.useViewFace();
        for (QAbstractScrollArea *widget :
             {static_cast<QAbstractScrollArea *>(&memo), static_cast<QAbstractScrollArea *>(&view)}) {
            show(*widget, QSize(420, height));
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

    // A selected line break is drawn as the editor draws it, a blank's width of highlight after its row's
    // text: pixel row for pixel row, the highlight of both views covers the same places.
    void selectedBreaksDrawn_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("gestures");
        // clang-format off
        QTest::newRow("empty lines, all")      << "edge/two-crlf.txt"     << QStringList{"Ctrl+A"};
        QTest::newRow("empty lines, one")      << "edge/two-crlf.txt"     << QStringList{"Shift+Right"};
        QTest::newRow("mixed breaks, all")     << "edge/mixed-breaks.txt" << QStringList{"Ctrl+A"};
        QTest::newRow("verses, two lines")     << "KJV.BIB"               << QStringList{"Shift+Down", "Shift+Down", "Shift+Down"};
        QTest::newRow("verses, to a line end") << "KJV.BIB"               << QStringList{"Down", "Shift+End"};
        QTest::newRow("verses, over a break")  << "KJV.BIB"               << QStringList{"Down", "End", "Shift+Right", "Shift+Right"};
        // clang-format on
    }
    void selectedBreaksDrawn()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, gestures);
        // A caret that does not blink, so that both views show it alike.
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        const auto restoreFlash = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
        const QByteArray text = document(file).first(std::min<qsizetype>(20000, document(file).size()));
        TMemo memo;
        memo.setReadOnly(true);
        memo.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        memo.useViewFace();
        TReadView view;
        view.useViewFace();
        QMap<QAbstractScrollArea *, QStringList> highlights;
        for (QAbstractScrollArea *widget :
             {static_cast<QAbstractScrollArea *>(&memo), static_cast<QAbstractScrollArea *>(&view)}) {
            show(*widget, QSize(300, 200));
            focus(*widget);
        }
        memo.setText(text);
        view.setText(text);
        for (QAbstractScrollArea *widget :
             {static_cast<QAbstractScrollArea *>(&memo), static_cast<QAbstractScrollArea *>(&view)}) {
            focus(*widget);
            for (const QString &gesture : gestures)
                perform(*widget, gesture);
            idle();
            // Each pixel row as the runs of highlight colour along it.
            const QImage shown = widget->viewport()->grab().toImage();
            const QColor highlight = widget->palette().color(QPalette::Active, QPalette::Highlight);
            for (int y = 0; y < shown.height(); ++y) {
                QString runs;
                for (int x = 0; x < shown.width(); ++x) {
                    if (shown.pixelColor(x, y) != highlight)
                        continue;
                    int end = x;
                    while (end + 1 < shown.width() && shown.pixelColor(end + 1, y) == highlight)
                        ++end;
                    runs += QStringLiteral("%1-%2 ").arg(x).arg(end);
                    x = end;
                }
                highlights[widget].append(QStringLiteral("%1: %2").arg(y).arg(runs));
            }
        }
        QCOMPARE(view.SelLength(), memo.SelLength());
        QVERIFY(highlights[&memo].join(QString()).contains(QLatin1Char('-')));
        QCOMPARE(highlights[&view], highlights[&memo]);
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

    // Dragging past the top or bottom edge scrolls faster the further the pointer is past it, as in the
    // editor: a few pixels past, some ten rows a second; far past, many times as fast.
    void dragScrollSpeedFollowsTheDistance()
    {
        const auto rowsScrolled = [](int pastTheEdge) {
            TReadView view;
            view.useViewFace();
            show(view, QSize(420, 300));
            focus(view);
            view.setText(document(QStringLiteral("KJV.BIB")));
            QWidget *port = view.viewport();
            QTest::mousePress(port, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(port, QPoint(60, 100));
            QTest::mouseMove(port, QPoint(60, port->height() - 1 + pastTheEdge));
            QElapsedTimer clock;
            clock.start();
            idle(1000);
            const int rows = view.verticalScrollBar()->value();
            const qint64 elapsed = clock.elapsed();
            QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(60, port->height() - 1 + pastTheEdge));
            return std::pair{rows, elapsed};
        };
        const auto [near, nearTime] = rowsScrolled(3);
        const auto [far, farTime] = rowsScrolled(120);
        qInfo("3 px past: %d rows in %lld ms; 120 px past: %d rows in %lld ms", near, nearTime, far, farTime);
        QVERIFY(near >= 1);
        // Ten rows a second near the edge, with room for a slow machine's late timers.
        QVERIFY(near <= 12 * nearTime / 1000 + 2);
        QVERIFY2(far >= 5 * near, "far past the edge is not much faster than near it");
    }

    // What assistive technology hears as the caret moves and the selection changes: the events the editor
    // sends, in its order, and no selection change where the selection stays as it was.
    void accessibleEventsAsTheEditor_data()
    {
        QTest::addColumn<QStringList>("gestures");
        // clang-format off
        QTest::newRow("caret moves")            << QStringList{"Right", "Right", "Down", "End", "Ctrl+Right", "Left"};
        QTest::newRow("caret stays")            << QStringList{"Right", "Left", "Left", "Up", "Ctrl+Home"};
        QTest::newRow("selecting")              << QStringList{"Shift+Right", "Shift+Right", "Shift+Down"};
        QTest::newRow("selecting back")         << QStringList{"Down", "Shift+Left", "Shift+Left", "Shift+Right"};
        QTest::newRow("collapsing")             << QStringList{"Shift+Right", "Shift+Right", "Left", "Right"};
        QTest::newRow("select all and away")    << QStringList{"Ctrl+A", "Ctrl+A", "Down", "Up", "Ctrl+Home"};
        QTest::newRow("to the end and back")    << QStringList{"Ctrl+End", "Down", "Ctrl+Shift+Home"};
        QTest::newRow("pages")                  << QStringList{"PgDown", "Shift+PgDown", "PgUp"};
        // clang-format on
    }
    void accessibleEventsAsTheEditor()
    {
        QFETCH(QStringList, gestures);
        static QStringList *heard = nullptr;
        static QObject *listened = nullptr;
        QStringList memoHeard;
        QStringList viewHeard;
        // Qt reports to assistive technology only while one listens: on X, over the accessibility bus
        // (AT_SPI_BUS_ADDRESS, as the test's own runner gives it), which Qt joins once its event loop runs.
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 1000))
            QSKIP("no accessibility bus is listening (run-under-x dbus-run-session gives one)");
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (!heard || event->object() != listened)
                return;
            if (event->type() == QAccessible::TextCaretMoved) {
                heard->append(
                    QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition()));
            } else if (event->type() == QAccessible::TextSelectionChanged) {
                const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
                heard->append(QStringLiteral("selection %1-%2, caret %3")
                                  .arg(selection->selectionStart())
                                  .arg(selection->selectionEnd())
                                  .arg(selection->cursorPosition()));
            }
        });
        const auto restore = qScopeGuard([&] {
            heard = nullptr;
            QAccessible::installUpdateHandler(previous);
        });
        const QByteArray text = document(QStringLiteral("KJV.BIB")).first(40000);
        TMemo memo;
        memo.setReadOnly(true);
        memo.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        memo.useViewFace();
        TReadView view;
        view.useViewFace();
        const auto listen = [&](QAbstractScrollArea &widget, tk::TTextView &textView, QStringList &log) {
            show(widget, QSize(420, 300));
            focus(widget);
            textView.setText(text);
            listened = &widget;
            heard = &log;
            for (const QString &gesture : gestures) {
                log.append(QStringLiteral("[%1]").arg(gesture));
                perform(widget, gesture);
            }
            heard = nullptr;
        };
        listen(memo, memo, memoHeard);
        listen(view, view, viewHeard);
        QVERIFY(memoHeard.size() > gestures.size());
        QCOMPARE(viewHeard, memoHeard);
    }

    // Words and sentences around a character as assistive technology asks for them: the editor's
    // answers, character for character, at, before and after each.
    void accessibleWordsAndSentences_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("tail");
        // clang-format off
        QTest::newRow("KJV")              << "KJV.BIB"                     << 1500 << 300;
        QTest::newRow("WEB")              << "WEB.BIB"                     << 1500 << 300;
        QTest::newRow("RV1909")           << "RV1909.BIB"                  << 1500 << 300;
        QTest::newRow("cp1252-high")      << "edge/cp1252-high.txt"        << 1000 << 0;
        QTest::newRow("mixed-breaks")     << "edge/mixed-breaks.txt"       << 1000 << 0;
        QTest::newRow("cr-cr-lf")         << "edge/cr-cr-lf.txt"           << 1000 << 0;
        QTest::newRow("two-crlf")         << "edge/two-crlf.txt"           << 1000 << 0;
        QTest::newRow("no final break")   << "edge/crlf-no-final-break.txt" << 1000 << 0;
        QTest::newRow("empty")            << "edge/empty.txt"              << 1000 << 0;
        QTest::newRow("long line")        << "edge/long-line.txt"          << 120  << 60;
        // clang-format on
    }
    void accessibleWordsAndSentences()
    {
        QFETCH(QString, file);
        QFETCH(int, head);
        QFETCH(int, tail);
        const QByteArray text = document(file);
        TMemo memo;
        memo.setReadOnly(true);
        memo.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        TReadView view;
        memo.setText(text);
        view.setText(text);
        QAccessibleTextInterface *editor = QAccessible::queryAccessibleInterface(&memo)->textInterface();
        QAccessibleTextInterface *ours = QAccessible::queryAccessibleInterface(&view)->textInterface();
        QVERIFY(editor && ours);
        const int count = editor->characterCount();
        QCOMPARE(ours->characterCount(), count);
        QList<int> offsets;
        for (int at = 0; at <= std::min(head, count); ++at)
            offsets.append(at);
        for (int at = std::max(head + 1, count - tail); at <= count; ++at)
            offsets.append(at);
        using Query = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;
        // clang-format off
        const std::pair<const char *, Query> queries[] = {{"at",     &QAccessibleTextInterface::textAtOffset},
                                                          {"before", &QAccessibleTextInterface::textBeforeOffset},
                                                          {"after",  &QAccessibleTextInterface::textAfterOffset}};
        // clang-format on
        // The editor's interface asks its cursor for the place before the text's start, which the cursor
        // refuses aloud.
        static QtMessageHandler previous = nullptr;
        previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (!message.startsWith(QLatin1String("QTextCursor::setPosition: Position '-1' out of range")))
                    previous(type, context, message);
            });
        const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(previous); });
        int differences = 0;
        QString first;
        for (const auto type : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            for (const auto &[name, query] : queries) {
                for (int at : offsets) {
                    int editorStart = 0, editorEnd = 0, ourStart = 0, ourEnd = 0;
                    const QString expected = (editor->*query)(at, type, &editorStart, &editorEnd);
                    const QString actual = (ours->*query)(at, type, &ourStart, &ourEnd);
                    if (actual == expected && ourStart == editorStart && ourEnd == editorEnd)
                        continue;
                    if (differences++ == 0) {
                        first = QStringLiteral("%1 %2 %3: \"%4\" %5-%6, the editor \"%7\" %8-%9")
                                    .arg(QLatin1String(name),
                                         type == QAccessible::WordBoundary ? QStringLiteral("word")
                                                                           : QStringLiteral("sentence"))
                                    .arg(at)
                                    .arg(actual)
                                    .arg(ourStart)
                                    .arg(ourEnd)
                                    .arg(expected)
                                    .arg(editorStart)
                                    .arg(editorEnd);
                    }
                }
            }
        }
        QVERIFY2(differences == 0,
                 qPrintable(QStringLiteral("%1 answers differ; the first: %2").arg(differences).arg(first)));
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
