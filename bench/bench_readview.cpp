// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening a Bible into the Bible window's read-only view, side by side with a bare QPlainTextEdit and
// the bytes' own floor, on the same file: OpenBibleFile to the first painted text (the view), reading
// and decoding into setPlainText to the first paint (the bare editor), and one read plus one pass over
// the bytes (the line-start index). Then the memory each adds, in a fresh process of its own. The files:
// the corpus's Bibles, one of 100 MiB made of KJV over and over, and one line of 10 MiB: KJV over and
// over with its line breaks as blanks.
#include "benchutil.h"
#include "bible/CHILDWIN.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "textfile/textfile.h"
#include "toolkit/core/codepage.h"
#include "toolkit/core/lineindex.h"
#include "toolkit/text/readview.h"
#include "toolkit/application.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

using namespace bench;

namespace {

constexpr int kRuns = 7;
constexpr qsizetype kMiB = 1024 * 1024;

// The program's way: OpenBibleFile on a shown frame, until the new window's text is painted.
double openInView(TMainForm &frame, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    frame.OpenBibleFile(path);
    auto *child = qobject_cast<TMDIChild *>(frame.activeChild());
    PaintWatch watch(child->Memo1->viewport());
    watch.wait();
    const double ms = msSince(timer);
    delete child;
    settle();
    return ms;
}

// The bare way: the file read and decoded into a shown QPlainTextEdit, until it is painted.
double openInBare(const QString &path)
{
    QPlainTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    settle();
    QElapsedTimer timer;
    timer.start();
    edit.setPlainText(tk::codepage::decode(textfile::readDocument(path, std::numeric_limits<int>::max())));
    PaintWatch watch(edit.viewport());
    watch.wait();
    return msSince(timer);
}

// The floor: one read and one pass over the bytes.
double floorOf(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray bytes = textfile::readDocument(path, std::numeric_limits<qsizetype>::max());
    const tk::LineIndex lines(bytes);
    const double ms = msSince(timer);
    if (lines.lineCount() < 1)
        qFatal("no lines");
    return ms;
}

// In a process of its own: the resident KiB one opened file adds, the program's way or the bare way.
int memoryChild(const QString &way, const QString &path)
{
    if (way == QLatin1String("view")) {
        Program program;
        TMainForm &frame = program.mainForm();
        program.show();
        settle(200);
        const qint64 before = residentKiB();
        frame.OpenBibleFile(path);
        settle(200);
        std::printf("%lld\n", qlonglong(residentKiB() - before));
    } else {
        QPlainTextEdit edit;
        edit.resize(800, 600);
        edit.show();
        settle(200);
        const qint64 before = residentKiB();
        edit.setPlainText(tk::codepage::decode(textfile::readDocument(path, std::numeric_limits<int>::max())));
        settle(200);
        std::printf("%lld\n", qlonglong(residentKiB() - before));
    }
    return 0;
}

double addedMiB(const QString &program, const QString &way, const QString &path)
{
    QProcess child;
    child.start(program, {QStringLiteral("--memory"), way, path});
    if (!child.waitForFinished(120000))
        qFatal("The memory run of %s did not end", qPrintable(path));
    return child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

} // namespace

int main(int argc, char *argv[])
{
    offscreenUnlessSet();
    dropWarnings({"propagateSizeHints"});
    tk::TApplication app(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--memory") == 0)
        return memoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QTemporaryDir dir;
    const QByteArray bible = wholeFile(corpusPath(QStringLiteral("KJV.BIB")));
    const auto repeated = [&dir](const QString &name, QByteArray bytes, qsizetype size) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("Cannot write %s", qPrintable(path));
        for (qsizetype left = size; left > 0; left -= bytes.size())
            file.write(bytes.first(std::min(left, bytes.size())));
        return path;
    };
    const QString big = repeated(QStringLiteral("100MiB.BIB"), bible, 100 * kMiB);
    const QString oneLine = repeated(QStringLiteral("line.BIB"), QByteArray(bible).replace("\r\n", "  "), 10 * kMiB);
    const QList<std::pair<QString, QString>> files{{QStringLiteral("KJV"), corpusPath(QStringLiteral("KJV.BIB"))},
                                                   {QStringLiteral("WEB"), corpusPath(QStringLiteral("WEB.BIB"))},
                                                   {QStringLiteral("RV1909"), corpusPath(QStringLiteral("RV1909.BIB"))},
                                                   {QStringLiteral("100 MiB"), big},
                                                   {QStringLiteral("one line"), oneLine}};

    std::printf("Opening a Bible: medians of %d runs, ms; memory one opened file adds in a fresh process, MiB.\n"
                "Load average at the start %s.\n\n",
                kRuns, loadAverage().constData());
    const Table table{10, 12};
    table.row(QStringLiteral("file"),
              {QStringLiteral("MiB"), QStringLiteral("view"), QStringLiteral("bare"), QStringLiteral("floor"),
               QStringLiteral("view MiB"), QStringLiteral("bare MiB")});

    Program program;
    TMainForm &frame = program.mainForm();
    frame.resize(1024, 768);
    program.show();
    settle(200);
    for (const auto &[name, path] : files) {
        QList<double> view, bare, floor;
        for (int i = 0; i < kRuns; ++i) {
            floor.append(floorOf(path));
            view.append(openInView(frame, path));
            bare.append(openInBare(path));
        }
        const double size = double(QFileInfo(path).size()) / double(kMiB);
        table.row(
            name,
            {QString::number(size, 'f', 1), ms(median(view)), ms(median(bare)), ms(median(floor)),
             QString::number(addedMiB(QCoreApplication::applicationFilePath(), QStringLiteral("view"), path), 'f', 1),
             QString::number(addedMiB(QCoreApplication::applicationFilePath(), QStringLiteral("bare"), path), 'f', 1)});
    }
    std::printf("\nTargets: view at most 15 ms for KJV and 250 ms for 100 MiB, within 3x of the floor and one\n"
                "screen's painting; a loaded Bible adds at most 1.3x its file's size.\n");
    return 0;
}
