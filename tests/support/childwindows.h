#pragma once

#include "bible/CHILDWIN.h"
#include "notes/Notitie.h"

#include <QApplication>
#include <QList>
#include <QWidget>

// The text view of a child window of either kind.
inline tk::TMemo *memoOf(tk::TMDIChildForm *child)
{
    if (auto *bible = qobject_cast<TMDIChild *>(child))
        return bible->Memo1;
    if (auto *note = qobject_cast<TNoteEdit *>(child))
        return note->NoteMemo;
    return nullptr;
}

// The program's windows the user sees now (the frame, boxes, dialogs).
inline QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            windows.append(w);
    }
    return windows;
}
