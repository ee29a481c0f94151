// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <exception>

namespace tk {

/// The program's one failure: a message for the error box, which the command runner shows. Thrown where
/// the user's action cannot be done: a file that cannot be read or written, a printer that fails, a text
/// view's capacity exceeded.
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

/// The error box's text: a full stop is added unless the message is empty or ends in a character of code 46 or less.
QString withFullStop(const QString &message);

} // namespace tk
