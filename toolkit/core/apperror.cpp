#include "toolkit/core/apperror.h"

namespace tk {

QString withFullStop(const QString &message)
{
    if (message.isEmpty() || message.back().unicode() <= 46)
        return message;
    return message + QLatin1Char('.');
}

} // namespace tk
