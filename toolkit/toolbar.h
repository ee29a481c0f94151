#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QPixmap>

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
    TSpeedButton(const QPixmap &normal, const QPixmap &disabled, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_normal;
    QPixmap m_disabled;
};

// A tool bar whose controls stand at fixed places, cut off at the right edge when the window is narrow.
// Buttons bound to a command follow its enabled state and run it when clicked.
class TToolBar : public QFrame
{
    Q_OBJECT

public:
    TToolBar(const ToolRow *rows, qsizetype count, TActionList *actions, const TImageList *images, QWidget *parent);
    template<qsizetype N>
    TToolBar(const ToolRow (&rows)[N], TActionList *actions, const TImageList *images, QWidget *parent)
        : TToolBar(rows, N, actions, images, parent)
    {
    }

    /// The control of that name.
    QAbstractButton *button(const QString &name) const;
    /// The speed button, which the window gives its pictures and caption.
    TSpeedButton *addSpeedButton(const ToolRow &row, const QPixmap &normal, const QPixmap &disabled, const QString &caption);

private:
    void bind(QAbstractButton *button, const ToolRow &row);

    TActionList *m_actions;
};

} // namespace tk
