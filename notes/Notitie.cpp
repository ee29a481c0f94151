// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notes/Notitie.h"

#include "memofile/memofile.h"
#include "notes/core/printlayout.h"
#include "textfile/textfile.h"
#include "toolkit/binding.h"
#include "toolkit/core/shortcut.h"
#include "toolkit/print/qtprinter.h"
#include "toolkit/text/memo.h"
#include "toolkit/boxes/boxes.h"
#include "toolkit/windows/dialogs.h"
#include "toolkit/windows/waitcursor.h"

using tk::CommandKind;
using namespace tk::shortcut;

namespace {

// clang-format off
const tk::ActionRow kActions[] = {
    // name               category  caption             hint                                                    image key         kind
    {"Action1",          "",       "Action1",          "",                                                        -1, 0,          CommandKind::Plain},
    {"EditCut1",         "Edit",   "Cu&t",             "Cut|Cuts the selection and puts it on the Clipboard",      0, CtrlX,      CommandKind::EditCut},
    {"EditCopy1",        "Edit",   "&Copy",            "Copy|Copies the selection and puts it on the Clipboard",   1, CtrlC,      CommandKind::EditCopy},
    {"EditPaste1",       "Edit",   "&Paste",           "Paste|Inserts Clipboard contents",                         2, CtrlV,      CommandKind::EditPaste},
    {"EditSelectAll1",   "Edit",   "Select &All",      "Select All|Selects the entire document",                  -1, CtrlA,      CommandKind::EditSelectAll},
    {"EditUndo1",        "Edit",   "&Undo",            "Undo|Reverts the last action",                             3, CtrlZ,      CommandKind::EditUndo},
    {"EditDelete1",      "Edit",   "&Delete",          "Delete|Erases the selection",                              5, Del,        CommandKind::EditDelete},
    {"FileOpen1",        "File",   "&Open...",         "Open|Opens an existing file",                              8, CtrlO,      CommandKind::Plain},
    {"FileSaveAs1",      "File",   "Save &As...",      "Save As|Saves the active file with a new name",           30, 0,          CommandKind::Plain},
    {"FilePrintSetup1",  "File",   "Print Set&up...",  "Print Setup",                                             -1, 0,          CommandKind::Plain},
    {"FileRun1",         "File",   "&Run...",          "Run|Runs an application",                                 -1, 0,          CommandKind::Plain},
    {"FileExit1",        "File",   "E&xit",            "Exit|Quits the application",                              43, 0,          CommandKind::Plain},
    {"FontEdit1",        "Dialog", "Select &Font...",  "Font Select",                                             -1, 0,          CommandKind::Plain},
    {"PrintDlg1",        "Dialog", "&Print...",        "",                                                        14, CtrlP,      CommandKind::Plain},
    {"Action2",          "File",   "Action2",          "",                                                        -1, 0,          CommandKind::Plain},
};

const tk::MenuItemRow kNotesItems[] = {
    // name          caption     key  image  hint     command
    {"Cut1",        nullptr,    0,   -1,    nullptr, "EditCut1"},
    {"Copy1",       nullptr,    0,   -1,    nullptr, "EditCopy1"},
    {"Paste1",      nullptr,    0,   -1,    nullptr, "EditPaste1"},
    {"SelectAll1",  nullptr,    0,   -1,    nullptr, "EditSelectAll1"},
    {"N2",          "-",        0,   -1,    nullptr, nullptr},
    {"SaveAs1",     "Save As",  0,   -1,    "",      nullptr},
    {"N1",          "-",        0,   -1,    nullptr, nullptr},
    {"Print1",      nullptr,    0,   -1,    nullptr, "PrintDlg1"},
};

const tk::MenuRow kMenus[] = {
    // name     caption   group  hint     items
    {"Notes1", "&Notes",  2,     nullptr, kNotesItems},
};

const tk::HandlerRow<TNoteEdit> kHandlers[] = {
    {"FileOpen1", &TNoteEdit::FileOpen1Execute},
    {"PrintDlg1", &TNoteEdit::Print1Click},
    {"SaveAs1",   &TNoteEdit::SaveAs1Click},
};
// clang-format on

const tk::WindowTables kTables = {"NotesMenu", kActions, kMenus, {}};

// One icon for every notes editor: Qt keeps the pictures it draws of an icon in its picture cache under
// that icon's own key, so an icon made for each window would leave its pictures behind when the window
// closes. It lives to the end of the process (not destroyed after the application and its icon plugin).
const QIcon &noteIcon()
{
    static const QIcon *const icon = new QIcon(QStringLiteral(":/images/note.svg"));
    return *icon;
}

} // namespace

TNoteEdit::TNoteEdit(QWidget *parent)
    : tk::TMDIChildForm(parent), NoteMemo(new tk::TMemo(this)), SaveDialog1(new tk::TSaveDialog(this)),
      PrintDialog1(new tk::TPrintDialog(this)), m_openDialog(new tk::TOpenDialog(QString(), this))
{
    setObjectName(QStringLiteral("NoteEdit"));
    // A screen reader tells the text views apart by name: this one is named after the window's caption.
    connect(this, &TMDIChildForm::captionChanged, NoteMemo, &QWidget::setAccessibleName);
    setCaption(QStringLiteral("Notes Editor"));
    setWindowIcon(noteIcon());

    NoteMemo->setObjectName(QStringLiteral("NoteMemo"));
    NoteMemo->useViewFace();
    QPalette white = NoteMemo->palette();
    white.setColor(QPalette::Base, Qt::white);
    NoteMemo->setPalette(white);
    setWidget(NoteMemo);

    tk::bindWindow<TNoteEdit>(this, kTables, kHandlers);
}

tk::TTextView *TNoteEdit::textView() const
{
    return NoteMemo;
}

void TNoteEdit::openFile(const QString &path)
{
    if (textfile::IsExistingFile(path))
        memofile::LoadTextFile(*NoteMemo, path);
}

void TNoteEdit::FileOpen1Execute()
{
    // The open command's own dialog: nothing uses its choice.
    m_openDialog->Execute();
}

void TNoteEdit::SaveAs1Click()
{
    if (SaveDialog1->Execute())
        memofile::SaveTextFile(*NoteMemo, SaveDialog1->FileName());
}

void TNoteEdit::Print1Click()
{
    if (!PrintDialog1->Execute())
        return;
    tk::TQtPrinter &printer = tk::TQtPrinter::current();
    const QFont font = NoteMemo->font();
    const tk::PrintFont viewFont{font.family(), font.pixelSize(), font.bold(), font.italic(),
                                 NoteMemo->palette().color(QPalette::Text).rgba()};
    // The rows as wrapped on screen now; the job runs to its end before the program goes on.
    tk::TWaitCursor wait;
    notes::printNote(printer, NoteMemo->displayRows(), viewFont, NoteMemo->logicalDpiY());
}

void TNoteEdit::FormClose(CloseAction &action)
{
    if (tk::boxes::confirm(QStringLiteral("Sluiten notiteblok, gegevens gaan mogelijk verloren. Afsluiten?")))
        action = CloseAction::Free;
}
