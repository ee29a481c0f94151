// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

namespace tk {

class TFindDialog;
class TTextView;

// The effect of the standard find command: its own find dialog, searching the text view that had the
// focus when the command ran, with the dialog's direction, case and whole-word choices. A hit becomes
// the view's selection while the focus stays in the dialog.
class TSearchFind : public QObject
{
    Q_OBJECT

public:
    /// The dialog (named after the command) belongs to the owner, the window whose command list holds
    /// the command.
    TSearchFind(const QString &command, QWidget *owner);

    /// Remembers the text view and shows the dialog, or brings it to the front.
    void run(TTextView *target);

private:
    void findNext();

    TFindDialog *m_dialog;
};

} // namespace tk
