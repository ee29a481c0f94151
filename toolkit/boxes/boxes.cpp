// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/boxes/boxes.h"

#include "toolkit/core/accel.h"
#include "toolkit/core/apperror.h"
#include "toolkit/boxes/modal.h"
#include "toolkit/boxes/placement.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace tk::boxes {

namespace {

AnswerHook &answerHook()
{
    static AnswerHook hook;
    return hook;
}

QScreen *currentScreen()
{
    if (QWidget *active = QApplication::activeWindow())
        return active->screen();
    return QGuiApplication::primaryScreen();
}

// The width a title bar needs for the title, in a bold face, and room for an icon and three buttons.
int titleWidth(const QWidget *box, const QString &title)
{
    QFont bold = box->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + 5 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

// A run without a break point wider than the text may be (a long find text, a long file name) would be cut
// off at the box's edge: a zero-width space after each of its characters lets it break anywhere.
QString breakableAnywhere(const QString &text, const QFontMetrics &metrics, int widest)
{
    QString shown;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QStringView run = QStringView(text).sliced(start, end - start);
        if (metrics.horizontalAdvance(run.toString()) <= widest) {
            shown += run;
        } else {
            for (qsizetype i = 0; i < run.size(); ++i) {
                shown += run[i];
                if (!run[i].isHighSurrogate())
                    shown += QChar(0x200B);
            }
        }
        for (; end < text.size() && text.at(end).isSpace(); ++end)
            shown += text.at(end);
        start = end;
    }
    return shown;
}

// A small dialog laid out like the desktop's message box: icon at the left, the text wrapped to at most
// half the screen's width, the buttons centred below.
class Box : public QDialog
{
public:
    Box(const QString &title, std::optional<QStyle::StandardPixmap> icon, const QString &text)
    {
        setObjectName(QStringLiteral("MessageBox"));
        setWindowTitle(title);
        setWindowFlags(modal::kFixedDialogFlags);
        setWindowModality(Qt::ApplicationModal);

        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        if (icon) {
            auto *iconLabel = new QLabel;
            iconLabel->setObjectName(QStringLiteral("Icon"));
            iconLabel->setPixmap(style()->standardIcon(*icon).pixmap(32, 32));
            iconLabel->setAlignment(Qt::AlignTop);
            row->addWidget(iconLabel);
        }
        auto *textLabel = new QLabel;
        textLabel->setObjectName(QStringLiteral("Text"));
        textLabel->setTextFormat(Qt::PlainText);
        textLabel->setWordWrap(true);
        const int widest = currentScreen()->geometry().width() / 2;
        const QString shown = breakableAnywhere(text, textLabel->fontMetrics(), widest);
        textLabel->setText(shown);
        if (shown != text)
            textLabel->setAccessibleName(text);
        textLabel->setMaximumWidth(widest);
        // As wide as its longest line: a message that fits is not broken, only a longer one wraps.
        const QRect lines = textLabel->fontMetrics().boundingRect(QRect(0, 0, widest, 0), Qt::TextWordWrap, shown);
        textLabel->setMinimumWidth(qMin(widest, lines.width()));
        row->addWidget(textLabel, 1);

        m_buttons = new QHBoxLayout;
        m_buttons->addStretch();
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(row);
        layout->addSpacing(8);
        layout->addLayout(m_buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // Wide enough for the window manager to show the whole title beside its icon and buttons.
        layout->addStrut(titleWidth(this, title));
    }

    /// The button Enter presses.
    QPushButton *addDefaultButton(const QString &caption, int result)
    {
        QPushButton *button = addButton(caption, result);
        button->setDefault(true);
        return button;
    }

    QPushButton *addButton(const QString &caption, int result)
    {
        auto *button = new QPushButton(caption);
        button->setObjectName(accel::plainCaption(caption));
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        m_buttons->insertWidget(m_buttons->count(), button);
        return button;
    }

    int run()
    {
        m_buttons->addStretch();
        layout()->activate();
        placement::centre(this, currentScreen()->geometry());
        return modal::exec(*this);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // As in the desktop's own message boxes, a button's access letter answers without Alt as well.
        const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (held == Qt::NoModifier && event->text().size() == 1) {
            const QChar letter = event->text().front().toUpper();
            for (QPushButton *button : findChildren<QPushButton *>()) {
                if (accel::accessLetter(button->text()).toUpper() == letter) {
                    button->click();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(event);
    }

private:
    QHBoxLayout *m_buttons;
};

QString applicationTitle()
{
    return QApplication::applicationName();
}

// A box that only tells, under the program's title: the stop icon for an error, none for a message, and "OK".
void tell(Kind kind, const QString &text)
{
    if (answerHook()) {
        answerHook()(kind, text);
        return;
    }
    Box box(applicationTitle(), kind == Kind::Error ? std::optional(QStyle::SP_MessageBoxCritical) : std::nullopt,
            text);
    box.addDefaultButton(QStringLiteral("OK"), QDialog::Accepted)->setFocus();
    box.run();
}

} // namespace

bool confirm(const QString &question)
{
    if (answerHook())
        return answerHook()(Kind::Confirmation, question);
    Box box(QStringLiteral("Confirm"), QStyle::SP_MessageBoxQuestion, question);
    box.addDefaultButton(QStringLiteral("&Yes"), QDialog::Accepted)->setFocus();
    box.addButton(QStringLiteral("&No"), QDialog::Rejected);
    // Escape and the close box reject: the answer "&No".
    return box.run() == QDialog::Accepted;
}

void showMessage(const QString &message)
{
    tell(Kind::Message, message);
}

void showError(const QString &message)
{
    tell(Kind::Error, withFullStop(message));
}

void setAnswerHook(AnswerHook hook)
{
    answerHook() = std::move(hook);
}

} // namespace tk::boxes
