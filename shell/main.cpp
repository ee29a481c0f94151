#include "shell/MAIN.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A save that reaches the file-size limit must fail with a message, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verimund"));
    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
