#include "notes/Notitie.h"

#include "notes/printlayout.h"
#include "textfile/memofile.h"
#include "toolkit/action.h"
#include "toolkit/boxes.h"
#include "toolkit/core/shortcut.h"
#include "toolkit/dialogs.h"
#include "toolkit/memo.h"
#include "toolkit/menu.h"
#include "toolkit/qtprinter.h"
#include "toolkit/waitcursor.h"

using tk::Standard;
using namespace tk::shortcut;

namespace {

constexpr quint16 Del = 0x2E;

// clang-format off
const tk::ActionRow kActions[] = {
    // name               category  caption             hint                                                    image key         kind
    {"Action1",          "",       "Action1",          "",                                                        -1, 0,          Standard::None},
    {"EditCut1",         "Edit",   "Cu&t",             "Cut|Cuts the selection and puts it on the Clipboard",      0, Ctrl | 'X', Standard::EditCut},
    {"EditCopy1",        "Edit",   "&Copy",            "Copy|Copies the selection and puts it on the Clipboard",   1, Ctrl | 'C', Standard::EditCopy},
    {"EditPaste1",       "Edit",   "&Paste",           "Paste|Inserts Clipboard contents",                         2, Ctrl | 'V', Standard::EditPaste},
    {"EditSelectAll1",   "Edit",   "Select &All",      "Select All|Selects the entire document",                  -1, Ctrl | 'A', Standard::EditSelectAll},
    {"EditUndo1",        "Edit",   "&Undo",            "Undo|Reverts the last action",                             3, Ctrl | 'Z', Standard::EditUndo},
    {"EditDelete1",      "Edit",   "&Delete",          "Delete|Erases the selection",                              5, Del,        Standard::EditDelete},
    {"FileOpen1",        "File",   "&Open...",         "Open|Opens an existing file",                              8, Ctrl | 'O', Standard::FileOpen},
    {"FileSaveAs1",      "File",   "Save &As...",      "Save As|Saves the active file with a new name",           30, 0,          Standard::None},
    {"FilePrintSetup1",  "File",   "Print Set&up...",  "Print Setup",                                             -1, 0,          Standard::None},
    {"FileRun1",         "File",   "&Run...",          "Run|Runs an application",                                 -1, 0,          Standard::None},
    {"FileExit1",        "File",   "E&xit",            "Exit|Quits the application",                              43, 0,          Standard::None},
    {"FontEdit1",        "Dialog", "Select &Font...",  "Font Select",                                             -1, 0,          Standard::None},
    {"PrintDlg1",        "Dialog", "&Print...",        "",                                                        14, Ctrl | 'P', Standard::PrintDlg},
    {"Action2",          "File",   "Action2",          "",                                                        -1, 0,          Standard::None},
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
// clang-format on

constexpr int kFontPixels = 15;

} // namespace

TNoteEdit::TNoteEdit(QWidget *parent)
    : tk::TMDIChildForm(parent), NoteMemo(new tk::TMemo(this)), SaveDialog1(new tk::TSaveDialog(this)),
      PrintDialog1(new tk::TPrintDialog(this)),
      m_openDialog(new tk::TOpenDialog(QString(), this))
{
    setObjectName(QStringLiteral("NoteEdit"));
    // A screen reader tells the text views apart by name: this one is named after the window's caption.
    connect(this, &TMDIChildForm::captionChanged, NoteMemo, &QWidget::setAccessibleName);
    setCaption(QStringLiteral("Notes Editor"));
    setWindowIcon(QIcon(QStringLiteral(":/images/note.svg")));

    NoteMemo->setObjectName(QStringLiteral("NoteMemo"));
    NoteMemo->setFontFace(QStringLiteral("Arial"), kFontPixels);
    QPalette white = NoteMemo->palette();
    white.setColor(QPalette::Base, Qt::white);
    NoteMemo->setPalette(white);
    setWidget(NoteMemo);

    auto *actions = new tk::TActionList(this, kActions);
    setActionList(actions);
    actions->action(QStringLiteral("FileOpen1"))->setOnExecute([this](QObject *) { m_openDialog->Execute(); });
    actions->action(QStringLiteral("PrintDlg1"))->setOnExecute([this](QObject *sender) { Print1Click(sender); });

    auto *menu = new tk::TMainMenu(QStringLiteral("NotesMenu"),
                                   {{"Notes1", "&Notes", 2, nullptr, kNotesItems, std::size(kNotesItems)}}, actions,
                                   nullptr, this);
    menu->item(QStringLiteral("SaveAs1"))->setOnClick([this](QObject *sender) { SaveAs1Click(sender); });
    setMainMenu(menu);
}

void TNoteEdit::SaveAs1Click(QObject *)
{
    if (SaveDialog1->Execute())
        textfile::SaveTextFile(*NoteMemo, SaveDialog1->FileName());
}

void TNoteEdit::Print1Click(QObject *)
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

void TNoteEdit::FormClose(QObject *, CloseAction &action)
{
    if (tk::boxes::confirm(QStringLiteral("Sluiten notiteblok, gegevens gaan mogelijk verloren. Afsluiten?")))
        action = CloseAction::Free;
}
