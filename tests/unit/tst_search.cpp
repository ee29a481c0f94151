#include "bible/search.h"

#include "corpus.h"

#include <QList>
#include <QRegularExpression>
#include <QTest>

class TestSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowSearch_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<QByteArray>("findText");
        QTest::addColumn<qsizetype>("expected");
        // clang-format off
        QTest::newRow("aaaa: first press")                << QByteArray("aaaa") << qsizetype(0) << QByteArray("aa") << qsizetype(0);
        QTest::newRow("aaaa: second press after 0..1")    << QByteArray("aaaa") << qsizetype(2) << QByteArray("aa") << qsizetype(2);
        QTest::newRow("aaaa: third press after 2..3")     << QByteArray("aaaa") << qsizetype(4) << QByteArray("aa") << qsizetype(-1);
        QTest::newRow("aaaa: from the caret at 1")        << QByteArray("aaaa") << qsizetype(1) << QByteArray("aa") << qsizetype(1);
        QTest::newRow("case differs: god")                << QByteArray("God en god") << qsizetype(0) << QByteArray("god") << qsizetype(7);
        QTest::newRow("case differs: GOD")                << QByteArray("God en god") << qsizetype(0) << QByteArray("GOD") << qsizetype(-1);
        QTest::newRow("case differs: God")                << QByteArray("God en god") << qsizetype(0) << QByteArray("God") << qsizetype(0);
        QTest::newRow("accented capital differs")         << QByteArray("\xC9xodo") << qsizetype(0) << QByteArray("\xE9xodo") << qsizetype(-1);
        QTest::newRow("accented letters found exactly")   << QByteArray("el \xC9xodo") << qsizetype(0) << QByteArray("\xC9xodo") << qsizetype(3);
        QTest::newRow("selection 0..5 skipped")           << QByteArray("abcabc abc") << qsizetype(6) << QByteArray("bc") << qsizetype(8);
        QTest::newRow("hit ends at the last character")   << QByteArray("abcabc abc") << qsizetype(8) << QByteArray("bc") << qsizetype(8);
        QTest::newRow("hit is the whole rest")            << QByteArray("xyz") << qsizetype(1) << QByteArray("yz") << qsizetype(1);
        QTest::newRow("last occurrence selected")         << QByteArray("abcabc abc") << qsizetype(10) << QByteArray("bc") << qsizetype(-1);
        QTest::newRow("caret back at 0")                  << QByteArray("abcabc abc") << qsizetype(0) << QByteArray("bc") << qsizetype(1);
        QTest::newRow("rest shorter than find text")      << QByteArray("abcabc abc") << qsizetype(9) << QByteArray("bc") << qsizetype(-1);
        QTest::newRow("start at the end")                 << QByteArray("abc") << qsizetype(3) << QByteArray("c") << qsizetype(-1);
        QTest::newRow("start past the end")               << QByteArray("abc") << qsizetype(7) << QByteArray("c") << qsizetype(-1);
        QTest::newRow("last character alone")             << QByteArray("abc") << qsizetype(2) << QByteArray("c") << qsizetype(2);
        QTest::newRow("empty find text")                  << QByteArray("abc") << qsizetype(0) << QByteArray() << qsizetype(-1);
        QTest::newRow("empty text")                       << QByteArray() << qsizetype(0) << QByteArray("a") << qsizetype(-1);
        QTest::newRow("empty text and find text")         << QByteArray() << qsizetype(0) << QByteArray() << qsizetype(-1);
        QTest::newRow("find text longer than the text")   << QByteArray("abc") << qsizetype(0) << QByteArray("abcd") << qsizetype(-1);
        QTest::newRow("parts of words")                   << QByteArray("in den beginne") << qsizetype(0) << QByteArray("gin") << qsizetype(9);
        QTest::newRow("later line, CR LF counts two")     << QByteArray("abc\r\nxyz\r\ngod") << qsizetype(0) << QByteArray("god") << qsizetype(10);
        QTest::newRow("across a line break")              << QByteArray("abc\r\nxyz") << qsizetype(0) << QByteArray("c\r\nx") << qsizetype(2);
        QTest::newRow("start between CR and LF")          << QByteArray("ab\r\nab") << qsizetype(3) << QByteArray("ab") << qsizetype(4);
        QTest::newRow("partial match before the hit")     << QByteArray("aab aabb") << qsizetype(0) << QByteArray("aabb") << qsizetype(4);
        QTest::newRow("high bytes and undefined bytes")   << QByteArray("x\x81\x9D\xFF y\x81\x9D\xFF") << qsizetype(2) << QByteArray("\x81\x9D\xFF") << qsizetype(6);
        // clang-format on
    }
    void windowSearch()
    {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, start);
        QFETCH(QByteArray, findText);
        QFETCH(qsizetype, expected);
        QCOMPARE(bible::windowSearch(text, start, findText), expected);
    }

    // Pressing Find Next over and over from the caret: each search starts after the previous hit.
    void stepping_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("findText");
        QTest::addColumn<QList<qsizetype>>("hits");
        // clang-format off
        QTest::newRow("hits never overlap")     << QByteArray("aaaa") << QByteArray("aa") << QList<qsizetype>{0, 2};
        QTest::newRow("odd run")                << QByteArray("aaaaa") << QByteArray("aa") << QList<qsizetype>{0, 2};
        QTest::newRow("over lines")             << QByteArray("god\r\ngod\r\n\r\ngod") << QByteArray("god") << QList<qsizetype>{0, 5, 12};
        QTest::newRow("none")                   << QByteArray("abc") << QByteArray("d") << QList<qsizetype>{};
        // clang-format on
    }
    void stepping()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, findText);
        QFETCH(QList<qsizetype>, hits);
        QList<qsizetype> found;
        for (qsizetype p = bible::windowSearch(text, 0, findText); p >= 0;
             p = bible::windowSearch(text, p + findText.size(), findText)) {
            found.append(p);
            QVERIFY(found.size() <= text.size());
        }
        QCOMPARE(found, hits);
    }

    // Every occurrence in a whole Bible, against a regular expression's matches; the words cannot
    // overlap themselves, so both find the same places.
    void wholeBible_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("findText");
        // clang-format off
        QTest::newRow("KJV God")       << "KJV.BIB" << QByteArray("God");
        QTest::newRow("KJV LORD")      << "KJV.BIB" << QByteArray("LORD");
        QTest::newRow("KJV the")       << "KJV.BIB" << QByteArray("the");
        QTest::newRow("KJV verse end") << "KJV.BIB" << QByteArray(".\r\nGenesis");
        QTest::newRow("RV1909 Jehov\xE1") << "RV1909.BIB" << QByteArray("JEHOV\xC1");
        // clang-format on
    }
    void wholeBible()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, findText);
        const QByteArray text = fileBytes(corpusPath(file));
        QVERIFY2(!text.isEmpty(), qPrintable(corpusPath(file)));

        // Latin-1 keeps one character per byte, so the offsets agree.
        const QRegularExpression pattern(QRegularExpression::escape(QString::fromLatin1(findText)));
        QList<qsizetype> expected;
        for (auto it = pattern.globalMatch(QString::fromLatin1(text)); it.hasNext();)
            expected.append(it.next().capturedStart());
        QVERIFY(!expected.isEmpty());

        QList<qsizetype> found;
        for (qsizetype p = bible::windowSearch(text, 0, findText); p >= 0;
             p = bible::windowSearch(text, p + findText.size(), findText))
            found.append(p);
        QCOMPARE(found.size(), expected.size());
        QCOMPARE(found, expected);
    }
};

QTEST_APPLESS_MAIN(TestSearch)
#include "tst_search.moc"
