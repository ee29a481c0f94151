#pragma once

#include "toolkit/application.h"
#include "toolkit/boxes.h"

#include <QApplication>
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
