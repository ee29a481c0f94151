// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>

// Switches screen-reader support on, as a screen reader starting up does: at-spi2-core's bus launcher
// starts on the session bus, and Qt then reports to the accessibility bus. Empty when it worked, else why
// not (the test skips with it).
inline QString switchOnScreenReader()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return QStringLiteral("no session bus (run the test under dbus-run-session)");
    QDBusMessage enable =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"),
                         QVariant::fromValue(QDBusVariant(true))});
    const QDBusMessage enabled = session.call(enable);
    if (enabled.type() == QDBusMessage::ErrorMessage)
        return QStringLiteral("at-spi2-core's bus launcher did not start (Debian package at-spi2-core): ")
            + enabled.errorMessage();
    return {};
}
