// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/application.h"

#include "toolkit/idle.h"
#include "toolkit/keydispatch.h"
#include "toolkit/core/apperror.h"
#include "toolkit/focus/runner.h"
#include "toolkit/boxes/boxes.h"
#include "toolkit/windows/forms.h"

#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QSettings>
#include <QStyleOptionTitleBar>
#include <QTimer>

namespace tk {

namespace {

// The desktop's timing of tips and highlighting of menu items, and child-window title bars that show their caption
// exactly.
class PlatformStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        // As on the desktop, a disabled menu item is highlighted too, and the status bar shows its hint.
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        // Every tip waits its 500 ms, also right after another has gone (Qt would show the next at once).
        if (hint == SH_ToolTip_FallAsleepDelay)
            return 0;
        // Alt pressed and let go alone highlights the first menu title, as on the desktop.
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // The menu title that the keyboard has reached (Alt or F10, no menu open) shows highlighted, as on
        // the desktop; Fusion highlights a title only while its menu is open.
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && option->state.testFlag(State_Selected)) {
            QStyleOptionMenuItem shown = *qstyleoption_cast<const QStyleOptionMenuItem *>(option);
            shown.state |= State_Sunken;
            QProxyStyle::drawControl(element, &shown, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        // Qt's child-window title bar takes "[*]" in the title for its modified mark.
        const auto *child = qobject_cast<const TMDIChildForm *>(widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionTitleBar *>(option);
        if (control == CC_TitleBar && child && bar && !child->caption().isNull()) {
            QStyleOptionTitleBar shown = *bar;
            const int width = subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget).width();
            shown.text = bar->fontMetrics.elidedText(child->caption(), Qt::ElideRight, width);
            QProxyStyle::drawComplexControl(control, &shown, painter, widget);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
};

// A modal box or dialog blocks every other window of the program: one that the window manager has
// minimised comes back at once, so the program never waits on a box the user cannot see.
class ModalKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(object);
        if (event->type() == QEvent::WindowStateChange && widget && widget->isWindow() && widget->isModal()
            && widget->isMinimized()) {
            QTimer::singleShot(0, widget, [widget] {
                if (!widget->isVisible() || !widget->isMinimized())
                    return;
                widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
                widget->show();
                widget->raise();
                widget->activateWindow();
            });
        }
        return false;
    }
};

} // namespace

// The program reads no command line: Qt is given the program's name only, so that none of its own
// options (-reverse, -style, -qwindowtitle, ...) changes the program either.
static int &programNameOnly(int argc)
{
    static int count;
    count = qMin(argc, 1);
    return count;
}

TApplication::TApplication(int &argc, char **argv) : QApplication(programNameOnly(argc), argv)
{
    // The program keeps nothing between runs. Qt's own dialogs keep a history in the user's settings:
    // point those at a folder under a device file, which no one (root included) can create, so they
    // are neither read nor written.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/settings"));
    setStyle(new PlatformStyle);
    setFailureReporter(&boxes::showError);
    installKeyDispatch(*this);
    installIdleWork(*this);
    installEventFilter(new ModalKeeper(this));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // The backstop: actions run through runGuarded, which shows failures where they happen.
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError &error) {
        boxes::showError(error.message());
    } catch (const std::exception &error) {
        boxes::showError(QString::fromLocal8Bit(error.what()));
    }
    return true;
}

} // namespace tk
