// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/windows/forms.h"

namespace tk {
class TFindDialog;
class TReadView;
} // namespace tk

// A Bible window: one translation file, read-only and word-wrapped, captioned with its path.
class TMDIChild : public tk::TMDIChildForm
{
    Q_OBJECT

public:
    explicit TMDIChild(QWidget *parent = nullptr);

    tk::TReadView *Memo1;
    // The find dialog, made when it is first shown.
    tk::TFindDialog *ZoekDialog = nullptr;

    tk::TTextView *textView() const override;
    /// Captioned with the path.
    void openFile(const QString &path) override;

    void Find1Click();
    void ZoekDialogFind();

protected:
    void FormClose(CloseAction &action) override;
};
