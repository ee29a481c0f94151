// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the file tests share: scratch folders and their snapshots, work run in a child process (as the
// unprivileged user nobody, under a file-size limit, in a mount namespace of its own), locks held by
// another process, and a file's identity as saving must keep it.

#pragma once

#include "corpus.h"
#include "failureof.h"
#include "toolkit/core/apperror.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

inline QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

inline bool isRoot()
{
    return ::geteuid() == 0;
}

inline void writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

inline mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(encoded(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

inline ino_t inodeOf(const QString &path)
{
    struct stat st;
    return ::stat(encoded(path).constData(), &st) == 0 ? st.st_ino : 0;
}

inline QString linkTarget(const QByteArray &name)
{
    char buffer[4096];
    const ssize_t n = ::readlink(name.constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
}

// Every extended attribute of a file (access-control lists included), "name=value in hex", sorted.
inline QStringList attributesOf(const QString &path)
{
    const QByteArray name = encoded(path);
    QByteArray list(65536, Qt::Uninitialized);
    const ssize_t n = ::llistxattr(name.constData(), list.data(), size_t(list.size()));
    QStringList attributes;
    for (const QByteArray &attribute : list.first(qMax<ssize_t>(n, 0)).split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(65536, Qt::Uninitialized);
        const ssize_t size = ::lgetxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        attributes << QString::fromLatin1(attribute + '=' + value.first(qMax<ssize_t>(size, 0)).toHex());
    }
    attributes.sort();
    return attributes;
}

// What saving keeps of a file besides its bytes: owner, group, mode, number of names, attributes.
// The file's inode flags (those chattr sets), or -1 where its file system keeps none.
inline int inodeFlagsOf(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = -1;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        flags = -1;
    if (fd >= 0)
        ::close(fd);
    return flags;
}

inline QStringList identityOf(const QString &path)
{
    struct stat st;
    if (::stat(encoded(path).constData(), &st) != 0)
        return {QStringLiteral("missing")};
    return QStringList{QStringLiteral("owner %1:%2 mode %3 names %4 flags %5")
                           .arg(st.st_uid)
                           .arg(st.st_gid)
                           .arg(st.st_mode & 07777, 0, 8)
                           .arg(st.st_nlink)
                           .arg(inodeFlagsOf(path), 0, 16)}
    + attributesOf(path);
}

// A POSIX access-control list as the system stores it in system.posix_acl_access or _default.
struct AclEntry
{
    enum Tag : quint16 { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
    Tag tag;
    quint16 permissions;
    quint32 id = quint32(-1);
};
inline QByteArray acl(std::initializer_list<AclEntry> entries)
{
    QByteArray value;
    const auto append = [&value](auto number) { value.append(reinterpret_cast<const char *>(&number), sizeof number); };
    append(quint32(2)); // the format's version
    for (const AclEntry &entry : entries) {
        append(entry.tag);
        append(entry.permissions);
        append(entry.id);
    }
    return value;
}

// Sets the file-creation mask for one scope.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

// A fresh folder, open to every user so that a child acting as nobody can work in it too.
class Folder
{
public:
    Folder()
    {
        QVERIFY(m_dir.isValid());
        QCOMPARE(::chmod(encoded(m_dir.path()).constData(), 0777), 0);
    }
    ~Folder()
    {
        // An immutable folder cannot be cleared away.
        for (const QString &name : m_immutable)
            setImmutable(path(name), false);
        // By the names' bytes: Qt's own removal leaves out names that are not UTF-8.
        std::error_code ignored;
        std::filesystem::remove_all(encoded(path()).constData(), ignored);
    }

    QString path() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    void write(const QString &name, const QByteArray &bytes, mode_t mode = 0644) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QCOMPARE(::chmod(encoded(path(name)).constData(), mode), 0);
    }
    void makeFolder(const QString &name, mode_t mode = 0755) const
    {
        QCOMPARE(::mkdir(encoded(path(name)).constData(), mode), 0);
        QCOMPARE(::chmod(encoded(path(name)).constData(), mode), 0);
    }
    void link(const QString &name, const QString &target) const
    {
        QCOMPARE(::symlink(encoded(target).constData(), encoded(path(name)).constData()), 0);
    }
    void hardLink(const QString &name, const QString &existing) const
    {
        QCOMPARE(::link(encoded(path(existing)).constData(), encoded(path(name)).constData()), 0);
    }
    void chown(const QString &name, uid_t owner, gid_t group) const
    {
        QCOMPARE(::lchown(encoded(path(name)).constData(), owner, group), 0);
    }
    // An attribute the file system may not take: false then, for the test to skip.
    bool setAttribute(const QString &name, const char *attribute, const QByteArray &value) const
    {
        return ::lsetxattr(encoded(path(name)).constData(), attribute, value.constData(), size_t(value.size()), 0) == 0;
    }
    // A folder not even root may add to; false where the file system has no such flag.
    bool makeImmutable(const QString &name) const
    {
        if (!setImmutable(path(name), true))
            return false;
        m_immutable << name;
        return true;
    }

    // One line per entry, subfolders included, sorted: links with their target, folders and files with their
    // mode, files with their contents. Two equal snapshots mean nothing was changed, added or left behind.
    // Names go by their bytes, percent-encoded: Qt's own listing leaves out names that are not UTF-8. Given
    // a choice, only the entries it takes by that name count.
    QStringList snapshot(const std::function<bool(const QString &)> &choice = {}) const
    {
        QStringList lines;
        addEntries(encoded(path()), QByteArray(), choice, &lines);
        lines.sort();
        return lines;
    }

    // The names in the folder itself, by their bytes, sorted.
    QByteArrayList names() const
    {
        QByteArrayList names;
        if (DIR *dir = ::opendir(encoded(path()).constData())) {
            while (const dirent *entry = ::readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    names << QByteArray(entry->d_name);
            }
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static bool setImmutable(const QString &path, bool on)
    {
        const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    static void addEntries(const QByteArray &folder, const QByteArray &prefix,
                           const std::function<bool(const QString &)> &choice, QStringList *lines)
    {
        DIR *dir = ::opendir(folder.constData());
        if (!dir)
            return;
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const QByteArray full = folder + '/' + name;
            const QString shown = QString::fromLatin1((prefix + name).toPercentEncoding("/"));
            if (choice && !choice(shown))
                continue;
            struct stat st;
            if (::lstat(full.constData(), &st) != 0) {
                *lines << shown + QStringLiteral(" (vanished)");
            } else if (S_ISLNK(st.st_mode)) {
                *lines << shown + QStringLiteral(" -> ") + linkTarget(full);
            } else if (S_ISDIR(st.st_mode)) {
                *lines << shown + QStringLiteral("/ ") + QString::number(st.st_mode & 07777, 8);
                addEntries(full, prefix + name + '/', choice, lines);
            } else {
                const QByteArray bytes = bytesAt(full);
                const QByteArray content = bytes.size() <= 32
                    ? bytes.toHex(' ')
                    : QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
                *lines << shown + QLatin1Char(' ') + QString::number(st.st_mode & 07777, 8) + QLatin1Char(' ')
                        + QString::number(bytes.size()) + QStringLiteral(" bytes ") + QString::fromLatin1(content);
            }
        }
        ::closedir(dir);
    }

    QTemporaryDir m_dir;
    mutable QStringList m_immutable;
};

using Setup = void (*)(const Folder &);

enum class User { Me, Nobody };

// How a forked child runs its work.
struct ChildOptions
{
    User user = User::Me;
    // With SIGXFSZ ignored, a write past the limit just comes up short.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // The user's runtime folder (XDG_RUNTIME_DIR) in the child, if given.
    QString runtimeFolder;
    // Runs first, before the child changes its user: an answer other than an empty one ends the child with it.
    std::function<QString()> first;
};

// Applies the options in a forked child: an empty answer, or what went wrong, in angle brackets.
inline QByteArray enterChild(const ChildOptions &options)
{
    if (options.first) {
        const QString answer = options.first();
        if (!answer.isEmpty())
            return answer.toUtf8();
    }
    if (!options.runtimeFolder.isEmpty())
        qputenv("XDG_RUNTIME_DIR", encoded(options.runtimeFolder));
    const rlimit limit = {options.fileSizeLimit, options.fileSizeLimit};
    if (options.fileSizeLimit != RLIM_INFINITY
        && (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0))
        return "<child could not limit the file size>";
    if (options.user == User::Nobody
        && (::setgroups(0, nullptr) != 0 || ::setgid(NoGroup) != 0 || ::setuid(Nobody) != 0))
        return "<child could not become nobody>";
    return QByteArray();
}

// Runs work in a forked child with the options: root ignores permission bits, so a case that needs them
// runs as nobody. Returns what work returned, or, in angle brackets, what went wrong in the child.
inline QString inChild(const std::function<QString()> &work, const ChildOptions &options = {})
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return QStringLiteral("<no fork>");
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        QByteArray result = enterChild(options);
        if (result.isEmpty()) {
            try {
                result = work().toUtf8();
            } catch (...) {
                result = "<child caught an unexpected exception>";
            }
        }
        writeAll(pipeFds[1], result);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    const QByteArray result = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<child ended abnormally>");
    return QString::fromUtf8(result);
}

inline QString runAs(User user, const std::function<QString()> &work)
{
    ChildOptions options;
    options.user = user;
    return user == User::Me ? work() : inChild(work, options);
}

// Mounts a small file system of its own over the folder, seen only by this process and its children:
// call in a child. An empty answer, or why not.
inline QString mountSmallFileSystem(const QString &folder, qint64 bytes)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("<no mount namespace: %1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (::mount("tmpfs", encoded(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        return QStringLiteral("<no tmpfs: %1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

// Whether this process may mount a small file system in a child.
inline bool canMountSmallFileSystem()
{
    const QTemporaryDir dir;
    ChildOptions options;
    options.first = [&dir] { return mountSmallFileSystem(dir.path(), 65536); };
    return isRoot() && inChild([] { return QStringLiteral("mounted"); }, options) == QLatin1String("mounted");
}

// Another process holding an open-file-description lock on the whole file until this object goes.
class LockHolder
{
public:
    LockHolder(const QString &path, short type)
    {
        int ready[2], release[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(release) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        const QByteArray name = encoded(path);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            struct flock lock;
            std::memset(&lock, 0, sizeof lock);
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            const int fd = ::open(name.constData(), O_RDWR);
            const char held = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? '1' : '0';
            writeAll(ready[1], QByteArray(1, held));
            readAll(release[0]); // until the parent closes its end of the pipe
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char held = '0';
        m_holding = m_pid > 0 && ::read(ready[0], &held, 1) == 1 && held == '1';
        ::close(ready[0]);
    }
    ~LockHolder()
    {
        if (m_release >= 0)
            ::close(m_release);
        if (m_pid > 0)
            while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
            }
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool isHolding() const { return m_holding; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_holding = false;
};

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(User)
