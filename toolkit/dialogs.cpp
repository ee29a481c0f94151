#include "toolkit/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace tk {

namespace {

std::function<void(QFileDialog &)> &shownHook()
{
    static std::function<void(QFileDialog &)> hook;
    return hook;
}

} // namespace

TOpenDialog::TOpenDialog(const QString &filter, QWidget *owner) : QObject(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("OpenDialog"));
    // Only the names are shown; Qt reads the patterns from the parentheses of each name.
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        m_nameFilters.append(parts[i]);
}

bool TOpenDialog::Execute()
{
    QFileDialog dialog(m_owner);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(m_nameFilters);
    if (m_filterIndex < m_nameFilters.size())
        dialog.selectNameFilter(m_nameFilters[m_filterIndex]);
    if (!m_fileName.isEmpty()) {
        dialog.setDirectory(QFileInfo(m_fileName).absolutePath());
        dialog.selectFile(m_fileName);
    }
    if (shownHook())
        QTimer::singleShot(0, &dialog, [&dialog] { shownHook()(dialog); });
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (m_owner)
        m_owner->activateWindow();
    if (!chosen)
        return false;
    m_fileName = dialog.selectedFiles().constFirst();
    m_filterIndex = int(qMax<qsizetype>(0, m_nameFilters.indexOf(dialog.selectedNameFilter())));
    return true;
}

void TOpenDialog::setShownHook(std::function<void(QFileDialog &)> hook)
{
    shownHook() = std::move(hook);
}

} // namespace tk
