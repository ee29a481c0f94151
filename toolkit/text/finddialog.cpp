// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text/finddialog.h"

#include "toolkit/focus/focus.h"
#include "toolkit/focus/runner.h"
#include "toolkit/focus/textview.h"
#include "toolkit/boxes/modal.h"
#include "toolkit/boxes/placement.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tk {

TFindDialog::TFindDialog(QWidget *owner) : QDialog(owner)
{
    // A window of its own above the owner's window (its transient parent), with a title and a close box.
    setWindowFlags(modal::kFixedDialogFlags);
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto *label = new QLabel(QStringLiteral("Fi&nd what:"));
    m_findText = new QLineEdit;
    m_findText->setObjectName(QStringLiteral("FindText"));
    m_findText->setMaxLength(MaxFindTextLength);
    m_findText->setMinimumWidth(m_findText->fontMetrics().averageCharWidth() * 28);
    label->setBuddy(m_findText);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(m_findText, 1);

    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"));
    m_wholeWord->setObjectName(QStringLiteral("WholeWord"));
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"));
    m_matchCase->setObjectName(QStringLiteral("MatchCase"));
    auto *checks = new QVBoxLayout;
    checks->addStretch();
    checks->addWidget(m_wholeWord);
    checks->addWidget(m_matchCase);

    auto *direction = new QGroupBox(QStringLiteral("Direction"));
    direction->setObjectName(QStringLiteral("Direction"));
    m_up = new QRadioButton(QStringLiteral("&Up"), direction);
    m_up->setObjectName(QStringLiteral("Up"));
    m_down = new QRadioButton(QStringLiteral("&Down"), direction);
    m_down->setObjectName(QStringLiteral("Down"));
    m_down->setChecked(true);
    auto *directions = new QHBoxLayout(direction);
    directions->addWidget(m_up);
    directions->addWidget(m_down);

    auto *choices = new QHBoxLayout;
    choices->addLayout(checks);
    choices->addStretch();
    choices->addWidget(direction);

    auto *left = new QVBoxLayout;
    left->addLayout(textRow);
    left->addLayout(choices);

    m_findNextButton = new QPushButton(QStringLiteral("&Find Next"));
    m_findNextButton->setObjectName(QStringLiteral("FindNext"));
    m_findNextButton->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_findNextButton);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_findText, m_wholeWord);
    setTabOrder(m_wholeWord, m_matchCase);
    setTabOrder(m_matchCase, m_up);
    setTabOrder(m_up, m_down);
    setTabOrder(m_down, m_findNextButton);
    setTabOrder(m_findNextButton, m_cancel);

    // As on the desktop, Tab enters the direction group at the chosen button; the arrows move the choice.
    for (QRadioButton *button : {m_up, m_down})
        connect(button, &QRadioButton::toggled, this, &TFindDialog::tabStopOnChosenDirection);
    tabStopOnChosenDirection();

    connect(m_findNextButton, &QPushButton::clicked, this, &TFindDialog::findNext);
    // Cancel, Escape and the close box all reject, which hides the dialog.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (owner)
        owner->installEventFilter(this);
}

void TFindDialog::Execute()
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    show();
    raise();
    activateWindow();
    // As the desktop's dialog does: the remembered text comes up selected, so typing replaces it.
    m_findText->setFocus(Qt::ActiveWindowFocusReason);
    m_findText->selectAll();
}

void TFindDialog::closeDialog()
{
    reject();
}

void TFindDialog::closeDialogLater()
{
    QMetaObject::invokeMethod(this, &TFindDialog::closeDialog, Qt::QueuedConnection);
}

QString TFindDialog::findText() const
{
    return m_findText->text();
}

TFindDialog::FindOptions TFindDialog::options() const
{
    FindOptions result;
    result.setFlag(frDown, m_down->isChecked());
    result.setFlag(frFindNext, m_findNextFlag);
    result.setFlag(frWholeWord, m_wholeWord->isChecked());
    result.setFlag(frMatchCase, m_matchCase->isChecked());
    return result;
}

void TFindDialog::setOptions(FindOptions options)
{
    (options & frDown ? m_down : m_up)->setChecked(true);
    m_findNextFlag = options.testFlag(frFindNext);
    m_wholeWord->setChecked(options.testFlag(frWholeWord));
    m_matchCase->setChecked(options.testFlag(frMatchCase));
}

void TFindDialog::setOnFind(std::function<void()> onFind)
{
    m_onFind = std::move(onFind);
}

void TFindDialog::setTarget(TTextView *target)
{
    m_target = target;
    m_targetWidget = target ? target->viewWidget() : nullptr;
    setActsOn(this, target);
}

TTextView *TFindDialog::target() const
{
    return m_targetWidget ? m_target : nullptr;
}

void TFindDialog::setVisible(bool visible)
{
    if (visible == isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    if (visible) {
        // Where it was when it closed; the first time centred over the owner's window.
        if (!placement::toLastPlace(this) && parentWidget()) {
            adjustSize();
            placement::centre(this, parentWidget()->window()->frameGeometry());
        }
        QDialog::setVisible(true);
        return;
    }
    const bool wasActive = isActiveWindow();
    QDialog::setVisible(false);
    // As on the desktop the input goes back to the owner's window (and there to its focused control).
    QWidget *owner = parentWidget();
    if (wasActive && owner && owner->window()->isVisible())
        owner->window()->activateWindow();
}

bool TFindDialog::eventFilter(QObject *object, QEvent *event)
{
    // Closing the owner closes the dialog with it. A child window also hides for a moment as it is
    // minimised, maximised or restored, and is shown again: that closes nothing.
    if (object == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous() && isVisible()) {
        QTimer::singleShot(0, this, [this] {
            if (parentWidget() && !parentWidget()->isVisible())
                closeDialog();
        });
    }
    return QDialog::eventFilter(object, event);
}

void TFindDialog::tabStopOnChosenDirection()
{
    for (QRadioButton *button : {m_up, m_down}) {
        const Qt::FocusPolicy policy = button->focusPolicy();
        button->setFocusPolicy(button->isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                   : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

void TFindDialog::findNext()
{
    m_findNextFlag = true;
    const std::function<void()> onFind = m_onFind;
    if (onFind)
        runGuarded(onFind);
}

} // namespace tk
