// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QStringList>
#include <QTest>

// The tests' printer: the private CUPS scheduler of scripts/cups-test-printer (make test starts it;
// CUPS_SERVER names its socket). Its queues, verimund-pdf (the default), verimund-pdf2 and
// verimund-landscape (whose default orientation is landscape), write PDF files through the generic PDF
// driver, which pdftotext reads back.

inline const QString kDefaultQueue = QStringLiteral("verimund-pdf");
inline const QString kSecondQueue = QStringLiteral("verimund-pdf2");
inline const QString kLandscapeQueue = QStringLiteral("verimund-landscape");

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
        result.err = process.errorString();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The folder of the test scheduler (its socket is CUPS_SERVER).
inline QString cupsRoot()
{
    return QFileInfo(qEnvironmentVariable("CUPS_SERVER")).absolutePath();
}

inline QString outputOf(const QString &queue)
{
    return cupsRoot() + QStringLiteral("/out/") + queue + QStringLiteral(".pdf");
}

inline QString schedulerLog()
{
    QFile log(cupsRoot() + QStringLiteral("/log/error_log"));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no scheduler log)");
    const QList<QByteArray> lines = log.readAll().split('\n');
    return QString::fromUtf8(lines.mid(qMax(0, int(lines.size()) - 15)).join('\n'));
}

// Waits until the scheduler has finished every job of the queue and its output file is there.
inline bool waitForOutput(const QString &queue, QString *why)
{
    for (int polls = 0; polls < 1200; ++polls) { // a generous bound, only so a broken scheduler cannot hang the test
        const Run pending = run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
        if (pending.exitCode == 0 && pending.out.trimmed().isEmpty() && QFileInfo(outputOf(queue)).size() > 0)
            return true;
        QTest::qWait(50);
    }
    *why = QStringLiteral("no output from %1 after 60 s:\n%2").arg(queue, schedulerLog());
    return false;
}

// The text of each page of a PDF, as pdftotext lays it out: one entry per page (pages end in form
// feeds), each the page's non-empty lines with their blanks simplified.
inline QList<QStringList> pagesOf(const QString &pdf)
{
    const Run text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList pages = text.out.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast(); // after the last page's form feed
    QList<QStringList> result;
    for (const QString &page : pages) {
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines.append(line.simplified());
        }
        result.append(lines);
    }
    return result;
}

// Why the tests' printer cannot be used here, or an empty text when it can; the default printer is
// the one named (a process makes another queue its default with PRINTER=QUEUE).
inline QString testPrinterDown(const QString &defaultQueue = kDefaultQueue)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        return QStringLiteral("CUPS_SERVER is not set: run through ctest (make test starts the scheduler)");
    QFile unavailable(cupsRoot() + QStringLiteral("/unavailable"));
    if (unavailable.open(QIODevice::ReadOnly))
        return QStringLiteral("the test CUPS scheduler could not be started: ")
            + QString::fromUtf8(unavailable.readAll()).trimmed();
    if (QPrinterInfo::printerInfo(kDefaultQueue).isNull() || QPrinterInfo::printerInfo(kSecondQueue).isNull()
        || QPrinterInfo::printerInfo(kLandscapeQueue).isNull()
        || QPrinterInfo::defaultPrinter().printerName() != defaultQueue)
        return QStringLiteral("the test CUPS scheduler is not running on %1: start it with "
                              "scripts/cups-test-printer start (make test does)")
            .arg(qEnvironmentVariable("CUPS_SERVER"));
    return QString();
}
