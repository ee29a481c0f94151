// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/apperror.h"

#include <QTest>

class TestAppError : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix which endings gain a period: text ending in a letter (accented ones too), a
    // digit or a slash gets one; empty text and text ending in a full stop, exclamation mark,
    // closing parenthesis or blank come back unchanged.
    void fullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Stream write error"
                               << "Stream write error.";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("ends in full stop") << "Done."
                                           << "Done.";
        QTest::newRow("ends in bang") << "Fout!"
                                      << "Fout!";
        QTest::newRow("ends in parenthesis") << "Cannot open file /tmp/a(1)"
                                             << "Cannot open file /tmp/a(1)";
        QTest::newRow("ends in blank") << "Cannot open file /tmp/a "
                                       << "Cannot open file /tmp/a ";
        QTest::newRow("ends in slash, code 47") << "Cannot open file /tmp/"
                                                << "Cannot open file /tmp/.";
        QTest::newRow("ends in digit") << "Cannot open file a1"
                                       << "Cannot open file a1.";
        QTest::newRow("ends in accented letter") << QString::fromUtf8("Génesis é") << QString::fromUtf8("Génesis é.");
    }
    // Runs once per row of fullStop_data; QFETCH reads that row's columns by the names given to
    // addColumn.
    void fullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(tk::withFullStop(message), shown);
    }
};

// Builds a main that runs each private slot as a test without creating an application object.
QTEST_APPLESS_MAIN(TestAppError)
#include "tst_apperror.moc"
