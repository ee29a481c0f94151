// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers the benchmarks share: timing, medians, the machine's state, table rows, paints. The corpus is
// the tests' (corpus.h).

#pragma once

#include "corpus.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <sys/mman.h>
#include <unistd.h>

namespace bench {

/// The memory the process holds now (its resident set), in KiB; -1 where the system does not say.
inline qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; call before the application is made.
inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A whole file's bytes, untimed; a file that cannot be read ends the run.
inline QByteArray wholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot open %s", qPrintable(path));
    return file.readAll();
}

// Milliseconds since the timer was started, to the nanosecond.
inline double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The wall time of the work, in milliseconds.
inline double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return msSince(timer);
}

// The median of the times; 0 when there are none.
inline double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    const qsizetype n = times.size();
    return n == 0 ? 0 : n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

// The largest of the times; 0 when there are none.
inline double maximum(const QList<double> &times)
{
    return times.isEmpty() ? 0 : *std::max_element(times.begin(), times.end());
}

// The times added up.
inline double sum(const QList<double> &times)
{
    double total = 0;
    for (double t : times)
        total += t;
    return total;
}

// Other work on the machine shows in every figure, so the table says how busy it was.
inline QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').mid(0, 3).join(' ') : QByteArray("?");
}

// What first touching memory costs here, per 4 KiB page: in a virtual machine it can set large timings.
inline double freshPageMicroseconds()
{
    const size_t size = 64 * 1024 * 1024, page = size_t(::sysconf(_SC_PAGESIZE));
    void *memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return -1;
    QElapsedTimer timer;
    timer.start();
    for (size_t i = 0; i < size; i += page)
        static_cast<volatile char *>(memory)[i] = 1;
    const double us = double(timer.nsecsElapsed()) / 1e3 / double(size / page) * (4096.0 / double(page));
    ::munmap(memory, size);
    return us;
}

// Milliseconds as the tables print them: one decimal.
inline QString ms(double value)
{
    return QString::number(value, 'f', 1);
}

// A ratio as the tables print it: two decimals and an x.
inline QString ratio(double value)
{
    return QString::number(value, 'f', 2) + QLatin1Char('x');
}

// A table's column widths; row() prints a line: label, cells right-aligned, then the target if any.
struct Table
{
    int labelWidth;
    int cellWidth;

    void row(const QString &label, const QStringList &cells, const QString &target = QString()) const
    {
        QString line = label.leftJustified(labelWidth);
        for (const QString &cell : cells)
            line += cell.rightJustified(cellWidth);
        if (!target.isEmpty())
            line += QStringLiteral("   ") + target;
        std::printf("%s\n", qPrintable(line));
    }
};

// Runs the event loop for a while, so pending paints, deferred work and idle work end before a timing.
inline void settle(int ms = 50)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits for the next paint of a widget, or of any of several, up to and including the pass of the event
// loop that painted it (a window paints all its widgets that need it in one pass).
class PaintWatch : public QObject
{
public:
    static constexpr int kTimeoutMs = 10000;

    explicit PaintWatch(QWidget *widget) : PaintWatch(QList<QWidget *>{widget}) {}
    explicit PaintWatch(const QList<QWidget *> &widgets)
    {
        for (QWidget *widget : widgets) {
            m_widgets.append(widget);
            widget->installEventFilter(this);
        }
    }
    ~PaintWatch() override
    {
        for (const QPointer<QWidget> &widget : m_widgets) {
            if (widget)
                widget->removeEventFilter(this);
        }
    }

    /// Runs the event loop until a widget is painted; false when no paint came within the time limit.
    bool wait()
    {
        if (!m_painted) {
            QTimer::singleShot(kTimeoutMs, &m_loop, &QEventLoop::quit);
            m_loop.exec();
        }
        if (!m_painted && !m_widgets.isEmpty() && m_widgets.first())
            std::printf("warning: %s was not painted within %d ms\n", m_widgets.first()->metaObject()->className(),
                        kTimeoutMs);
        return m_painted;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            m_loop.quit();
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> m_widgets; // a widget may go before the watch
    QEventLoop m_loop;
    bool m_painted = false;
};

namespace detail {

// The message handler installed before dropWarnings.
inline QtMessageHandler g_nextHandler = nullptr;
// The fragments whose messages dropWarnings drops.
inline QList<QLatin1String> g_dropped;

// Drops a message that contains one of the fragments and passes any other on.
inline void dropMatching(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    for (const QLatin1String &fragment : g_dropped) {
        if (message.contains(fragment))
            return;
    }
    g_nextHandler(type, context, message);
}

} // namespace detail

// Drops messages containing any of the fragments (platform noise in a table); call before the application.
inline void dropWarnings(std::initializer_list<const char *> fragments)
{
    for (const char *fragment : fragments)
        detail::g_dropped.append(QLatin1String(fragment));
    detail::g_nextHandler = qInstallMessageHandler(detail::dropMatching);
}

} // namespace bench
