// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/commands/rows.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPixmap>
#include <functional>

namespace tk {

class TActionList;
class TImageList;

/// One control of a tool bar's table, at its x position within the bar.
struct ToolRow
{
    enum Kind { Button, Separator, Splitter, SpeedButton };
    const char *name;
    Kind kind;
    int x;
    int width;
    int imageIndex;     // a picture of the image list, -1 none, or kImageFromAction
    const char *hint;   // own hint, or nullptr: the command's
    const char *action; // the bound command, or nullptr
};

// A raised push button that never takes the focus, showing its picture and its caption (access letter
// underlined) centred together; a second picture stands for the disabled state.
class TSpeedButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget *parent);

    /// The picture, and the one that stands for the disabled state.
    void setPictures(const QPixmap &normal, const QPixmap &disabled);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_normal;
    QPixmap m_disabled;
};

// A tool bar whose controls stand at fixed places, cut off at the right edge when the window is narrow.
// Buttons bound to a command follow its enabled state and run it when clicked; a speed button shows its
// command's caption.
class TToolBar : public QFrame
{
    Q_OBJECT

public:
    TToolBar(Rows<ToolRow> rows, TActionList *actions, const TImageList *images, QWidget *parent);

    /// The button or speed button of that name.
    QAbstractButton *button(const QString &name) const;
    TSpeedButton *speedButton(const QString &name) const;
    /// Gives a button a handler of its own, run through the command runner when it is clicked.
    void setOnClick(const QString &name, std::function<void()> handler);

private:
    void bind(QAbstractButton *button, const ToolRow &row);

    TActionList *m_actions;
};

} // namespace tk
