// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/menus/toolbar.h"

#include "toolkit/commands/action.h"
#include "toolkit/menus/hints.h"
#include "toolkit/focus/runner.h"
#include "toolkit/core/accel.h"
#include "toolkit/core/hint.h"
#include "toolkit/menus/images.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolButton>

namespace tk {

namespace {
constexpr int kButtonHeight = 24;
constexpr int kControlTop = 2;
constexpr int kPictureGap = 4;

// A screen reader hears the tool bar as one (Qt would call our frame of fixed places a frame).
QAccessibleInterface *toolBarAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(TToolBar::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<TToolBar *>(object), QAccessible::ToolBar);
    return nullptr;
}
} // namespace

TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::setPictures(const QPixmap &normal, const QPixmap &disabled)
{
    m_normal = normal;
    m_disabled = disabled;
    update();
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

    // Picture at the left, the caption a few pixels right of it, the two centred together.
    const QPixmap &picture = isEnabled() ? m_normal : m_disabled;
    const QSize pictureSize = picture.deviceIndependentSize().toSize();
    const int textWidth = fontMetrics().horizontalAdvance(accel::plainCaption(text()));
    const int total = pictureSize.width() + kPictureGap + textWidth;
    const int left = (width() - total) / 2 + (isDown() ? 1 : 0);
    const int top = (height() - pictureSize.height()) / 2 + (isDown() ? 1 : 0);
    painter.drawPixmap(left, top, picture);
    const QRect textRect(left + pictureSize.width() + kPictureGap, isDown() ? 1 : 0, textWidth + 2, height());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
}

TToolBar::TToolBar(Rows<ToolRow> rows, TActionList *actions, const TImageList *images, QWidget *parent)
    : QFrame(parent), m_actions(actions)
{
    static const bool accessible = [] {
        QAccessible::installFactory(toolBarAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("ToolBar"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFixedHeight(34);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    for (const ToolRow &row : rows) {
        TAction *action = row.action ? actions->action(QString::fromUtf8(row.action)) : nullptr;
        if (row.kind == ToolRow::Button) {
            auto *button = new QToolButton(this);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setIconSize(QSize(16, 16));
            bind(button, row);
            const int image = imageOrCommands(row.imageIndex, action);
            if (images && image >= 0)
                button->setIcon(images->icon(image));
        } else if (row.kind == ToolRow::SpeedButton) {
            auto *button = new TSpeedButton(this);
            if (action) {
                button->setText(action->caption());
                // The access letter is the key dispatch's business: Qt made it a shortcut of the button's
                // own, which would take the key even from a child window's text view.
                button->setShortcut(QKeySequence());
            }
            bind(button, row);
            button->setFixedSize(row.width, kButtonHeight);
        } else if (row.kind == ToolRow::Splitter) {
            auto *gap = new QWidget(this);
            gap->setObjectName(QString::fromUtf8(row.name));
            gap->setCursor(Qt::SplitHCursor);
            gap->setGeometry(row.x, kControlTop, row.width, kButtonHeight);
        }
        // A separator is an empty gap of its width.
    }
}

void TToolBar::bind(QAbstractButton *button, const ToolRow &row)
{
    button->setObjectName(QString::fromUtf8(row.name));
    button->setGeometry(row.x, kControlTop, row.width, kButtonHeight);
    TAction *action = row.action ? m_actions->action(QString::fromUtf8(row.action)) : nullptr;
    const QString hint = hintOrCommands(row.hint, action);
    if (!hint.isEmpty()) {
        setHint(button, hint);
        setShowsTip(button, hint::tip(hint, action ? action->shortcut() : 0));
        // A screen reader says what the tip and the status bar show; a button with a caption of its own
        // keeps that caption as its name, so that what is heard is what is seen.
        if (button->text().isEmpty())
            button->setAccessibleName(hint::shortPart(hint));
        button->setAccessibleDescription(hint::longPart(hint));
    }
    if (action) {
        action->bindControl(button);
        button->setEnabled(action->isEnabled());
        connect(action, &TAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        connect(button, &QAbstractButton::clicked, action, [action] { runGuarded([action] { action->execute(); }); });
    }
}

QAbstractButton *TToolBar::button(const QString &name) const
{
    return findChild<QAbstractButton *>(name, Qt::FindDirectChildrenOnly);
}

TSpeedButton *TToolBar::speedButton(const QString &name) const
{
    return findChild<TSpeedButton *>(name, Qt::FindDirectChildrenOnly);
}

void TToolBar::setOnClick(const QString &name, std::function<void()> handler)
{
    QAbstractButton *control = button(name);
    connect(control, &QAbstractButton::clicked, this, [handler = std::move(handler)] { runGuarded(handler); });
}

} // namespace tk
