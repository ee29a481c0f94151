// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/MAIN.h"

#include "bible/CHILDWIN.h"
#include "notes/Notitie.h"
#include "shell/about.h"
#include "toolkit/binding.h"
#include "toolkit/core/shortcut.h"
#include "toolkit/menus/images.h"
#include "toolkit/text/pixelfont.h"
#include "toolkit/boxes/boxes.h"
#include "toolkit/windows/dialogs.h"
#include "toolkit/boxes/placement.h"
#include "toolkit/windows/waitcursor.h"

#include <QApplication>
#include <QStatusBar>

using tk::CommandKind;
using tk::kImageFromAction;
using tk::ToolRow;
using namespace tk::shortcut;

namespace {

// The design place and outer size, in pixels at 96 dots per inch.
constexpr QRect kDesignFrame(194, 107, 591, 470);

// clang-format off
const tk::ActionRow kActions[] = {
    // name                    category  caption               hint                                                                     image key         kind
    {"FileNew1",              "File",   "&New",               "New|Create a new file",                                                     6, CtrlN,      CommandKind::Plain},
    {"FileOpen1",             "File",   "&Open",              "Open|Open a file",                                                          7, CtrlO,      CommandKind::Plain},
    {"FileClose1",            "File",   "&Close",             "Close|Close current file",                                                 -1, 0,          CommandKind::WindowClose},
    {"FileSave1",             "File",   "&Save",              "Save|Save current file",                                                    8, CtrlS,      CommandKind::Plain},
    {"FileSaveAs1",           "File",   "Save &As...",        "Save As|Save current file with different name",                            -1, 0,          CommandKind::Plain},
    {"FileExit1",             "File",   "E&xit",              "Exit|Exit application",                                                    -1, 0,          CommandKind::Plain},
    {"EditCopy1",             "Edit",   "&Copy",              "Copy|Copies the selection and puts it on the Clipboard",                    1, CtrlC,      CommandKind::EditCopy},
    {"WindowCascade1",        "Window", "&Cascade",           "Cascade",                                                                  17, 0,          CommandKind::WindowCascade},
    {"WindowTileHorizontal1", "Window", "Tile &Horizontally", "Tile Horizontally",                                                        15, 0,          CommandKind::WindowTileHorizontal},
    {"WindowTileVertical1",   "Window", "Tile &Vertically",   "Tile Vertically",                                                          16, 0,          CommandKind::WindowTileVertical},
    {"WindowMinimizeAll1",    "Window", "&Minimize All",      "Minimize All",                                                             -1, 0,          CommandKind::WindowMinimizeAll},
    {"WindowArrangeAll1",     "Window", "&Arrange All",       "Arrange All",                                                              -1, 0,          CommandKind::WindowArrange},
    {"HelpAbout1",            "Help",   "&About...",          "About|Displays program information, version number, and copyright",         -1, 0,          CommandKind::Plain},
    {"Action1",               "",       "Action1",            "",                                                                         -1, 0,          CommandKind::Plain},
    {"SearchFind1",           "Search", "&Find...",           "Find|Finds the specified text",                                            18, CtrlF,      CommandKind::SearchFind},
    {"SearchFindNext1",       "Search", "Find &Next",         "Find Next|Repeats the last find",                                          19, F3,         CommandKind::SearchFindNext},
    {"SearchFindFirst1",      "Search", "F&ind First",        "Find First|Finds the first occurance of specified text",                   -1, 0,          CommandKind::SearchFindFirst},
    {"EditPaste1",            "Edit",   "&Paste",             "Paste|Inserts Clipboard contents",                                         20, CtrlV,      CommandKind::EditPaste},
};

// The File menu's items in menu order. Only FileOpenItem and FileExitItem name an action from
// kActions. NewNotes1 and Opennotes1 name none; kHandlers lists them under their own names
// instead. Open Bible and Open Notes go through the same OpenDialog and the same filter.
const tk::MenuItemRow kFileItems[] = {
    // name            caption          key         image             hint     command
    {"FileOpenItem",  "&Open Bible",   0,          kImageFromAction, nullptr, "FileOpen1"},
    {"N1",            "-",             0,          -1,               nullptr, nullptr},
    {"NewNotes1",     "&New Notes",    CtrlN,      6,                "",      nullptr},
    {"Opennotes1",    "Open Notes",    0,          10,               "",      nullptr},
    {"N4",            "-",             0,          -1,               nullptr, nullptr},
    {"FileExitItem",  nullptr,         CtrlX,      5,                nullptr, "FileExit1"},
};

// All five rows leave caption and hint null and name one of the Window actions of kActions. None
// of them appears in kHandlers, and each action they name has a Window command kind rather than
// Plain.
const tk::MenuItemRow kWindowItems[] = {
    {"WindowCascadeItem",   nullptr, 0, kImageFromAction, nullptr, "WindowCascade1"},
    {"WindowTileItem",      nullptr, 0, kImageFromAction, nullptr, "WindowTileHorizontal1"},
    {"WindowTileItem2",     nullptr, 0, kImageFromAction, nullptr, "WindowTileVertical1"},
    {"WindowMinimizeItem",  nullptr, 0, kImageFromAction, nullptr, "WindowMinimizeAll1"},
    {"WindowArrangeItem",   nullptr, 0, kImageFromAction, nullptr, "WindowArrangeAll1"},
};

// The Verimund1 row is the only one that passes a seventh field, false. HelpAboutItem is the only
// row here that names an action: HelpAbout1, whose handler shows the About box once one is set.
const tk::MenuItemRow kHelpItems[] = {
    {"Verimund1",      "Verimund", 0, -1,               "",      nullptr,      false},
    {"N3",             "-",        0, -1,               nullptr, nullptr},
    {"HelpAboutItem",  nullptr,    0, kImageFromAction, nullptr, "HelpAbout1"},
};

// The menus in bar order, with groups 0, 4 and 5. The name "Window1" also appears as the last
// field of kTables.
const tk::MenuRow kMenus[] = {
    // name      caption    group  hint                       items
    {"File1",   "&File",   0,     nullptr,                   kFileItems},
    {"Window1", "&Window", 4,     "Window related commands", kWindowItems},
    {"Help1",   "&Help",   5,     "Help topics",             kHelpItems},
};

// Each row's x is the previous row's x plus its width, so the items sit edge to edge. For example,
// 5 + 23 = 28 for ToolButton3 and 233 + 8 = 241 for BCloseProgram. ToolButton2 names no command
// and has no handler. ToolButton4 and ToolButton9 act only through kHandlers.
const ToolRow kToolBar[] = {
    // name             kind                   x    width image             hint                                 command
    {"ToolButton1",    ToolRow::Button,        5,   23,   kImageFromAction, "Openen vertaling (alleen lezen)",   "FileOpen1"},
    {"ToolButton3",    ToolRow::Separator,     28,  7,    -1,               nullptr,                             nullptr},
    {"ToolButton4",    ToolRow::Button,        35,  23,   10,               "Open notitie",                      nullptr},
    {"ToolButton9",    ToolRow::Button,        58,  23,   6,                "Nieuwe notitie aanmaken..",         nullptr},
    {"ToolButton8",    ToolRow::Separator,     81,  8,    -1,               nullptr,                             nullptr},
    {"ToolButton5",    ToolRow::Button,        89,  23,   kImageFromAction, "Kopieëren naar klembord",           "EditCopy1"},
    {"ToolButton6",    ToolRow::Button,        112, 23,   kImageFromAction, nullptr,                             "EditPaste1"},
    {"ToolButton7",    ToolRow::Separator,     135, 7,    -1,               nullptr,                             nullptr},
    {"ToolButton10",   ToolRow::Button,        142, 23,   kImageFromAction, "Boven elkaar plaatsen",             "WindowTileHorizontal1"},
    {"ToolButton11",   ToolRow::Button,        165, 23,   kImageFromAction, "Naast elkaar plaatsen",             "WindowTileVertical1"},
    {"ToolButton2",    ToolRow::Button,        188, 23,   17,               nullptr,                             nullptr},
    {"Splitter1",      ToolRow::Splitter,      211, 6,    -1,               nullptr,                             nullptr},
    {"ToolButton14",   ToolRow::Separator,     217, 8,    -1,               nullptr,                             nullptr},
    {"ToolButton13",   ToolRow::Separator,     225, 8,    -1,               nullptr,                             nullptr},
    {"ToolButton12",   ToolRow::Separator,     233, 8,    -1,               nullptr,                             nullptr},
    {"BCloseProgram",  ToolRow::SpeedButton,   241, 71,   -1,               "Programma afsluiten",               "FileExit1"},
};

// Handlers by the name of the item or button that runs them. Two tool buttons share the handlers
// of File menu items: ToolButton4 opens notes like Opennotes1, and ToolButton9 makes new notes
// like NewNotes1.
const tk::HandlerRow<TMainForm> kHandlers[] = {
    {"FileOpen1",   &TMainForm::FileOpen1Execute},
    {"FileExit1",   &TMainForm::FileExit1Execute},
    {"HelpAbout1",  &TMainForm::HelpAbout1Execute},
    {"NewNotes1",   &TMainForm::NewNotes1Click},
    {"Opennotes1",  &TMainForm::Opennotes1Click},
    {"ToolButton4", &TMainForm::Opennotes1Click},
    {"ToolButton9", &TMainForm::NewNotes1Click},
};
// clang-format on

const tk::WindowTables kTables = {"MainMenu1", kActions, kMenus, kToolBar, "Window1"};

// Description and pattern alternate, separated by "|". Bible files, notes and every file can be
// chosen from either open command.
const char *const kOpenFilter = "Bible (*.BIB)|*.BIB|Notes (*.TXT)|*.TXT|All Files (*.*)|*.*";

// A 16 by 16 pixmap of the image at path, used for the exit button's two pictures.
QPixmap picture(const QString &path)
{
    return QIcon(path).pixmap(16, 16);
}

} // namespace

// The dialog is made with this window as parent. The image list is made with 21 entries, while the
// image keys in the tables run from -1 to 20.
TMainForm::TMainForm()
    : OpenDialog(new tk::TOpenDialog(QString::fromLatin1(kOpenFilter), this)),
      m_images(std::make_unique<tk::TImageList>(QStringLiteral(":/images/%1.svg"), 21))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Verimund v1.0"));

    // Builds commands, menus and tool bar from kTables and kHandlers, and keeps only the tool bar.
    // The lookups below by name dereference their results unchecked, so ToolButton2 and
    // BCloseProgram must stay in kToolBar.
    ToolBar2 = tk::bindWindow<TMainForm>(this, kTables, kHandlers, m_images.get()).toolBar;
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    // The button beside the tilings shows the Cascade picture and does nothing: a screen reader names it as
    // a sighted user reads it.
    ToolBar2->button(QStringLiteral("ToolButton2"))->setAccessibleName(QStringLiteral("Cascade"));
    // The one SpeedButton row, 71 pixels wide, which runs FileExit1 and so asks before closing.
    tk::TSpeedButton *exitButton = ToolBar2->speedButton(QStringLiteral("BCloseProgram"));
    // Two pictures from separate files: the first for the usable button and the second for the
    // disabled one.
    exitButton->setPictures(picture(QStringLiteral(":/images/exit.svg")),
                            picture(QStringLiteral(":/images/exit-disabled.svg")));
    // An explicit pixel font, unlike the rest of the window.
    exitButton->setFont(tk::pixelFont(QStringLiteral("MS Sans Serif"), 13));
    addAccessButton(exitButton);

    // The client area behind the child windows is painted mid grey (128, 128, 128).
    clientArea()->setBackground(QColor(128, 128, 128));

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // A fixed height of 21 pixels.
    statusBar()->setFixedHeight(21);
    statusBar()->setSizeGripEnabled(true);

    // The outer frame is placed last, from the design rectangle at 96 dots per inch, after every
    // part of the window exists.
    tk::placement::setOuterGeometry(this, kDesignFrame);
}

TMainForm::~TMainForm() = default;

// Only a file chosen in the dialog is opened; cancelling does nothing.
void TMainForm::FileOpen1Execute()
{
    if (OpenDialog->Execute())
        OpenBibleFile(OpenDialog->FileName());
}

void TMainForm::OpenBibleFile(const QString &path)
{
    // The wait cursor lasts until this method returns, so it covers both making the child and
    // loading the file.
    tk::TWaitCursor wait;
    openChild(new TMDIChild, path);
}

// The same dialog as for Bible files, so the chosen file may be of either kind.
void TMainForm::Opennotes1Click()
{
    if (OpenDialog->Execute())
        OpenNotesFile(OpenDialog->FileName());
}

void TMainForm::OpenNotesFile(const QString &path)
{
    // Unlike a Bible window, no wait cursor is shown while the notes load.
    openChild(new TNoteEdit, path);
}

// Takes a newly made child and shows it, then gives it the file.
void TMainForm::openChild(tk::TMDIChildForm *child, const QString &path)
{
    // Shown first: a file that fails to load leaves the window open, empty.
    addChild(child);
    // Runs after addChild, so a failed load leaves an empty window on screen rather than none.
    child->openFile(path);
}

void TMainForm::NewNotes1Click()
{
    CreateNotesEditor();
}

// An empty editor with no file, shown at once.
void TMainForm::CreateNotesEditor()
{
    addChild(new TNoteEdit);
}

void TMainForm::FileExit1Execute()
{
    // The program closes only when the user confirms that data may be lost. Otherwise nothing
    // changes.
    if (tk::boxes::confirm(QStringLiteral("Sluiten programma, gegevens gaan mogelijk verloren. Afsluiten?")))
        close();
}

void TMainForm::HelpAbout1Execute()
{
    // The box is null until setAboutBox is called, which Program does only after the main window
    // is made. Until then About does nothing.
    if (m_aboutBox)
        m_aboutBox->showModal();
}
