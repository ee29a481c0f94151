// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/application.h"
#include "toolkit/boxes/boxes.h"
#include "toolkit/windows/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QEventLoop>
#include <QTimer>
#include <QStringList>
#include <QTest>
#include <QWindow>

// GUI tests run in the program's own application object, so the key dispatch, the idle updates and
// the error box backstop are the real ones.
#define VERIMUND_GUI_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        tk::TApplication app(argc, argv);                                                                              \
        QApplication::setApplicationName(QStringLiteral("Verimund"));                                                  \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

// Lets the event loop fall idle, so that what the program does then (command updates, hints) happens.
inline void idle(int ms = 30)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Answers the program's boxes without showing them and records what they said.
class BoxRecorder
{
public:
    explicit BoxRecorder(QList<bool> answers = {}) : m_answers(std::move(answers))
    {
        tk::boxes::setAnswerHook([this](tk::boxes::Kind kind, const QString &text) {
            kinds.append(kind);
            texts.append(text);
            return m_answers.isEmpty() ? false : m_answers.takeFirst();
        });
    }
    ~BoxRecorder() { tk::boxes::setAnswerHook({}); }

    QList<tk::boxes::Kind> kinds;
    QStringList texts;

private:
    QList<bool> m_answers;
};

// Presses a key as the user does, once the window is the active one (after a dialog, say): where Qt
// delivers it, to an open menu, else to the control with the keyboard focus, else to the window.
inline void pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
        : QApplication::focusWidget()                   ? QApplication::focusWidget()
                                                        : window;
    QTest::keyClick(target, key, modifiers);
}

// Letters typed into a window, each through the real dispatch to its focused control.
inline void typeInto(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Runs a step once the modal box or dialog the next action opens is shown (for real keys into it); with
// `besides`, once a modal window other than that one is shown (a page the dialog `besides` opens).
template<typename Step>
void whenModalShown(Step step, const QWidget *besides = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step, besides] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != besides) {
            timer->stop();
            timer->deleteLater();
            step(modal);
        }
    });
    timer->start();
}

// Answers the next confirmation box for real: "yes" (Enter), "no" (a click on No) or "escape"; the
// box's question goes to *asked.
inline void answerConfirmation(const QString &how, QString *asked)
{
    whenModalShown([how, asked](QWidget *box) {
        *asked = box->findChild<QLabel *>(QStringLiteral("Text"))->text();
        if (how == QLatin1String("yes"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (how == QLatin1String("no"))
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("No")), Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
}

// The ways of answering a confirmation box, as test rows.
inline void confirmationAnswers()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Yes") << "yes";
    QTest::newRow("No") << "no";
    QTest::newRow("Escape") << "escape";
}

// The captions of a window's menu bar, left to right.
inline QStringList menuBarTitles(QMainWindow &window)
{
    QStringList titles;
    for (QAction *action : window.menuBar()->actions())
        titles.append(action->text());
    return titles;
}

// The name box of a file dialog as the program finds it: the dialog's one line edit (none if Qt's dialog
// has another).
inline QLineEdit *nameBoxOf(QFileDialog &dialog)
{
    const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
    return edits.size() == 1 ? edits.constFirst() : nullptr;
}

// Answers the file dialogs shown while it lives as a user who gives the path in the name box (after
// choosing the file type `filter`, if given) and presses Open or Save; with an empty path, Cancel. With
// `typed`, the path is typed into the name box over what it shows, then Enter; a dialog that stays open
// then is cancelled. The dialog's own question before it replaces a file is answered Yes. Records what
// the last dialog showed before it was answered.
struct FileDialogAnswer
{
    QString shownName;              // in the name box
    QWidget *shownParent = nullptr; // the window that owns the dialog
    QStringList shownFilters;       // the file types offered
    QString replaceQuestion;        // the dialog's own question before it replaced a file
    bool stayedOpen = false;        // after the typed name and Enter

    explicit FileDialogAnswer(const QString &path, const QString &filter = QString(), bool typed = false)
    {
        tk::TFileDialog::setShownHook([this, path, filter, typed](QFileDialog &dialog) {
            QLineEdit *name = nameBoxOf(dialog);
            shownName = name ? name->text() : QString();
            shownParent = dialog.parentWidget();
            shownFilters = dialog.nameFilters();
            if (path.isEmpty()) {
                dialog.reject();
                return;
            }
            if (!filter.isEmpty())
                dialog.selectNameFilter(filter);
            auto *poll = new QTimer(&dialog);
            QObject::connect(poll, &QTimer::timeout, [this, poll] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    auto *box = qobject_cast<QMessageBox *>(w);
                    if (box && box->isVisible()) {
                        poll->stop();
                        replaceQuestion = box->text();
                        box->button(QMessageBox::Yes)->click();
                    }
                }
            });
            poll->start(20);
            if (typed && name) {
                // Typed where the user's focus is: the name box of the active dialog (Qt puts the names
                // selected in the list into the box only while the focus is elsewhere).
                QApplication::setActiveWindow(&dialog);
                name->setFocus(Qt::MouseFocusReason);
                name->selectAll();
                QTest::keyClicks(name, path);
                QTest::keyClick(name, Qt::Key_Return);
                stayedOpen = dialog.isVisible();
                if (stayedOpen)
                    dialog.reject();
                return;
            }
            // As a name typed over the one shown: the dialog goes to the path's folder and shows the name
            // in the box (Qt leaves the box alone while it has the focus).
            if (name)
                name->clearFocus();
            dialog.selectFile(path);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    }
    ~FileDialogAnswer() { tk::TFileDialog::setShownHook({}); }
    FileDialogAnswer(const FileDialogAnswer &) = delete;
    FileDialogAnswer &operator=(const FileDialogAnswer &) = delete;
};
