// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole documents through the program's path: read, hand to the text view, take back, save. Each
// figure is a median of several runs, printed beside the floor the machine or Qt itself sets.
//
//   bench_textfile              the table for the three Bibles and a generated 100 MiB file, then saving a
//                               Bible on each route beside a plain write
//   bench_textfile --capacity   loading, taking back and saving files up to the view's capacity
//   bench_textfile --one-line   a 10 MiB note of one line opened with the accessibility bridge off, then on
//                               as under a screen reader; run it where the bridge can be had:
//                               tests/gui/run-under-x dbus-run-session -- bench_textfile --one-line

#include "benchutil.h"
#include "memofile/memofile.h"
#include "textfile/textfile.h"
#include "toolkit/core/apperror.h"
#include "toolkit/core/codepage.h"
#include "toolkit/text/memo.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace bench;

constexpr int kRuns = 5;
constexpr int kLargeRuns = 3; // the 100 MiB file: each of its runs takes seconds
constexpr qsizetype kMiB = 1024 * 1024;
const char *const kBibles[] = {"KJV.BIB", "WEB.BIB", "RV1909.BIB"};

// The floor: the whole file in one read into one buffer, nothing else.
QByteArray plainRead(const QString &path)
{
    QByteArray buffer;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0)
        return buffer;
    if (::fstat(fd, &st) == 0) {
        buffer.resize(st.st_size);
        qsizetype done = 0;
        for (ssize_t n = 1; done < buffer.size() && n > 0; done += std::max<ssize_t>(n, 0))
            n = ::read(fd, buffer.data() + done, size_t(buffer.size() - done));
        buffer.truncate(done);
    }
    ::close(fd);
    return buffer;
}

// A /proc/self/status field such as VmHWM, in KiB.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The three Bibles one after another, over and over, cut at the last line break that fits the size.
QString makeLargeFile(const QString &dir, qsizetype size)
{
    QList<QByteArray> bibles;
    for (const char *name : kBibles)
        bibles.append(plainRead(corpusPath(name)));
    const QString path = dir + QStringLiteral("/generated-%1MiB.txt").arg(size / kMiB);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot create %s", qPrintable(path));
    for (qsizetype left = size, i = 0; left > 0; i = (i + 1) % bibles.size()) {
        const QByteArray &bible = bibles[i];
        const qsizetype take = bible.size() <= left ? bible.size() : bible.lastIndexOf('\n', left - 1) + 1;
        file.write(bible.first(take));
        if (take < bible.size())
            break;
        left -= take;
    }
    return path;
}

// A view as a window shows it: 800x600, Arial 15 px, on screen, its show events handled.
template<typename View>
View *shownView()
{
    auto *view = new View;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    view->setFont(font);
    // The floor wraps and scrolls like the program's view. With the default scroll bar policy Qt lays
    // the whole document out again when the bar appears: a cost of the defaults, not of the text.
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->resize(800, 600);
    view->show();
    QApplication::processEvents();
    return view;
}

// MiB with one decimal.
QString mib(double value)
{
    return QString::number(value, 'f', 1);
}

// One file loaded into a fresh view in a process of its own, so the peak RSS is this file's alone.
// Prints: readDocument ms, setText ms, text() ms, writeDocument ms, KiB before loading, peak KiB
// after loading, peak KiB after saving.
int childMain(const QString &path, const QString &savePath)
{
    tk::TMemo *memo = shownView<tk::TMemo>();
    const qint64 before = statusKiB("VmRSS:");

    // LoadTextFile's two steps, timed apart; its bytes, too, live until setText returns.
    QByteArray bytes;
    const double readMs = timed([&] { bytes = textfile::readDocument(path, tk::TMemo::Capacity + 1); });
    const double setMs = timed([&] {
        memo->setText(bytes);
        QApplication::processEvents();
    });
    bytes = QByteArray();
    const qint64 loadPeak = statusKiB("VmHWM:");

    // SaveTextFile's two steps.
    QByteArray out;
    const double textMs = timed([&] { out = memo->text(); });
    const double writeMs = timed([&] { textfile::writeDocument(savePath, out); });
    const qint64 savePeak = statusKiB("VmHWM:");

    std::printf("%f %f %f %f %lld %lld %lld\n", readMs, setMs, textMs, writeMs, before, loadPeak, savePeak);
    delete memo;
    return 0;
}

struct ChildFigures
{
    double readMs = 0, setMs = 0, textMs = 0, writeMs = 0;
    qint64 beforeKiB = 0, loadPeakKiB = 0, savePeakKiB = 0;
};

ChildFigures runChild(const QString &path, const QString &savePath)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), path, savePath});
    child.waitForFinished(-1);
    const QList<QByteArray> f = child.readAllStandardOutput().simplified().split(' ');
    ChildFigures c;
    if (f.size() == 7) {
        c = {f[0].toDouble(),   f[1].toDouble(),   f[2].toDouble(),  f[3].toDouble(),
             f[4].toLongLong(), f[5].toLongLong(), f[6].toLongLong()};
    }
    return c;
}

// One column of the table.
struct Figures
{
    double mib = 0, read = 0, load = 0, loadRatio = 0, readDocument = 0, decode = 0, setText = 0, bare = 0,
           setTextRatio = 0, text = 0, write = 0, peakMiB = 0, textMiB = 0, freshLoad = 0;
};

// The runs of every step take turns, so a busy spell on the machine falls on all of them alike.
// Replacing a view's text counts until the view has painted it: the paint lays out what shows.
Figures measure(const QString &path, const QString &savePath, int runs)
{
    const QByteArray bytes = textfile::readDocument(path, tk::TMemo::Capacity + 1);
    const QString unicode = tk::codepage::decode(bytes);
    const auto read = [&] { return textfile::readDocument(path, tk::TMemo::Capacity + 1); };

    tk::TMemo *loaded = shownView<tk::TMemo>();
    loaded->setText(bytes);
    if (loaded->text() != bytes)
        std::printf("warning: %s did not come back byte for byte\n", qPrintable(path));

    QList<double> plain, readDocument, decode, load, setText, bare, text, write;
    for (int i = 0; i < runs; ++i) {
        plain.append(timed([&] { plainRead(path); }));
        readDocument.append(timed(read));
        decode.append(timed([&] { tk::codepage::decode(bytes); }));
        load.append(timed([&] { tk::codepage::decode(read()); }));

        tk::TMemo *memo = shownView<tk::TMemo>();
        setText.append(timed([&] {
            memo->setText(bytes);
            QApplication::processEvents();
        }));
        text.append(timed([&] { memo->text(); })); // its first take, out of the document
        delete memo;
        QPlainTextEdit *edit = shownView<QPlainTextEdit>();
        bare.append(timed([&] {
            edit->setPlainText(unicode);
            QApplication::processEvents();
        }));
        delete edit;

        write.append(timed([&] { textfile::writeDocument(savePath, bytes); }));
    }
    delete loaded;

    Figures f;
    f.mib = double(bytes.size()) / kMiB;
    f.read = median(plain);
    f.load = median(load);
    f.loadRatio = f.load / f.read;
    f.readDocument = median(readDocument);
    f.decode = median(decode);
    f.setText = median(setText);
    f.bare = median(bare);
    f.setTextRatio = f.setText / f.bare;
    f.text = median(text);
    f.write = median(write);
    const ChildFigures child = runChild(path, savePath);
    f.peakMiB = double(child.loadPeakKiB) / 1024;
    f.textMiB = double(child.loadPeakKiB - child.beforeKiB) / 1024;
    f.freshLoad = child.readMs + child.setMs;
    return f;
}

// The floor of a save: the bytes written over a file in place, made durable with fsync if asked.
void plainWrite(const QString &path, const QByteArray &bytes, bool sync)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || (sync && ::fsync(fd) != 0))
        qFatal("Cannot write %s", qPrintable(path));
    ::close(fd);
}

void save(const QString &path, const QByteArray &bytes)
{
    try {
        textfile::writeDocument(path, bytes);
    } catch (const tk::AppError &error) {
        qFatal("%s", error.what());
    }
}

// Saving a whole Bible on each route: as a new file and over a file with one name (the rename route),
// over a file with a second name (the in-place route, behind a backup copy, in a helper process).
void savingTable()
{
    struct Row
    {
        const char *label;
        QList<double> times[std::size(kBibles)];
    };
    Row rows[] = {{"plain write (floor)", {}},
                  {"plain write + fsync (floor)", {}},
                  {"save as a new file", {}},
                  {"save over a file: rename route", {}},
                  {"save over a linked file: in-place route", {}}};
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    const QString created = dir.filePath(QStringLiteral("new.txt"));
    const QString replaced = dir.filePath(QStringLiteral("replaced.txt"));
    const QString linked = dir.filePath(QStringLiteral("linked.txt"));
    plainWrite(replaced, "old\r\n", false);
    plainWrite(linked, "old\r\n", false);
    if (::link(QFile::encodeName(linked).constData(),
               QFile::encodeName(dir.filePath(QStringLiteral("other name.txt"))).constData())
        != 0)
        qFatal("Cannot link %s", qPrintable(linked));

    const QByteArray load = loadAverage();
    for (int run = 0; run < kRuns; ++run) {
        for (size_t b = 0; b < std::size(kBibles); ++b) {
            const QByteArray bytes = plainRead(corpusPath(kBibles[b]));
            rows[0].times[b].append(timed([&] { plainWrite(plain, bytes, false); }));
            rows[1].times[b].append(timed([&] { plainWrite(plain, bytes, true); }));
            QFile::remove(created);
            rows[2].times[b].append(timed([&] { save(created, bytes); }));
            rows[3].times[b].append(timed([&] { save(replaced, bytes); }));
            rows[4].times[b].append(timed([&] { save(linked, bytes); }));
        }
    }
    std::printf("Saving a whole Bible, medians of %d runs in ms. Load average at the start %s.\n\n", kRuns,
                load.constData());
    const bench::Table table{40, 14};
    QStringList names;
    for (const char *name : kBibles)
        names.append(QLatin1String(name));
    table.row(QString(), names);
    for (const Row &row : rows) {
        QStringList cells;
        for (const QList<double> &times : row.times)
            cells.append(ms(median(times)));
        table.row(QLatin1String(row.label), cells);
    }
}

int tableMain()
{
    const QByteArray load = loadAverage();
    const double freshPage = freshPageMicroseconds();
    QTemporaryDir dir;
    const QString savePath = dir.filePath(QStringLiteral("saved.txt"));
    QStringList paths, names;
    for (const char *name : kBibles) {
        paths.append(corpusPath(name));
        names.append(QLatin1String(name));
    }
    paths.append(makeLargeFile(dir.path(), 100 * kMiB));
    names.append(QStringLiteral("100 MiB"));

    // Fonts, the platform and the page cache warm up before anything is timed.
    for (const QString &path : paths)
        plainRead(path);
    measure(paths.first(), savePath, 1);

    QList<Figures> all;
    for (const QString &path : paths)
        all.append(measure(path, savePath, path == paths.last() ? kLargeRuns : kRuns));

    struct Row
    {
        const char *label;
        double Figures::*figure;
        QString (*format)(double);
        const char *target;
    };
    // clang-format off
    const Row rows[] = {
        {"size (MiB)",                          &Figures::mib,          mib,   ""},
        {"1 plain read (floor)",                &Figures::read,         ms,    ""},
        {"2 readDocument + decode",             &Figures::load,         ms,    ""},
        {"  / plain read",                      &Figures::loadRatio,    ratio, "within 3x for a Bible"},
        {"  readDocument alone",                &Figures::readDocument, ms,    ""},
        {"  decode alone",                      &Figures::decode,       ms,    ""},
        {"3 TMemo::setText, painted",           &Figures::setText,      ms,    ""},
        {"  bare setPlainText, painted (floor)",&Figures::bare,         ms,    ""},
        {"  setText / bare",                    &Figures::setTextRatio, ratio, "within 1.2x"},
        {"4 TMemo::text, out of the document",  &Figures::text,         ms,    ""},
        {"5 writeDocument",                     &Figures::write,        ms,    "under 50 ms for a Bible"},
        {"6 peak RSS, loaded (MiB)",            &Figures::peakMiB,      mib,   ""},
        {"  of which the loaded text (MiB)",    &Figures::textMiB,      mib,   ""},
        {"  LoadTextFile there, painted",       &Figures::freshLoad,    ms,    ""},
    };
    // clang-format on

    std::printf("Medians of %d runs (%d for the 100 MiB file) in ms; views 800x600, Arial 15 px, offscreen;\n"
                "peak RSS in a fresh process per file. Load average at the start %s; first touch of fresh\n"
                "memory %.1f us per 4 KiB page.\n\n",
                kRuns, kLargeRuns, load.constData(), freshPage);
    const bench::Table table{38, 14};
    table.row(QString(), names, QStringLiteral("target"));
    for (const Row &row : rows) {
        QStringList cells;
        for (const Figures &f : all)
            cells.append(row.format(f.*row.figure));
        table.row(QLatin1String(row.label), cells, QLatin1String(row.target));
    }
    std::printf("\n");
    savingTable();
    return 0;
}

// Files from a few Bibles' size up to the capacity, one fresh process each: how long a user waits.
int capacityMain()
{
    QTemporaryDir dir;
    const QString savePath = dir.filePath(QStringLiteral("saved.txt"));
    QList<qsizetype> sizes;
    for (qsizetype size = 16 * kMiB; size < tk::TMemo::Capacity; size *= 2)
        sizes.append(size);
    sizes.append(tk::TMemo::Capacity);

    const QByteArray load = loadAverage();
    const double freshPage = freshPageMicroseconds();
    std::printf("One run in a fresh process per file, ms; capacity %lld MiB. Load average at the start %s;\n"
                "first touch of fresh memory %.1f us per 4 KiB page.\n\n",
                qlonglong(tk::TMemo::Capacity / kMiB), load.constData(), freshPage);
    const bench::Table table{12, 14};
    table.row(QStringLiteral("MiB"),
              {QStringLiteral("readDocument"), QStringLiteral("setText"), QStringLiteral("LoadTextFile"),
               QStringLiteral("text()"), QStringLiteral("writeDocument"), QStringLiteral("peak MiB"),
               QStringLiteral("after save")});
    for (const qsizetype size : sizes) {
        const QString path = makeLargeFile(dir.path(), size);
        plainRead(path);
        const ChildFigures c = runChild(path, savePath);
        table.row(mib(double(QFileInfo(path).size()) / kMiB),
                  {ms(c.readMs), ms(c.setMs), ms(c.readMs + c.setMs), ms(c.textMs), ms(c.writeMs),
                   mib(c.loadPeakKiB / 1024.0), mib(c.savePeakKiB / 1024.0)});
        std::fflush(stdout);
        QFile::remove(path);
    }
    return 0;
}

// The accessibility bridge as a screen reader starting up switches it on: the session's accessibility
// status set, and a listener for text changes registered on the accessibility bus, so that the bridge
// sends them. False where there is no session bus or no accessibility bus.
bool switchBridgeOn()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    QDBusMessage enable =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"),
                         QVariant::fromValue(QDBusVariant(true))});
    if (!session.isConnected() || session.call(enable).type() == QDBusMessage::ErrorMessage)
        return false;
    const QDBusMessage address =
        session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                    QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (address.type() == QDBusMessage::ErrorMessage)
        return false;
    QDBusConnection bus =
        QDBusConnection::connectToBus(address.arguments().value(0).toString(), QStringLiteral("a11y"));
    QDBusMessage listen = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
    for (const char *event : {"object:text-changed", "object:text-caret-moved"}) {
        listen.setArguments({QLatin1String(event), QStringList(), QString()});
        if (bus.call(listen).type() == QDBusMessage::ErrorMessage)
            return false;
    }
    for (int waited = 0; !QAccessible::isActive() && waited < 10000; waited += 50)
        settle(50);
    settle(500); // the bridge hears of the listeners
    return QAccessible::isActive();
}

// Opening the note: LoadTextFile into a shown, focused view until it has painted; then the longest the
// event loop was kept from running in the next seconds (the caret blinks, a screen reader asks).
struct OneLineFigures
{
    QList<double> open, stall;
};

void openOneLine(const QString &path, OneLineFigures &figures)
{
    tk::TMemo *memo = shownView<tk::TMemo>();
    memo->activateWindow();
    memo->setFocus();
    settle();
    QElapsedTimer timer;
    timer.start();
    {
        PaintWatch watch(memo->viewport());
        memofile::LoadTextFile(*memo, path);
        watch.wait();
    }
    figures.open.append(msSince(timer));
    double longest = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, msSince(gap));
        gap.restart();
    });
    tick.start(10);
    settle(3000);
    figures.stall.append(longest);
    delete memo;
    settle();
}

int oneLineMain()
{
    QTemporaryDir dir;
    QByteArray line = plainRead(corpusPath(kBibles[0])).replace("\r\n", " ");
    while (line.size() < 10 * kMiB)
        line += line;
    line.truncate(10 * kMiB);
    const QString path = dir.filePath(QStringLiteral("one-line.txt"));
    plainWrite(path, line, false);

    const QByteArray load = loadAverage();
    constexpr int kOneLineRuns = 3;
    OneLineFigures off, on;
    for (int i = 0; i < kOneLineRuns; ++i)
        openOneLine(path, off);
    const bool bridge = switchBridgeOn();
    for (int i = 0; bridge && i < kOneLineRuns; ++i)
        openOneLine(path, on);

    std::printf("A 10 MiB note of one line opened into a shown view, %s platform; medians of %d runs in ms.\n"
                "Load average at the start %s.%s\n\n",
                qPrintable(QApplication::platformName()), kOneLineRuns, load.constData(),
                bridge ? "" : " The bridge could not be switched on (run under dbus-run-session on X).");
    const bench::Table table{40, 14};
    table.row(QString(), {QStringLiteral("bridge off"), QStringLiteral("bridge on"), QStringLiteral("on / off")},
              QStringLiteral("target"));
    const auto row = [&](const char *label, const QList<double> &a, const QList<double> &b, const char *target) {
        table.row(QLatin1String(label),
                  {ms(median(a)), bridge ? ms(median(b)) : QStringLiteral("-"),
                   bridge ? ratio(median(b) / median(a)) : QStringLiteral("-")},
                  QLatin1String(target));
    };
    row("LoadTextFile, painted", off.open, on.open, "on within 2x of off");
    row("longest stall in the 3 s after", off.stall, on.stall, "");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--child")) {
        try {
            return childMain(args[2], args[3]);
        } catch (const tk::AppError &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    if (args.size() == 2 && args[1] == QLatin1String("--capacity"))
        return capacityMain();
    if (args.size() == 2 && args[1] == QLatin1String("--one-line"))
        return oneLineMain();
    return tableMain();
}
