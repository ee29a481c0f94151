// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/codepage.h"

#include "corpus.h"

#include <QTest>

using namespace tk;

class TestCodepage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Decodes all 256 bytes in one call and requires one character per byte, an exact re-encoding,
    // a fully representable result, and agreement with the per-byte toUnicode at every position,
    // so no two bytes decode to the same character.
    void everyByteRoundTrips()
    {
        // Qt::Uninitialized skips filling; the loop writes every slot, so index b holds byte b.
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = codepage::decode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(codepage::encode(text), all);
        QVERIFY(codepage::isRepresentable(text));
        QCOMPARE(codepage::representable(text), text);
        for (int b = 0; b < 256; ++b)
            QCOMPARE(text.at(b), codepage::toUnicode(uchar(b)));
    }

    // Straight to UTF-8 as through the decoded text: every byte, alone, in an ASCII run's word and at its edges.
    void toUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        QTest::newRow("every byte") << all;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ASCII words") << QByteArray("In the beginning God created\r\n");
        // The literal is split after each hex escape because a C++ escape such as \x80 would
        // otherwise swallow the hex-digit letters that follow it.
        QTest::newRow("high bytes inside a word") << QByteArray("abc\x80"
                                                                "defg\xE9"
                                                                "hijklmnop\x9F");
        QTest::newRow("a Bible") << fileBytes(corpusPath(QStringLiteral("RV1909.BIB")));
    }
    void toUtf8()
    {
        QFETCH(QByteArray, bytes);
        // The direct path must give the same bytes as decoding to QString first and letting Qt
        // encode UTF-8, for every row including the empty one.
        QCOMPARE(codepage::toUtf8(bytes), codepage::decode(bytes).toUtf8());
    }

    void characters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        // Bytes the code page leaves undefined decode to the C1 control with the same number, e.g.
        // 0x81 to U+0081, so they too survive the round trip.
        QTest::newRow("undefined 81") << 0x81 << 0x0081;
        QTest::newRow("undefined 8D") << 0x8D << 0x008D;
        QTest::newRow("undefined 8F") << 0x8F << 0x008F;
        QTest::newRow("undefined 90") << 0x90 << 0x0090;
        QTest::newRow("undefined 9D") << 0x9D << 0x009D;
        QTest::newRow("right single quote") << 0x92 << 0x2019;
        QTest::newRow("em dash") << 0x97 << 0x2014;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("no-break space") << 0xA0 << 0x00A0;
        QTest::newRow("pilcrow") << 0xB6 << 0x00B6;
        QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
    }
    void characters()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        // Each row is checked both ways: the lone byte decodes to the character, and the character
        // encodes back to the lone byte.
        QCOMPARE(codepage::decode(QByteArray(1, char(byte))), QString(QChar(unicode)));
        QCOMPARE(codepage::encode(QString(QChar(unicode))), QByteArray(1, char(byte)));
    }

    void unrepresentable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QString>("held");
        // U+0080 has no byte of its own, since byte 0x80 decodes to the euro sign, so encode
        // writes '?' for it.
        QTest::newRow("C1 control the code page gives a character") << QString(QChar(0x80)) << QByteArray("?") << "?";
        QTest::newRow("Greek") << QString::fromUtf8("a\u03b1b") << QByteArray("a?b") << "a?b";
        // A character outside the 16-bit range becomes one '?', not one per surrogate.
        QTest::newRow("surrogate pair is one character")
            << QString::fromUtf8("x\U0001F600y") << QByteArray("x?y") << "x?y";
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?") << "?";
        QTest::newRow("line separator") << QString(QChar(0x2028)) << QByteArray("?") << "?";
        // U+2029 encodes as CR LF, yet representable keeps it, so isRepresentable stays true
        // although the bytes do not decode back to the same text.
        QTest::newRow("paragraph separator is a line break")
            << (QStringLiteral("a") + QChar(0x2029) + QStringLiteral("b")) << QByteArray("a\r\nb")
            << (QStringLiteral("a") + QChar(0x2029) + QStringLiteral("b"));
        QTest::newRow("CR LF kept") << QStringLiteral("a\r\nb") << QByteArray("a\r\nb") << "a\r\nb";
        // Only ā lacks a byte and turns into '?'; each of the other characters encodes as a single
        // byte.
        QTest::newRow("held characters around one that is not")
            << QString::fromUtf8("“Gén—ā€”") << QByteArray("\x93G\xe9n\x97?\x80\x94") << QString::fromUtf8("“Gén—?€”");
        QTest::newRow("empty") << QString() << QByteArray() << QString();
    }
    // representable() and isRepresentable() agree: the text is held when nothing in it changes.
    void unrepresentable()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        QFETCH(QString, held);
        QCOMPARE(codepage::encode(text), encoded);
        QCOMPARE(codepage::representable(text), held);
        QCOMPARE(codepage::isRepresentable(text), held == text);
    }
};

QTEST_APPLESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
