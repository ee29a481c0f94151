// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/windows/forms.h"

namespace tk {
class TMemo;
class TOpenDialog;
class TPrintDialog;
class TSaveDialog;
} // namespace tk

// A notes editor: an editable plain-text note, saved only by Save As, always captioned "Notes Editor".
class TNoteEdit : public tk::TMDIChildForm
{
    Q_OBJECT

public:
    explicit TNoteEdit(QWidget *parent = nullptr);

    tk::TMemo *NoteMemo;
    tk::TSaveDialog *SaveDialog1;
    tk::TPrintDialog *PrintDialog1;

    tk::TTextView *textView() const override;
    void openFile(const QString &path) override;

    void FileOpen1Execute();
    void Print1Click();
    void SaveAs1Click();

protected:
    void FormClose(CloseAction &action) override;

private:
    tk::TOpenDialog *m_openDialog;
};
