#include "shell/MAIN.h"
#include "shell/about.h"
#include "toolkit/application.h"

#include <csignal>

int main(int argc, char *argv[])
{
    // A save that reaches the file-size limit must fail with a message, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);

    tk::TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verimund"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.6"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/gear.svg")));
    TMainForm MainForm;
    TAboutBox AboutBox(&MainForm);
    MainForm.setAboutBox(&AboutBox);
    MainForm.show();
    return app.exec();
}
