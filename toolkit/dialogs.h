#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace tk {

// The open dialog: the desktop's file dialog, keeping the last chosen path and filter for the run.
// The filter is written as pairs "Name (*.EXT)|*.EXT|..."; a typed name of a missing file is returned
// like any other.
class TOpenDialog : public QObject
{
    Q_OBJECT

public:
    TOpenDialog(const QString &filter, QWidget *owner);

    /// Shows the dialog modally; true when the user chose a file (then FileName() holds its full path).
    bool Execute();
    QString FileName() const { return m_fileName; }
    /// The chosen filter, counted from 0.
    int FilterIndex() const { return m_filterIndex; }
    QStringList nameFilters() const { return m_nameFilters; }

    /// Tests can answer the dialog through its widgets: the hook runs once the dialog is shown.
    static void setShownHook(std::function<void(QFileDialog &)> hook);

private:
    QWidget *m_owner;
    QStringList m_nameFilters;
    QString m_fileName;
    int m_filterIndex = 0;
};

} // namespace tk
