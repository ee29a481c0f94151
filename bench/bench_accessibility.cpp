// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What opening a Bible costs a screen reader: the accessibility events the program sends while the open
// dialog is shown and answered, and while the new Bible window opens and paints; and the memory that each
// showing of a file dialog leaves behind. A screen reader handles the events one by one, and what it has
// not handled when the next key comes it may drop, the new window's announcement among them.
//
//   bench_accessibility         the table; the events are counted only where Qt's accessibility is on, so
//                               run it on X with an accessibility bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
//                               (otherwise Qt sends none and the table says so)

#include "benchutil.h"
#include "bible/CHILDWIN.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "toolkit/text/readview.h"
#include "toolkit/application.h"
#include "toolkit/windows/dialogs.h"

#include <QAccessible>
#include <QFileDialog>

#include <cstdio>

namespace {

using namespace bench;

constexpr int kOpens = 10;
constexpr int kShowings = 50;
constexpr bench::Table kTable{52, 10};

int g_events = 0;

// The events sent while the work runs and the event loop settles after it.
int eventsOf(const std::function<void()> &work)
{
    settle();
    g_events = 0;
    work();
    settle(200);
    return g_events;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::dropWarnings({"propagateSizeHints"});
    tk::TApplication app(argc, argv);
    const QByteArray load = loadAverage();
    QAccessible::installUpdateHandler([](QAccessibleEvent *) { ++g_events; });

    Program program;
    TMainForm &frame = program.mainForm();
    program.show();
    settle(1000); // the accessibility bridge comes up with the first window
    const QString path = corpusPath(QStringLiteral("KJV.BIB"));

    QList<double> dialog, window, firstDialog, firstWindow;
    for (int i = 0; i < kOpens; ++i) {
        tk::TFileDialog::setShownHook([&path](QFileDialog &shown) {
            shown.selectFile(path);
            QMetaObject::invokeMethod(&shown, "accept");
        });
        const int dialogEvents = eventsOf([&] { frame.OpenDialog->Execute(); });
        tk::TFileDialog::setShownHook({});
        const int windowEvents = eventsOf([&] {
            frame.OpenBibleFile(frame.OpenDialog->FileName());
            PaintWatch watch(qobject_cast<TMDIChild *>(frame.activeChild())->Memo1->viewport());
            watch.wait();
        });
        (i == 0 ? firstDialog : dialog).append(dialogEvents);
        (i == 0 ? firstWindow : window).append(windowEvents);
    }

    // Memory left behind by showings of the open dialog, answered with Cancel, once the first has warmed up.
    tk::TFileDialog::setShownHook([](QFileDialog &shown) { shown.reject(); });
    frame.OpenDialog->Execute();
    settle();
    const qint64 before = residentKiB();
    for (int i = 0; i < kShowings; ++i)
        frame.OpenDialog->Execute();
    settle();
    const qint64 after = residentKiB();
    tk::TFileDialog::setShownHook({});

    std::printf("Accessibility events per opening of a Bible, %s platform, accessibility %s; load average at the\n"
                "start %s. First opening, then the median of the %d after it.\n\n",
                qPrintable(QApplication::platformName()), QAccessible::isActive() ? "on" : "OFF (no events are sent)",
                load.constData(), kOpens - 1);
    kTable.row(QString(), {QStringLiteral("first"), QStringLiteral("median")});
    kTable.row(QStringLiteral("open dialog shown and answered"),
               {QString::number(firstDialog.value(0)), QString::number(median(dialog))});
    kTable.row(QStringLiteral("Bible window opened, to its text painted"),
               {QString::number(firstWindow.value(0)), QString::number(median(window))});
    kTable.row(QStringLiteral("the whole opening"),
               {QString::number(firstDialog.value(0) + firstWindow.value(0)),
                QString::number(median(dialog) + median(window))});
    std::printf("\nMemory kept per showing of the open dialog (%d showings): %.1f KiB\n", kShowings,
                double(after - before) / kShowings);
    return 0;
}
