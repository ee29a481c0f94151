#pragma once

#include <QApplication>

namespace tk {

/// Gives the application the platform's behaviour: the key dispatch, the idle updates of commands and of
/// the frame's status-bar hint, tips only on tool-bar controls, shown after 500 ms for 2500 ms, and no
/// settings kept by the toolkit's own dialogs.
void installPlatform(QApplication &app);

/// Marks a control that shows its tip.
void setShowsTip(QWidget *control, const QString &tip);
/// The hint whose long part the status bar shows while the pointer is over the control.
void setHint(QWidget *control, const QString &hint);

// The program's application object: a failure that reaches the event loop is shown in the error box.
// It reads no command line: the arguments after the program's name are left unread, Qt's own included.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace tk
