// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving a document without ever leaving the user a half-written file, and without changing anything
// about the file but its bytes: its mode, owner, group, access-control list, extended attributes and
// other names (hard links) stay. Two routes:
//
//   rename route    a new file beside the target receives every byte, takes the target's identity, is
//                   synced and renamed over the target; the folder is synced. Used when the identity can
//                   be copied: one name only, a folder that takes new files, an owner and group the saver
//                   may give, attributes and inode flags the saver may set, a name the rename may replace
//                   (not a mount point). A new file always takes it.
//   in-place route  a complete, synced backup copy of the old bytes first, then the new bytes written
//                   over the old, the rest cut off, the target synced, the backup removed; a failed write
//                   puts the old bytes back. It runs in a helper process of its own, which finishes the
//                   save even if the program dies meanwhile. Only the helper's own end (a power cut) can
//                   leave the target part-written, and then the backup holds the old bytes whole.
//
// Temporary and backup files are named ".<name>.verimund-save-XXXXXX" and ".<name>.verimund-backup-XXXXXX",
// are created exclusively under a fresh random name and are never read back by the program, so a stale
// one stays what it is: a copy the user may look at or remove.

#include "textfile/posixio.h"
#include "textfile/textfile.h"
#include "toolkit/core/apperror.h"

#include <QByteArrayList>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <climits>
#include <csignal>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

namespace textfile {

namespace {

using posix::Fd;

tk::AppError cannotCreate(const QString &path)
{
    return tk::AppError(QStringLiteral("Cannot create file ") + path);
}
tk::AppError writeError()
{
    return tk::AppError(QStringLiteral("Stream write error"));
}

constexpr int kMaxLinkHops = 40; // the kernel's own limit
constexpr qsizetype kMaxNameLength = NAME_MAX;

// The file a save writes: the path with each symbolic link in its last part followed, so a link's target
// is written and the link stays; a dangling link leads to the file it will create. False for a loop.
bool followLinks(QByteArray &path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true; // whatever else is wrong, the caller's own look-up finds
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target);
        if (n <= 0 || n == ssize_t(sizeof target))
            return false;
        const qsizetype slash = path.lastIndexOf('/');
        path = target[0] == '/' || slash < 0 ? QByteArray(target, n) : path.left(slash + 1) + QByteArray(target, n);
    }
    return false;
}

// A file the save made for itself: a fresh name beside the target (or in another folder), removed again
// unless released.
class OwnFile
{
public:
    OwnFile() = default;
    OwnFile(OwnFile &&) = default;
    OwnFile &operator=(OwnFile &&) = delete;
    ~OwnFile() { remove(); }

    /// A new file ".<name>.verimund-<kind>-XXXXXX" in the folder, created with the mode (the umask and a
    /// default access-control list of the folder apply); not open when the folder takes no new file.
    static OwnFile create(int folder, const QByteArray &name, const char *kind, mode_t mode)
    {
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        const QByteArray tail = QByteArray(".verimund-") + kind + '-';
        // A name of the longest length still leaves room for the tail and six letters.
        const QByteArray base = '.' + name.left(kMaxNameLength - 1 - tail.size() - 6) + tail;
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray candidate = base;
            for (int i = 0; i < 6; ++i)
                candidate += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
            OwnFile file;
            file.m_fd = Fd(::openat(folder, candidate.constData(),
                                    O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, mode));
            if (file.m_fd.isOpen()) {
                file.m_folder = folder;
                file.m_name = candidate;
                file.m_owned = true;
                return file;
            }
            if (errno != EEXIST)
                break;
        }
        return OwnFile();
    }

    bool isOpen() const { return m_fd.isOpen(); }
    int fd() const { return m_fd.get(); }
    int folder() const { return m_folder; }
    const QByteArray &name() const { return m_name; }

    /// The file is no longer the save's to remove (it was renamed, or the helper removes it); its name
    /// stays readable.
    void release() { m_owned = false; }

private:
    void remove()
    {
        if (m_owned && !m_name.isEmpty()) // a moved-from object has no name
            ::unlinkat(m_folder, m_name.constData(), 0);
    }

    Fd m_fd;
    int m_folder = -1;
    QByteArray m_name;
    bool m_owned = false;
};

// Flushes a folder's entries (a rename, a new file) to disk. A folder the saver may not read cannot be
// opened for it; the files themselves are synced already.
void syncFolder(int folder)
{
    const Fd readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.isOpen())
        ::fsync(readable.get());
}

// The names of a file's extended attributes (access-control lists included), or false when they
// cannot be read. A file system without attributes has none.
bool attributeNames(int fd, QByteArrayList *names)
{
    names->clear();
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        QByteArray list(size, Qt::Uninitialized);
        const ssize_t n = ::flistxattr(fd, list.data(), size_t(list.size()));
        if (n < 0 && errno == ERANGE)
            continue; // an attribute came meanwhile
        if (n < 0)
            return false;
        list.truncate(n);
        for (const QByteArray &name : list.split('\0')) {
            if (!name.isEmpty())
                names->append(name);
        }
        return true;
    }
}

bool attributeValue(int fd, const QByteArray &name, QByteArray *value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value->resize(size);
        const ssize_t n = ::fgetxattr(fd, name.constData(), value->data(), size_t(value->size()));
        if (n < 0 && errno == ERANGE)
            continue;
        if (n < 0)
            return false;
        value->truncate(n);
        return true;
    }
}

// Gives the new file exactly the extended attributes of the old one: the old file's copied (its
// access-control list among them), any the new file got on its own (a folder's default list) removed.
bool copyAttributes(int from, int to)
{
    QByteArrayList wanted, present;
    if (!attributeNames(from, &wanted) || !attributeNames(to, &present))
        return false;
    for (const QByteArray &name : present) {
        if (!wanted.contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    }
    QByteArray value;
    for (const QByteArray &name : wanted) {
        if (!attributeValue(from, name, &value)
            || ::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
}

// Gives the new file the old one's inode flags (those chattr sets: no dump, no access times, ...). A file
// system that keeps none has nothing to copy; flags the saver may not set leave the file to be written in
// place.
bool copyInodeFlags(int from, int to)
{
    int wanted = 0;
    if (::ioctl(from, FS_IOC_GETFLAGS, &wanted) != 0)
        return errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL;
    int present = 0;
    if (::ioctl(to, FS_IOC_GETFLAGS, &present) != 0)
        return false;
    if (present == wanted)
        return true;
    return ::ioctl(to, FS_IOC_SETFLAGS, &wanted) == 0 && ::ioctl(to, FS_IOC_GETFLAGS, &present) == 0
        && present == wanted;
}

// Gives the new file the old one's owner, group, mode and attributes; false when the saver may not,
// and the old file must then be written in place. This comes after the writing, which clears the
// set-user and set-group bits of a user without the privilege, and the mode after the owner, whose
// change clears them too; the outcome is checked, because the system may clear bits silently.
bool takeIdentity(int file, const struct stat &old, int replacement)
{
    if (::fchown(replacement, old.st_uid, old.st_gid) != 0 || ::fchmod(replacement, old.st_mode & 07777) != 0
        || !copyAttributes(file, replacement) || !copyInodeFlags(file, replacement))
        return false;
    struct stat now;
    return ::fstat(replacement, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid
        && (now.st_mode & 07777) == (old.st_mode & 07777);
}

// The rename route: every byte into the replacement. On a failure the replacement goes, and the old
// file never changed.
void writeReplacement(const OwnFile &replacement, QByteArrayView bytes)
{
    posix::lockWholeFile(replacement.fd(), F_WRLCK);
    if (!posix::writeAt(replacement.fd(), bytes.data(), bytes.size(), 0))
        throw writeError();
}

// The rename route's end: the replacement synced, renamed over the name, the folder synced. False when the
// rename is refused (a name too long for the file system, a file that is a mount point): the replacement
// then goes when it is dropped, and nothing else changed.
bool putInPlace(OwnFile &replacement, const QByteArray &name)
{
    if (::fsync(replacement.fd()) != 0)
        throw writeError();
    if (::renameat(replacement.folder(), replacement.name().constData(), replacement.folder(), name.constData()) != 0)
        return false;
    replacement.release();
    syncFolder(replacement.folder());
    return true;
}

// What became of an in-place rewrite.
enum class Outcome : char {
    Written,    // the new bytes are in place, the backup removed
    NoBackup,   // the backup could not be completed (a full disk): the file was not touched
    Restored,   // writing failed and the old bytes were put back; the backup removed
    BackupKept, // writing failed and putting the old bytes back failed too: they live on in the backup
};

// The in-place route's work, in system calls only, so that it can run in a forked helper.
struct Rewrite
{
    int file;         // the target, open for reading and writing and locked
    mode_t mode;      // its mode
    int backup;       // the backup copy, empty
    int backupFolder; // the backup's folder, for removing it
    const char *backupName;
    int backupFolderSync; // the backup's folder opened for reading, to sync its entry; -1 if it cannot be
    const char *bytes;
    qint64 size;
};

// Copies a file's whole content over the start of another: the number of bytes copied, or -1. Within
// the kernel where the file systems allow (a clone of the blocks on some), else through a buffer.
qint64 copyContent(int from, int to)
{
    loff_t in = 0, out = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, 1 << 30, 0);
        if (n == 0)
            return in;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
    }
    // Another file system, or one without the call: the rest through a buffer (both offsets moved alike).
    char buffer[64 * 1024];
    for (qint64 offset = in;;) {
        const qint64 n = posix::readAt(from, buffer, sizeof buffer, offset);
        if (n < 0 || !posix::writeAt(to, buffer, n, offset))
            return -1;
        if (n == 0)
            return offset;
        offset += n;
    }
}

// Writes the file's new content over its old, cuts what is left of the old and syncs it. Writing over
// the old blocks took a third of the time of emptying the file first, which frees them and takes new ones.
// Writing clears the set-user and set-group bits of a user without the privilege; an owner may set them
// again. fill gives the new length, or -1 when it failed.
template<typename Fill>
bool refill(const Rewrite &r, Fill fill)
{
    const qint64 length = fill();
    if (length < 0 || ::ftruncate(r.file, length) != 0)
        return false;
    ::fchmod(r.file, r.mode);
    return ::fsync(r.file) == 0;
}

Outcome rewrite(const Rewrite &r)
{
    // The old bytes go to disk in the backup before the file is touched.
    if (copyContent(r.file, r.backup) < 0 || ::fsync(r.backup) != 0) {
        ::unlinkat(r.backupFolder, r.backupName, 0);
        return Outcome::NoBackup;
    }
    if (r.backupFolderSync >= 0)
        ::fsync(r.backupFolderSync);
    if (refill(r, [&r] { return posix::writeAt(r.file, r.bytes, r.size, 0) ? r.size : -1; })) {
        ::unlinkat(r.backupFolder, r.backupName, 0);
        return Outcome::Written;
    }
    if (refill(r, [&r] { return copyContent(r.backup, r.file); })) {
        ::unlinkat(r.backupFolder, r.backupName, 0);
        return Outcome::Restored;
    }
    return Outcome::BackupKept;
}

// Runs the rewrite in a helper process that outlives the program if it must: killed or crashed
// mid-save, the program cannot leave the file half written, since the helper goes on to the end. The
// helper leaves the terminal's process group, so an interrupt typed there stops the program only.
// Without a helper (no process to be had) the rewrite runs here.
Outcome rewriteInHelper(const Rewrite &r)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return rewrite(r);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::setsid();
        // A file-size limit is a short write, to be undone, not the end of the helper; a program gone
        // before the outcome is written is no reason to end either.
        struct sigaction ignore;
        std::memset(&ignore, 0, sizeof ignore);
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, nullptr);
        ::sigaction(SIGPIPE, &ignore, nullptr);
        const Outcome outcome = rewrite(r);
        while (::write(pipeFds[1], &outcome, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return rewrite(r);
    }
    // The outcome comes through the pipe, which works whatever the program does with SIGCHLD; a helper
    // that died without a word may have left the old bytes in the backup only.
    Outcome outcome = Outcome::BackupKept;
    ssize_t n;
    while ((n = ::read(pipeFds[0], &outcome, 1)) < 0 && errno == EINTR) {
    }
    ::close(pipeFds[0]);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return n == 1 ? outcome : Outcome::BackupKept;
}

// The backup beside the target if its folder takes one, else in the user's runtime folder.
OwnFile createBackup(int folder, const QByteArray &name, Fd *otherFolder)
{
    OwnFile backup = OwnFile::create(folder, name, "backup", 0600);
    if (backup.isOpen())
        return backup;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return backup;
    *otherFolder = Fd(::open(encodeName(runtime).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return otherFolder->isOpen() ? OwnFile::create(otherFolder->get(), name, "backup", 0600) : OwnFile();
}

void writeInPlace(int folder, const QByteArray &name, int file, mode_t mode, QByteArrayView bytes, const QString &path)
{
    Fd runtimeFolder;
    OwnFile backup = createBackup(folder, name, &runtimeFolder);
    if (!backup.isOpen())
        throw cannotCreate(path);
    const Fd backupFolderSync(::openat(backup.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const Rewrite work{
        file,         mode,        backup.fd(), backup.folder(), backup.name().constData(), backupFolderSync.get(),
        bytes.data(), bytes.size()};
    // From here the rewrite removes the backup itself, or keeps it when it holds the only old bytes.
    backup.release();
    switch (rewriteInHelper(work)) {
    case Outcome::Written:
        return;
    case Outcome::NoBackup:
    case Outcome::Restored:
    case Outcome::BackupKept:
        throw writeError();
    }
}

} // namespace

void writeDocument(const QString &path, QByteArrayView bytes)
{
    QByteArray target = posix::systemPath(path);
    if (target.isEmpty() || !followLinks(target))
        throw cannotCreate(path); // a loop of links
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folderPath = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    // Names relative to the folder keep every call within the system's path limit.
    const Fd folder(::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen() || name.isEmpty() || name == "." || name == "..")
        throw cannotCreate(path);

    struct stat st;
    if (::fstatat(folder.get(), name.constData(), &st, 0) != 0) {
        if (errno != ENOENT)
            throw cannotCreate(path); // a name too long, a folder that cannot be searched
        // A new file: created as any new file would be (the umask and the folder's default list apply).
        OwnFile replacement = OwnFile::create(folder.get(), name, "save", 0666);
        if (!replacement.isOpen())
            throw cannotCreate(path);
        writeReplacement(replacement, bytes);
        if (!putInPlace(replacement, name))
            throw cannotCreate(path);
        return;
    }
    // Only regular files are replaced. Write bits are checked here too, because root ignores them.
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw cannotCreate(path);

    // Readable too if possible, for the in-place route's backup. Held exclusively until the save is done.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    Fd file(::openat(folder.get(), name.constData(), O_RDWR | flags));
    const bool readable = file.isOpen();
    if (!readable && errno == EACCES)
        file = Fd(::openat(folder.get(), name.constData(), O_WRONLY | flags));
    if (!file.isOpen() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)
        || !posix::lockWholeFile(file.get(), F_WRLCK))
        throw cannotCreate(path);

    // A second name would keep the old text after a rename.
    if (st.st_nlink == 1) {
        OwnFile replacement = OwnFile::create(folder.get(), name, "save", 0600);
        if (replacement.isOpen()) {
            writeReplacement(replacement, bytes);
            // A refused rename leaves the in-place route, which needs no new name.
            if (takeIdentity(file.get(), st, replacement.fd()) && putInPlace(replacement, name))
                return;
        }
    }
    if (!readable)
        throw cannotCreate(path); // no backup can be made of a file the saver may not read
    writeInPlace(folder.get(), name, file.get(), st.st_mode & 07777, bytes, path);
}

} // namespace textfile
