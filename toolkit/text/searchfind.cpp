// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text/searchfind.h"

#include "toolkit/core/codepage.h"
#include "toolkit/core/findtext.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/focus/textview.h"
#include "toolkit/boxes/boxes.h"

namespace tk {

// The dialog's object name is the command's name followed by "Dialog".
TSearchFind::TSearchFind(const QString &command, QWidget *owner) : QObject(owner), m_dialog(new TFindDialog(owner))
{
    m_dialog->setObjectName(command + QStringLiteral("Dialog"));
    // Each find request from the dialog runs findNext against the dialog's current target.
    m_dialog->setOnFind([this] { findNext(); });
}

void TSearchFind::run(TTextView *target)
{
    // The dialog keeps the view, and findNext later reads it back from there.
    m_dialog->setTarget(target);
    m_dialog->Execute();
}

void TSearchFind::findNext()
{
    // The text view's window has closed since: nothing to search.
    TTextView *target = m_dialog->target();
    if (!target)
        return;
    const QString findText = m_dialog->findText();
    const TFindDialog::FindOptions flags = m_dialog->options();
    findtext::Options options;
    options.down = flags.testFlag(TFindDialog::frDown);
    options.matchCase = flags.testFlag(TFindDialog::frMatchCase);
    options.wholeWord = flags.testFlag(TFindDialog::frWholeWord);

    // A find text that cannot be given in the code page yields no bytes, and is then reported as
    // not found, like a search without a hit.
    const std::optional<QByteArray> needle = codepage::findBytes(findText);
    // The search starts from the current selection, so repeated finds move on from the last hit.
    const qsizetype at =
        needle ? findtext::find(target->text(), target->SelStart(), target->SelLength(), *needle, options) : -1;
    if (at < 0) {
        boxes::showMessage(QStringLiteral("Text not found: \"%1\"").arg(findText));
        return;
    }
    // The hit's length is the needle's length in bytes.
    target->setSelection(at, needle->size());
}

} // namespace tk
