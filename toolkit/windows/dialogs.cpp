// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/windows/dialogs.h"

#include "toolkit/boxes/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QTimer>

#include <optional>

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

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Qt's file dialog as each TFileDialog shows it, set up from what that TFileDialog keeps.
//
// What the name box holds is one name, taken as typed: Qt's own reading takes a double quote for the
// quotes around one of several names (q"x.txt would become x.txt) and refuses a name longer than the file
// system takes without a word. A name with a wildcard ("*", "*.BIB", "?.TXT", "folder/*.TXT") is a
// pattern, as on the desktop: it lists the files it matches in its folder instead of being chosen,
// unless a file of that very name exists.
class FileDialog : public QFileDialog
{
public:
    explicit FileDialog(QWidget *owner) : QFileDialog(owner)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setIconProvider(&m_icons);
        setFileMode(QFileDialog::AnyFile);
        m_noFilters = nameFilters();
        connect(this, &QFileDialog::filterSelected, this, [this] { listEveryFileForStarDotStar(*this); });
    }

    /// Sets the dialog up for one use: the filters (none: Qt's "All Files (*)") and the name box, which
    /// holds the last chosen path whole, in that file's folder, or is empty in the working folder.
    void start(AcceptMode mode, const QStringList &filters, int filterIndex, const QString &fileName)
    {
        setAcceptMode(mode);
        // Qt makes the buttons anew for each mode.
        if (auto *buttons = findChild<QDialogButtonBox *>()) {
            for (QAbstractButton *button : buttons->buttons())
                button->installEventFilter(this);
        }
        setNameFilters(filters.isEmpty() ? m_noFilters : filters);
        if (!filters.isEmpty())
            selectNameFilter(filters.value(filterIndex));
        listEveryFileForStarDotStar(*this);
        setHistory({});
        m_chosen.clear();
        QLineEdit *box = nameBox();
        if (fileName.isEmpty()) {
            setDirectory(QDir::currentPath());
            if (box)
                box->clear();
            return;
        }
        setDirectory(QFileInfo(fileName).absolutePath());
        selectFile(fileName);
        if (box) {
            box->setText(fileName);
            // Qt selects in the list what the box names, reading a double quote as the quotes around one
            // of several names, and puts a selection into the box until the user types: none is kept.
            if (auto *model = findChild<QFileSystemModel *>()) {
                for (QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
                    if (view->selectionModel() && view->model() == model)
                        view->selectionModel()->clearSelection();
                }
            }
            // Selected, as on the desktop: a name typed replaces it.
            box->selectAll();
        }
    }

    /// The full path chosen by the last accepted use.
    QString chosen() const { return m_chosen; }

    /// The box the name is typed into: the dialog's one line edit.
    QLineEdit *nameBox() const
    {
        const QList<QLineEdit *> edits = findChildren<QLineEdit *>();
        return edits.size() == 1 ? edits.constFirst() : nullptr;
    }

    void accept() override
    {
        QLineEdit *box = nameBox();
        if (!box) {
            QFileDialog::accept();
            m_chosen = result() == QDialog::Accepted ? selectedFiles().value(0) : QString();
            return;
        }
        const QString typed = box->text();
        if (typed.isEmpty())
            return;
        const QString path = selectedPathNamed(typed).value_or(pathOf(typed));
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(QDir::cleanPath(info.absoluteFilePath()));
            box->clear();
            return;
        }
        if (!info.exists() && hasWildcard(info.fileName()) && QFileInfo(info.path()).isDir()) {
            setDirectory(QDir::cleanPath(info.absolutePath()));
            if (auto *model = findChild<QFileSystemModel *>())
                model->setNameFilters({info.fileName()});
            box->setText(info.fileName());
            return;
        }
        if (acceptMode() == AcceptSave && info.exists()
            && QMessageBox::warning(this, windowTitle(),
                                    tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return;
        m_chosen = path;
        QDialog::accept();
    }

protected:
    // Qt turns the Open or Save button off for a name it would refuse; a name is always taken.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            auto *button = qobject_cast<QAbstractButton *>(object);
            auto *buttons = findChild<QDialogButtonBox *>();
            const QLineEdit *box = nameBox();
            if (button && !button->isEnabled() && buttons && buttons->buttonRole(button) == QDialogButtonBox::AcceptRole
                && box && !box->text().isEmpty())
                button->setEnabled(true);
        }
        return QFileDialog::eventFilter(object, event);
    }

private:
    // The full path of the one file selected in the list when the box holds its name: Qt puts a name
    // chosen in the list, in whatever folder, into the box without its folder.
    std::optional<QString> selectedPathNamed(const QString &name) const
    {
        auto *model = findChild<QFileSystemModel *>();
        for (QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
            if (!model || view->model() != model || !view->selectionModel())
                continue;
            const QModelIndexList rows = view->selectionModel()->selectedRows();
            if (rows.size() == 1 && rows.constFirst().data().toString() == name)
                return model->filePath(rows.constFirst());
            return std::nullopt;
        }
        return std::nullopt;
    }

    // The typed name as a full path: in the dialog's folder unless it is one; "~" is the home folder
    // when no file of that name is there.
    QString pathOf(const QString &typed) const
    {
        if (QDir::isAbsolutePath(typed))
            return typed;
        const QString here = directory().absolutePath();
        const QString inFolder = here.endsWith(QLatin1Char('/')) ? here + typed : here + QLatin1Char('/') + typed;
        const bool home = typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/"));
        if (home && !QFileInfo::exists(inFolder))
            return QDir::homePath() + typed.mid(1);
        return inFolder;
    }

    NameOnlyIconProvider m_icons;
    QStringList m_noFilters;
    QString m_chosen;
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
    // A window of its owner, made for this use: a dialog kept hidden between uses leaves the window
    // manager without a window to give the focus back from, and screen readers then lose the owner.
    FileDialog dialog(m_owner);
    dialog.setObjectName(objectName());
    dialog.start(m_mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen, m_nameFilters, m_filterIndex,
                 m_fileName);
    if (shownHook())
        QTimer::singleShot(0, &dialog, [&dialog] { shownHook()(dialog); });
    const bool chosen = modal::exec(dialog, m_owner) == QDialog::Accepted && !dialog.chosen().isEmpty();
    if (!chosen)
        return false;
    m_fileName = dialog.chosen();
    m_filterIndex = int(qMax<qsizetype>(0, m_nameFilters.indexOf(dialog.selectedNameFilter())));
    return true;
}

void TFileDialog::setShownHook(std::function<void(QFileDialog &)> hook)
{
    shownHook() = std::move(hook);
}

} // namespace tk
