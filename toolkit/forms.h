// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/windowcommands.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

class QAbstractButton;

namespace tk {

class TActionList;
class TMainMenu;
class TMenu;
class TMenuItem;

// A child window of the frame. Every close request (its close box, Close in its system menu, Ctrl+F4)
// goes through FormClose with the action preset to Minimize; Free destroys the window once the close
// event has been handled.
class TMDIChildForm : public QMdiSubWindow
{
    Q_OBJECT

public:
    enum class CloseAction { None, Hide, Free, Minimize };

    explicit TMDIChildForm(QWidget *parent = nullptr);

    TMainMenu *mainMenu() const { return m_menu; }
    TActionList *actionList() const { return m_actions; }

    /// The caption shown, character for character, in the title bar, the Window menu and the frame's
    /// title while the window is maximised.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

Q_SIGNALS:
    void captionChanged(const QString &caption);

protected:
    virtual void FormClose(QObject *sender, CloseAction &action);
    void setMainMenu(TMainMenu *menu) { m_menu = menu; }
    void setActionList(TActionList *actions) { m_actions = actions; }
    void closeEvent(QCloseEvent *event) override;

private:
    TMainMenu *m_menu = nullptr;
    TActionList *m_actions = nullptr;
    QString m_caption;
};

// The client area of the frame. Its own Ctrl+Tab handling is switched off: the key dispatch decides.
class TMDIClient : public QMdiArea
{
    Q_OBJECT

public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

// The multiple-document frame: one persistent menu bar merged with the active child's menu, the window
// commands, and the Window menu's list of child windows.
class TMDIFrame : public QMainWindow, public WindowCommandTarget
{
    Q_OBJECT

public:
    explicit TMDIFrame(QWidget *parent = nullptr);
    ~TMDIFrame() override;

    /// The program's frame: the first one created.
    static TMDIFrame *mainFrame();

    TMDIClient *clientArea() const { return m_client; }
    TMainMenu *mainMenu() const { return m_menu; }
    TActionList *actionList() const { return m_actions; }

    /// The child windows in the order they were created.
    QList<TMDIChildForm *> childForms() const;
    TMDIChildForm *activeChild() const;
    /// Shows a new child window at the place the frame gives it, as the active child.
    void addChild(TMDIChildForm *child);
    /// Destroys the child windows, the last created first, without asking them anything.
    void destroyChildForms();

    bool hasChildWindows() const override { return !childForms().isEmpty(); }
    void cascade() override;
    void tileHorizontally() override;
    void tileVertically() override;
    void minimizeAll() override;
    void arrangeAll() override;
    void closeActiveChild() override;
    void activateNextChild();
    void activatePreviousChild();

    /// The top-level menus shown now, left to right.
    QList<TMenu *> mergedMenus() const { return m_merged; }

    /// Buttons clicked by their access letter, with or without Alt, while the focus is in the frame itself.
    void addAccessButton(QAbstractButton *button);
    QList<QAbstractButton *> accessButtons() const;

protected:
    /// Sets the frame's menu bar and names its window menu, which lists the child windows.
    void setMainMenu(TMainMenu *menu, TMenu *windowMenu);
    void setActionList(TActionList *actions) { m_actions = actions; }

private:
    void merge(TMDIChildForm *child);
    void menuClosed();
    void refreshWindowList();
    void chooseWindowFromList();
    void choose(TMDIChildForm *child);
    void tile(QList<QRect> (*places)(const QRect &client, qsizetype count));

    TMDIClient *m_client;
    TMainMenu *m_menu = nullptr;
    TMenu *m_windowMenu = nullptr;
    TActionList *m_actions = nullptr;
    QPointer<TMDIChildForm> m_mergedChild;
    QList<TMenu *> m_merged;
    QList<QPointer<QAbstractButton>> m_accessButtons;
};

} // namespace tk
