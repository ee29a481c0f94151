// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "textfile/filename.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

// What reading and saving share: the system's name for a path, and system calls. None of the calls
// allocates, so the in-place rewrite may run them in a forked helper process.
namespace textfile::posix {

// The bytes the system takes for a path; empty when the path names no file: it is empty, or it holds a
// zero character, which would cut it short and name another file.
inline QByteArray systemPath(const QString &path)
{
    const QByteArray name = encodeName(path);
    return name.contains('\0') ? QByteArray() : name;
}

// Owns a file descriptor: closed when the object goes.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(Fd &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Open-file-description locks keep cooperating programs out: shared while reading, exclusive while
// writing. Only a conflicting lock counts as a refusal; a file system without locks is not one.
inline bool lockWholeFile(int fd, short type)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    return errno != EAGAIN && errno != EACCES;
}

// Reads from the offset until size bytes or the end of the file; the count read, or -1 on an error.
inline qint64 readAt(int fd, char *buffer, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size_t(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Writes every byte at the offset; false when the file takes fewer (a full disk, a size limit).
inline bool writeAt(int fd, const char *bytes, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, bytes + done, size_t(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace textfile::posix
