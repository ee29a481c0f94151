// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tk {

class TTextView;

// The desktop's standard find dialog: "Fi&nd what:", "Match &whole word only", "Match &case", the
// direction ("&Up", "&Down") and the buttons "&Find Next" (default) and "Cancel". It is a modeless window
// of its owner's window: it stays above it, and it is destroyed with the owner. Closing it (Cancel,
// Escape, the close box, closeDialog()) only hides it; its text, options and place are kept and shown
// again by the next Execute(). Find Next stays usable with an empty find text: what an empty text finds
// (nothing, and how that is reported) is the owner's search to say.
class TFindDialog : public QDialog
{
    Q_OBJECT

public:
    enum FindOption {
        frDown = 0x1,      // direction down; without it, up
        frFindNext = 0x2,  // Find Next was pressed; preset at creation
        frWholeWord = 0x4, // match whole words only
        frMatchCase = 0x8, // upper and lower case differ
    };
    Q_DECLARE_FLAGS(FindOptions, FindOption)
    Q_FLAG(FindOptions)

    static constexpr int MaxFindTextLength = 255;

    /// A find dialog of the owner's window: empty text, down preset, the windowing layer's first place.
    explicit TFindDialog(QWidget *owner);

    /// Shows the dialog with its remembered text, options and place; if shown, brings it to the front unchanged.
    void Execute();
    /// Closes the dialog as its Cancel button does, at once; text, options and place stay remembered.
    void closeDialog();
    /// Closes the dialog as closeDialog() does, once the event being handled (such as Find Next) is done.
    void closeDialogLater();

    /// The find text, at most MaxFindTextLength characters.
    QString findText() const;
    /// The user's choices of direction, case and whole words, with frFindNext.
    FindOptions options() const;
    /// Sets the choices that the dialog shows.
    void setOptions(FindOptions options);

    /// The owner's search, run through tk::runGuarded each time the user presses Find Next.
    void setOnFind(std::function<void()> onFind);
    /// The text view the owner's search acts on; while the dialog is active it counts as the focused control.
    void setTarget(TTextView *target);
    TTextView *target() const;

    /// Showing puts the dialog where it was when it last closed; hiding gives the owner's window back the input.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void tabStopOnChosenDirection();
    void findNext();

    QLineEdit *m_findText;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QPushButton *m_findNextButton;
    QPushButton *m_cancel;

    bool m_findNextFlag = true;
    std::function<void()> m_onFind;
    // The view, while its widget lives.
    QPointer<QWidget> m_targetWidget;
    TTextView *m_target = nullptr;
};

} // namespace tk

Q_DECLARE_OPERATORS_FOR_FLAGS(tk::TFindDialog::FindOptions)
