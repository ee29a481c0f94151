// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every picture the program addresses is compiled in and draws something at its sizes.
#include <QtTest>
#include <QIcon>
#include <QImage>
#include <QPainter>

class TestResources : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each of the 25 names gives one row at 16 and one at 32, and book.svg adds one at 50, for 51
    // rows; a row named "exit@16", for example, paints ":/images/exit.svg".
    void rendersAtSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QStringList names;
        for (int i = 0; i <= 20; ++i)
            names << QString::number(i);
        names << QStringLiteral("exit") << QStringLiteral("exit-disabled") << QStringLiteral("gear")
              << QStringLiteral("note");
        for (const QString &n : names)
            for (int size : {16, 32})
                QTest::addRow("%s@%d", qPrintable(n), size) << QStringLiteral(":/images/%1.svg").arg(n) << size;
        QTest::addRow("book@50") << QStringLiteral(":/images/book.svg") << 50;
    }
    void rendersAtSize()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        // A ":/" path is looked up among the compiled-in resources, so a picture left out of them
        // fails here, with its path.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        // Only pixels the icon paints get alpha on this transparent canvas.
        img.fill(Qt::transparent);
        {
            // The painter ends when this block closes, so the drawing is finished before the
            // pixels are read.
            QPainter p(&img);
            QIcon(path).paint(&p, QRect(0, 0, size, size));
        }
        // Counts pixels at least half opaque; at least a tenth must be: 25 of 256 at 16, 102 of
        // 1024 at 32, 250 of 2500 at 50.
        int covered = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                covered += qAlpha(img.pixel(x, y)) >= 128;
        // An unreadable file or a missing SVG plugin draws nothing at all.
        QVERIFY2(covered >= size * size / 10, qPrintable(QStringLiteral("%1 covered pixels").arg(covered)));
    }
    // Loaded without a size, the SVG comes out at its own size, which must match the 50 used in
    // the book row.
    void bookHasItsNaturalSize() { QCOMPARE(QImage(QStringLiteral(":/images/book.svg")).size(), QSize(50, 50)); }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
