// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "guitest.h"
#include "shell/MAIN.h"
#include "shell/about.h"
#include "shell/program.h"

#include <QPointer>

// The program's whole run: start-up, the user's work, and the order in which shut-down destroys the
// windows: the child windows, the last created first, then the About box, then the main window.
class TestProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shutDownDestroysTheWindowsInOrder()
    {
        QStringList destroyed;
        QString started;
        QTimer::singleShot(0, [&] {
            TMainForm *form = nullptr;
            TAboutBox *about = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                form = form ? form : qobject_cast<TMainForm *>(w);
                about = about ? about : qobject_cast<TAboutBox *>(w);
            }
            QVERIFY(form && about);
            started = QStringLiteral("%1, %2 children, About box %3")
                          .arg(form->windowTitle())
                          .arg(form->childForms().size())
                          .arg(about->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
            form->OpenBibleFile(QStringLiteral("/nergens/eerste.BIB"));
            form->CreateNotesEditor();
            form->OpenBibleFile(QStringLiteral("/nergens/derde.BIB"));
            const QList<tk::TMDIChildForm *> children = form->childForms();
            for (qsizetype i = 0; i < children.size(); ++i) {
                QObject::connect(children[i], &QObject::destroyed,
                                 [&destroyed, i] { destroyed.append(QStringLiteral("child %1").arg(i + 1)); });
            }
            QObject::connect(about, &QObject::destroyed,
                             [&destroyed] { destroyed.append(QStringLiteral("About box")); });
            QObject::connect(form, &QObject::destroyed,
                             [&destroyed] { destroyed.append(QStringLiteral("main window")); });
            // The close box: no question, the program ends.
            form->close();
        });
        BoxRecorder boxes;
        QCOMPARE(runProgram(), 0);
        QCOMPARE(started, QStringLiteral("Verimund v1.0, 0 children, About box hidden"));
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(destroyed, (QStringList{"child 3", "child 2", "child 1", "About box", "main window"}));
    }
};

VERIMUND_GUI_TEST_MAIN(TestProgram)
#include "tst_program.moc"
