// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program read over the real accessibility bus, as a screen reader reads it: this test switches
// screen-reader support on (at-spi2-core's bus launcher starts on a private session bus), starts the
// program on X, and from then on knows it only through AT-SPI: it opens a note and a Bible with the
// menus' actions and the open dialog's text field, reads names, roles, states and key bindings, and ends
// the program with Exit and the answer "Yes".
// Run under an X server of its own and a private session bus: run-under-x dbus-run-session -- tst_atspi.
#include "corpus.h"
#include "screenreader.h"
#include "questions.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QtTest>

namespace {

// A reference to an accessible object: the bus name of its application and its object path.
struct Ref
{
    QString service;
    QDBusObjectPath path;
};

QDBusArgument &operator<<(QDBusArgument &argument, const Ref &ref)
{
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Ref &ref)
{
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

// AT-SPI's state bits (AtspiStateType).
constexpr int kChecked = 4;
constexpr int kEditable = 7;
constexpr int kSensitive = 24;

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kAction = QStringLiteral("org.a11y.atspi.Action");

} // namespace

Q_DECLARE_METATYPE(Ref)

class TestAtspi : public QObject
{
    Q_OBJECT

    QDBusConnection m_bus{QString()};
    QProcess m_program;
    Ref m_app;

    QDBusMessage call(const Ref &ref, const QString &interface, const QString &method, const QVariantList &args = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(ref.service, ref.path.path(), interface, method);
        message.setArguments(args);
        return m_bus.call(message);
    }

    QList<Ref> children(const Ref &ref)
    {
        const QDBusMessage reply = call(ref, kAccessible, QStringLiteral("GetChildren"));
        QList<Ref> refs;
        if (reply.type() == QDBusMessage::ReplyMessage)
            reply.arguments().value(0).value<QDBusArgument>() >> refs;
        return refs;
    }

    QString property(const Ref &ref, const char *name)
    {
        const QDBusMessage reply = call(ref, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {kAccessible, QString::fromLatin1(name)});
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    }

    QString name(const Ref &ref) { return property(ref, "Name"); }
    QString role(const Ref &ref)
    {
        return call(ref, kAccessible, QStringLiteral("GetRoleName")).arguments().value(0).toString();
    }

    bool hasState(const Ref &ref, int state)
    {
        QList<uint> bits;
        call(ref, kAccessible, QStringLiteral("GetState")).arguments().value(0).value<QDBusArgument>() >> bits;
        return bits.value(state / 32) & (1u << (state % 32));
    }

    QString keyBinding(const Ref &ref)
    {
        return call(ref, kAction, QStringLiteral("GetKeyBinding"), {0}).arguments().value(0).toString();
    }

    // The first object below `from`, depth first, with that role and name; an empty role matches any.
    std::optional<Ref> find(const Ref &from, const QString &wantedRole, const QString &wantedName)
    {
        for (const Ref &child : children(from)) {
            if ((wantedRole.isEmpty() || role(child) == wantedRole) && name(child) == wantedName)
                return child;
            if (std::optional<Ref> found = find(child, wantedRole, wantedName))
                return found;
        }
        return std::nullopt;
    }

    // What is read below an object, in order: every name, depth first.
    QStringList heard(const Ref &from)
    {
        QStringList names;
        for (const Ref &child : children(from)) {
            if (const QString n = name(child); !n.isEmpty())
                names.append(n);
            names += heard(child);
        }
        return names;
    }

    // Presses a control or chooses a menu item as a screen reader does. The program answers once the
    // action has run, which for a dialog is when it closes: the call does not wait for the answer.
    void doAction(const Ref &ref)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(ref.service, ref.path.path(), kAction, QStringLiteral("DoAction"));
        message.setArguments({0});
        m_bus.asyncCall(message);
    }

    // The object, once the program shows it (a failed look-up returns nothing after ten seconds).
    std::optional<Ref> waitFor(const QString &wantedRole, const QString &wantedName, std::optional<Ref> below = {})
    {
        QDeadlineTimer deadline(10000);
        do {
            if (std::optional<Ref> found = find(below.value_or(m_app), wantedRole, wantedName))
                return found;
            QTest::qWait(50);
        } while (!deadline.hasExpired());
        return std::nullopt;
    }

    std::optional<Ref> menuItem(const QString &menu, const QString &item)
    {
        const std::optional<Ref> title = waitFor(QStringLiteral("menu item"), menu);
        return title ? waitFor(QStringLiteral("menu item"), item, title) : std::nullopt;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("VERIMUND_XINPUT_SKIP"))
            QSKIP(qPrintable(qEnvironmentVariable("VERIMUND_XINPUT_SKIP")));
        qDBusRegisterMetaType<Ref>();
        qDBusRegisterMetaType<QList<Ref>>();

        // As a screen reader starting up: the accessibility bus's launcher starts on demand.
        const QString notOn = switchOnScreenReader();
        if (!notOn.isEmpty())
            QSKIP(qPrintable(notOn));
        QDBusConnection session = QDBusConnection::sessionBus();
        const QDBusReply<QString> address =
            session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        QVERIFY2(address.isValid(), qPrintable(address.error().message()));
        m_bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("a11y"));
        QVERIFY2(m_bus.isConnected(), qPrintable(m_bus.lastError().message()));

        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QStringLiteral(VERIMUND_PROGRAM), QStringList());
        QVERIFY2(m_program.waitForStarted(), qPrintable(m_program.errorString()));

        // The program joins the desktop's list of accessible applications.
        const Ref desktop{QStringLiteral("org.a11y.atspi.Registry"),
                          QDBusObjectPath("/org/a11y/atspi/accessible/root")};
        std::optional<Ref> app;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (const Ref &candidate : children(desktop)) {
                                         if (name(candidate) == QLatin1String("Verimund"))
                                             app = candidate;
                                     }
                                     return app.has_value();
                                 }()),
                                 20000);
        m_app = *app;
        QVERIFY(waitFor(QStringLiteral("frame"), QStringLiteral("Verimund v1.0")));
    }

    void cleanupTestCase()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    // The File menu as a screen reader reads it: each item by its caption, its key as its key binding.
    void fileMenu()
    {
        const QStringList items{"Open Bible", "New Notes", "Open Notes", "Exit"};
        const QStringList keys{"Ctrl+O", "Ctrl+N", "", "Ctrl+X"};
        for (qsizetype i = 0; i < items.size(); ++i) {
            std::optional<Ref> item;
            QVERIFY2(item = menuItem(QStringLiteral("File"), items[i]), qPrintable(items[i]));
            QCOMPARE(keyBinding(*item), keys[i]);
            QVERIFY(hasState(*item, kSensitive));
        }
    }

    // The tool bar is a tool bar, unnamed, its buttons in it.
    void toolBar()
    {
        std::optional<Ref> bar, open, paste, exit;
        QVERIFY(bar = waitFor(QStringLiteral("tool bar"), QString()));
        QVERIFY(open = waitFor(QStringLiteral("push button"), QStringLiteral("Openen vertaling (alleen lezen)"), bar));
        QVERIFY(hasState(*open, kSensitive));
        QVERIFY(paste = waitFor(QStringLiteral("push button"), QStringLiteral("Paste")));
        QCOMPARE(property(*paste, "Description"), QStringLiteral("Inserts Clipboard contents"));
        QVERIFY(!hasState(*paste, kSensitive));
        QVERIFY(exit = waitFor(QStringLiteral("push button"), QStringLiteral("Exit")));
        QCOMPARE(property(*exit, "Description"), QStringLiteral("Programma afsluiten"));
    }

    // New Notes chosen in the menu gives an editable text named after its window.
    void newNotes()
    {
        std::optional<Ref> newNotes, note, print;
        QVERIFY(newNotes = menuItem(QStringLiteral("File"), QStringLiteral("New Notes")));
        doAction(*newNotes);
        QVERIFY(note = waitFor(QStringLiteral("text"), QStringLiteral("Notes Editor")));
        QVERIFY(hasState(*note, kEditable));
        QVERIFY(print = menuItem(QStringLiteral("Notes"), QStringLiteral("Print...")));
        QCOMPARE(keyBinding(*print), QStringLiteral("Ctrl+P"));
    }

    // Open Bible chosen in the menu shows the open dialog; its name field takes the path, Open opens it.
    void openBible()
    {
        const QString path = corpusPath(QStringLiteral("KJV.BIB"));
        std::optional<Ref> openBible, fileName, open, bible, bibleEntry, noteEntry, searchAgain;
        QVERIFY(openBible = menuItem(QStringLiteral("File"), QStringLiteral("Open Bible")));
        doAction(*openBible);
        QVERIFY(fileName = waitFor(QStringLiteral("text"), QStringLiteral("File name:")));
        call(*fileName, QStringLiteral("org.a11y.atspi.EditableText"), QStringLiteral("SetTextContents"), {path});
        QVERIFY(open = waitFor(QStringLiteral("push button"), QStringLiteral("Open")));
        doAction(*open);
        // The window is named after the path; its text view, said right after it, has no name of its own.
        std::optional<Ref> window;
        QVERIFY(window = waitFor(QString(), path));
        QVERIFY(bible = waitFor(QStringLiteral("text"), QString(), window));
        QVERIFY(!hasState(*bible, kEditable));
        // Its window's entry in the Window menu is marked as the active one, the note's is not.
        QVERIFY(bibleEntry = menuItem(QStringLiteral("Window"), "2 " + path));
        QVERIFY(hasState(*bibleEntry, kChecked));
        QVERIFY(noteEntry = menuItem(QStringLiteral("Window"), QStringLiteral("1 Notes Editor")));
        QVERIFY(!hasState(*noteEntry, kChecked));
        QVERIFY(searchAgain = menuItem(QStringLiteral("Bible"), QStringLiteral("Search Again")));
        QCOMPARE(keyBinding(*searchAgain), QStringLiteral("F3"));
    }

    // Exit asks first; the question is read before its answers, and "Yes" ends the program.
    void exitAsksThenEnds()
    {
        std::optional<Ref> exit, box, yes;
        QVERIFY(exit = menuItem(QStringLiteral("File"), QStringLiteral("Exit")));
        doAction(*exit);
        QVERIFY(box = waitFor(QStringLiteral("dialog"), QStringLiteral("Confirm")));
        QCOMPARE(heard(*box), (QStringList{kExitQuestion, "Yes", "No"}));
        QVERIFY(yes = waitFor(QStringLiteral("push button"), QStringLiteral("Yes"), box));
        doAction(*yes);
        QVERIFY(m_program.waitForFinished(10000));
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAtspi)
#include "tst_atspi.moc"
