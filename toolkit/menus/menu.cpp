// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/menus/menu.h"

#include "toolkit/commands/action.h"
#include "toolkit/focus/runner.h"
#include "toolkit/core/accel.h"
#include "toolkit/core/hint.h"
#include "toolkit/core/shortcut.h"
#include "toolkit/menus/images.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>

namespace tk {

namespace {

// Marks the menus whose items a screen reader hears through MenuItemAccessible.
const char *const kSpokenMenu = "tkSpokenMenu";
// An item's name for a screen reader where it differs from its caption.
const char *const kSpokenName = "tkSpokenName";

// An item shows its key after a tab (the menu draws it right of the caption), and Qt's own shortcut
// machinery must never see that key. A screen reader would take the whole text for the item's name, so
// this tells it the caption without its access-letter mark as the name and the key as the key binding.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // m_action is a QPointer, so once the action is deleted it reads as null and isValid turns
    // false.
    explicit MenuItemAccessible(QAction *action) : m_action(action) {}

    // Valid only while the action lives and its parent is a QMenu; the other members call menu()
    // without a null check.
    bool isValid() const override { return m_action && menu(); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(menu()); }
    // An item is a leaf: it reports no children.
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

    QAccessible::Role role() const override
    {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    // The caption is the text before the tab and the key binding the text after it. For
    // "&Open\tCtrl+O" the name is accel::plainCaption("&Open") unless a spoken name was set, and
    // the Accelerator text is "Ctrl+O".
    QString text(QAccessible::Text t) const override
    {
        const QString shown = m_action->text();
        const qsizetype tab = shown.indexOf(QLatin1Char('\t'));
        const QString caption = tab < 0 ? shown : shown.left(tab);
        if (t == QAccessible::Name) {
            const QString spoken = m_action->property(kSpokenName).toString();
            return spoken.isEmpty() ? accel::plainCaption(caption) : spoken;
        }
        if (t == QAccessible::Accelerator && tab >= 0)
            return shown.mid(tab + 1);
        return QString();
    }

    // actionGeometry is in the menu's own coordinates; shifting it by the menu's global top-left
    // gives screen coordinates.
    QRect rect() const override
    {
        QMenu *m = menu();
        return m->actionGeometry(m_action).translated(m->mapToGlobal(QPoint(0, 0)));
    }

    // Separators are reported as disabled so a screen reader treats them as not choosable.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        QMenu *m = menu();
        s.invisible = !m->isVisible() || !m_action->isVisible();
        s.focused = m->activeAction() == m_action;
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // A separator has no action to offer; any other item has just the press action.
    QStringList actionNames() const override
    {
        return m_action->isSeparator() ? QStringList() : QStringList{pressAction()};
    }

    // trigger emits triggered, which TMenu connects to TMenuItem::click for items and to the
    // extra's choose for extras.
    void doAction(const QString &name) override
    {
        if (name == pressAction() && m_action->isEnabled())
            m_action->trigger();
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        const QString key = text(QAccessible::Accelerator);
        return name == pressAction() && !key.isEmpty() ? QStringList{key} : QStringList();
    }

private:
    // Both item QActions and extras are created with the QMenu as their parent, which is how the
    // menu is found.
    QMenu *menu() const { return m_action ? qobject_cast<QMenu *>(m_action->parent()) : nullptr; }

    QPointer<QAction> m_action;
};

// Returning nullptr leaves the object to the other factories or Qt's default interface.
QAccessibleInterface *spokenMenuItem(const QString &, QObject *object)
{
    auto *action = qobject_cast<QAction *>(object);
    auto *menu = action ? qobject_cast<QMenu *>(action->parent()) : nullptr;
    // A menu's own entry in the menu bar is read as Qt reads it: its title.
    if (!menu || !menu->property(kSpokenMenu).toBool() || action == menu->menuAction())
        return nullptr;
    return new MenuItemAccessible(action);
}

// The static flag installs the factory once per process; each later menu only gets the property.
void speakItemsOf(QMenu *menu)
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(spokenMenuItem);
        installed = true;
    }
    menu->setProperty(kSpokenMenu, true);
}

} // namespace

// With row.action set, the command is looked up by name in actions, which must then be non-null; a
// null caption becomes empty so the command's caption is used.
TMenuItem::TMenuItem(const MenuItemRow &row, TActionList *actions, QObject *parent)
    : QObject(parent), m_caption(QString::fromUtf8(row.caption ? row.caption : "")), m_shortcut(row.shortcut),
      m_action(row.action ? actions->action(QString::fromUtf8(row.action)) : nullptr),
      m_imageIndex(imageOrCommands(row.imageIndex, m_action)), m_hint(hintOrCommands(row.hint, m_action)),
      m_enabled(row.enabled)
{
    setObjectName(QString::fromUtf8(row.name));
}

QString TMenuItem::caption() const
{
    // An empty own caption falls back to the bound command's caption; with no command it stays
    // empty.
    return m_caption.isEmpty() && m_action ? m_action->caption() : m_caption;
}

quint16 TMenuItem::shortcut() const
{
    // A shortcut of 0 means the command's key; an item with its own nonzero key keeps it even when
    // bound.
    return m_shortcut == 0 && m_action ? m_action->shortcut() : m_shortcut;
}

bool TMenuItem::isSeparator() const
{
    // Judged only from the item's own caption, so an item that takes its caption from a command is
    // never a separator.
    return accel::isSeparator(m_caption);
}

// Separators and items with their own handler are always enabled; a bound command is updated first
// and its state returned; otherwise the row's enabled flag decides.
bool TMenuItem::update()
{
    if (isSeparator())
        return true;
    if (m_onClick)
        return true;
    if (m_action) {
        m_action->update();
        return m_action->isEnabled();
    }
    return m_enabled;
}

void TMenuItem::click()
{
    // A handler set with setOnClick takes precedence over the command; an item with neither does
    // nothing.
    runGuarded([this] {
        if (m_onClick)
            m_onClick();
        else if (m_action)
            m_action->execute();
    });
}

// Each row yields a TMenuItem owned by this TMenu and a QAction owned by the QMenu, appended at
// the same index; layout relies on that pairing.
TMenu::TMenu(const MenuRow &row, TActionList *actions, const TImageList *images, QWidget *owner)
    : QObject(owner), m_caption(QString::fromUtf8(row.caption)), m_groupIndex(row.groupIndex),
      m_menu(new QMenu(m_caption, owner))
{
    setObjectName(QString::fromUtf8(row.name));
    m_menu->setObjectName(objectName());
    speakItemsOf(m_menu);
    m_menu->menuAction()->setStatusTip(hint::longPart(QString::fromUtf8(row.hint ? row.hint : "")));
    for (const MenuItemRow &itemRow : row.items) {
        auto *item = new TMenuItem(itemRow, actions, this);
        auto *qaction = new QAction(m_menu);
        qaction->setObjectName(item->objectName());
        if (item->isSeparator()) {
            qaction->setSeparator(true);
        } else {
            // Icons are set only when an image list is given and the index is not negative.
            if (images && item->imageIndex() >= 0)
                qaction->setIcon(images->icon(item->imageIndex()));
            qaction->setStatusTip(hint::longPart(item->hint()));
            // Separators get no triggered connection, so they never click.
            connect(qaction, &QAction::triggered, item, &TMenuItem::click);
        }
        item->m_qaction = qaction;
        m_menu->addAction(qaction);
        m_items.append(item);
    }
    connect(m_menu, &QMenu::aboutToShow, this, &TMenu::refresh);
    // Lays out once now so captions and keys are set before the menu first opens.
    layout();
}

TMenuItem *TMenu::item(const QString &name) const
{
    // Linear search; the first item with the name wins.
    for (TMenuItem *i : m_items) {
        if (i->objectName() == name)
            return i;
    }
    return nullptr;
}

void TMenu::setExtras(const QList<Extra> &extras)
{
    // Every earlier extra, its separator included, is deleted before the new ones are added below
    // the items; an empty list adds no separator.
    qDeleteAll(m_extraActions);
    m_extraActions.clear();
    if (extras.isEmpty()) {
        layout();
        return;
    }
    auto *separator = m_menu->addSeparator();
    m_extraActions.append(separator);
    for (const Extra &extra : extras) {
        // The text stays empty here; layout fills it from data with its access letter.
        auto *action = m_menu->addAction(QString());
        action->setData(extra.caption);
        action->setProperty(kSpokenName, extra.spokenName);
        // Only the checked entry shows a mark; the others show nothing in its place.
        action->setCheckable(extra.checked);
        action->setChecked(extra.checked);
        // choose is copied into the lambda, so it outlives the Extra passed in.
        connect(action, &QAction::triggered, this, [choose = extra.choose] { runGuarded(choose); });
        m_extraActions.append(action);
    }
    layout();
}

void TMenu::refresh()
{
    // The open handler runs first so it can change captions or call setExtras before the layout
    // and the enabled states are computed.
    if (m_onOpen)
        m_onOpen();
    layout();
    for (TMenuItem *item : m_items) {
        if (!item->isSeparator())
            item->qaction()->setEnabled(item->update());
    }
}

void TMenu::layout()
{
    // Items and then extras go into one caption list, separators as "-", so access letters and
    // hidden separators are chosen across the whole menu at matching indices.
    QStringList captions;
    QList<QAction *> actions;
    for (TMenuItem *item : m_items) {
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->caption());
        actions.append(item->qaction());
    }
    for (QAction *extra : m_extraActions) {
        captions.append(extra->isSeparator() ? QStringLiteral("-") : extra->data().toString());
        actions.append(extra);
    }
    const QStringList lettered = accel::withAccessLetters(captions);
    const QList<bool> hidden = accel::hiddenSeparators(captions);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction *action = actions[i];
        action->setVisible(!hidden[i]);
        if (action->isSeparator())
            continue;
        // Indices past m_items belong to extras, which show no key.
        const TMenuItem *item = i < m_items.size() ? m_items[i] : nullptr;
        const QString key = item ? shortcut::text(item->shortcut()) : QString();
        // If lettered[i] is "&Open" and shortcut::text gives "Ctrl+O", the text becomes
        // "&Open\tCtrl+O"; that tab is what MenuItemAccessible splits on.
        action->setText(key.isEmpty() ? lettered[i] : lettered[i] + QLatin1Char('\t') + key);
    }
}

TMainMenu::TMainMenu(const QString &name, Rows<MenuRow> menus, TActionList *actions, const TImageList *images,
                     QWidget *owner)
    : QObject(owner)
{
    setObjectName(name);
    // Menus are created in the rows' order, each parented to owner rather than to this object;
    // nothing here sorts them.
    for (const MenuRow &row : menus)
        m_menus.append(new TMenu(row, actions, images, owner));
}

TMenu *TMainMenu::menu(const QString &name) const
{
    for (TMenu *m : m_menus) {
        if (m->objectName() == name)
            return m;
    }
    return nullptr;
}

TMenuItem *TMainMenu::item(const QString &name) const
{
    // Searches menus in order and returns the first item with the name, or nullptr.
    for (TMenu *m : m_menus) {
        if (TMenuItem *i = m->item(name))
            return i;
    }
    return nullptr;
}

} // namespace tk
