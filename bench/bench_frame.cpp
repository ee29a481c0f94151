// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame as a user meets it: opening a whole Bible until its text shows, and starting up until the
// main window shows. Each figure is a median of several runs; opening is printed beside the floor Qt
// itself sets. What a user does once a Bible is open is bench_actions' table.
//
//   bench_frame                 the table (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "benchutil.h"
#include "bible/CHILDWIN.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "textfile/textfile.h"
#include "toolkit/text/memo.h"
#include "toolkit/text/readview.h"
#include "toolkit/application.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace bench;

constexpr int kRuns = 5;
const char *const kBibles[] = {"KJV.BIB", "WEB.BIB"};
// The table's columns: a label, then one cell per Bible.
constexpr bench::Table kTable{44, 12};

// One Bible window's figures, each a list over the runs.
struct OpenRuns
{
    QList<double> open, window, read, setText, paint, floor, bareSet;
};

TMDIChild *activeBible(TMainForm &frame)
{
    return qobject_cast<TMDIChild *>(frame.activeChild());
}

// The Bible window goes again, so that every run opens into the same empty frame at the same place.
void closeBible(TMDIChild *child)
{
    delete child;
    settle();
}

// The program's own path: OpenBibleFile on a shown frame, until the new window's text is painted.
double openBible(TMainForm &frame, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    frame.OpenBibleFile(path);
    TMDIChild *child = activeBible(frame);
    PaintWatch watch(child->Memo1->viewport());
    watch.wait();
    const double ms = msSince(timer);
    closeBible(child);
    return ms;
}

// The steps of OpenBibleFile taken one at a time, to say which of them costs the time.
void openBibleInSteps(TMainForm &frame, const QString &path, OpenRuns &runs)
{
    QElapsedTimer timer;
    timer.start();
    auto *child = new TMDIChild;
    frame.addChild(child);
    child->setWindowTitle(path);
    runs.window.append(msSince(timer));

    timer.restart();
    const QByteArray bytes = textfile::readDocument(path, tk::TMemo::Capacity + 1);
    runs.read.append(msSince(timer));

    timer.restart();
    child->Memo1->setText(bytes);
    runs.setText.append(msSince(timer));

    timer.restart();
    PaintWatch watch(child->Memo1->viewport());
    watch.wait();
    runs.paint.append(msSince(timer));
    closeBible(child);
}

// The floor: a bare view that wraps, scrolls and looks like the Bible window's memo, in a shown window
// of its own, given the file as it lies on disk.
void openBare(const QString &path, const QSize &size, OpenRuns *runs = nullptr)
{
    QPlainTextEdit edit;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    edit.setFont(font);
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setReadOnly(true);
    edit.resize(size);
    edit.show();
    settle();

    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot open %s", qPrintable(path));
    const QString text = QString::fromLatin1(file.readAll());
    QElapsedTimer set;
    set.start();
    edit.setPlainText(text);
    const double setMs = msSince(set);
    PaintWatch watch(edit.viewport());
    watch.wait();
    if (runs) {
        runs->floor.append(msSince(timer));
        runs->bareSet.append(setMs);
    }
}

// Start-up: the program built as main() builds it, until the main window is painted.
struct StartUp
{
    double program = 0, show = 0, paint = 0, total = 0;
};

StartUp startUp()
{
    StartUp s;
    QElapsedTimer total, step;
    total.start();
    step.start();
    auto program = std::make_unique<Program>();
    s.program = msSince(step);

    step.restart();
    PaintWatch watch(&program->mainForm());
    program->show();
    s.show = msSince(step);

    step.restart();
    watch.wait();
    s.paint = msSince(step);
    s.total = msSince(total);

    program.reset();
    settle();
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::offscreenUnlessSet();
    // The offscreen platform warns once per shown window that it keeps no size hints: noise in the table.
    bench::dropWarnings({"propagateSizeHints"});
    tk::TApplication app(argc, argv);
    const QByteArray load = loadAverage();
    // A whole Bible takes thousands of fresh pages (bytes, text, blocks) on every opening.
    const double freshPage = freshPageMicroseconds();

    // Start-up first, while fonts, pictures and the style are still unloaded: the first run pays for them.
    const StartUp first = startUp();
    QList<StartUp> starts;
    for (int i = 0; i < kRuns; ++i)
        starts.append(startUp());

    // Opening: one frame, shown at its design size; each run opens into it and closes the window again.
    Program program;
    TMainForm &frame = program.mainForm();
    program.show();
    settle();
    QStringList names, paths;
    for (const char *name : kBibles) {
        names.append(QLatin1String(name));
        paths.append(corpusPath(name));
    }
    // One opening of each Bible warms the page cache and the fonts, and gives the memo's size.
    QSize memoSize;
    for (const QString &path : paths) {
        frame.OpenBibleFile(path);
        memoSize = activeBible(frame)->Memo1->size();
        settle();
        closeBible(activeBible(frame));
        openBare(path, memoSize);
    }
    QList<OpenRuns> opens(paths.size());
    // The runs of every step take turns, so a busy spell on the machine falls on all of them alike.
    for (int i = 0; i < kRuns; ++i) {
        for (qsizetype b = 0; b < paths.size(); ++b) {
            opens[b].open.append(openBible(frame, paths[b]));
            openBibleInSteps(frame, paths[b], opens[b]);
            openBare(paths[b], memoSize, &opens[b]);
        }
    }

    std::printf("Medians of %d runs in ms; %s platform, Arial 15 px. Load average at the start %s; first\n"
                "touch of fresh memory %.1f us per 4 KiB page.\n"
                "Opening: frame %dx%d, Bible window's memo %dx%d.\n\n",
                kRuns, qPrintable(QApplication::platformName()), load.constData(), freshPage, frame.width(),
                frame.height(), memoSize.width(), memoSize.height());

    // Each Bible's row: the label, the figure per Bible, the target.
    QStringList slow;
    const auto bibleRow = [&](const char *label, const std::function<double(qsizetype)> &figure,
                              const char *target = "", bool isStep = false) {
        QStringList cells;
        for (qsizetype b = 0; b < names.size(); ++b) {
            const double value = figure(b);
            cells.append(ms(value));
            if (isStep && value > 100)
                slow.append(QStringLiteral("%1, %2: %3 ms").arg(QLatin1String(label).trimmed(), names[b], ms(value)));
        }
        kTable.row(QLatin1String(label), cells, QLatin1String(target));
    };

    kTable.row(QString(), names, QStringLiteral("target"));
    bibleRow("1 OpenBibleFile, to the text painted", [&](qsizetype b) { return median(opens[b].open); });
    bibleRow(
        "    new window (TMDIChild, addChild)", [&](qsizetype b) { return median(opens[b].window); }, "", true);
    bibleRow(
        "    readDocument", [&](qsizetype b) { return median(opens[b].read); }, "", true);
    bibleRow(
        "    TMemo::setText", [&](qsizetype b) { return median(opens[b].setText); }, "", true);
    bibleRow(
        "    to the first paint", [&](qsizetype b) { return median(opens[b].paint); }, "", true);
    bibleRow("  bare read, fromLatin1, setPlainText, painted", [&](qsizetype b) { return median(opens[b].floor); });
    bibleRow("    of which setPlainText", [&](qsizetype b) { return median(opens[b].bareSet); });
    {
        QStringList cells;
        for (const OpenRuns &o : opens)
            cells.append(ratio(median(o.open) / median(o.floor)));
        kTable.row(QStringLiteral("  OpenBibleFile / bare"), cells, QStringLiteral("within 1.2x"));
    }

    std::printf("\n");
    kTable.row(QString(), {QStringLiteral("first"), QStringLiteral("median")});
    // clang-format off
    const struct { const char *label; double StartUp::*figure; } startRows[] = {
        {"2 start-up, to the main window painted", &StartUp::total},
        {"    Program constructed",                &StartUp::program},
        {"    show()",                             &StartUp::show},
        {"    to the first paint",                 &StartUp::paint},
    };
    // clang-format on
    for (const auto &row : startRows) {
        QList<double> times;
        for (const StartUp &s : starts)
            times.append(s.*row.figure);
        kTable.row(QLatin1String(row.label), {ms(first.*row.figure), ms(median(times))});
    }

    std::printf("\nSteps over 100 ms for a whole Bible: %s\n",
                slow.isEmpty() ? "none" : qPrintable(slow.join(QStringLiteral("; "))));
    return 0;
}
