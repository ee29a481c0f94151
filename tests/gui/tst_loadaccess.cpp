// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a load tells a screen reader, seen in-process as Qt's accessibility bridge would send it on: the
// test switches screen-reader support on (at-spi2-core's bus launcher starts on a private session bus),
// so that Qt's bridge is active, and records the accessibility events a load sends.
// Run under an X server of its own and a private session bus: run-under-x dbus-run-session -- tst_loadaccess.
#include "corpus.h"
#include "screenreader.h"
#include "memofile/memofile.h"
#include "toolkit/text/memo.h"

#include <QAccessible>
#include <QTest>

namespace {

// The events of the text view: their kind, and the characters a text change carries.
struct Heard
{
    QAccessible::Event type;
    qsizetype characters;
    int caret;
};

QList<Heard> g_heard;

void record(QAccessibleEvent *event)
{
    qsizetype characters = 0;
    int caret = -1;
    switch (event->type()) {
    case QAccessible::TextInserted:
        characters = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted().size();
        break;
    case QAccessible::TextRemoved:
        characters = static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved().size();
        break;
    case QAccessible::TextUpdated: {
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        characters = update->textInserted().size() + update->textRemoved().size();
        break;
    }
    case QAccessible::TextCaretMoved:
        caret = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
        break;
    default:
        break;
    }
    if (qobject_cast<tk::TMemo *>(event->object()))
        g_heard.append({event->type(), characters, caret});
}

} // namespace

class TestLoadAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("VERIMUND_XINPUT_SKIP"))
            QSKIP(qPrintable(qEnvironmentVariable("VERIMUND_XINPUT_SKIP")));
        const QString notOn = switchOnScreenReader();
        if (!notOn.isEmpty())
            QSKIP(qPrintable(notOn));
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
        QAccessible::installUpdateHandler(record);
    }

    // A whole Bible, and a line of 200 KB: the load tells of the caret at the start, and no event
    // carries the text (Qt's text control would send all of it in one, and the bridge one message of it).
    void loadSendsNoTextInAnEvent_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("a Bible") << QStringLiteral("KJV.BIB");
        QTest::newRow("one long line") << QStringLiteral("edge/long-line.txt");
    }
    void loadSendsNoTextInAnEvent()
    {
        QFETCH(QString, file);
        tk::TMemo memo;
        memo.resize(400, 300);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.setPlainText(QStringLiteral("an old text"));
        g_heard.clear();

        memofile::LoadTextFile(memo, corpusPath(file));
        QVERIFY(!memo.isEmpty());
        qsizetype carried = 0;
        bool caretAtStart = false;
        for (const Heard &heard : std::as_const(g_heard)) {
            carried += heard.characters;
            caretAtStart = caretAtStart || (heard.type == QAccessible::TextCaretMoved && heard.caret == 0);
        }
        QCOMPARE(carried, 0);
        QVERIFY(caretAtStart);
    }
};

QTEST_MAIN(TestLoadAccess)
#include "tst_loadaccess.moc"
