// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace tk {

// A file dialog that keeps the last chosen path (and filter) while it lives. A name is returned as
// typed: no extension is added. Each showing makes Qt's file dialog anew, as a window of the owner.
class TFileDialog : public QObject
{
    Q_OBJECT

public:
    /// Shows the dialog modally; true when the user chose a file (then FileName() holds its full path).
    bool Execute();
    QString FileName() const { return m_fileName; }

    /// Tests can answer the dialogs through their widgets: the hook runs once a dialog is shown.
    static void setShownHook(std::function<void(QFileDialog &)> hook);

protected:
    enum class Mode { Open, Save };
    /// The filter is written as pairs "Name (*.EXT)|*.EXT|..."; empty for none.
    TFileDialog(const QString &name, Mode mode, const QString &filter, QWidget *owner);

private:
    QWidget *m_owner;
    Mode m_mode;
    QStringList m_nameFilters;
    QString m_fileName;
    int m_filterIndex = 0;
};

// The open dialog: a typed name of a missing file is returned like any other.
class TOpenDialog : public TFileDialog
{
    Q_OBJECT

public:
    TOpenDialog(const QString &filter, QWidget *owner)
        : TFileDialog(QStringLiteral("OpenDialog"), Mode::Open, filter, owner)
    {}
};

// The save dialog: asks before an existing file is replaced; no filter and no default extension.
class TSaveDialog : public TFileDialog
{
    Q_OBJECT

public:
    explicit TSaveDialog(QWidget *owner) : TFileDialog(QStringLiteral("SaveDialog1"), Mode::Save, QString(), owner) {}
};

} // namespace tk
