// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "guitest.h"
#include "shell/MAIN.h"
#include "shell/program.h"

#include <QStyle>
#include <QWindow>

// The program reads no command line: not even the options Qt itself would take from it.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qtOptionsChangeNothing()
    {
        QCOMPARE(QApplication::arguments().size(), 1);
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        Program program;
        TMainForm &form = program.mainForm();
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowHandle()->title(), QStringLiteral("Verimund v1.0"));
        QVERIFY(!form.isRightToLeft());
        QCOMPARE(form.style()->name(), QApplication::style()->name());
        QVERIFY(QApplication::style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0);
    }
};

// The program is started as a user might: with Qt's own options after its name.
int main(int argc, char *argv[])
{
    char reverse[] = "-reverse";
    char titleOption[] = "-qwindowtitle";
    char title[] = "X";
    char styleOption[] = "-style";
    char style[] = "windows";
    char *programArguments[] = {argv[0], reverse, titleOption, title, styleOption, style, nullptr};
    int programCount = 6;
    tk::TApplication app(programCount, programArguments);
    QApplication::setApplicationName(QStringLiteral("Verimund"));
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
