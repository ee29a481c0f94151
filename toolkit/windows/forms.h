// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/focus/frame.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

class QAbstractButton;
class QVBoxLayout;

namespace tk {

class TActionList;
class TMainMenu;
class TMenu;
class TMenuItem;
class TTextView;
class TToolBar;

/// What binding a window's tables made (toolkit/binding.h), owned and already taken up by the window.
struct BoundWindow
{
    TActionList *commands;
    TMainMenu *menuBar;
    TToolBar *toolBar; // nullptr without tool-bar rows
};

// A child window of the frame: a text view and the file it shows. Every close request (its close box,
// Close in its system menu, Ctrl+F4) goes through FormClose with the action preset to Minimize; Free
// destroys the window once the close event has been handled. Its command list and menu come from
// binding its tables (toolkit/binding.h).
class TMDIChildForm : public QMdiSubWindow
{
    Q_OBJECT

public:
    enum class CloseAction { None, Hide, Free, Minimize };

    explicit TMDIChildForm(QWidget *parent = nullptr);
    ~TMDIChildForm() override;

    TMainMenu *mainMenu() const { return m_menu; }
    TActionList *actionList() const { return m_actions; }

    /// The caption shown, character for character, in the title bar, the Window menu and the frame's
    /// title while the window is maximised.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    /// The text view the window shows.
    virtual TTextView *textView() const = 0;
    /// Shows the document at the path in the text view; a path that names no file leaves the view empty.
    /// Fails with the reading's error, the view keeping its text.
    virtual void openFile(const QString &path) = 0;

Q_SIGNALS:
    void captionChanged(const QString &caption);
    /// Sent as the window's destruction begins, while its menu and command list still exist.
    void destroying();

protected:
    virtual void FormClose(CloseAction &action);
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class WindowBinder;
    void attach(const BoundWindow &bound);

    TMainMenu *m_menu = nullptr;
    TActionList *m_actions = nullptr;
    QString m_caption;
    bool m_restoreMaximized = false;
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
// commands, and the Window menu's list of child windows. Its central widget holds its tool bar, if its
// tables have one, above the client area.
class TMDIFrame : public QMainWindow, public Frame
{
    Q_OBJECT

public:
    explicit TMDIFrame(QWidget *parent = nullptr);
    ~TMDIFrame() override;

    TMDIClient *clientArea() const { return m_client; }
    TMainMenu *mainMenu() const { return m_menu; }
    TActionList *actionList() const override { return m_actions; }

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
    void activateNextChild() override;
    void activatePreviousChild() override;

    QList<TMenu *> mergedMenus() const override { return m_merged; }
    bool enterMenuBar() override;
    void leaveMenuBar() override;
    bool menuBarHasKeyboard() const override;

    void addAccessButton(QAbstractButton *button);
    QList<QAbstractButton *> accessButtons() const override;

    void showHint(const QString &text) override;

private:
    friend class WindowBinder;
    /// Takes the frame's bound commands and menu bar, the menu that lists the child windows (nullptr: none)
    /// and the tool bar (nullptr: none).
    void attach(const BoundWindow &bound, TMenu *windowMenu);

    QWidget *frameWindow() override { return this; }
    QMdiSubWindow *activeChildWindow() const override { return activeChild(); }
    void merge(TMDIChildForm *child);
    void menuClosed();
    void toggleMenuBarKeyboard();
    /// Gives the keyboard from the menu bar back to the control that had it.
    void giveKeyboardBack();
    void refreshWindowList();
    void chooseWindowFromList();
    void choose(TMDIChildForm *child);
    void tile(QList<QRect> (*places)(const QRect &client, qsizetype count));
    QRect areaAboveIcons();

    TMDIClient *m_client;
    QVBoxLayout *m_central;
    TMainMenu *m_menu = nullptr;
    TMenu *m_windowMenu = nullptr;
    TActionList *m_actions = nullptr;
    QPointer<TMDIChildForm> m_mergedChild;
    QList<TMenu *> m_merged;
    QList<QPointer<QAbstractButton>> m_accessButtons;
};

} // namespace tk
