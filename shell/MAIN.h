// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/windows/forms.h"

#include <memory>

class TAboutBox;
class QStatusBar;

namespace tk {
class TImageList;
class TOpenDialog;
class TToolBar;
} // namespace tk

// The program's frame: menu bar, tool bar, status bar and the grey client area holding every Bible
// window and notes editor.
class TMainForm : public tk::TMDIFrame
{
    Q_OBJECT

public:
    TMainForm();
    ~TMainForm() override;

    /// The About box, created after the main window.
    void setAboutBox(TAboutBox *box) { m_aboutBox = box; }

    tk::TOpenDialog *OpenDialog;
    tk::TToolBar *ToolBar2;

    void FileOpen1Execute();
    void Opennotes1Click();
    void NewNotes1Click();
    void FileExit1Execute();
    void HelpAbout1Execute();

    void OpenBibleFile(const QString &path);
    void OpenNotesFile(const QString &path);
    void CreateNotesEditor();

private:
    void openChild(tk::TMDIChildForm *child, const QString &path);

    std::unique_ptr<tk::TImageList> m_images;
    TAboutBox *m_aboutBox = nullptr;
};
