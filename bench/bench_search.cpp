// Searching a whole Bible as a user presses the buttons: the Bible window's own search, one press from
// the start of the text to a hit in the last verse, and the standard find stepping downward through
// every "God" of the King James text. Each press is split into its steps: taking the text out of the
// view, the search itself, and selecting the hit. Figures are medians of several runs.
//
//   bench_search                the table (offscreen unless QT_QPA_PLATFORM says otherwise)
//   bench_search --passes N     N passes of the standard find over all its hits (default 3)

#include "benchutil.h"
#include "bible/CHILDWIN.h"
#include "bible/search.h"
#include "shell/MAIN.h"
#include "toolkit/application.h"
#include "toolkit/core/codepage.h"
#include "toolkit/core/findtext.h"
#include "toolkit/finddialog.h"
#include "toolkit/memo.h"
#include "toolkit/searchfind.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::corpusPath;
using bench::fileBytes;
using bench::freshPageMicroseconds;
using bench::loadAverage;
using bench::maximum;
using bench::median;
using bench::msSince;
using bench::PaintWatch;
using bench::ratio;
using bench::settle;
using bench::sum;

constexpr int kRuns = 9;        // presses of the window's search, each from the start of the text
constexpr int kDefaultPasses = 3; // passes of the standard find through all its hits; each takes a while
constexpr double kPressLimitMs = 50;
const char *const kBibles[] = {"KJV.BIB", "WEB.BIB"};
const char *const kStepBible = "KJV.BIB";
const char *const kStepWord = "God";
// The table's columns: a label, then one cell per Bible or per figure of the standard find.
constexpr bench::Table kTable{50, 12};

// What the window's search looks for: a word of the last line whose only occurrence (case-sensitive,
// parts of words counted, as that search compares) lies in that line. When no single word of the line
// is that rare, the shortest run of its blank-separated words that is.
struct Needle
{
    QByteArray text;
    qsizetype offset = -1;
    bool singleWord = true;
};

Needle lastLineNeedle(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n'))
        --end;
    const qsizetype lineStart = bytes.lastIndexOf('\n', end - 1) + 1;
    const QByteArray line = bytes.sliced(lineStart, end - lineStart);
    const auto onlyInLastLine = [&](const QByteArray &word) {
        const qsizetype at = bytes.indexOf(word);
        return at >= lineStart && bytes.indexOf(word, at + 1) < 0;
    };
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    for (qsizetype i = 0; i < line.size();) {
        if (!isLetter(line[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < line.size() && isLetter(line[j]))
            ++j;
        const QByteArray word = line.sliced(i, j - i);
        if (onlyInLastLine(word))
            return {word, bytes.indexOf(word), true};
        i = j;
    }
    const QList<QByteArray> words = line.split(' ');
    for (qsizetype n = 2; n <= words.size(); ++n) {
        for (qsizetype i = 0; i + n <= words.size(); ++i) {
            const QByteArray run = words.mid(i, n).join(' ');
            if (onlyInLastLine(run))
                return {run, bytes.indexOf(run), false};
        }
    }
    qFatal("The last line occurs elsewhere in full");
    return {};
}

TMDIChild *activeBible(TMainForm &frame)
{
    return qobject_cast<TMDIChild *>(frame.activeChild());
}

// The Bible window's search: each list holds one figure per press.
struct WindowRuns
{
    QList<double> press, pressPaint;                     // ZoekDialogFind itself, then to the next paint
    QList<double> text, search, focus, select, steps;    // the same press taken step by step
    QList<double> copy, rawText, encode;                 // the text taken out of the view once
    QList<double> fill;                                  // the floor: a new buffer of its size, filled
};

// Before each press: the selection back at the start of the text, the dialog shown with the find text,
// as when the user presses its Find Next.
void prepareWindowPress(TMDIChild *child, const QByteArray &needle)
{
    child->Memo1->setSelection(0, 0);
    child->ZoekDialog->setFindText(QString::fromLatin1(needle));
    child->ZoekDialog->Execute();
    settle();
}

void checkHit(tk::TMemo *memo, const Needle &needle, const char *what)
{
    if (memo->SelStart() != needle.offset || memo->SelLength() != needle.text.size())
        qFatal("%s selected %lld+%lld, not %lld+%lld", what, qlonglong(memo->SelStart()),
               qlonglong(memo->SelLength()), qlonglong(needle.offset), qlonglong(needle.text.size()));
}

// One press of the window's search as it runs: ZoekDialogFind, then on to the view's next paint.
void windowPress(TMDIChild *child, const Needle &needle, WindowRuns &runs)
{
    prepareWindowPress(child, needle.text);
    PaintWatch watch(child->Memo1->viewport());
    QElapsedTimer timer;
    timer.start();
    child->ZoekDialogFind(child->ZoekDialog);
    runs.press.append(msSince(timer));
    timer.restart();
    watch.wait();
    runs.pressPaint.append(msSince(timer));
    checkHit(child->Memo1, needle, "ZoekDialogFind");
}

// The same press, its steps as ZoekDialogFind takes them, each timed.
void windowPressInSteps(TMDIChild *child, const Needle &needle, WindowRuns &runs)
{
    prepareWindowPress(child, needle.text);
    tk::TMemo *memo = child->Memo1;
    QElapsedTimer total, step;
    total.start();
    const QString findText = child->ZoekDialog->findText();
    const qsizetype start = memo->SelStart() + memo->SelLength();
    const QByteArray find = tk::codepage::encode(findText);
    const bool representable = tk::codepage::representable(findText) == findText;
    step.start();
    const QByteArray text = memo->text();
    runs.text.append(msSince(step));
    step.restart();
    const qsizetype at = representable ? bible::windowSearch(text, start, find) : -1;
    runs.search.append(msSince(step));
    if (at < 0)
        qFatal("The window's search found no \"%s\"", needle.text.constData());
    step.restart();
    if (child->mdiArea())
        child->mdiArea()->setActiveSubWindow(child);
    memo->activateWindow();
    memo->setFocus(Qt::OtherFocusReason);
    runs.focus.append(msSince(step));
    step.restart();
    memo->setSelection(at, find.size());
    runs.select.append(msSince(step));
    child->ZoekDialog->closeDialogLater();
    runs.steps.append(msSince(total));
    checkHit(memo, needle, "The press in steps");
    settle();
}

void copyOnce(tk::TMemo *memo, WindowRuns &runs)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray text = memo->text();
    runs.copy.append(msSince(timer));
    text = QByteArray();
    timer.restart();
    const QString raw = memo->document()->toRawText();
    runs.rawText.append(msSince(timer));
    timer.restart();
    text = tk::codepage::encode(raw);
    runs.encode.append(msSince(timer));
    const qsizetype size = text.size();
    text = QByteArray();
    timer.restart();
    QByteArray filled(size, 'x');
    runs.fill.append(msSince(timer));
}

// The standard find: one pass over all hits, one figure per press in each list.
struct StepPass
{
    QList<double> press;                             // Find Next clicked: TSearchFind's own search
    QList<double> text, search, select, steps;       // the same presses taken step by step
};

// Every hit of the standard find downward from the start, as findtext::find over the file finds them.
QList<qsizetype> allHits(const QByteArray &bytes, const QByteArray &word, const tk::findtext::Options &options)
{
    QList<qsizetype> hits;
    for (qsizetype at = tk::findtext::find(bytes, 0, 0, word, options); at >= 0;
         at = tk::findtext::find(bytes, at, word.size(), word, options))
        hits.append(at);
    return hits;
}

// Between presses the view paints and the dialog's deferred work runs, untimed.
void betweenPresses()
{
    QCoreApplication::processEvents();
}

void checkStep(tk::TMemo *memo, qsizetype expected, qsizetype hit)
{
    if (memo->SelStart() != expected)
        qFatal("Press %lld selected %lld, not %lld", qlonglong(hit + 1), qlonglong(memo->SelStart()),
               qlonglong(expected));
}

// One pass pressing Find Next of the standard find dialog, once per hit.
void stepByButton(tk::TSearchFind *find, tk::TMemo *memo, const QList<qsizetype> &hits, StepPass &pass)
{
    memo->setSelection(0, 0);
    settle();
    QPushButton *findNext = find->dialog()->findChild<QPushButton *>(QStringLiteral("FindNext"));
    QElapsedTimer timer;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        timer.start();
        findNext->click();
        pass.press.append(msSince(timer));
        checkStep(memo, hits[i], i);
        betweenPresses();
    }
}

// The same pass, each press's steps as TSearchFind takes them, each timed.
void stepInSteps(tk::TSearchFind *find, tk::TMemo *memo, const QList<qsizetype> &hits, StepPass &pass)
{
    memo->setSelection(0, 0);
    settle();
    tk::TFindDialog *dialog = find->dialog();
    QElapsedTimer total, step;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        total.start();
        const QString findText = dialog->findText();
        const tk::TFindDialog::FindOptions flags = dialog->options();
        tk::findtext::Options options;
        options.down = flags.testFlag(tk::TFindDialog::frDown);
        options.matchCase = flags.testFlag(tk::TFindDialog::frMatchCase);
        options.wholeWord = flags.testFlag(tk::TFindDialog::frWholeWord);
        const bool representable = tk::codepage::representable(findText) == findText;
        const QByteArray word = tk::codepage::encode(findText);
        const qsizetype selStart = memo->SelStart(), selLength = memo->SelLength();
        step.start();
        const QByteArray text = memo->text();
        pass.text.append(msSince(step));
        step.restart();
        const qsizetype at = representable ? tk::findtext::find(text, selStart, selLength, word, options) : -1;
        pass.search.append(msSince(step));
        if (at < 0)
            qFatal("Press %lld found nothing", qlonglong(i + 1));
        step.restart();
        memo->setSelection(at, tk::codepage::encode(findText).size());
        pass.select.append(msSince(step));
        pass.steps.append(msSince(total));
        checkStep(memo, hits[i], i);
        betweenPresses();
    }
}

// Milliseconds as this table prints them: two decimals under 10 ms, where the short steps lie.
QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

} // namespace

int main(int argc, char *argv[])
{
    bench::offscreenUnlessSet();
    // The offscreen platform warns that it keeps no size hints and cannot raise a window (the find dialog
    // raises itself on every showing): noise in the table.
    bench::dropWarnings({"propagateSizeHints", "does not support raise()"});
    tk::TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verimund"));
    int passes = kDefaultPasses;
    const QStringList arguments = QApplication::arguments();
    const qsizetype passesAt = arguments.indexOf(QStringLiteral("--passes"));
    if (passesAt > 0 && passesAt + 1 < arguments.size())
        passes = std::max(1, arguments[passesAt + 1].toInt());
    const QByteArray load = loadAverage();
    // Taking the text out of the view builds two copies of a whole Bible on every press, often on fresh pages.
    const double freshPage = freshPageMicroseconds();

    // The Bible windows as the program opens them, in a shown frame at its design size.
    TMainForm frame;
    frame.show();
    settle();

    // 1. The window's search: one press from the start of the text to the last verse.
    QStringList names;
    QList<Needle> needles;
    QList<qsizetype> sizes;
    QList<WindowRuns> windows;
    QSize memoSize;
    for (const char *name : kBibles) {
        const QByteArray bytes = fileBytes(corpusPath(name));
        const Needle needle = lastLineNeedle(bytes);
        frame.OpenBibleFile(corpusPath(name));
        TMDIChild *child = activeBible(frame);
        memoSize = child->Memo1->size();
        settle();
        if (child->Memo1->text() != bytes)
            qFatal("%s: the view's text is not the file's", name);
        WindowRuns runs;
        windowPress(child, needle, runs); // a first press of each kind warms what it touches
        windowPressInSteps(child, needle, runs);
        runs = WindowRuns();
        // The runs of every measurement take turns, so a busy spell on the machine falls on all alike.
        for (int i = 0; i < kRuns; ++i) {
            windowPress(child, needle, runs);
            windowPressInSteps(child, needle, runs);
            copyOnce(child->Memo1, runs);
        }
        delete child;
        settle();
        names.append(QLatin1String(name));
        needles.append(needle);
        sizes.append(bytes.size());
        windows.append(runs);
    }

    // 2. The standard find, stepping downward through every hit of one word.
    const QByteArray stepBytes = fileBytes(corpusPath(kStepBible));
    const QByteArray stepWord(kStepWord);
    tk::findtext::Options stepOptions; // down, match case off, whole word off
    const QList<qsizetype> hits = allHits(stepBytes, stepWord, stepOptions);
    QList<StepPass> byButton(passes), inSteps(passes);
    {
        frame.OpenBibleFile(corpusPath(kStepBible));
        TMDIChild *child = activeBible(frame);
        settle();
        // The command's dialog and target, made as the Bible window's find command makes them.
        auto *find = new tk::TSearchFind(QStringLiteral("SearchFind1"), child);
        find->run(child->Memo1);
        find->dialog()->setFindText(QString::fromLatin1(stepWord));
        find->dialog()->setOptions(tk::TFindDialog::frDown | tk::TFindDialog::frFindNext);
        settle();
        for (int p = 0; p < passes; ++p) {
            stepByButton(find, child->Memo1, hits, byButton[p]);
            stepInSteps(find, child->Memo1, hits, inSteps[p]);
        }
        delete child;
        settle();
    }

    std::printf("Medians in ms; %s platform. Load average at the start %s, at the end %s; first touch of\n"
                "fresh memory %.1f us per 4 KiB page. Frame %dx%d, Bible window's memo %dx%d.\n\n",
                qPrintable(QApplication::platformName()), load.constData(), loadAverage().constData(), freshPage,
                frame.width(), frame.height(), memoSize.width(), memoSize.height());

    // The table of the window's search.
    std::printf("1 The window's search (ZoekDialogFind), one press from offset 0, %d presses each:\n", kRuns);
    for (qsizetype b = 0; b < names.size(); ++b) {
        const Needle &n = needles[b];
        std::printf("  %s: \"%s\"%s at offset %lld of %lld\n", qPrintable(names[b]), n.text.constData(),
                    n.singleWord ? "" : " (no single word of the last line occurs only there; shortest run of words)",
                    qlonglong(n.offset), qlonglong(sizes[b]));
    }
    QStringList missed;
    const auto windowRow = [&](const QString &label, const std::function<double(const WindowRuns &)> &figure,
                               const QString &target = QString()) {
        QStringList cells;
        for (const WindowRuns &w : windows)
            cells.append(ms(figure(w)));
        kTable.row(label, cells, target);
    };
    kTable.row(QString(), names, QStringLiteral("target"));
    windowRow(QStringLiteral("one press, ZoekDialogFind"), [](const WindowRuns &w) { return median(w.press); },
              QStringLiteral("within 2x of the copy"));
    windowRow(QStringLiteral("  slowest of the presses"), [](const WindowRuns &w) { return maximum(w.press); },
              QStringLiteral("under 50 ms"));
    windowRow(QStringLiteral("  the press in steps: total"), [](const WindowRuns &w) { return median(w.steps); });
    windowRow(QStringLiteral("    take the text out (TMemo::text)"), [](const WindowRuns &w) { return median(w.text); });
    windowRow(QStringLiteral("    search (bible::windowSearch)"), [](const WindowRuns &w) { return median(w.search); },
              QStringLiteral("under the copy"));
    windowRow(QStringLiteral("    activate and focus the view"), [](const WindowRuns &w) { return median(w.focus); });
    windowRow(QStringLiteral("    select (setSelection, scrolling)"), [](const WindowRuns &w) { return median(w.select); });
    windowRow(QStringLiteral("  after the press, to the view painted"), [](const WindowRuns &w) { return median(w.pressPaint); });
    windowRow(QStringLiteral("copy the text out once (TMemo::text)"), [](const WindowRuns &w) { return median(w.copy); });
    windowRow(QStringLiteral("  document toRawText"), [](const WindowRuns &w) { return median(w.rawText); });
    windowRow(QStringLiteral("  codepage::encode"), [](const WindowRuns &w) { return median(w.encode); });
    windowRow(QStringLiteral("  floor: a new buffer of its size, filled"), [](const WindowRuns &w) { return median(w.fill); });
    {
        QStringList press, search;
        for (qsizetype b = 0; b < windows.size(); ++b) {
            const WindowRuns &w = windows[b];
            const double pressRatio = median(w.press) / median(w.copy);
            const double searchRatio = median(w.search) / median(w.copy);
            press.append(ratio(pressRatio));
            search.append(ratio(searchRatio));
            if (pressRatio > 2)
                missed.append(QStringLiteral("%1: press %2 the copy").arg(names[b], ratio(pressRatio)));
            if (searchRatio >= 1)
                missed.append(QStringLiteral("%1: search %2 the copy").arg(names[b], ratio(searchRatio)));
            if (maximum(w.press) > kPressLimitMs)
                missed.append(QStringLiteral("%1: a press of %2 ms").arg(names[b], ms(maximum(w.press))));
        }
        kTable.row(QStringLiteral("press / copy"), press, QStringLiteral("within 2x"));
        kTable.row(QStringLiteral("search / copy"), search, QStringLiteral("under 1x"));
    }

    // The table of the standard find.
    std::printf("\n2 The standard find, \"%s\" in %s downward, match case and whole word off: %lld presses,\n"
                "  %d passes; per press the median and the slowest, and the whole pass, each the median of\n"
                "  the passes; \"worst\" is the slowest press of all passes.\n",
                kStepWord, kStepBible, qlonglong(hits.size()), passes);
    kTable.row(QString(), {QStringLiteral("median"), QStringLiteral("slowest"), QStringLiteral("worst"),
                           QStringLiteral("all presses")},
               QStringLiteral("target"));
    double worstPress = 0;
    const auto stepRow = [&](const QString &label, const QList<StepPass> &list, QList<double> StepPass::*field,
                             const QString &target = QString()) {
        QList<double> medians, maxima, totals;
        for (const StepPass &pass : list) {
            medians.append(median(pass.*field));
            maxima.append(maximum(pass.*field));
            totals.append(sum(pass.*field));
        }
        kTable.row(label, {ms(median(medians)), ms(median(maxima)), ms(maximum(maxima)), ms(median(totals))}, target);
        return maximum(maxima);
    };
    worstPress = stepRow(QStringLiteral("one press, Find Next clicked"), byButton, &StepPass::press,
                         QStringLiteral("no press above 50 ms"));
    stepRow(QStringLiteral("  the press in steps: total"), inSteps, &StepPass::steps);
    stepRow(QStringLiteral("    take the text out (TMemo::text)"), inSteps, &StepPass::text);
    stepRow(QStringLiteral("    search (findtext::find)"), inSteps, &StepPass::search);
    stepRow(QStringLiteral("    select (setSelection, scrolling)"), inSteps, &StepPass::select);
    // Where the slow presses fall: a first press that pays for something, or presses spread over the pass.
    for (int p = 0; p < passes; ++p) {
        const QList<double> &press = byButton[p].press, &steps = inSteps[p].steps;
        const auto slowest = [](const QList<double> &times) {
            return qsizetype(std::max_element(times.begin(), times.end()) - times.begin());
        };
        const auto over = [](const QList<double> &times) {
            return std::count_if(times.begin(), times.end(), [](double t) { return t > kPressLimitMs; });
        };
        const qsizetype a = slowest(press), b = slowest(steps);
        std::printf("  pass %d: slowest click press #%lld (offset %lld) %s ms, %lld over 50 ms; slowest press in "
                    "steps #%lld (offset %lld) %s ms, %lld over 50 ms\n",
                    p + 1, qlonglong(a + 1), qlonglong(hits[a]), qPrintable(ms(press[a])), qlonglong(over(press)),
                    qlonglong(b + 1), qlonglong(hits[b]), qPrintable(ms(steps[b])), qlonglong(over(steps)));
    }
    if (worstPress > kPressLimitMs)
        missed.append(QStringLiteral("standard find: a press of %1 ms").arg(ms(worstPress)));

    std::printf("\nTargets missed: %s\n", missed.isEmpty() ? "none" : qPrintable(missed.join(QStringLiteral("; "))));
    return 0;
}
