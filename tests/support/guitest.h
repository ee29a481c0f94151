#pragma once

#include "toolkit/application.h"
#include "toolkit/boxes.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QEventLoop>
#include <QTimer>
#include <QStringList>
#include <QTest>

// GUI tests run in the program's own application object, so the key dispatch, the idle updates and
// the error box backstop are the real ones.
#define VERIMUND_GUI_TEST_MAIN(TestObject)                                                                            \
    int main(int argc, char *argv[])                                                                                  \
    {                                                                                                                 \
        tk::TApplication app(argc, argv);                                                                             \
        QApplication::setApplicationName(QStringLiteral("Verimund"));                                                \
        TestObject test;                                                                                              \
        return QTest::qExec(&test, argc, argv);                                                                       \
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

// Runs a step once the modal box or dialog the next action opens is shown (for real keys into it).
template<typename Step>
void whenModalShown(Step step)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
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
