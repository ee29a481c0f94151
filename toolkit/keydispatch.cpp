// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/keydispatch.h"

#include "toolkit/commands/action.h"
#include "toolkit/focus/focus.h"
#include "toolkit/focus/runner.h"
#include "toolkit/core/accel.h"
#include "toolkit/core/dispatch.h"
#include "toolkit/core/shortcut.h"
#include "toolkit/menus/menu.h"
#include "toolkit/focus/frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>

#include <utility>

namespace tk {

namespace {

QMdiSubWindow *childWindowOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *child = qobject_cast<QMdiSubWindow *>(w))
            return child;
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

QList<quint16> accessLetters(const Frame *frame)
{
    QList<quint16> codes;
    for (QAbstractButton *button : frame->accessButtons()) {
        const QChar letter = accel::accessLetter(button->text()).toUpper();
        const bool usable = button->isVisible() && button->isEnabled();
        codes.append(usable && !letter.isNull() ? shortcut::fromKey(letter.unicode(), Qt::NoModifier) : 0);
    }
    return codes;
}

bool ownsAltLetter(const Frame *frame, QWidget *focus, quint16 code)
{
    return !childWindowOf(focus) && accessLetters(frame).contains(quint16(code & ~(shortcut::Alt | shortcut::Shift)));
}

bool dispatchKey(Frame *frame, QWidget *focus, quint16 code)
{
    QMdiSubWindow *child = childWindowOf(focus);
    TActionList *childCommands = TActionList::ownedBy(child);
    dispatch::Situation situation;
    situation.childExists = frame->hasChildWindows();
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
    tables.childCommands = shortcutsOf(childCommands);
    tables.frameCommands = shortcutsOf(frame->actionList());
    tables.accessButtons = accessLetters(frame);

    auto run = [&](dispatch::Step step, qsizetype index) {
        TActionList *list = step == dispatch::Step::ChildCommand ? childCommands : frame->actionList();
        bool ran = false;
        runGuarded([&] {
            ran = true; // a failure still uses the key up
            ran = list->actions()[index]->execute();
        });
        return ran;
    };
    const dispatch::Decision decision = dispatch::route(code, situation, tables, run);
    switch (decision.step) {
    case dispatch::Step::ChildWindowKey:
        switch (decision.childWindowAction) {
        case dispatch::ChildWindowAction::Close:
            frame->closeActiveChild();
            break;
        case dispatch::ChildWindowAction::Next:
            frame->activateNextChild();
            break;
        case dispatch::ChildWindowAction::Previous:
            frame->activatePreviousChild();
            break;
        case dispatch::ChildWindowAction::None:
            break;
        }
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

class KeyDispatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_altAlone = false;
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress
            && event->type() != QEvent::KeyRelease)
            return false;
        // An open menu takes every key; one it has no use for it passes to the menu bar, where it must
        // not reach a command behind the menu either.
        if (QApplication::activePopupWidget())
            return false;
        // Under X a key reaches the filter for the window and again for the focused widget, and an unused
        // key is offered to the widget's parents: act on the focused widget's delivery only.
        // With no focus widget (no child window open) keys go to the active window itself.
        auto *widget = qobject_cast<QWidget *>(object);
        QWidget *receiver = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        Frame *frame = Frame::current();
        if (!widget || !frame || widget != receiver || widget->window() != frame->frameWindow())
            return false;
        // The menu bar may hold the keyboard (keyboard menu mode): the keys still belong to the control
        // that had the focus before it.
        QWidget *focus = focusedControl();
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() != QEvent::ShortcutOverride && watchAlt(frame, key))
            return false;
        if (event->type() == QEvent::KeyRelease)
            return false;
        const quint16 code = shortcut::fromKey(key->key(), key->modifiers());

        if (event->type() == QEvent::ShortcutOverride) {
            // Qt's own shortcuts never fire: the dispatch decides. Alt with a letter that the frame's access
            // buttons do not own stays with the menu bar's access letters.
            if ((code & shortcut::Alt) && !(code & shortcut::Ctrl) && !ownsAltLetter(frame, focus, code))
                return false;
            event->accept();
            return true;
        }
        // While the menu bar holds the keyboard (Alt alone, F10) its titles take the keys, as an open menu
        // does; Escape and F10 leave it, and the keyboard goes back where it was.
        if (frame->menuBarHasKeyboard()) {
            if (code != shortcut::F10 && key->key() != Qt::Key_Escape)
                return false;
            frame->leaveMenuBar();
            return true;
        }
        if (dispatchKey(frame, focus, code))
            return true;
        // F10, which no window claims, enters the menu bar as on the desktop: its first title highlighted.
        return code == shortcut::F10 && frame->enterMenuBar();
    }

private:
    // Alt pressed and let go with no other key or click between enters the menu bar, or leaves it, as on
    // the desktop (Qt's menu bar sees Alt only on its own window, not from a control inside it). True
    // for a key event of Alt, which the dispatch then passes on.
    bool watchAlt(Frame *frame, const QKeyEvent *key)
    {
        if (key->key() != Qt::Key_Alt) {
            if (key->type() == QEvent::KeyPress)
                m_altAlone = false;
            return false;
        }
        if (!key->spontaneous())
            return true;
        if (key->type() == QEvent::KeyPress) {
            m_altAlone = key->modifiers() == Qt::AltModifier;
            m_menuBarHadKeyboard = frame->menuBarHasKeyboard();
        } else if (std::exchange(m_altAlone, false)) {
            // Once Qt's menu bar has seen the key too: where it has acted itself, nothing is left to do.
            const bool had = m_menuBarHadKeyboard;
            QTimer::singleShot(0, this, [had] {
                Frame *frame = Frame::current();
                if (!frame || frame->menuBarHasKeyboard() != had)
                    return;
                if (had)
                    frame->leaveMenuBar();
                else
                    frame->enterMenuBar();
            });
        }
        return true;
    }

    bool m_altAlone = false;
    bool m_menuBarHadKeyboard = false;
};

} // namespace

void installKeyDispatch(QApplication &app)
{
    app.installEventFilter(new KeyDispatch(&app));
}

} // namespace tk
