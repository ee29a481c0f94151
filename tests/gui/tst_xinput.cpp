#include "childwindows.h"
#include "bible/CHILDWIN.h"
#include "corpus.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "shell/MAIN.h"
#include "toolkit/memo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QWindow>

// Keys typed for real: the program runs on the X platform under its own X server (tests/gui/run-under-x)
// and xdotool sends each key through the X server's test extension to the focused X window, as a
// keyboard does. The X platform hands each key to the application twice (to the window, then to the
// focused widget), and the program's key dispatch must act once: every row is a key whose second action
// would show (a second question, a second child window, a second step, text cut or pasted twice).
namespace {

// Set by run-under-x when no X server can be started: every test skips with this reason.
const char *const kSkipVariable = "VERIMUND_XINPUT_SKIP";

// The situation a key is pressed in.
enum class Situation {
    Frame,         // no child window open; the frame has the focus
    Bible,         // a Bible window on a small file, active, its text view focused
    Note,          // a notes editor on the same file, active, its text view focused
    ThreeChildren, // a Bible window, a notes editor and an empty Bible window, the last one active
};

// The file opened in the Bible and note situations: "a", LF, "b", CR, "c", CR LF, "d".
const char *const kFile = "edge/mixed-breaks.txt";
const QString kClipboard = QStringLiteral("schiep");

const QString kExitQuestion = QStringLiteral("Sluiten programma, gegevens gaan mogelijk verloren. Afsluiten?");
const QString kBibleQuestion = QStringLiteral("Sluiten Bijbelvertaling?");
const QString kNoteQuestion = QStringLiteral("Sluiten notiteblok, gegevens gaan mogelijk verloren. Afsluiten?");

const QString kNewNote = QStringLiteral("new notes editor, active");
const QString kZoek = QStringLiteral("window ZoekDialog of the Bible window");

QString box(const QString &text) { return QStringLiteral("confirmation box: ") + text; }
QString shown(const QString &text)
{
    return QString(text).replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}
QString textLine(const char *text) { return QStringLiteral("text: ") + shown(QString::fromLatin1(text)); }
QString selectionLine(qsizetype start, qsizetype length) { return QStringLiteral("selection: %1+%2").arg(start).arg(length); }
QString clipboardLine(const QString &text) { return QStringLiteral("clipboard: ") + shown(text); }
QString activeLine(qsizetype from, qsizetype to) { return QStringLiteral("active child window: #%1 -> #%2").arg(from).arg(to); }
QString childrenLine(qsizetype from, qsizetype to) { return QStringLiteral("child windows: %1 -> %2").arg(from).arg(to); }
QString minimisedLine(qsizetype index) { return QStringLiteral("child window #%1 minimised").arg(index); }

bool isModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// Watches every key event the application receives, before the program's key dispatch sees it: how
// often each key press reached a window and a widget, and how many keys other than modifiers have been
// let go (the release of Tab typed with Shift comes as Tab, its press as Backtab).
class KeyWatcher : public QObject
{
public:
    using QObject::QObject;

    void reset() { m_presses.clear(); }
    // How many times a press of the key reached an object of the kind (a window or a widget).
    int presses(int key, bool atWindow) const { return m_presses.value({key, atWindow}); }
    int releases() const { return m_releases; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            ++m_presses[{static_cast<QKeyEvent *>(event)->key(), object->isWindowType()}];
        } else if (event->type() == QEvent::KeyRelease && object->isWindowType()
                   && !isModifier(static_cast<QKeyEvent *>(event)->key())) {
            ++m_releases;
        }
        return false;
    }

private:
    QMap<std::pair<int, bool>, int> m_presses;
    int m_releases = 0;
};

} // namespace

Q_DECLARE_METATYPE(Situation)

class TestXInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMainForm> form;
    KeyWatcher *watcher = nullptr;

    // Runs xdotool; false with its messages when it fails.
    static bool xdotool(const QStringList &arguments, QString *error)
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            *error = QStringLiteral("xdotool %1: %2 %3")
                         .arg(arguments.join(QLatin1Char(' ')), process.errorString(),
                              QString::fromLocal8Bit(process.readAllStandardError()));
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
        return true;
    }

    // Types a key combination (xdotool's names, e.g. "ctrl+Tab") into the focused X window, and waits
    // until the application has received all of it: the release of its main key has come in, so its
    // press has been through every delivery.
    void type(const QString &combination)
    {
        const int releases = watcher->releases();
        QString error;
        QVERIFY2(xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combination}, &error), qPrintable(error));
        QTRY_VERIFY2_WITH_TIMEOUT(watcher->releases() > releases,
                                  qPrintable(QStringLiteral("the release of %1 never reached the program").arg(combination)),
                                  10000);
        QCoreApplication::processEvents();
    }

    // Opens the child windows of a situation; the last one is active with its text view focused.
    void open(Situation situation)
    {
        switch (situation) {
        case Situation::Frame: return;
        case Situation::Bible: form->OpenBibleFile(corpusPath(QString::fromLatin1(kFile))); break;
        case Situation::Note: form->OpenNotesFile(corpusPath(QString::fromLatin1(kFile))); break;
        case Situation::ThreeChildren:
            form->OpenBibleFile(corpusPath(QString::fromLatin1(kFile)));
            form->OpenNotesFile(corpusPath(QString::fromLatin1(kFile)));
            form->OpenBibleFile(QStringLiteral("/nergens/leeg.BIB"));
            QCOMPARE(form->childForms().size(), 3);
            break;
        }
        tk::TMDIChildForm *child = form->activeChild();
        QVERIFY(child);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(memoOf(child)));
    }

    struct Before
    {
        QList<QWidget *> windows;
        QList<tk::TMDIChildForm *> children;
        tk::TMDIChildForm *active = nullptr;
        QPointer<tk::TMemo> memo;
        QString text;
        qsizetype selStart = 0;
        qsizetype selLength = 0;
        QString clipboard;
    };

    Before snapshot() const
    {
        Before before;
        before.windows = visibleWindows();
        before.children = form->childForms();
        before.active = form->activeChild();
        before.memo = memoOf(before.active);
        if (before.memo) {
            before.text = QString::fromLatin1(before.memo->text());
            before.selStart = before.memo->SelStart();
            before.selLength = before.memo->SelLength();
        }
        before.clipboard = QApplication::clipboard()->text();
        return before;
    }

    // What changed since the snapshot, as the user sees it, one line per change.
    QStringList observe(const Before &before, const BoxRecorder &boxes) const
    {
        QStringList seen;
        const QList<tk::TMDIChildForm *> children = form->childForms();
        if (children.size() == before.children.size() + 1 && qobject_cast<TNoteEdit *>(children.last())
            && form->activeChild() == children.last())
            seen.append(kNewNote);
        else if (children.size() != before.children.size())
            seen.append(childrenLine(before.children.size(), children.size()));
        else if (form->activeChild() != before.active)
            seen.append(activeLine(before.children.indexOf(before.active), children.indexOf(form->activeChild())));
        for (qsizetype i = 0; i < before.children.size(); ++i) {
            if (children.contains(before.children[i]) && before.children[i]->isMinimized())
                seen.append(minimisedLine(i));
        }
        for (qsizetype i = 0; i < boxes.texts.size(); ++i) {
            seen.append(boxes.kinds[i] == tk::boxes::Kind::Confirmation ? box(boxes.texts[i])
                                                                         : QStringLiteral("other box: ") + boxes.texts[i]);
        }
        for (QWidget *w : visibleWindows()) {
            if (!before.windows.contains(w)) {
                const QObject *owner = w->parentWidget();
                const QString ownerName = qobject_cast<const TMDIChild *>(owner) ? QStringLiteral("the Bible window")
                    : owner == form.get()                                         ? QStringLiteral("the frame")
                    : owner                                                       ? owner->objectName()
                                                                                  : QStringLiteral("nobody");
                seen.append(QStringLiteral("window %1 of %2").arg(w->objectName(), ownerName));
            }
        }
        if (before.memo) {
            if (QString::fromLatin1(before.memo->text()) != before.text)
                seen.append(QStringLiteral("text: ") + shown(QString::fromLatin1(before.memo->text())));
            if (before.memo->SelStart() != before.selStart || before.memo->SelLength() != before.selLength)
                seen.append(selectionLine(before.memo->SelStart(), before.memo->SelLength()));
        }
        if (QApplication::clipboard()->text() != before.clipboard)
            seen.append(clipboardLine(QApplication::clipboard()->text()));
        return seen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(kSkipVariable))
            return; // each test says why it skips
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 qPrintable(QStringLiteral("running on the %1 platform, not on X: run this test through tests/gui/run-under-x")
                                .arg(QGuiApplication::platformName())));
        // Installed after the program's own key dispatch, so it sees every key first.
        watcher = new KeyWatcher(this);
        qApp->installEventFilter(watcher);
    }

    void init()
    {
        if (qEnvironmentVariableIsSet(kSkipVariable))
            QSKIP(qPrintable(QStringLiteral("no X server to type into: %1").arg(qEnvironmentVariable(kSkipVariable))));
        form = std::make_unique<TMainForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // There is no window manager: the X input focus goes to the frame's window by hand, as a click
        // on it would give it.
        QString error;
        QVERIFY2(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(form->winId())}, &error),
                 qPrintable(error));
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QApplication::clipboard()->setText(kClipboard);
        watcher->reset();
    }

    void cleanup()
    {
        form.reset();
        if (!qEnvironmentVariableIsSet(kSkipVariable))
            QApplication::clipboard()->clear();
    }

    // A key typed in a situation does what it does exactly once.
    void keyActsOnce_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<bool>("selection"); // Shift+Down typed first: the first line and its break selected
        QTest::addColumn<QString>("keys");   // as xdotool names them
        QTest::addColumn<int>("key");        // the main key, as the program receives it
        QTest::addColumn<bool>("yes");       // the answer to the first confirmation box; later ones get "&No"
        QTest::addColumn<QStringList>("expected");
        using S = Situation;
        const QString firstLine = clipboardLine(QStringLiteral("a\r\n"));
        auto row = [](const char *name, Situation situation, bool selection, const char *keys, int key, bool yes,
                      const QStringList &expected) {
            QTest::newRow(name) << situation << selection << QString::fromLatin1(keys) << key << yes << expected;
        };

        // clang-format off
        row("Ctrl+N, no child window",                S::Frame,         false, "ctrl+n",         Qt::Key_N,       false, {kNewNote});
        row("Ctrl+N, Bible window",                   S::Bible,         false, "ctrl+n",         Qt::Key_N,       false, {kNewNote});
        row("Ctrl+N, notes editor",                   S::Note,          false, "ctrl+n",         Qt::Key_N,       false, {kNewNote});
        row("X, no child window",                     S::Frame,         false, "x",              Qt::Key_X,       false, {box(kExitQuestion)});
        row("Alt+X, no child window",                 S::Frame,         false, "alt+x",          Qt::Key_X,       false, {box(kExitQuestion)});
        row("Ctrl+X, no child window",                S::Frame,         false, "ctrl+x",         Qt::Key_X,       false, {box(kExitQuestion)});
        row("Ctrl+X, Bible window",                   S::Bible,         true,  "ctrl+x",         Qt::Key_X,       false, {box(kExitQuestion)});
        row("Ctrl+S, Bible window",                   S::Bible,         false, "ctrl+s",         Qt::Key_S,       false, {kZoek});
        row("Ctrl+X, notes editor, with a selection", S::Note,          true,  "ctrl+x",         Qt::Key_X,       false,
            {textLine("b\r\nc\r\nd"), selectionLine(0, 0), firstLine});
        row("Ctrl+X, notes editor, no selection",     S::Note,          false, "ctrl+x",         Qt::Key_X,       false, {box(kExitQuestion)});
        row("Ctrl+V, notes editor, with a selection", S::Note,          true,  "ctrl+v",         Qt::Key_V,       false,
            {textLine("schiepb\r\nc\r\nd"), selectionLine(6, 0)});
        row("X, notes editor",                        S::Note,          false, "x",              Qt::Key_X,       false,
            {textLine("xa\r\nb\r\nc\r\nd"), selectionLine(1, 0)});
        row("Del, notes editor, no selection",        S::Note,          false, "Delete",         Qt::Key_Delete,  false,
            {textLine("\r\nb\r\nc\r\nd")});
        row("Ctrl+Tab, three child windows",          S::ThreeChildren, false, "ctrl+Tab",       Qt::Key_Tab,     false, {activeLine(2, 0)});
        row("Shift+Ctrl+Tab, three child windows",    S::ThreeChildren, false, "shift+ctrl+Tab", Qt::Key_Backtab, false, {activeLine(2, 1)});
        row("Ctrl+F6, three child windows",           S::ThreeChildren, false, "ctrl+F6",        Qt::Key_F6,      false, {activeLine(2, 0)});
        row("Ctrl+F4, three child windows, Yes",      S::ThreeChildren, false, "ctrl+F4",        Qt::Key_F4,      true,
            {childrenLine(3, 2), box(kBibleQuestion)});
        row("Ctrl+F4, three child windows, No",       S::ThreeChildren, false, "ctrl+F4",        Qt::Key_F4,      false,
            {minimisedLine(2), box(kBibleQuestion)});
        row("Ctrl+F4, notes editor, No",              S::Note,          false, "ctrl+F4",        Qt::Key_F4,      false,
            {minimisedLine(0), box(kNoteQuestion)});
        // clang-format on
    }
    void keyActsOnce()
    {
        QFETCH(Situation, situation);
        QFETCH(bool, selection);
        QFETCH(QString, keys);
        QFETCH(int, key);
        QFETCH(bool, yes);
        QFETCH(QStringList, expected);

        open(situation);
        if (QTest::currentTestFailed())
            return;
        if (selection) {
            type(QStringLiteral("shift+Down"));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(memoOf(form->activeChild())->SelLength(), 3); // "a", CR, LF
        }
        QCOMPARE(QApplication::clipboard()->text(), kClipboard);

        BoxRecorder boxes({yes});
        const Before before = snapshot();
        watcher->reset();
        type(keys);
        if (QTest::currentTestFailed())
            return;
        // The key came from the X server: the window got it first, then the focused widget.
        QCOMPARE(watcher->presses(key, true), 1);
        QVERIFY(watcher->presses(key, false) >= 1);

        // Whatever the key does, it has done once its expected outcome shows; anything done twice
        // would show as well.
        QTRY_COMPARE_WITH_TIMEOUT(observe(before, boxes).size() >= expected.size(), true, 5000);
        QCoreApplication::processEvents();
        QCOMPARE(observe(before, boxes).join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    }
};

VERIMUND_GUI_TEST_MAIN(TestXInput)
#include "tst_xinput.moc"
