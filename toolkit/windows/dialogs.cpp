// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/windows/dialogs.h"

#include "toolkit/boxes/modal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QTimer>

namespace tk {

namespace {

std::function<void(QFileDialog &)> &shownHook()
{
    static std::function<void(QFileDialog &)> hook;
    return hook;
}

// The desktop's pattern "*.*" lists every file, names without a dot included; Qt's would not. The
// dialog's file model gets the patterns of the chosen filter each time one is chosen.
void listEveryFileForStarDotStar(QFileDialog &dialog)
{
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!model || !model->nameFilters().contains(QStringLiteral("*.*")))
        return;
    QStringList patterns = model->nameFilters();
    patterns.replace(patterns.indexOf(QStringLiteral("*.*")), QStringLiteral("*"));
    model->setNameFilters(patterns);
}

// Every entry's picture and type from its kind and name alone. Qt's own guess a file's type from its
// content, and some files (under /proc, a device's) keep a reader waiting for good: the dialog, and then
// the program, would never come back.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo &info) const override { return QFileIconProvider::icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }
};

// A name typed with a wildcard ("*", "*.BIB", "?.TXT") is a pattern: as on the desktop it lists the
// files it matches instead of being chosen as a name.
class FileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto *model = findChild<QFileSystemModel *>();
        const QStringList chosen = selectedFiles();
        const QString typed = chosen.size() == 1 ? QFileInfo(chosen.constFirst()).fileName() : QString();
        if (model && (typed.contains(QLatin1Char('*')) || typed.contains(QLatin1Char('?')))) {
            model->setNameFilters({typed});
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

TFileDialog::TFileDialog(const QString &name, Mode mode, const QString &filter, QWidget *owner)
    : QObject(owner), m_owner(owner), m_mode(mode)
{
    setObjectName(name);
    // Only the names are shown; Qt reads the patterns from the parentheses of each name.
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        m_nameFilters.append(parts[i]);
}

bool TFileDialog::Execute()
{
    NameOnlyIconProvider icons;
    FileDialog dialog(m_owner);
    dialog.setObjectName(objectName());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(m_mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!m_nameFilters.isEmpty()) {
        dialog.setNameFilters(m_nameFilters);
        dialog.selectNameFilter(m_nameFilters.value(m_filterIndex));
        listEveryFileForStarDotStar(dialog);
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog] { listEveryFileForStarDotStar(dialog); });
    }
    if (!m_fileName.isEmpty()) {
        dialog.setDirectory(QFileInfo(m_fileName).absolutePath());
        dialog.selectFile(m_fileName);
    } else {
        // A first use starts with an empty name in the working folder, not where another dialog was.
        dialog.setDirectory(QDir::currentPath());
    }
    if (shownHook())
        QTimer::singleShot(0, &dialog, [&dialog] { shownHook()(dialog); });
    const bool chosen = modal::exec(dialog, m_owner) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!chosen)
        return false;
    m_fileName = dialog.selectedFiles().constFirst();
    m_filterIndex = int(qMax<qsizetype>(0, m_nameFilters.indexOf(dialog.selectedNameFilter())));
    return true;
}

void TFileDialog::setShownHook(std::function<void(QFileDialog &)> hook)
{
    shownHook() = std::move(hook);
}

} // namespace tk
