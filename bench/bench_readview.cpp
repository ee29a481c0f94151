// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening a Bible into the Bible window's read-only view, side by side with a bare QPlainTextEdit and
// the bytes' own floor, on the same file: OpenBibleFile to the first painted text (the view), reading
// and decoding into setPlainText to the first paint (the bare editor), and one read plus one pass over
// the bytes (the line-start index). Then the memory each adds, in a fresh process of its own. The files:
// the corpus's Bibles, one of 100 MiB made of KJV over and over, and one line of 10 MiB: KJV over and
// over with its line breaks as blanks.
//
// Then the actions on an open view that must cost what is on screen, not what is in the file: a width
// change at KJV, 100 MiB and 1 GiB (the corpus's Bibles over and over), and on the line of 10 MiB
// Ctrl+End, a search hit 0.9 MB into it and a screen reader's text queries inside it; each from the
// action to the next paint, beside one paint of the same screen, with the process's memory after it.
#include "benchutil.h"
#include "bible/CHILDWIN.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "textfile/textfile.h"
#include "toolkit/core/codepage.h"
#include "toolkit/core/lineindex.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/text/readview.h"
#include "toolkit/application.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QClipboard>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <cstring>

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

// The bare way: the file read and decoded into a shown QPlainTextEdit of the view's size and font, until
// it is painted.
double openInBare(const QString &path, const QSize &size, const QFont &font)
{
    QPlainTextEdit edit;
    edit.setFont(font);
    edit.resize(size);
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

// The size and font of a Bible window's view in the frame, as an empty window shows them.
std::pair<QSize, QFont> viewShape(TMainForm &frame)
{
    frame.OpenBibleFile(QString());
    auto *child = qobject_cast<TMDIChild *>(frame.activeChild());
    const std::pair<QSize, QFont> shape{child->Memo1->size(), child->Memo1->font()};
    delete child;
    settle();
    return shape;
}

// In a process of its own: the resident KiB one opened file adds, the program's way or the bare way.
int memoryChild(const QString &way, const QString &path)
{
    Program program;
    TMainForm &frame = program.mainForm();
    frame.resize(1024, 768);
    program.show();
    settle(200);
    if (way == QLatin1String("view")) {
        const qint64 before = residentKiB();
        frame.OpenBibleFile(path);
        settle(200);
        std::printf("%lld\n", qlonglong(residentKiB() - before));
    } else {
        const auto [size, font] = viewShape(frame);
        QPlainTextEdit edit;
        edit.setFont(font);
        edit.resize(size);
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

// A shown read-only view holding a file, as a Bible window's.
struct ShownView
{
    tk::TReadView view;

    explicit ShownView(const QString &path)
    {
        view.useViewFace();
        view.resize(800, 600);
        view.show();
        settle();
        view.setText(textfile::readDocument(path, std::numeric_limits<qsizetype>::max()));
        PaintWatch watch(view.viewport());
        watch.wait();
    }

    // The time from the action to the next paint.
    double toPaint(const std::function<void()> &action)
    {
        QElapsedTimer timer;
        timer.start();
        PaintWatch watch(view.viewport());
        action();
        view.viewport()->update();
        watch.wait();
        return msSince(timer);
    }

    // One paint of what is shown, the floor of every action.
    double paint()
    {
        return toPaint([] {});
    }
};

void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

QString mib(qint64 kib)
{
    return QString::number(double(kib) / 1024.0, 'f', 0);
}

// The actions that must cost what is on screen, each a row: median and largest time, the floor, the
// resident memory after it, and the target.
void screenCostRows(const QString &kjv, const QString &big, const QString &huge, const QString &oneLine)
{
    std::printf("\nActions that cost what is on screen: ms from the action to the next paint (median, largest),\n"
                "beside one paint of the same screen; the process's resident MiB after the action.\n"
                "Load average %s.\n\n",
                loadAverage().constData());
    const Table table{44, 10};
    table.row(QStringLiteral("action"),
              {QStringLiteral("median"), QStringLiteral("largest"), QStringLiteral("floor"), QStringLiteral("MiB")},
              QStringLiteral("target"));
    const auto row = [&table](const QString &name, const QList<double> &times, double floor, const QString &target) {
        table.row(name, {ms(median(times)), ms(maximum(times)), ms(floor), mib(residentKiB())}, target);
    };

    for (const auto &[name, path] : {std::pair{QStringLiteral("KJV"), kjv}, std::pair{QStringLiteral("100 MiB"), big},
                                     std::pair{QStringLiteral("1 GiB"), huge}}) {
        ShownView shown(path);
        QList<double> times, floor;
        for (int i = 0; i < kRuns; ++i) {
            times.append(shown.toPaint([&] { shown.view.resize(i % 2 ? 800 : 640, 600); }));
            floor.append(shown.paint());
        }
        row(QStringLiteral("width change, ") + name, times, median(floor), QStringLiteral("at most 16 ms"));
    }

    // Each in a view just opened on the line: nothing of it laid out yet.
    QList<double> end, endFloor;
    for (int i = 0; i < 3; ++i) {
        ShownView shown(oneLine);
        endFloor.append(shown.paint());
        end.append(shown.toPaint([&] { press(&shown.view, Qt::Key_End, Qt::ControlModifier); }));
    }
    row(QStringLiteral("Ctrl+End onto a line of 10 MiB"), end, median(endFloor), QStringLiteral("at most 100 ms"));

    QList<double> hit, hitFloor;
    for (int i = 0; i < 3; ++i) {
        ShownView shown(oneLine);
        hitFloor.append(shown.paint());
        const QByteArray needle = shown.view.text().mid(900000, 32);
        hit.append(shown.toPaint([&] {
            const qsizetype at = shown.view.text().indexOf(needle, shown.view.SelStart() + shown.view.SelLength());
            shown.view.setFocus();
            shown.view.setSelection(at, needle.size());
        }));
    }
    row(QStringLiteral("search hit 0.9 MB into the line"), hit, median(hitFloor), QStringLiteral("at most 100 ms"));

    ShownView shown(oneLine);
    const double floor = shown.paint();
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&shown.view)->textInterface();
    int start = 0, endOffset = 0;
    const int middle = 5 * 1000 * 1000;
    const auto query = [&](QAccessible::TextBoundaryType type, int at) {
        return timed([&] { text->textAtOffset(at, type, &start, &endOffset); });
    };
    row(QStringLiteral("screen reader: first row query"), {query(QAccessible::LineBoundary, middle)}, floor,
        QStringLiteral("at most 100 ms"));
    QList<double> lines, words;
    for (int i = 1; i <= kRuns; ++i) {
        lines.append(query(QAccessible::LineBoundary, middle + i * 997));
        words.append(query(QAccessible::WordBoundary, middle + i * 997));
    }
    row(QStringLiteral("screen reader: row queries after it"), lines, floor, QStringLiteral("at most 100 ms"));
    row(QStringLiteral("screen reader: word queries"), words, floor, QStringLiteral("at most 100 ms"));
}

// Big files: every action in a Bible window costs what is on screen, whatever the file's size. Each run
// is a fresh process that measures the floor, then opens the file, selects all, goes from the top to the
// end with Shift+Ctrl+End and copies, and says the memory the window holds after each.

// The last line of the biggest file: found nowhere else, so that a search from the start reads it all.
constexpr char kLastLine[] = "\r\nVerimund's last line";

// A screen's worth of a Bible's bytes, and more.
constexpr qsizetype kScreenBytes = 16 * 1024;

// The floor's screen: the first rows of the text drawn in a widget of the view's size and font, as any
// view paints its first screen.
class ScreenFloor : public QWidget
{
public:
    void showText(QByteArrayView bytes)
    {
        m_text = tk::codepage::decode(bytes.first(std::min(bytes.size(), kScreenBytes)));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        qreal y = 0;
        for (const QString &line : m_text.split(QStringLiteral("\r\n"))) {
            if (y >= height())
                break;
            QTextLayout layout(line, font());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine row = layout.createLine(); row.isValid() && y < height(); row = layout.createLine()) {
                row.setLineWidth(width());
                row.setPosition(QPointF(0, y));
                y += row.height();
            }
            layout.endLayout();
            layout.draw(&painter, QPointF());
        }
    }

private:
    QString m_text;
};

// A key on the focused control through the program's dispatch, and the paint it asks for.
double keyTime(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return timed([&] {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    });
}

// One run in a process of its own; prints the floor's read, pass and paint, the open, Select All,
// Shift+Ctrl+End, Copy (ms) and the KiB the window holds after the open, Select All and Copy.
int bigChild(const QString &path)
{
    Program program;
    TMainForm &frame = program.mainForm();
    frame.resize(1024, 768);
    program.show();
    settle(200);
    const auto [size, font] = viewShape(frame);
    ScreenFloor screen;
    screen.setFont(font);
    screen.resize(size);
    screen.show();
    settle(200);

    // The floor: one read into fresh memory, one pass over the bytes, one screen painted.
    double read = 0, pass = 0, paint = 0;
    {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("Cannot open %s", qPrintable(path));
        QByteArray bytes(file.size(), Qt::Uninitialized);
        if (file.read(bytes.data(), bytes.size()) != bytes.size())
            qFatal("Cannot read %s", qPrintable(path));
        read = msSince(timer);
        timer.restart();
        qsizetype lines = 0;
        const char *end = bytes.constData() + bytes.size();
        for (const char *p = bytes.constData(); (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))));
             ++p)
            ++lines;
        pass = msSince(timer);
        if (lines > bytes.size())
            qFatal("more lines than bytes");
        timer.restart();
        PaintWatch watch(&screen);
        screen.showText(bytes);
        watch.wait();
        paint = msSince(timer);
    }
    screen.hide();
    settle(200);

    const qint64 before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    frame.OpenBibleFile(path);
    auto *child = qobject_cast<TMDIChild *>(frame.activeChild());
    PaintWatch watch(child->Memo1->viewport());
    watch.wait();
    const double open = msSince(timer);
    settle(200);
    const qint64 opened = residentKiB() - before;

    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame))
        qFatal("The frame did not become active");
    child->Memo1->setFocus(Qt::OtherFocusReason);
    settle();
    const double selectAll = keyTime(Qt::Key_A, Qt::ControlModifier);
    settle(200);
    const qint64 selected = residentKiB() - before;
    keyTime(Qt::Key_Home, Qt::ControlModifier);
    settle();
    const double toEnd = keyTime(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    const double copy = keyTime(Qt::Key_C, Qt::ControlModifier);
    settle(200);
    const qint64 copied = residentKiB() - before;

    // The window's search from the start to a hit in the last line, when the file has that line.
    double search = 0;
    if (child->Memo1->text().endsWith(kLastLine)) {
        child->Memo1->setSelection(0, 0);
        child->Find1Click();
        child->ZoekDialog->findChild<QLineEdit *>(QStringLiteral("FindText"))
            ->setText(QString::fromLatin1(kLastLine).trimmed());
        settle();
        auto *findNext = child->ZoekDialog->findChild<QPushButton *>(QStringLiteral("FindNext"));
        search = timed([&] {
            findNext->click();
            QCoreApplication::processEvents();
        });
        if (child->Memo1->SelStart() + child->Memo1->SelLength() != child->Memo1->text().size())
            qFatal("The search did not find the last line");
    }
    std::printf("%f %f %f %f %f %f %f %lld %lld %lld %f\n", read, pass, paint, open, selectAll, toEnd, copy,
                qlonglong(opened), qlonglong(selected), qlonglong(copied), search);
    return 0;
}

void bigFiles(const QString &program, const QList<std::tuple<QString, QString, int>> &files)
{
    std::printf("\nBig files, medians of fresh processes, ms; MiB the window holds after each action.\n"
                "floor = one read into fresh memory + one pass over the bytes + one screen painted in the view's\n"
                "size and font, in the same process. Targets: open within 2x the floor; Select All (Ctrl+A),\n"
                "Shift+Ctrl+End from the top and Copy (Ctrl+C) within a frame, 16 ms; the window at most 1.3x\n"
                "its file's bytes, a file cut at a zero byte only what shows; the window's search from the start to\n"
                "a hit in the last line of 1 GiB under 1 s.\n\n");
    const Table table{14, 10};
    table.row(QStringLiteral("file"),
              {QStringLiteral("MiB"), QStringLiteral("open"), QStringLiteral("floor"), QStringLiteral("read"),
               QStringLiteral("pass"), QStringLiteral("paint"), QStringLiteral("x floor"), QStringLiteral("Sel All"),
               QStringLiteral("S+C+End"), QStringLiteral("Copy"), QStringLiteral("MiB open"), QStringLiteral("MiB sel"),
               QStringLiteral("MiB copy"), QStringLiteral("x size"), QStringLiteral("search")},
              QStringLiteral("load"));
    for (const auto &[name, path, runs] : files) {
        QList<QList<double>> figures(11);
        for (int i = 0; i < runs; ++i) {
            QProcess child;
            child.start(program, {QStringLiteral("--big"), path});
            if (!child.waitForFinished(600000) || child.exitCode() != 0)
                qFatal("The run on %s failed: %s", qPrintable(name), child.readAllStandardError().constData());
            const QList<QByteArray> values = child.readAllStandardOutput().trimmed().split(' ');
            for (qsizetype k = 0; k < figures.size() && k < values.size(); ++k)
                figures[k].append(values[k].toDouble());
        }
        QList<double> m;
        for (const QList<double> &f : figures)
            m.append(median(f));
        const double bytes = double(QFileInfo(path).size());
        const double floor = m[0] + m[1] + m[2];
        const auto mib = [](double kib) { return QString::number(kib / 1024.0, 'f', 1); };
        table.row(name,
                  {QString::number(bytes / double(kMiB), 'f', 1), ms(m[3]), ms(floor), ms(m[0]), ms(m[1]), ms(m[2]),
                   ratio(m[3] / floor), ms(m[4]), ms(m[5]), ms(m[6]), mib(m[7]), mib(m[8]), mib(m[9]),
                   ratio(m[9] * 1024.0 / std::max(1.0, bytes)), m[10] > 0 ? ms(m[10]) : QStringLiteral("-")},
                  QString::fromLatin1(loadAverage()));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    offscreenUnlessSet();
    dropWarnings({"propagateSizeHints"});
    tk::TApplication app(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--memory") == 0)
        return memoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc >= 3 && qstrcmp(argv[1], "--big") == 0)
        return bigChild(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    const QByteArray bible = wholeFile(corpusPath(QStringLiteral("KJV.BIB")));
    // The bytes over and over up to the size, the tail last.
    const auto repeated = [&dir](const QString &name, QByteArray bytes, qsizetype size, const QByteArray &tail = {}) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("Cannot write %s", qPrintable(path));
        for (qsizetype left = size - tail.size(); left > 0; left -= bytes.size())
            file.write(bytes.first(std::min(left, bytes.size())));
        file.write(tail);
        return path;
    };
    const QString big = repeated(QStringLiteral("100MiB.BIB"), bible, 100 * kMiB);
    const QString self = QCoreApplication::applicationFilePath();
    // The corpus's Bibles one after the other, over and over; a million empty lines; a zero byte first.
    const QByteArray bibles =
        bible + wholeFile(corpusPath(QStringLiteral("RV1909.BIB"))) + wholeFile(corpusPath(QStringLiteral("WEB.BIB")));
    const QList<std::tuple<QString, QString, int>> bigOnes{
        {QStringLiteral("KJV"), corpusPath(QStringLiteral("KJV.BIB")), 5},
        {QStringLiteral("1M empty lines"), repeated(QStringLiteral("lines.BIB"), "\r\n", 2 * 1000 * 1000), 5},
        {QStringLiteral("100 MiB"), big, 3},
        {QStringLiteral("100 MiB, zero"), repeated(QStringLiteral("zero.BIB"), '\0' + bible, 100 * kMiB), 3},
        {QStringLiteral("1 GiB"), repeated(QStringLiteral("1GiB.BIB"), bibles, 1024 * kMiB, kLastLine), 3}};
    if (argc >= 2 && qstrcmp(argv[1], "--big-files") == 0) {
        std::printf("Load average at the start %s.\n", loadAverage().constData());
        bigFiles(self, bigOnes);
        return 0;
    }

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
    const auto [viewSize, viewFont] = viewShape(frame);
    for (const auto &[name, path] : files) {
        QList<double> view, bare, floor;
        for (int i = 0; i < kRuns; ++i) {
            floor.append(floorOf(path));
            view.append(openInView(frame, path));
            bare.append(openInBare(path, viewSize, viewFont));
        }
        const double size = double(QFileInfo(path).size()) / double(kMiB);
        table.row(name,
                  {QString::number(size, 'f', 1), ms(median(view)), ms(median(bare)), ms(median(floor)),
                   QString::number(addedMiB(self, QStringLiteral("view"), path), 'f', 1),
                   QString::number(addedMiB(self, QStringLiteral("bare"), path), 'f', 1)});
    }
    std::printf("\nTargets: view at most 15 ms for KJV and 250 ms for 100 MiB, within 3x of the floor and one\n"
                "screen's painting; a loaded Bible adds at most 1.3x its file's size.\n");

    screenCostRows(files[0].second, big, std::get<1>(bigOnes.last()), oneLine);
    bigFiles(self, bigOnes);
    return 0;
}
