// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shared test corpus (whole Bibles and byte-exact edge fixtures), and whole files read back.

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// A file of the corpus, by its name there.
inline QString corpusPath(const QString &name)
{
    return QStringLiteral(VERIMUND_CORPUS_DIR "/") + name;
}

// A whole file; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything left to read from a file descriptor.
inline QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

// A file's bytes by its name as the system has it (Qt would not find a name that is not UTF-8); empty
// when it cannot be read.
inline QByteArray bytesAt(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes = readAll(fd);
    ::close(fd);
    return bytes;
}
