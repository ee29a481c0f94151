// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bible/CHILDWIN.h"

#include "bible/core/search.h"
#include "memofile/memofile.h"
#include "textfile/textfile.h"
#include "toolkit/binding.h"
#include "toolkit/core/codepage.h"
#include "toolkit/core/shortcut.h"
#include "toolkit/text/finddialog.h"
#include "toolkit/text/readview.h"
#include "toolkit/boxes/boxes.h"

using tk::CommandKind;
using namespace tk::shortcut;

namespace {

// clang-format off
const tk::ActionRow kActions[] = {
    // name               category  caption        hint                                                    image  key          kind
    {"EditCopy1",        "Edit",   "&Copy",       "Copy|Copies the selection and puts it on the Clipboard", -1,   CtrlC,       CommandKind::EditCopy},
    {"EditPaste1",       "Edit",   "&Paste",      "Paste|Inserts Clipboard contents",                       -1,   CtrlV,       CommandKind::EditPaste},
    {"SearchFind1",      "Search", "&Find...",    "Find|Finds the specified text",                          -1,   CtrlF,       CommandKind::SearchFind},
    {"SearchFindNext1",  "Search", "Find &Next",  "Find Next|Repeats the last find",                        -1,   F3,          CommandKind::SearchFindNext},
};

const tk::MenuItemRow kSearchItems[] = {
    // name            caption          key         image  hint                                   command
    {"Find1",         "&Search",       CtrlS,      -1,    "Find|Finds the specified text",       nullptr},
    {"SearchAgain1",  "Search &Again", F3,         -1,    "",                                    nullptr},
    {"N1",            "-",             0,          -1,    nullptr,                               nullptr},
    {"Copy1",         nullptr,         0,          -1,    nullptr,                               "EditCopy1"},
};

const tk::MenuRow kMenus[] = {
    // name      caption   group  hint     items
    {"Search1", "&Bible",  1,     nullptr, kSearchItems},
};

const tk::HandlerRow<TMDIChild> kHandlers[] = {
    {"Find1",        &TMDIChild::Find1Click},
    {"SearchAgain1", &TMDIChild::Find1Click},
};
// clang-format on

const tk::WindowTables kTables = {"SubMenu", kActions, kMenus, {}};

} // namespace

TMDIChild::TMDIChild(QWidget *parent) : tk::TMDIChildForm(parent), Memo1(new tk::TReadView(this))
{
    setObjectName(QStringLiteral("MDIChild"));
    // The text view has no name of its own: a screen reader has just said the window's caption, the
    // translation's path, and would say it twice.
    setCaption(QStringLiteral("Bible"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->useViewFace();
    setWidget(Memo1);

    tk::bindWindow<TMDIChild>(this, kTables, kHandlers);
}

tk::TTextView *TMDIChild::textView() const
{
    return Memo1;
}

void TMDIChild::openFile(const QString &path)
{
    setCaption(path);
    if (textfile::IsExistingFile(path))
        memofile::LoadTextFile(*Memo1, path);
}

void TMDIChild::Find1Click()
{
    // Made when first shown: most windows are never searched, and a dialog made with the window costs a
    // screen reader a burst of events while it announces the new window.
    if (!ZoekDialog) {
        ZoekDialog = new tk::TFindDialog(this);
        ZoekDialog->setObjectName(QStringLiteral("ZoekDialog"));
        ZoekDialog->setOnFind([this] { ZoekDialogFind(); });
        ZoekDialog->setTarget(Memo1);
    }
    ZoekDialog->Execute();
}

void TMDIChild::ZoekDialogFind()
{
    // Forward from the end of the selection, case-sensitive, never wrapping; the dialog's direction,
    // case and whole-word choices play no part. A character the code page cannot hold is in no text.
    const QString findText = ZoekDialog->findText();
    const qsizetype start = Memo1->SelStart() + Memo1->SelLength();
    const std::optional<QByteArray> needle = tk::codepage::findBytes(findText);
    const qsizetype at = needle ? bible::windowSearch(Memo1->text(), start, *needle) : -1;
    if (at < 0) {
        tk::boxes::showMessage(QStringLiteral("Fout: \"") + findText + QStringLiteral("\" is niet gevonden!"));
        return;
    }
    // The view first takes the focus, since it hides its selection without it; this window becomes
    // the active one if another was.
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
    Memo1->activateWindow();
    Memo1->setFocus(Qt::OtherFocusReason);
    Memo1->setSelection(at, needle->size());
    ZoekDialog->closeDialogLater();
}

void TMDIChild::FormClose(CloseAction &action)
{
    if (tk::boxes::confirm(QStringLiteral("Sluiten Bijbelvertaling?")))
        action = CloseAction::Free;
}
