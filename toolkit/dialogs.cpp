#include "toolkit/dialogs.h"

#include "toolkit/modal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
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
    QFileDialog dialog(m_owner);
    dialog.setObjectName(objectName());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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
