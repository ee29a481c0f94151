// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textfile/textfile.h"

#include "textfile/posixio.h"
#include "toolkit/core/apperror.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace textfile {

namespace {

using posix::Fd;

tk::AppError cannotOpen(const QString &path)
{
    return tk::AppError(QStringLiteral("Cannot open file ") + path);
}

// Whether in data[from, to) every CR is followed by an LF and every LF preceded by a CR, in a text of
// size bytes. memchr skips the long runs between breaks far faster than a byte loop.
bool onlyCrLf(const char *data, qsizetype from, qsizetype to, qsizetype size)
{
    const char *end = data + to;
    for (const char *cr = data + from; (cr = static_cast<const char *>(std::memchr(cr, '\r', size_t(end - cr))));
         ++cr) {
        if (cr + 1 == data + size || cr[1] != '\n')
            return false;
    }
    for (const char *lf = data + from; (lf = static_cast<const char *>(std::memchr(lf, '\n', size_t(end - lf))));
         ++lf) {
        if (lf == data || lf[-1] != '\r')
            return false;
    }
    return true;
}

// The bytes given back to the system past a shorter length.
void shorten(QByteArray &bytes, qsizetype length)
{
    if (length == 0) {
        bytes = QByteArray();
    } else if (length < bytes.size()) {
        bytes.truncate(length);
        bytes.squeeze();
    }
}

} // namespace

bool IsExistingFile(const QString &path)
{
    const QByteArray name = posix::systemPath(path);
    struct stat st;
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

QByteArray NormalizeLineBreaks(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const qsizetype n = bytes.size();

    // Files written by the program hold CR LF only: then there is nothing to change.
    if (onlyCrLf(data, 0, n, n))
        return bytes;

    QByteArray result(2 * n, Qt::Uninitialized);
    char *out = result.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            *out++ = '\r';
            *out++ = '\n';
            if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
                ++i;
        } else {
            *out++ = c;
        }
    }
    shorten(result, out - result.data());
    return result;
}

QByteArrayView upToZero(QByteArrayView bytes)
{
    const void *zero = std::memchr(bytes.data(), 0, size_t(bytes.size()));
    return zero ? bytes.first(static_cast<const char *>(zero) - bytes.data()) : bytes;
}

QByteArray readDocument(const QString &path, qsizetype maxBytes)
{
    // Non-blocking, so that a pipe or device named by the path cannot hang the program.
    const QByteArray name = posix::systemPath(path);
    Fd fd(name.isEmpty() ? -1 : ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode) || !posix::lockWholeFile(fd.get(), F_RDLCK))
        throw cannotOpen(path);

    // The size of the moment: a file that grows meanwhile is read as far as that, one that shrinks as far
    // as it goes; a read that fails gives nothing.
    const qsizetype size = S_ISREG(st.st_mode) ? std::min<qsizetype>(st.st_size, maxBytes) : 0;
    QByteArray buffer(size, Qt::Uninitialized);
    buffer.truncate(std::max<qint64>(0, posix::readAt(fd.get(), buffer.data(), size, 0)));

    // One pass a block at a time, so that the search for a zero byte and the check of the line breaks
    // read the same bytes, the second time from the cache. A file that holds CR LF only, as the program
    // writes them, is kept as it was read; cutting first spares normalising what follows a zero byte.
    constexpr qsizetype kBlock = 64 * 1024;
    const char *data = buffer.constData();
    qsizetype length = buffer.size();
    bool crLf = true;
    for (qsizetype block = 0; block < length; block += kBlock) {
        qsizetype blockEnd = std::min(block + kBlock, length);
        if (const void *zero = std::memchr(data + block, 0, size_t(blockEnd - block)))
            length = blockEnd = static_cast<const char *>(zero) - data;
        if (!onlyCrLf(data, block, blockEnd, length)) {
            crLf = false;
            length = upToZero(QByteArrayView(buffer).sliced(blockEnd)).size() + blockEnd;
            break;
        }
    }
    shorten(buffer, length);
    return crLf ? buffer : NormalizeLineBreaks(buffer);
}

} // namespace textfile
