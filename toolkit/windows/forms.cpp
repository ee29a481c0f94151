// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/windows/forms.h"

#include "toolkit/commands/action.h"
#include "toolkit/focus/focus.h"
#include "toolkit/core/accel.h"
#include "toolkit/core/menumerge.h"
#include "toolkit/core/tiling.h"
#include "toolkit/menus/menu.h"
#include "toolkit/boxes/modal.h"
#include "toolkit/focus/textview.h"
#include "toolkit/menus/toolbar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tk {

namespace {

constexpr int kListedWindows = 9;

// The child windows among the windows, in their order, that are not minimised, or that are.
template<class Keep>
QList<TMDIChildForm *> formsAmong(const QList<QMdiSubWindow *> &windows, Keep keep)
{
    QList<TMDIChildForm *> result;
    for (QMdiSubWindow *w : windows) {
        auto *form = qobject_cast<TMDIChildForm *>(w);
        if (form && keep(form))
            result.append(form);
    }
    return result;
}

QList<TMDIChildForm *> shownForms(const QList<QMdiSubWindow *> &windows)
{
    return formsAmong(windows, [](const TMDIChildForm *form) { return !form->isMinimized(); });
}

QList<TMDIChildForm *> minimisedForms(const QList<QMdiSubWindow *> &windows)
{
    return formsAmong(windows, [](const TMDIChildForm *form) { return form->isMinimized(); });
}

// The client area as screen readers see it: the child windows' background, said by no one (Qt's own
// "layered pane" tells a listener nothing whenever the focus comes back to a window), with the child
// windows below it.
class ClientAreaAccessible : public QAccessibleWidget
{
public:
    explicit ClientAreaAccessible(QMdiArea *area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return int(area()->subWindowList().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QMdiSubWindow *> windows = area()->subWindowList();
        return index >= 0 && index < windows.size() ? QAccessible::queryAccessibleInterface(windows[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(area()->subWindowList().indexOf(qobject_cast<QMdiSubWindow *>(child->object()))) : -1;
    }

private:
    QMdiArea *area() const { return static_cast<QMdiArea *>(widget()); }
};

// A child window as screen readers see it: named by its caption exactly (Qt's own interface takes "[*]",
// its modified mark, out of the title), its text view below it. A minimised one says so after its
// caption: Qt's states have no minimised flag, and Orca says of a window only its name and role.
class ChildFormAccessible : public QAccessibleWidget
{
public:
    explicit ChildFormAccessible(TMDIChildForm *form) : QAccessibleWidget(form, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        return form()->isMinimized() ? form()->caption() + QStringLiteral(", minimized") : form()->caption();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.focused = form()->isAncestorOf(QApplication::focusWidget());
        state.movable = state.sizeable = !form()->isMaximized();
        return state;
    }
    int childCount() const override { return form()->widget() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && form()->widget() ? QAccessible::queryAccessibleInterface(form()->widget()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && form()->widget() && child->object() == form()->widget() ? 0 : -1;
    }

private:
    TMDIChildForm *form() const { return static_cast<TMDIChildForm *>(widget()); }
};

QAccessibleInterface *frameAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(TMDIClient::staticMetaObject.className()))
        return new ClientAreaAccessible(static_cast<TMDIClient *>(object));
    if (className == QLatin1String(TMDIChildForm::staticMetaObject.className()))
        return new ChildFormAccessible(static_cast<TMDIChildForm *>(object));
    return nullptr;
}

} // namespace

TMDIChildForm::TMDIChildForm(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(QApplication::windowIcon());
    // Screen readers keep a window's name until told it changed.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if ((before ^ now) & Qt::WindowMinimized) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    });
    // The system menu's own Close keys would bypass the key dispatch.
    if (QMenu *menu = systemMenu()) {
        for (QAction *action : menu->actions())
            action->setShortcut(QKeySequence());
    }
}

TMDIChildForm::~TMDIChildForm()
{
    Q_EMIT destroying();
}

void TMDIChildForm::setCaption(const QString &caption)
{
    m_caption = caption;
    // Qt reads "[*]" in a window title as the place of its modified mark; doubled it stands for itself.
    // The frame's title while the window is maximised is made from this title; the title bar itself is
    // drawn from the caption (see the application's style).
    setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    Q_EMIT captionChanged(caption);
}

void TMDIChildForm::FormClose(CloseAction &)
{}

void TMDIChildForm::attach(const BoundWindow &bound)
{
    m_actions = bound.commands;
    m_menu = bound.menuBar;
}

void TMDIChildForm::closeEvent(QCloseEvent *event)
{
    CloseAction action = CloseAction::Minimize;
    FormClose(action);
    switch (action) {
    case CloseAction::Free: {
        // As on the desktop, the window that was active before this one comes next, maximised if this
        // one was; the client area would take the neighbour in creation order, restored.
        QMdiArea *area = mdiArea();
        QMdiSubWindow *next = nullptr;
        if (area && area->activeSubWindow() == this) {
            QList<QMdiSubWindow *> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
            history.removeOne(this);
            next = history.isEmpty() ? nullptr : history.constLast();
        }
        const bool maximised = isMaximized();
        QMdiSubWindow::closeEvent(event);
        deleteLater();
        if (next) {
            area->setActiveSubWindow(next);
            if (maximised)
                next->showMaximized();
        }
        return;
    }
    case CloseAction::Minimize:
        event->ignore();
        if (!isMinimized())
            showMinimized();
        return;
    case CloseAction::Hide:
        event->ignore();
        hide();
        return;
    case CloseAction::None:
        event->ignore();
        return;
    }
}

void TMDIChildForm::changeEvent(QEvent *event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // As in the desktop's frame, a window minimised from its maximised state comes back maximised.
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
    const Qt::WindowStates now = windowState();
    if (!before.testFlag(Qt::WindowMinimized) && now.testFlag(Qt::WindowMinimized))
        m_restoreMaximized = before.testFlag(Qt::WindowMaximized);
    else if (before.testFlag(Qt::WindowMinimized) && !(now & (Qt::WindowMinimized | Qt::WindowMaximized))
             && std::exchange(m_restoreMaximized, false))
        showMaximized();
}

void TMDIChildForm::mousePressEvent(QMouseEvent *event)
{
    // The title bar acts on the button it last found under a moving pointer, so a window that appeared
    // or moved under a pointer at rest would ignore the click. It looks first, as a move there would make
    // it: twice, since a move or resize it still expects from earlier keeps the first look off its buttons.
    if (event->button() == Qt::LeftButton) {
        QMouseEvent look(QEvent::MouseMove, event->position(), event->globalPosition(), Qt::NoButton, Qt::NoButton,
                         event->modifiers());
        QMdiSubWindow::mouseMoveEvent(&look);
        QMdiSubWindow::mouseMoveEvent(&look);
    }
    QMdiSubWindow::mousePressEvent(event);
}

bool TMDIClient::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier))
            return false;
    }
    return QMdiArea::eventFilter(object, event);
}

TMDIFrame::TMDIFrame(QWidget *parent)
    : QMainWindow(parent), m_client(new TMDIClient(this)), m_central(new QVBoxLayout(new QWidget(this)))
{
    static const bool accessible = [] {
        QAccessible::installFactory(frameAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_central->setContentsMargins(0, 0, 0, 0);
    m_central->setSpacing(0);
    m_central->addWidget(m_client, 1);
    setCentralWidget(m_central->parentWidget());
    connect(m_client, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        auto *child = qobject_cast<TMDIChildForm *>(window);
        if (!child)
            return;
        merge(child);
        refreshWindowList();
        if (child->widget())
            child->widget()->setFocus(Qt::ActiveWindowFocusReason);
    });
}

TMDIFrame::~TMDIFrame()
{
    destroyChildForms();
}

void TMDIFrame::destroyChildForms()
{
    const QList<TMDIChildForm *> children = childForms();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        delete *it;
}

QList<TMDIChildForm *> TMDIFrame::childForms() const
{
    QList<TMDIChildForm *> result;
    for (QMdiSubWindow *w : m_client->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *form = qobject_cast<TMDIChildForm *>(w))
            result.append(form);
    }
    return result;
}

TMDIChildForm *TMDIFrame::activeChild() const
{
    return qobject_cast<TMDIChildForm *>(m_client->currentSubWindow());
}

void TMDIFrame::addChild(TMDIChildForm *child)
{
    // The default place of a new child: a step down and right of the last one, three quarters of the area.
    // After eight steps the next window starts again at the top left, so however many the user opens, a
    // new window's title bar lies at most eight bars down the area, in reach of the pointer.
    const QSize area = m_client->viewport()->size();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
    const int slot = int(childForms().size() % 8);
    m_client->addSubWindow(child);
    child->setGeometry(QRect(QPoint(slot * step, slot * step), area * 3 / 4));
    connect(child, &QWidget::windowTitleChanged, this, &TMDIFrame::refreshWindowList);
    // The active window restored from its icon (from the Window menu, by a double-click on its bar) is
    // activated no second time, so its text view takes the focus here.
    connect(
        child, &QMdiSubWindow::windowStateChanged, this, [this, child](Qt::WindowStates before, Qt::WindowStates now) {
            if (before.testFlag(Qt::WindowMinimized) && !now.testFlag(Qt::WindowMinimized) && child == activeChild())
                child->textView()->viewWidget()->setFocus(Qt::ActiveWindowFocusReason);
        });
    // The key dispatch walks the merged menus: they leave the menu bar before any part of the window goes.
    connect(child, &TMDIChildForm::destroying, this, [this, child] {
        if (m_mergedChild == child)
            merge(nullptr);
    });
    connect(child, &QObject::destroyed, this, [this] {
        // Deferred: while the child is being destroyed the client area still lists it.
        QTimer::singleShot(0, this, [this] {
            merge(activeChild());
            refreshWindowList();
        });
    });
    child->show();
    m_client->setActiveSubWindow(child);
    refreshWindowList();
}

void TMDIFrame::attach(const BoundWindow &bound, TMenu *windowMenu)
{
    m_actions = bound.commands;
    m_menu = bound.menuBar;
    m_windowMenu = windowMenu;
    if (m_windowMenu)
        m_windowMenu->setOnOpen([this] { refreshWindowList(); });
    merge(nullptr);
    if (bound.toolBar)
        m_central->insertWidget(0, bound.toolBar);
}

void TMDIFrame::merge(TMDIChildForm *child)
{
    m_mergedChild = child;
    const QList<TMenu *> frameMenus = m_menu ? m_menu->menus() : QList<TMenu *>();
    const QList<TMenu *> childMenus = child && child->mainMenu() ? child->mainMenu()->menus() : QList<TMenu *>();
    QList<int> frameGroups, childGroups;
    for (TMenu *m : frameMenus)
        frameGroups.append(m->groupIndex());
    for (TMenu *m : childMenus)
        childGroups.append(m->groupIndex());

    QList<TMenu *> merged;
    for (const menumerge::Slot &slot : menumerge::merge(frameGroups, childGroups))
        merged.append(slot.owner == menumerge::Slot::Owner::Frame ? frameMenus[slot.index] : childMenus[slot.index]);
    if (merged == m_merged && !menuBar()->actions().isEmpty())
        return;
    m_merged = merged;

    QStringList captions;
    for (TMenu *m : merged)
        captions.append(m->caption());
    const QStringList lettered = accel::withAccessLetters(captions);
    QMenuBar *bar = menuBar();
    bar->clear();
    for (qsizetype i = 0; i < merged.size(); ++i) {
        merged[i]->menu()->setTitle(lettered[i]);
        bar->addMenu(merged[i]->menu());
        connect(merged[i]->menu(), &QMenu::aboutToHide, this, &TMDIFrame::menuClosed, Qt::UniqueConnection);
    }
}

void TMDIFrame::menuClosed()
{
    // Once no menu is open any more: a menu closed with Escape leaves Qt's menu bar holding the keyboard
    // (its keyboard menu mode). As on the desktop the keyboard goes back to the control that had it.
    QTimer::singleShot(0, this, [this] {
        if (!QApplication::activePopupWidget())
            giveKeyboardBack();
    });
}

void TMDIFrame::refreshWindowList()
{
    if (!m_windowMenu)
        return;
    const QList<TMDIChildForm *> children = childForms();
    TMDIChildForm *active = activeChild();
    // The first nine; an active window beyond them takes the ninth place, so it is always listed.
    QList<TMDIChildForm *> listed = children.mid(0, kListedWindows);
    if (active && !listed.contains(active))
        listed.last() = active;
    // A long path would make the menu wider than the screen: in the menu only, its middle gives way to
    // an ellipsis, so each entry keeps its beginning and its file name.
    const QFontMetrics metrics(m_windowMenu->menu()->font());
    const int room = screen()->availableGeometry().width() / 2;
    QList<TMenu::Extra> extras;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        TMDIChildForm *child = listed[i];
        const QString caption = accel::literalCaption(metrics.elidedText(child->caption(), Qt::ElideMiddle, room));
        // A screen reader hears the whole caption.
        extras.append({QStringLiteral("&%1 %2").arg(i + 1).arg(caption), child == active,
                       [this, child = QPointer<TMDIChildForm>(child)] {
                           if (child)
                               choose(child);
                       },
                       QStringLiteral("%1 %2").arg(i + 1).arg(child->caption())});
    }
    if (children.size() > kListedWindows)
        extras.append({QStringLiteral("&More Windows..."), false, [this] { chooseWindowFromList(); }});
    m_windowMenu->setExtras(extras);
}

void TMDIFrame::chooseWindowFromList()
{
    const QList<TMDIChildForm *> children = childForms();
    QStringList captions;
    for (TMDIChildForm *child : children)
        captions.append(child->caption());
    const TMDIChildForm *active = activeChild();
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SelectWindow"));
    dialog.setWindowTitle(QStringLiteral("Select Window"));
    dialog.setLabelText(QStringLiteral("&Select Window:"));
    dialog.setOptions(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxItems(captions);
    // Captions may repeat: the active window's own row is chosen at first, and the row chosen counts.
    auto *list = dialog.findChild<QAbstractItemView *>();
    const qsizetype current = children.indexOf(const_cast<TMDIChildForm *>(active));
    if (list && current >= 0)
        list->selectionModel()->setCurrentIndex(list->model()->index(int(current), 0),
                                                QItemSelectionModel::ClearAndSelect);
    if (modal::exec(dialog, this) != QDialog::Accepted || !list)
        return;
    const int row = list->currentIndex().row();
    if (row >= 0 && row < children.size())
        choose(children[row]);
}

void TMDIFrame::choose(TMDIChildForm *child)
{
    // As the desktop's frame does, a minimised window chosen from the list comes back restored.
    if (child->isMinimized())
        child->showNormal();
    m_client->setActiveSubWindow(child);
}

void TMDIFrame::cascade()
{
    // Bottom of the stack first, so the active window ends on top.
    const QList<TMDIChildForm *> windows = shownForms(m_client->subWindowList(QMdiArea::StackingOrder));
    if (windows.isEmpty())
        return;
    const QRect area = areaAboveIcons();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first());
    const QList<QRect> places = tiling::cascade(area, windows.size(), tiling::cascadeSize(area.size(), step), step);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(places[i]);
        windows[i]->raise();
    }
}

void TMDIFrame::tileHorizontally()
{
    tile(tiling::tileHorizontally);
}

void TMDIFrame::tileVertically()
{
    tile(tiling::tileVertically);
}

// The tilings place the windows that are not minimised, the least recently active first.
void TMDIFrame::tile(QList<QRect> (*places)(const QRect &client, qsizetype count))
{
    QList<TMDIChildForm *> windows = shownForms(m_client->subWindowList(QMdiArea::ActivationHistoryOrder));
    std::reverse(windows.begin(), windows.end());
    const QList<QRect> rects = places(areaAboveIcons(), windows.size());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
    }
}

// As on the desktop, the minimised windows line up along the bottom first, and the windows that Cascade
// and the tilings place keep clear of their row.
QRect TMDIFrame::areaAboveIcons()
{
    QRect area(QPoint(0, 0), m_client->viewport()->size());
    const QList<TMDIChildForm *> icons = minimisedForms(m_client->subWindowList(QMdiArea::CreationOrder));
    if (!icons.isEmpty()) {
        arrangeAll();
        for (const TMDIChildForm *icon : icons)
            area.setBottom(qMin(area.bottom(), icon->geometry().top() - 1));
    }
    return area;
}

void TMDIFrame::minimizeAll()
{
    // The most recently active one last. A maximised window, minimised, would hand its maximised state to
    // the window the client area activates next, bringing that one back from its icon: not meanwhile.
    const bool maximiseOnActivation = !m_client->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_client->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    for (TMDIChildForm *window : shownForms(m_client->subWindowList(QMdiArea::ActivationHistoryOrder)))
        window->showMinimized();
    m_client->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, !maximiseOnActivation);
}

void TMDIFrame::arrangeAll()
{
    const QList<TMDIChildForm *> icons = minimisedForms(m_client->subWindowList(QMdiArea::CreationOrder));
    if (icons.isEmpty())
        return;
    const QList<QRect> places =
        tiling::arrangeIcons(QRect(QPoint(0, 0), m_client->viewport()->size()), icons.size(), icons.first()->size());
    for (qsizetype i = 0; i < icons.size(); ++i)
        icons[i]->setGeometry(places[i]);
}

void TMDIFrame::addAccessButton(QAbstractButton *button)
{
    m_accessButtons.append(button);
}

bool TMDIFrame::enterMenuBar()
{
    if (menuBar()->actions().isEmpty())
        return false;
    if (!menuBarHasKeyboard())
        toggleMenuBarKeyboard();
    return true;
}

void TMDIFrame::leaveMenuBar()
{
    if (menuBarHasKeyboard())
        toggleMenuBarKeyboard();
    giveKeyboardBack();
}

void TMDIFrame::toggleMenuBarKeyboard()
{
    // The menu bar's keyboard mode (its first title highlighted, no menu open, the keyboard its own) is
    // what Qt's menu bar enters or leaves when it sees Alt pressed and let go alone on its window, and Qt
    // offers it by that way only. (A key event of a modifier key reports that modifier flipped.)
    QObject *bar = menuBar();
    QKeyEvent altOverride(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    bar->eventFilter(this, &altOverride);
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    bar->eventFilter(this, &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    bar->eventFilter(this, &altUp);
}

void TMDIFrame::giveKeyboardBack()
{
    if (!menuBar()->hasFocus())
        return;
    QWidget *control = focusedControl();
    if (control && control != menuBar())
        control->setFocus(Qt::MenuBarFocusReason);
    else
        menuBar()->clearFocus();
}

bool TMDIFrame::menuBarHasKeyboard() const
{
    return menuBar()->activeAction() && menuBar()->hasFocus();
}

void TMDIFrame::showHint(const QString &text)
{
    if (statusBar()->currentMessage() != text)
        statusBar()->showMessage(text);
}

QList<QAbstractButton *> TMDIFrame::accessButtons() const
{
    QList<QAbstractButton *> buttons;
    for (const QPointer<QAbstractButton> &button : m_accessButtons) {
        if (button)
            buttons.append(button);
    }
    return buttons;
}

void TMDIFrame::closeActiveChild()
{
    if (TMDIChildForm *child = activeChild())
        child->close();
}

void TMDIFrame::activateNextChild()
{
    m_client->activateNextSubWindow();
}

void TMDIFrame::activatePreviousChild()
{
    m_client->activatePreviousSubWindow();
}

} // namespace tk
