#include "toolkit/application.h"

#include "toolkit/action.h"
#include "toolkit/boxes.h"
#include "toolkit/core/accel.h"
#include "toolkit/core/apperror.h"
#include "toolkit/core/dispatch.h"
#include "toolkit/core/hint.h"
#include "toolkit/core/shortcut.h"
#include "toolkit/focus.h"
#include "toolkit/forms.h"
#include "toolkit/menu.h"
#include "toolkit/runner.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QSettings>
#include <QStatusBar>
#include <QStyleOptionTitleBar>
#include <QTimer>

namespace tk {

namespace {

const char *const kShowsTip = "tkShowsTip";
const char *const kHint = "tkHint";

// The desktop's timing of tips, and child-window title bars that show their caption exactly.
class PlatformStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return 2500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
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

TMDIChildForm *childFormOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *form = qobject_cast<TMDIChildForm *>(w))
            return form;
    }
    return nullptr;
}

QList<quint16> shortcutsOf(const TActionList *list)
{
    QList<quint16> codes;
    if (list) {
        for (const TAction *action : list->actions())
            codes.append(action->shortcut());
    }
    return codes;
}

// One owner of every key that goes down in the frame or its child windows.
class KeyDispatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *widget = qobject_cast<QWidget *>(object);
            return widget && !widget->property(kShowsTip).toBool();
        }
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        // Under X a key reaches the filter for the window and again for the focused widget, and an unused
        // key is offered to the widget's parents: act on the focused widget's delivery only.
        // With no focus widget (no child window open) keys go to the active window itself.
        auto *widget = qobject_cast<QWidget *>(object);
        QWidget *receiver = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        TMDIFrame *frame = TMDIFrame::mainFrame();
        if (!widget || !frame || widget != receiver || widget->window() != frame)
            return false;
        // The menu bar may hold the keyboard (keyboard menu mode): the keys still belong to the control
        // that had the focus before it.
        QWidget *focus = focusedControl();
        auto *key = static_cast<QKeyEvent *>(event);
        const quint16 code = shortcut::fromKey(key->key(), key->modifiers());

        if (event->type() == QEvent::ShortcutOverride) {
            // Qt's own shortcuts never fire: the dispatch decides. Alt with a letter that the frame's access
            // buttons do not own stays with the menu bar's access letters.
            if ((code & shortcut::Alt) && !(code & shortcut::Ctrl) && !ownsAltLetter(frame, focus, code))
                return false;
            event->accept();
            return true;
        }
        return dispatch(frame, focus, code);
    }

private:
    static QList<quint16> accessLetters(TMDIFrame *frame)
    {
        QList<quint16> codes;
        for (QAbstractButton *button : frame->accessButtons()) {
            const QChar letter = accel::accessLetter(button->text()).toUpper();
            const bool usable = button->isVisible() && button->isEnabled();
            codes.append(usable && !letter.isNull() ? shortcut::fromKey(letter.unicode(), Qt::NoModifier) : 0);
        }
        return codes;
    }

    static bool ownsAltLetter(TMDIFrame *frame, QWidget *focus, quint16 code)
    {
        return !childFormOf(focus) && accessLetters(frame).contains(quint16(code & ~(shortcut::Alt | shortcut::Shift)));
    }

    static bool dispatch(TMDIFrame *frame, QWidget *focus, quint16 code)
    {
        TMDIChildForm *child = childFormOf(focus);
        dispatch::Situation situation;
        situation.childExists = !frame->childForms().isEmpty();
        situation.focusInChild = child != nullptr;
        situation.frameAcceptsInput = QApplication::activeModalWidget() == nullptr;

        QList<TMenuItem *> items;
        dispatch::Tables tables;
        for (TMenu *menu : frame->mergedMenus()) {
            for (TMenuItem *item : menu->items()) {
                items.append(item);
                tables.menuItems.append(item->isSeparator() ? quint16(0) : item->shortcut());
            }
        }
        tables.childCommands = shortcutsOf(child ? child->actionList() : nullptr);
        tables.frameCommands = shortcutsOf(frame->actionList());
        tables.accessButtons = accessLetters(frame);

        auto run = [&](dispatch::Step step, qsizetype index) {
            TActionList *list = step == dispatch::Step::ChildCommand ? child->actionList() : frame->actionList();
            bool ran = false;
            runGuarded([&] {
                ran = true; // a failure still uses the key up
                ran = list->actions()[index]->execute(focus);
            });
            return ran;
        };
        const dispatch::Decision decision = dispatch::route(code, situation, tables, run);
        switch (decision.step) {
        case dispatch::Step::ChildWindowKey:
            if ((code & 0xFF) == 0x73)
                frame->closeActiveChild();
            else
                frame->activateNextChild(code & shortcut::Shift);
            return true;
        case dispatch::Step::MenuItem: {
            TMenuItem *item = items[decision.index];
            for (TMenu *menu : frame->mergedMenus()) {
                if (menu->items().contains(item))
                    menu->refresh();
            }
            if (item->qaction()->isEnabled())
                item->click();
            return true;
        }
        case dispatch::Step::AccessButton:
            frame->accessButtons()[decision.index]->click();
            return true;
        case dispatch::Step::ChildCommand:
        case dispatch::Step::FrameCommand:
            return true;
        case dispatch::Step::FocusedControl:
            return false;
        }
        return false;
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

// While no menu is open, the status bar follows the pointer: the hint of the control under it or of the
// nearest control around it that has one.
void updatePointerHint()
{
    TMDIFrame *frame = TMDIFrame::mainFrame();
    // While a menu is open or a top-level menu highlighted, the status bar shows the menus' hints.
    if (!frame || !frame->isVisible() || QApplication::activePopupWidget() || frame->menuBar()->activeAction())
        return;
    QString text;
    for (QWidget *w = QApplication::widgetAt(QCursor::pos()); w && w->window() == frame; w = w->parentWidget()) {
        const QVariant hint = w->property(kHint);
        if (hint.isValid()) {
            text = hint::longPart(hint.toString());
            break;
        }
    }
    if (frame->statusBar()->currentMessage() != text)
        frame->statusBar()->showMessage(text);
}

void updateOnIdle()
{
    const QWidget *modal = QApplication::activeModalWidget();
    for (TActionList *list : TActionList::all()) {
        const auto *owner = qobject_cast<const QWidget *>(list->parent());
        if (owner && owner->isVisible() && (!modal || owner->window() == modal))
            list->updateVisible();
    }
    updatePointerHint();
}

} // namespace

void installPlatform(QApplication &app)
{
    // The program keeps nothing between runs. Qt's own dialogs keep a history in the user's settings:
    // point those at a folder under a device file, which no one (root included) can create, so they
    // are neither read nor written.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/verimund"));
    app.setStyle(new PlatformStyle);
    app.installEventFilter(new KeyDispatch(&app));
    app.installEventFilter(new ModalKeeper(&app));
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app, &updateOnIdle);
}

void setShowsTip(QWidget *control, const QString &tip)
{
    control->setToolTip(tip);
    control->setToolTipDuration(2500);
    control->setProperty(kShowsTip, true);
}

void setHint(QWidget *control, const QString &hint)
{
    control->setProperty(kHint, hint);
}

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
    installPlatform(*this);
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
