// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "corpus.h"
#include "memofile/memofile.h"
#include "toolkit/core/apperror.h"
#include "toolkit/core/codepage.h"
#include "toolkit/text/memo.h"
#include "widgetrows.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using tk::TMemo;

namespace {

// Key clicks and shortcuts in the tests below need the memo to be the focused widget of an active
// window, and activation arrives asynchronously, so QTRY_VERIFY polls until focus is granted. A
// failing check here returns only from this helper: the calling test keeps running, but the
// failure is already recorded.
void showFocused(QWidget &widget)
{
    widget.resize(400, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.activateWindow();
    widget.setFocus();
    QTRY_VERIFY(widget.hasFocus());
}

} // namespace

// QTest runs each private slot as a test, and each slot whose name ends in _data supplies the rows
// for the slot of the same name without it.
class TestMemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Load into the view, save from it: the real corpus and every edge fixture, byte for byte.
    void loadAndSave_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("saved"); // empty: the file's own bytes
        QTest::addColumn<int>("lines");
        // The corpus rows expect one block per line of the file, so a miscounted break, whether
        // dropped or doubled, shows here before any byte is compared.
        QTest::newRow("KJV") << "KJV.BIB" << QByteArray() << 31103;
        QTest::newRow("WEB") << "WEB.BIB" << QByteArray() << 37458;
        QTest::newRow("RV1909") << "RV1909.BIB" << QByteArray() << 31085;
        // Each break kind in the file comes back as CR LF, so four lines give "a\r\nb\r\nc\r\nd"
        // and four blocks.
        QTest::newRow("mixed breaks") << "edge/mixed-breaks.txt" << QByteArray("a\r\nb\r\nc\r\nd") << 4;
        QTest::newRow("LF CR") << "edge/lf-cr.txt" << QByteArray("a\r\n\r\nb") << 3;
        QTest::newRow("CR CR LF") << "edge/cr-cr-lf.txt" << QByteArray("a\r\n\r\nb") << 3;
        // A final break still opens a further, empty block, so "a\r\n" counts two blocks.
        QTest::newRow("trailing CR") << "edge/trailing-cr.txt" << QByteArray("a\r\n") << 2;
        QTest::newRow("two CR LF") << "edge/two-crlf.txt" << QByteArray() << 3;
        QTest::newRow("no final break") << "edge/crlf-no-final-break.txt" << QByteArray() << 2;
        // Loading stops at the first zero byte, so only the text before it is kept, in one block.
        QTest::newRow("zero in the middle") << "edge/nul-middle.txt" << QByteArray("before") << 1;
        QTest::newRow("zero first") << "edge/nul-leading.txt" << QByteArray("") << 1;
        QTest::newRow("UTF-8 mark") << "edge/bom-utf8.txt" << QByteArray() << 2;
        QTest::newRow("UTF-16 mark") << "edge/bom-utf16le.txt" << QByteArray("\xFF\xFEH") << 1;
        // An empty document still has one block, so even the empty file counts 1.
        QTest::newRow("empty") << "edge/empty.txt" << QByteArray() << 1;
        QTest::newRow("every high byte") << "edge/cp1252-high.txt" << QByteArray() << 10;
        QTest::newRow("long line") << "edge/long-line.txt" << QByteArray() << 1;
    }
    void loadAndSave()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, saved);
        QFETCH(int, lines);
        const QString path = corpusPath(file);
        const QByteArray original = fileBytes(path);
        // QVERIFY2 puts the path in the log, so a missing fixture is named instead of showing up
        // as a byte mismatch.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // The test is isNull, not isEmpty: QByteArray() is null and falls back to the file's own
        // bytes, while QByteArray("") in the "zero first" row is empty but not null, so that file
        // must load and save as no bytes at all.
        const QByteArray expected = saved.isNull() ? original : saved;

        TMemo memo;
        memofile::LoadTextFile(memo, path);
        QCOMPARE(memo.document()->blockCount(), lines);
        QCOMPARE(memo.text(), expected);

        // The temporary folder is removed when it goes out of scope, so the saved copy does not
        // outlive the test.
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("saved.txt"));
        memofile::SaveTextFile(memo, out);
        // The bytes are read back from disk rather than from the memo, which checks the save path
        // end to end.
        QCOMPARE(fileBytes(out), expected);
    }

    // Loading takes seconds for a large file and takes no input meanwhile: the wait cursor shows while the
    // view takes the text, and goes when the load ends, also when it fails.
    void loadShowsTheWaitCursor()
    {
        // replaceText is overridden to record the override cursor at the moment the view takes the
        // text. Arrow is recorded when there is no override, so a missing wait cursor appears as a
        // wrong entry in the list rather than as no entry.
        struct Watched : TMemo
        {
            QList<Qt::CursorShape> seen;
            void replaceText(QByteArray text) override
            {
                seen.append(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
                TMemo::replaceText(std::move(text));
            }
        } memo;
        memofile::LoadTextFile(memo, corpusPath(QStringLiteral("edge/long-line.txt")));
        // Exactly one entry, so one load hands the view its text exactly once.
        QCOMPARE(memo.seen, QList<Qt::CursorShape>{Qt::WaitCursor});
        QVERIFY(!QApplication::overrideCursor());
        // A path that cannot be opened must throw tk::AppError, and the next check proves the
        // override cursor was still taken down on that path.
        QVERIFY_THROWS_EXCEPTION(tk::AppError, memofile::LoadTextFile(memo, QStringLiteral("/nergens/preek.TXT")));
        QVERIFY(!QApplication::overrideCursor());
    }

    // The text taken out follows every change, however it is made: a text taken before a change is never
    // handed out after it. Each step is made with real keys (or the call named), and after each the text
    // must equal the document's own characters, line breaks as CR LF.
    void textFollowsEveryChange_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<qsizetype>("start"); // the selection the steps begin at
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("after");
        // The text is eight bytes long, and offsets count the CR LF as two: offset 3 is the end of
        // "abc", 5 is the start of "def" and 8 is the end.
        const QByteArray text("abc\r\ndef");
        const QByteArray bible = fileBytes(corpusPath(QStringLiteral("KJV.BIB")));
        // clang-format off
        QTest::newRow("typed at the start")        << text << qsizetype(0) << qsizetype(0) << QStringList{"x"}         << QByteArray("xabc\r\ndef");
        QTest::newRow("typed at the end")          << text << qsizetype(8) << qsizetype(0) << QStringList{"x"}         << QByteArray("abc\r\ndefx");
        // Start 1 with length 5 selects "bc\r\nd", so typing "x" leaves "a" + "x" + "ef".
        QTest::newRow("typed over a selection")    << text << qsizetype(1) << qsizetype(5) << QStringList{"x"}         << QByteArray("axef");
        QTest::newRow("Enter")                     << text << qsizetype(3) << qsizetype(0) << QStringList{"Enter"}     << QByteArray("abc\r\n\r\ndef");
        // At offset 5 the caret stands just after the break, and one Backspace removes both of its
        // bytes.
        QTest::newRow("Backspace joins the lines") << text << qsizetype(5) << qsizetype(0) << QStringList{"Backspace"} << QByteArray("abcdef");
        QTest::newRow("Del")                       << text << qsizetype(0) << qsizetype(0) << QStringList{"Del"}       << QByteArray("bc\r\ndef");
        // The clipboard holds "1\r\n2", set before the steps run, so pasting at 3 gives
        // "abc1\r\n2\r\ndef".
        QTest::newRow("pasted")                    << text << qsizetype(3) << qsizetype(0) << QStringList{"paste"}     << QByteArray("abc1\r\n2\r\ndef");
        // Start 1 with length 2 selects "bc", so cutting leaves "a\r\ndef".
        QTest::newRow("cut")                       << text << qsizetype(1) << qsizetype(2) << QStringList{"cut"}       << QByteArray("a\r\ndef");
        QTest::newRow("undone")                    << text << qsizetype(8) << qsizetype(0) << QStringList{"x", "undo"} << text;
        // Redo is called directly on the memo, because the step loop has no key for it.
        QTest::newRow("redone")                    << text << qsizetype(8) << qsizetype(0) << QStringList{"x", "undo", "redo"} << QByteArray("abc\r\ndefx");
        QTest::newRow("a paste undone")            << text << qsizetype(0) << qsizetype(0) << QStringList{"paste", "undo"} << text;
        QTest::newRow("all selected and typed")    << text << qsizetype(0) << qsizetype(8) << QStringList{"x"}         << QByteArray("x");
        QTest::newRow("a new text")                << text << qsizetype(0) << qsizetype(0) << QStringList{"setText"}   << QByteArray("new\r\ntext");
        QTest::newRow("a new text after typing")   << text << qsizetype(0) << qsizetype(0) << QStringList{"x", "setText"} << QByteArray("new\r\ntext");
        // The expected result is a null QByteArray, which compares equal to an empty one, so the
        // emptied memo may return either.
        QTest::newRow("emptied")                   << text << qsizetype(0) << qsizetype(8) << QStringList{"Del"}       << QByteArray();
        QTest::newRow("typed into an empty text")  << QByteArray() << qsizetype(0) << qsizetype(0) << QStringList{"x"} << QByteArray("x");
        // The Bible rows repeat the check on a text of millions of bytes, at both ends, where a
        // stale text would be costly to rebuild and easy to miss.
        QTest::newRow("a Bible, typed at its start") << bible << qsizetype(0) << qsizetype(0) << QStringList{"x"} << "x" + bible;
        QTest::newRow("a Bible, typed at its end") << bible << qsizetype(bible.size()) << qsizetype(0) << QStringList{"x", "Enter"} << bible + "x\r\n";
        // clang-format on
    }
    void textFollowsEveryChange()
    {
        QFETCH(QByteArray, before);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, length);
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, after);
        TMemo memo;
        showFocused(memo);
        memo.setText(before);
        // The given texts already use CR LF, so they must come back unchanged before any step
        // runs.
        QCOMPARE(memo.text(), before);
        memo.setSelection(start, length);
        // The clipboard is set after the selection and before any step, so each "paste" row
        // inserts the same known text.
        QApplication::clipboard()->setText(QStringLiteral("1\r\n2"));
        // Named steps become keys, apart from "redo" and "setText", which are direct calls; any
        // other step is typed as characters.
        for (const QString &step : steps) {
            if (step == QLatin1String("Enter"))
                QTest::keyClick(&memo, Qt::Key_Return);
            else if (step == QLatin1String("Backspace"))
                QTest::keyClick(&memo, Qt::Key_Backspace);
            else if (step == QLatin1String("Del"))
                QTest::keyClick(&memo, Qt::Key_Delete);
            else if (step == QLatin1String("paste"))
                QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
            else if (step == QLatin1String("cut"))
                QTest::keyClick(&memo, Qt::Key_X, Qt::ControlModifier);
            else if (step == QLatin1String("undo"))
                QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
            else if (step == QLatin1String("redo"))
                memo.redo();
            else if (step == QLatin1String("setText"))
                memo.setText("new\r\ntext");
            else
                QTest::keyClicks(&memo, step);
            // The comparison runs after every step, not only at the end, and against a fresh
            // encoding of the document's raw characters: this is what catches a text kept from
            // before a change.
            QCOMPARE(memo.text(), tk::codepage::encode(memo.document()->toRawText()));
        }
        QCOMPARE(memo.text(), after);
    }

    // A text given to the view comes back with every line break as CR LF, whatever breaks it was given
    // with, and every other byte as it was.
    void textGivenComesBackWithCrLf_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("text");
        // clang-format off
        QTest::newRow("CR LF")                  << QByteArray("a\r\nb\r\n")       << QByteArray("a\r\nb\r\n");
        // Breaks are read one at a time, and only CR followed by LF counts as a single pair.
        QTest::newRow("lone CR")                << QByteArray("a\rb")             << QByteArray("a\r\nb");
        QTest::newRow("lone LF")                << QByteArray("a\nb")             << QByteArray("a\r\nb");
        // LF then CR is two breaks, not a pair, so one blank line appears between a and b.
        QTest::newRow("LF CR")                  << QByteArray("a\n\rb")           << QByteArray("a\r\n\r\nb");
        QTest::newRow("CR at the end")          << QByteArray("a\r\nb\r")         << QByteArray("a\r\nb\r\n");
        QTest::newRow("LF at the start")        << QByteArray("\na")              << QByteArray("\r\na");
        // The first CR stands alone, and the following CR LF is a second break, so the text again
        // has an empty line in the middle.
        QTest::newRow("CR CR LF")               << QByteArray("a\r\r\nb")         << QByteArray("a\r\n\r\nb");
        // Control and high bytes other than CR and LF, including tab and form feed, must come
        // through setText untouched.
        QTest::newRow("every byte but breaks")  << QByteArray("\x01\x09\x0c\x81\x8d\x8f\x90\x9d\xa0\xad\xff") << QByteArray("\x01\x09\x0c\x81\x8d\x8f\x90\x9d\xa0\xad\xff");
        QTest::newRow("empty")                  << QByteArray("")                << QByteArray();
        // clang-format on
    }
    void textGivenComesBackWithCrLf()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, text);
        TMemo memo;
        memo.setText(given);
        QCOMPARE(memo.text(), text);
        // Straight after setText, the text handed out must already agree with the document.
        QCOMPARE(memo.text(), tk::codepage::encode(memo.document()->toRawText()));
    }

    // Views given their texts in turn, one of them changed between: each gives its own text, as it is.
    void viewsTakenInTurnGiveTheirOwnText()
    {
        // Only the first view is shown and focused, because keys are sent only to it. The second
        // view is never shown, yet it must still give its text.
        TMemo first, second;
        showFocused(first);
        first.setText("first\r\nview");
        second.setText(fileBytes(corpusPath(QStringLiteral("KJV.BIB"))));
        QCOMPARE(first.text(), QByteArray("first\r\nview"));
        const QByteArray held = second.text();
        QCOMPARE(held, fileBytes(corpusPath(QStringLiteral("KJV.BIB"))));
        QCOMPARE(first.text(), QByteArray("first\r\nview"));
        QCOMPARE(held, fileBytes(corpusPath(QStringLiteral("KJV.BIB")))); // a text handed out stays as it was
        // Ctrl+End moves the caret to the end of the document, so the "!" is appended rather than
        // inserted at the start.
        QTest::keyClick(&first, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&first, "!");
        QCOMPARE(first.text(), QByteArray("first\r\nview!"));
        // Editing one view must leave the other view's text as it was.
        QCOMPARE(second.text(), fileBytes(corpusPath(QStringLiteral("KJV.BIB"))));
        QCOMPARE(first.text(), QByteArray("first\r\nview!"));
    }

    void textShowsCharactersOfTheCodePage()
    {
        TMemo memo;
        memofile::LoadTextFile(memo, corpusPath(QStringLiteral("edge/bom-utf8.txt")));
        // The byte order mark is not stripped: its three bytes show as code-page characters at the
        // start of the first line.
        QCOMPARE(memo.document()->firstBlock().text(), QString::fromUtf8("ï»¿Hello"));
        // The bytes given to setText are shown through the code page, each as the one character
        // the next check expects.
        memo.setText("\x93Vrede\x94\xA0\x97 \x80");
        QCOMPARE(memo.document()->firstBlock().text(), QString::fromUtf8("“Vrede”\u00A0— €"));
    }

    // A new text: caret at the start, nothing selected, first line shown, nothing to undo.
    void newTextStartsFresh()
    {
        TMemo memo;
        showFocused(memo);
        memo.setText("one\r\ntwo");
        // The typed characters leave undo history, which the new text must clear.
        QTest::keyClicks(&memo, "typed");
        memo.setText(fileBytes(corpusPath(QStringLiteral("KJV.BIB"))));
        // The selection starts 4,000,000 bytes in, which scrolls the view away from the top, so
        // resetting the scroll position can be seen.
        memo.setSelection(4000000, 5);
        QVERIFY(memo.verticalScrollBar()->value() > 0);

        memo.setText(fileBytes(corpusPath(QStringLiteral("WEB.BIB"))));
        QCOMPARE(memo.SelStart(), 0);
        QCOMPARE(memo.SelLength(), 0);
        QCOMPARE(memo.textCursor().position(), 0);
        QCOMPARE(memo.verticalScrollBar()->value(), 0);
        // No undo is available after a new text, so Ctrl+Z cannot bring back the previous text or
        // the typing done in it.
        QVERIFY(!memo.document()->isUndoAvailable());
        // Updates must be enabled after setText, or the widget would stop repainting.
        QVERIFY(memo.updatesEnabled());
    }

    void textOverCapacityKeepsTheOldText()
    {
        TMemo memo;
        memo.setText("kept\r\n");
        // One byte more than TMemo::Capacity is the smallest text that must be refused.
        const QByteArray tooLong(TMemo::Capacity + 1, 'a');
        try {
            memo.setText(tooLong);
            // QFAIL is reached only if setText returns instead of throwing.
            QFAIL("no failure");
        } catch (const tk::AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("Text exceeds memo capacity"));
        }
        QCOMPARE(memo.text(), QByteArray("kept\r\n"));
        // A refused text must leave both the old contents and painting as they were.
        QVERIFY(memo.updatesEnabled());
    }

    void zeroCharacterEndsTheText()
    {
        TMemo memo;
        // The explicit length of 7 keeps the zero byte and "def" in the array, so it is setText
        // itself that stops at the zero.
        memo.setText(QByteArray("abc\0def", 7));
        QCOMPARE(memo.text(), QByteArray("abc"));
    }

    // Offsets count a line break as two; selecting puts the caret at the end, scrolled into view.
    void selectionInOffsets_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<QByteArray>("selected");
        // The text is laid out as: "In den" at 0–5, a break at 6–7, "beginne" at 8–14, breaks at
        // 15–16 and 17–18, and "schiep God" at 19–28.
        const QByteArray text("In den\r\nbeginne\r\n\r\nschiep God");
        QTest::newRow("first line") << text << qsizetype(3) << qsizetype(3) << QByteArray("den");
        QTest::newRow("second line") << text << qsizetype(8) << qsizetype(7) << QByteArray("beginne");
        // Start 3 with length 7 covers "den" (3–5), the break (6–7) and "be" (8–9).
        QTest::newRow("across a break") << text << qsizetype(3) << qsizetype(7) << QByteArray("den\r\nbe");
        // "God" is at 26, because "schiep " takes the seven bytes from 19.
        QTest::newRow("after an empty line") << text << qsizetype(26) << qsizetype(3) << QByteArray("God");
        QTest::newRow("empty line and its break") << text << qsizetype(15) << qsizetype(4) << QByteArray("\r\n\r\n");
        QTest::newRow("caret only") << text << qsizetype(19) << qsizetype(0) << QByteArray();
    }
    void selectionInOffsets()
    {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, length);
        QFETCH(QByteArray, selected);
        TMemo memo;
        memo.setText(text);
        memo.setSelection(start, length);
        QCOMPARE(memo.SelStart(), start);
        QCOMPARE(memo.SelLength(), length);
        // The caret sits at the selection end, with the anchor at the start, as the test comment
        // says.
        QCOMPARE(memo.textCursor().position(), memo.textCursor().selectionEnd());
        // Taking the same offsets from text() must give the expected bytes, so selection offsets
        // and text offsets mean the same positions.
        QCOMPARE(memo.text().mid(start, length), selected);
    }

    void selectingALaterVerseScrollsItIntoView()
    {
        const QByteArray bible = fileBytes(corpusPath(QStringLiteral("KJV.BIB")));
        const QByteArray verse("Revelation of John 22:21 ");
        // The verse is found in the file bytes themselves, so its offset is exactly what
        // setSelection must accept.
        const qsizetype at = bible.indexOf(verse);
        QVERIFY(at > 0);
        TMemo memo;
        showFocused(memo);
        memo.setText(bible);
        memo.setSelection(at, verse.size());
        QCOMPARE(memo.text().mid(memo.SelStart(), memo.SelLength()), verse);
        QCOMPARE(memo.SelStart(), at);
        // The caret rectangle must lie inside the viewport, which holds only if the view scrolled
        // to a selection near the end of the file.
        QVERIFY(memo.viewport()->rect().contains(memo.cursorRect()));
    }

    // Characters the code page cannot hold become "?" as they enter; a zero character ends a paste.
    void pastedText_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("code page characters")
            << QString::fromUtf8("“Génesis” — 1:1") << QByteArray("\x93G\xE9nesis\x94 \x97 1:1");
        // One "?" stands for each character, not for each UTF-16 unit: the five Greek letters give
        // five, and the emoji, though two units long, gives one.
        QTest::newRow("Greek and an emoji") << QString::fromUtf8("λόγος \U0001F600!") << QByteArray("????? ?!");
        QTest::newRow("zero character cuts")
            << QStringLiteral("abc") + QChar(0) + QStringLiteral("def") << QByteArray("abc");
        // LF, CR LF and a lone CR in the clipboard each become one CR LF.
        QTest::newRow("line breaks become CR LF") << QStringLiteral("a\nb\r\nc\rd") << QByteArray("a\r\nb\r\nc\r\nd");
        // U+2028 becomes "?" and not a break, so pasting never makes a line inside a block.
        QTest::newRow("line separator") << QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b")
                                        << QByteArray("a?b");
    }
    void pastedText()
    {
        QFETCH(QString, clipboard);
        QFETCH(QByteArray, text);
        TMemo memo;
        showFocused(memo);
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo.text(), text);
        // After a paste the caret stands at its end, which is the byte length of the result.
        QCOMPARE(memo.SelStart(), text.size());
    }

    // Every Enter makes an ordinary line break, CR LF in the text: none puts in a line separator.
    void enterMakesALineBreak_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        // In Qt's text edits, Shift with Return inserts a line separator inside the block; these
        // rows check that the memo makes each Enter a real break instead.
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << (Qt::ShiftModifier | Qt::KeypadModifier);
    }
    void enterMakesALineBreak()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        TMemo memo;
        showFocused(memo);
        QTest::keyClicks(&memo, "ab");
        // Left puts the caret between "a" and "b", so the break splits the line.
        QTest::keyClick(&memo, Qt::Key_Left);
        QTest::keyClick(&memo, Qt::Key(key), modifiers);
        QCOMPARE(memo.text(), QByteArray("a\r\nb"));
        // The caret ends after "a" and the two break bytes, at offset 3.
        QCOMPARE(memo.SelStart(), 3);
        // Two display rows show that a new block was made, not a separator inside one block.
        QCOMPARE(memo.displayRows(), (QList<QByteArray>{"a", "b"}));
    }

    void typedCharacterOutsideTheCodePageBecomesQuestionMark()
    {
        TMemo memo;
        showFocused(memo);
        // Key_unknown with text delivers a character that no key code names, as an input method
        // would. "ő" is outside the code page and becomes "?", while "é" becomes one byte.
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, QString::fromUtf8("ő"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, QString::fromUtf8("é"), Qt::NoModifier);
        QTest::keyClick(&memo, Qt::Key_Return);
        // Tab inserts a tab character and does not move focus away.
        QTest::keyClick(&memo, Qt::Key_Tab);
        QCOMPARE(memo.text(), QByteArray("?\xE9\r\n\t"));
    }

    void copyPutsTheSelectedCharactersWithCrLf()
    {
        TMemo memo;
        showFocused(memo);
        // The literal is split because a hex escape swallows every hex digit after it: "\xA0b" or
        // "\x93c" would each be read as one escape.
        memo.setText("a\xA0"
                     "b\r\n\x93"
                     "c");
        // Seven bytes cover the whole text: a, the no-break space, b, CR, LF, the quote and c.
        memo.setSelection(0, 7);
        QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
        // Copy puts Unicode characters on the clipboard, with the break as CR LF.
        QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("a\u00A0b\r\n“c"));
    }

    void readOnlyViewSelectsByKeyboardAndKeepsItsText()
    {
        TMemo memo;
        memo.setReadOnly(true);
        // Read-only text is still selectable by mouse and keyboard, so Down and Shift+End can
        // select the second line.
        memo.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        showFocused(memo);
        memo.setText("Genesis 1:1 In the beginning\r\nGenesis 1:2");
        QTest::keyClick(&memo, Qt::Key_Down);
        QTest::keyClick(&memo, Qt::Key_End, Qt::ShiftModifier);
        // "Genesis 1:1 In the beginning" is 28 bytes, and its break brings the second line's start
        // to 30; "Genesis 1:2" is 11 bytes long.
        QCOMPARE(memo.SelStart(), 30);
        QCOMPARE(memo.SelLength(), 11);
        // Typing, Delete and a paste all reach the read-only memo, and the next check proves none
        // of them changed it.
        QTest::keyClicks(&memo, "xyz");
        QTest::keyClick(&memo, Qt::Key_Delete);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo.text(), QByteArray("Genesis 1:1 In the beginning\r\nGenesis 1:2"));
    }

    void selectionIsHiddenWithoutTheFocus()
    {
        TMemo memo;
        const QPalette p = memo.palette();
        // The inactive highlight equals the inactive base, so a selection is invisible once the
        // memo loses focus, while the active highlight still differs.
        QCOMPARE(p.brush(QPalette::Inactive, QPalette::Highlight), p.brush(QPalette::Inactive, QPalette::Base));
        QVERIFY(p.brush(QPalette::Active, QPalette::Highlight) != p.brush(QPalette::Active, QPalette::Base));
        // Also after the window sets its own background.
        QPalette white = memo.palette();
        white.setColor(QPalette::Base, Qt::white);
        memo.setPalette(white);
        // After a new base colour is set, the inactive highlight follows it, so the selection
        // stays hidden against the new background.
        QCOMPARE(memo.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::white));
    }

    // Display rows are the text as the widget wraps it at its current width.
    void displayRowsMatchTheWidget_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("width");
        const QByteArray bible = fileBytes(corpusPath(QStringLiteral("KJV.BIB"))).left(20000);
        QTest::newRow("long line narrow")
            << fileBytes(corpusPath(QStringLiteral("edge/long-line.txt"))).left(30000) << 300;
        QTest::newRow("verses wide") << bible << 700;
        QTest::newRow("verses narrow") << bible << 180;
        QTest::newRow("tabs and empty lines") << QByteArray("a\tb\t\tc\r\n\r\n\tend\r\n") << 250;
    }
    void displayRowsMatchTheWidget()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, width);
        TMemo memo;
        // A fixed pixel font and a fixed width make the wrap points the same for both ways of
        // reading the rows.
        memo.setFont(tk::pixelFont(QStringLiteral("Arial"), 15));
        memo.resize(width, 300);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.setText(text);
        const QList<QByteArray> rows = memo.displayRows();
        // The memo's own rows must match the rows that widgetRows reads from the widget at the
        // same width.
        QCOMPARE(rows, widgetRows(memo));
        QVERIFY(rows.size() > memo.document()->blockCount() - 1);
    }

    void displayRows_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("rows");
        // An empty text has no rows at all, even though its document holds one empty block.
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("one line") << QByteArray("a") << QList<QByteArray>{"a"};
        QTest::newRow("empty last row not counted") << QByteArray("a\r\n") << QList<QByteArray>{"a"};
        // Empty lines inside the text do count as rows; only a final empty block after the last
        // break is dropped.
        QTest::newRow("empty rows inside") << QByteArray("\r\n\r\nb") << QList<QByteArray>{"", "", "b"};
        QTest::newRow("only breaks") << QByteArray("\r\n\r\n") << QList<QByteArray>{"", ""};
    }
    void displayRows()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, rows);
        TMemo memo;
        memo.resize(300, 200);
        memo.setText(text);
        QCOMPARE(memo.displayRows(), rows);
    }

    void longLineWrapsButStaysOneLine()
    {
        const QByteArray line = fileBytes(corpusPath(QStringLiteral("edge/long-line.txt")));
        TMemo memo;
        memo.resize(400, 300);
        memo.setText(line);
        const QList<QByteArray> rows = memo.displayRows();
        // More than 100 rows proves the line wrapped at this width.
        QVERIFY(rows.size() > 100);
        // Joining the rows gives back the line exactly, so wrapping neither drops nor adds bytes,
        // and text() still holds a single line.
        QCOMPARE(rows.join(), line);
        QCOMPARE(memo.text(), line);
    }
};

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
