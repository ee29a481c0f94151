/*
 * Runs an action, showing any AppError or standard exception it throws in an error box rather than
 * passing it on.
 */
#include "toolkit/runner.h"

#include "toolkit/boxes.h"
#include "toolkit/core/apperror.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace tk {

void runGuarded(const std::function<void()> &action)
{
    QPointer<QWidget> focus = QApplication::focusWidget();
    try {
        action();
        return;
    } catch (const AppError &error) {
        boxes::showError(error.message());
    } catch (const std::exception &error) {
        boxes::showError(QString::fromLocal8Bit(error.what()));
    }
    // Only after an error box: the widget focused before the action gets its window and focus
    // back, if it still exists.
    if (focus) {
        focus->activateWindow();
        focus->setFocus();
    }
}

} // namespace tk
