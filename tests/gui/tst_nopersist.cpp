// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "corpus.h"
#include "guitest.h"
#include "shell/MAIN.h"
#include "shell/program.h"

#include <QDirIterator>
#include <QTemporaryDir>

namespace {

// Everything below a folder, as paths relative to it.
QStringList treeOf(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(root).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

QTemporaryDir *home()
{
    static QTemporaryDir dir;
    return &dir;
}

} // namespace

// A whole run of the program (the open dialog used and cancelled, the About box, the boxes, Exit)
// with a fresh home folder leaves that folder as it was: nothing persists.
class TestNoPersist : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRunLeavesHomeAsItWas()
    {
        {
            Program program;
            TMainForm &form = program.mainForm();
            program.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));

            {
                FileDialogAnswer answer(corpusPath(QStringLiteral("KJV.BIB")));
                pressKey(&form, Qt::Key_O, Qt::ControlModifier);
            }
            QCOMPARE(form.childForms().size(), 1);
            {
                FileDialogAnswer cancel({});
                form.FileOpen1Execute();
            }

            whenModalShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
            form.HelpAbout1Execute();
            whenModalShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
            form.FileExit1Execute();
            QVERIFY(!form.isVisible());
        }
        QCoreApplication::processEvents();
        QCOMPARE(treeOf(home()->path()), QStringList());
    }
};

int main(int argc, char *argv[])
{
    // A fresh home, and no other place the desktop's settings could go.
    qputenv("HOME", QFile::encodeName(home()->path()));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    tk::TApplication app(argc, argv);
    TestNoPersist test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nopersist.moc"
