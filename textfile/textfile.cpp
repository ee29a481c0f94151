#include "textfile/textfile.h"

#include "toolkit/core/apperror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

namespace {

tk::AppError cannotOpen(const QString &path) { return tk::AppError(QStringLiteral("Cannot open file ") + path); }
tk::AppError cannotCreate(const QString &path) { return tk::AppError(QStringLiteral("Cannot create file ") + path); }
tk::AppError writeError() { return tk::AppError(QStringLiteral("Stream write error")); }

class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Open-file-description locks keep cooperating programs out: shared while reading, exclusive while
// writing. Only a conflicting lock counts as a refusal; a file system without locks is not one.
bool lockWholeFile(int fd, short type)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    return errno != EAGAIN && errno != EACCES;
}

// Whether every CR is followed by an LF and every LF preceded by a CR.
bool onlyCrLf(const char *data, qsizetype n)
{
    const char *end = data + n;
    for (const char *cr = data; (cr = static_cast<const char *>(std::memchr(cr, '\r', size_t(end - cr)))); ++cr) {
        if (cr + 1 == end || cr[1] != '\n')
            return false;
    }
    for (const char *lf = data; (lf = static_cast<const char *>(std::memchr(lf, '\n', size_t(end - lf)))); ++lf) {
        if (lf == data || lf[-1] != '\r')
            return false;
    }
    return true;
}

qsizetype readFully(int fd, char *buffer, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

bool IsExistingFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

QByteArray NormalizeLineBreaks(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const qsizetype n = bytes.size();

    // Files written by the program hold CR LF only: then there is nothing to change. memchr skips the
    // long runs between breaks far faster than a byte loop.
    if (onlyCrLf(data, n))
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
    result.truncate(out - result.data());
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
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode) || !lockWholeFile(fd.get(), F_RDLCK))
        throw cannotOpen(path);

    const qsizetype size = S_ISREG(st.st_mode) ? std::min<qsizetype>(st.st_size, maxBytes) : 0;
    QByteArray buffer(size, Qt::Uninitialized);
    buffer.truncate(readFully(fd.get(), buffer.data(), size));

    // Cutting first spares normalising what follows a zero byte; the result is the same.
    const qsizetype textLength = upToZero(buffer).size();
    if (textLength < buffer.size())
        buffer.truncate(textLength);
    return NormalizeLineBreaks(buffer);
}

void writeDocument(const QString &path, QByteArrayView bytes)
{
    // A symbolic link stays in place: the file it points to is what gets replaced.
    const QFileInfo info(path);
    QString target = path;
    if (info.isSymLink())
        target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();

    struct stat st;
    const bool exists = ::stat(QFile::encodeName(target).constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        throw cannotCreate(path); // a loop of links, a name too long, a folder that cannot be searched
    mode_t mode;
    if (exists) {
        // Only regular files are replaced. Write bits are checked here too, because root ignores them.
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw cannotCreate(path);
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // Hold the existing file exclusively until the new one has replaced it.
    Fd existing(exists ? ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1);
    if (exists && (existing.get() < 0 || !lockWholeFile(existing.get(), F_WRLCK)))
        throw cannotCreate(path);

    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw cannotCreate(path);
    ::fchmod(file.handle(), mode);
    lockWholeFile(file.handle(), F_WRLCK);

    // QSaveFile::commit() reports a short write as success: count the bytes here.
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        throw writeError();
    }
    // Every byte was written; a refused rename (a name too long for the file system) creates no file.
    if (!file.commit())
        throw file.error() == QFileDevice::RenameError ? cannotCreate(path) : writeError();
}

} // namespace textfile
