// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving over an existing file keeps what the user has: its owner, group, mode, access-control list,
// extended attributes and other names, as root and as the unprivileged user nobody, on whichever route
// the save takes; a full file system leaves the old file as it was; and a save killed at any moment
// leaves the old or the new bytes, never a mix.

#include "textfile/textfile.h"

#include "filefixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <time.h>

using namespace textfile;

namespace {

const QByteArray OldText = "old text\r\n";
const QByteArray NewText = "new text, longer than the old one\r\n";

// Makes the files of a case as root; a reason to skip it if the file system cannot, else empty.
using Fixture = QString (*)(const Folder &);

void setMode(const Folder &f, const QString &name, mode_t mode)
{
    QCOMPARE(::chmod(encoded(f.path(name)).constData(), mode), 0);
}

// Gives a file to another owner and group; a reason to skip where only root may.
QString give(const Folder &f, const QString &name, uid_t owner, gid_t group)
{
    if (!isRoot())
        return QStringLiteral("Giving a file to another user needs root");
    f.chown(name, owner, group);
    return {};
}

// clang-format off
QString ownFile(const Folder &f)             { f.write("doc.txt", OldText, 0640); return {}; }
QString ownFileOfNobody(const Folder &f)     { ownFile(f); return give(f, "doc.txt", Nobody, NoGroup); }
QString hardLinked(const Folder &f)          { ownFile(f); f.hardLink("other.txt", "doc.txt"); return {}; }
QString hardLinkedOfNobody(const Folder &f)  { hardLinked(f); return give(f, "doc.txt", Nobody, NoGroup); }
QString otherOwner(const Folder &f)          { ownFile(f); return give(f, "doc.txt", 1234, 5678); }
QString rootsSharedFile(const Folder &f)     { f.write("doc.txt", OldText, 0666); return give(f, "doc.txt", 0, 0); }
// clang-format on

QString writeOnlyOfNobody(const Folder &f)
{
    const QString skip = ownFileOfNobody(f);
    setMode(f, "doc.txt", 0200);
    return skip;
}

QString nobodysFileInRootsReadOnlyFolder(const Folder &f)
{
    f.makeFolder("ro", 0555);
    f.write("ro/doc.txt", OldText, 0644);
    return give(f, "ro/doc.txt", Nobody, NoGroup);
}

QString fileInImmutableFolder(const Folder &f)
{
    f.makeFolder("ro");
    f.write("ro/doc.txt", OldText, 0640);
    return f.makeImmutable("ro") ? QString() : QStringLiteral("The file system has no immutable folders");
}

QString nobodysFileInOtherGroup(const Folder &f)
{
    f.write("doc.txt", OldText, 0664);
    return give(f, "doc.txt", Nobody, 5678);
}

// An access-control list giving nobody read and write, and an attribute of the user's.
QString withAclAndAttribute(const Folder &f, const QString &name)
{
    const QByteArray list = acl({{AclEntry::UserObj, 6},
                                 {AclEntry::User, 6, Nobody},
                                 {AclEntry::GroupObj, 4},
                                 {AclEntry::Mask, 6},
                                 {AclEntry::Other, 0}});
    if (!f.setAttribute(name, "system.posix_acl_access", list))
        return QStringLiteral("The file system takes no access-control lists");
    if (!f.setAttribute(name, "user.verimund.comment", "kept"))
        return QStringLiteral("The file system takes no user attributes");
    return {};
}
QString aclAndAttribute(const Folder &f)
{
    ownFile(f);
    return withAclAndAttribute(f, "doc.txt");
}
QString aclAndAttributeOfNobody(const Folder &f)
{
    const QString skip = ownFileOfNobody(f);
    return skip.isEmpty() ? withAclAndAttribute(f, "doc.txt") : skip;
}

// No dump and no access times, as chattr +dA sets them.
QString inodeFlags(const Folder &f)
{
    ownFile(f);
    const int fd = ::open(encoded(f.path(QStringLiteral("doc.txt"))).constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags |= FS_NODUMP_FL | FS_NOATIME_FL;
    set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return set ? QString() : QStringLiteral("the file system here keeps no no-dump or no-access-time flag");
}

QString setIdModes(const Folder &f)
{
    f.write("doc.txt", OldText, 06755);
    return {};
}
QString setIdModesOfNobody(const Folder &f)
{
    const QString skip = ownFileOfNobody(f);
    setMode(f, "doc.txt", 06775); // after the change of owner, which clears them
    return skip;
}

QString setIdModesLinkedOfNobody(const Folder &f)
{
    const QString skip = setIdModesOfNobody(f);
    f.hardLink("other.txt", "doc.txt");
    return skip;
}

// The file has no list of its own; the folder's default list would give a new file one.
QString folderWithDefaultAcl(const Folder &f)
{
    ownFile(f);
    const QByteArray list = acl({{AclEntry::UserObj, 7},
                                 {AclEntry::User, 7, Nobody},
                                 {AclEntry::GroupObj, 5},
                                 {AclEntry::Mask, 7},
                                 {AclEntry::Other, 5}});
    return f.setAttribute(".", "system.posix_acl_default", list)
        ? QString()
        : QStringLiteral("The file system takes no access-control lists");
}

// Every name under the folder, subfolders included, in the snapshot's spelling.
QStringList entryNames(const Folder &folder)
{
    QStringList names;
    for (const QString &line : folder.snapshot())
        names << line.section(QLatin1Char(' '), 0, 0);
    return names;
}

// The names the program gives its own temporary and backup files.
bool isProgramsFile(const QString &entry)
{
    static const QRegularExpression own(QStringLiteral("^\\..+\\.verimund-(save|backup)-[a-z0-9]{6}$"));
    return own.match(QUrl::fromPercentEncoding(entry.section(QLatin1Char('/'), -1).toLatin1())).hasMatch();
}

// Overwrites a file's bytes where it is, keeping its identity, as the tests' own preparation.
void rewriteAs(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    QVERIFY(fd >= 0);
    writeAll(fd, bytes);
    ::close(fd);
}

// Waits until no process holds a writing lock on the file: a helper of a killed save finishes first.
void waitForWriters(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0 && errno == EINTR) {
    }
    ::close(fd);
}

// The processes the given one has started, by /proc.
QList<pid_t> childrenOf(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QList<pid_t> children;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &number : file.readAll().split(' ')) {
            if (!number.trimmed().isEmpty())
                children << pid_t(number.trimmed().toInt());
        }
    }
    return children;
}

// Runs work in a forked child with the options and, given a delay, kills it with SIGKILL after that
// long, together with the processes it started if asked. True when the work had ended.
bool killedAfter(const std::function<void()> &work, const ChildOptions &options, std::optional<qint64> delayNs,
                 bool withChildren = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (enterChild(options).isEmpty())
            work();
        ::_exit(0);
    }
    if (delayNs) {
        const timespec delay = {time_t(*delayNs / 1000000000), long(*delayNs % 1000000000)};
        ::nanosleep(&delay, nullptr);
        const QList<pid_t> children = withChildren ? childrenOf(pid) : QList<pid_t>();
        ::kill(pid, SIGKILL);
        for (const pid_t child : children)
            ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status);
}

} // namespace

Q_DECLARE_METATYPE(Fixture)

class TestSaving : public QObject
{
    Q_OBJECT

    // The user's runtime folders the program may keep a backup in: one for root, one for nobody.
    std::optional<QTemporaryDir> m_runtime;
    std::optional<QTemporaryDir> m_nobodysRuntime;
    bool m_canMount = false;

    QString runtimeOf(User user) const { return user == User::Me ? m_runtime->path() : m_nobodysRuntime->path(); }

    ChildOptions optionsFor(User user) const
    {
        ChildOptions options;
        options.user = user;
        options.runtimeFolder = runtimeOf(user);
        return options;
    }

    // Saves as the user: the failure's message, or an empty string.
    QString save(User user, const QString &path, const QByteArray &bytes) const
    {
        const auto work = [&] { return failureOf([&] { writeDocument(path, bytes); }); };
        return user == User::Me ? work() : inChild(work, optionsFor(user));
    }

    QByteArrayList runtimeEntries(User user) const
    {
        QByteArrayList names;
        for (const QString &entry :
             QDir(runtimeOf(user)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            names << entry.toUtf8();
        return names;
    }

    // Kills saves of a Bible over a Bible at moments spread over the length of one save, and checks what
    // each left: the target's bytes and identity, and nothing but the program's own files beside it.
    void killSaves(int kills, bool withHelpers)
    {
        QFETCH(Fixture, setup);
        QFETCH(QString, name);
        QFETCH(User, user);
        if (user == User::Nobody && !isRoot())
            QSKIP("Acting as the unprivileged user nobody needs root");
        const QByteArray oldText = fileBytes(corpusPath(QStringLiteral("KJV.BIB")));
        const QByteArray newText = fileBytes(corpusPath(QStringLiteral("WEB.BIB")));
        const Folder folder;
        const QString skip = setup(folder);
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        folder.write(QStringLiteral("neighbour.txt"), "not the program's\r\n");
        const QString path = folder.path(name);
        rewriteAs(path, oldText);
        const QStringList identity = identityOf(path);
        const QString otherName = folder.path(QStringLiteral("other.txt"));
        const ChildOptions options = optionsFor(user);
        const auto work = [&] { writeDocument(path, newText); };
        // Every entry but the file, its other name and the program's own files, as it was.
        const auto untouched = [&] {
            return folder.snapshot([&](const QString &entry) {
                return entry != name && entry != QLatin1String("other.txt") && !isProgramsFile(entry);
            });
        };
        const QStringList others = untouched();
        // The program's own files beside the file and in the runtime folder, by path.
        const auto programsFiles = [&] {
            QStringList paths;
            for (const QString &entry : entryNames(folder)) {
                if (isProgramsFile(entry))
                    paths << folder.path(QUrl::fromPercentEncoding(entry.toLatin1()));
            }
            for (const QByteArray &entry : runtimeEntries(user))
                paths << runtimeOf(user) + QLatin1Char('/') + QString::fromUtf8(entry);
            return paths;
        };

        // How long one save takes here, from the fork to its end.
        QList<qint64> lengths;
        for (int i = 0; i < 3; ++i) {
            rewriteAs(path, oldText);
            QElapsedTimer timer;
            timer.start();
            QVERIFY(killedAfter(work, options, std::nullopt));
            lengths << timer.nsecsElapsed();
            QCOMPARE(bytesAt(encoded(path)), newText);
        }
        std::sort(lengths.begin(), lengths.end());
        const qint64 length = lengths[1];

        int olds = 0, news = 0, mixes = 0;
        for (int i = 0; i < kills; ++i) {
            rewriteAs(path, oldText);
            const qint64 delay = length * 3 / 2 * i / kills;
            killedAfter(work, options, delay, withHelpers);
            waitForWriters(path);
            const QString when = QStringLiteral("kill %1 of %2, %3 us into a save of %4 us")
                                     .arg(i + 1)
                                     .arg(kills)
                                     .arg(delay / 1000)
                                     .arg(length / 1000);
            const QByteArray bytes = bytesAt(encoded(path));
            QCOMPARE(identityOf(path), identity);
            if (QFile::exists(otherName))
                QCOMPARE(bytesAt(encoded(otherName)), bytes);
            QCOMPARE(untouched(), others);
            if (bytes == oldText) {
                ++olds;
            } else if (bytes == newText) {
                ++news;
            } else {
                // Only a killed helper leaves a mix, and then the old bytes are whole in its backup.
                QVERIFY2(withHelpers, qPrintable(when + QStringLiteral(": a mix of old and new bytes")));
                const QStringList backups = programsFiles();
                QVERIFY2(std::any_of(backups.begin(), backups.end(),
                                     [&](const QString &backup) { return bytesAt(encoded(backup)) == oldText; }),
                         qPrintable(when + QStringLiteral(": a mix, and no backup holds the old bytes")));
                ++mixes;
            }
        }
        qInfo("one save: %.1f ms", length / 1e6);
        qInfo("%d kills: %d left the old bytes, %d the new, %d a mix with the old bytes in a backup; %d stale files",
              kills, olds, news, mixes, int(programsFiles().size()));

        // A stale file stands in for nothing: the next save and load go to the file itself.
        rewriteAs(path, oldText);
        QCOMPARE(save(user, path, newText), QString());
        QCOMPARE(bytesAt(encoded(path)), newText);
        QCOMPARE(identityOf(path), identity);
        QCOMPARE(readDocument(path, newText.size()), newText);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_runtime.emplace();
        m_nobodysRuntime.emplace();
        QVERIFY(m_runtime->isValid() && m_nobodysRuntime->isValid());
        qputenv("XDG_RUNTIME_DIR", encoded(m_runtime->path()));
        if (isRoot())
            QCOMPARE(::chown(encoded(m_nobodysRuntime->path()).constData(), Nobody, NoGroup), 0);
        m_canMount = canMountSmallFileSystem();
    }

    void keepsIdentity_data()
    {
        QTest::addColumn<Fixture>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<User>("user");
        QTest::addColumn<bool>("inPlace"); // the rename route could not keep it all
        // clang-format off
        QTest::newRow("own file")                           << &ownFile                 << "doc.txt"    << User::Me     << false;
        QTest::newRow("own file, as nobody")                << &ownFileOfNobody         << "doc.txt"    << User::Nobody << false;
        QTest::newRow("write-only own file, as nobody")     << &writeOnlyOfNobody       << "doc.txt"    << User::Nobody << false;
        QTest::newRow("hard link")                          << &hardLinked              << "doc.txt"    << User::Me     << true;
        QTest::newRow("hard link, as nobody")               << &hardLinkedOfNobody      << "doc.txt"    << User::Nobody << true;
        QTest::newRow("writable file in a read-only folder, as nobody")
                                                            << &nobodysFileInRootsReadOnlyFolder << "ro/doc.txt" << User::Nobody << true;
        QTest::newRow("writable file in an immutable folder") << &fileInImmutableFolder << "ro/doc.txt" << User::Me     << true;
        QTest::newRow("another user's and group's file")    << &otherOwner              << "doc.txt"    << User::Me     << false;
        QTest::newRow("another user's and group's file, as nobody") << &rootsSharedFile << "doc.txt"    << User::Nobody << true;
        QTest::newRow("own file in a group nobody is not in, as nobody") << &nobodysFileInOtherGroup << "doc.txt" << User::Nobody << true;
        QTest::newRow("access-control list and user attribute") << &aclAndAttribute     << "doc.txt"    << User::Me     << false;
        QTest::newRow("access-control list and user attribute, as nobody") << &aclAndAttributeOfNobody << "doc.txt" << User::Nobody << false;
        QTest::newRow("another user's file nobody may write by its access-control list, as nobody")
                                                            << &aclAndAttribute         << "doc.txt"    << User::Nobody << true;
        QTest::newRow("set-user-ID and set-group-ID bits")  << &setIdModes              << "doc.txt"    << User::Me     << false;
        QTest::newRow("set-user-ID and set-group-ID bits, as nobody") << &setIdModesOfNobody << "doc.txt" << User::Nobody << false;
        QTest::newRow("hard link with set-user-ID and set-group-ID bits, as nobody")
                                                            << &setIdModesLinkedOfNobody << "doc.txt"   << User::Nobody << true;
        QTest::newRow("folder with a default access-control list") << &folderWithDefaultAcl << "doc.txt" << User::Me   << false;
        QTest::newRow("no-dump and no-access-time flags")   << &inodeFlags              << "doc.txt"    << User::Me     << false;
        // clang-format on
    }
    void keepsIdentity()
    {
        QFETCH(Fixture, setup);
        QFETCH(QString, name);
        QFETCH(User, user);
        QFETCH(bool, inPlace);
        if (user == User::Nobody && !isRoot())
            QSKIP("Acting as the unprivileged user nobody needs root");
        const Folder folder;
        const QString skip = setup(folder);
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        const QString path = folder.path(name);
        const QStringList identity = identityOf(path);
        const ino_t inode = inodeOf(path);
        const QStringList names = entryNames(folder);

        QCOMPARE(save(user, path, NewText), QString());
        QCOMPARE(bytesAt(encoded(path)), NewText);
        QCOMPARE(identityOf(path), identity);
        QCOMPARE(inodeOf(path) == inode, inPlace);
        const QString otherName = folder.path(QStringLiteral("other.txt"));
        if (QFile::exists(otherName))
            QCOMPARE(bytesAt(encoded(otherName)), NewText);
        QCOMPARE(entryNames(folder), names); // nothing left behind
        QCOMPARE(runtimeEntries(user), QByteArrayList());
    }

    // A file that is a mount point (another file bound over it, as in a container) cannot be replaced by
    // a rename: it is written in place, and nothing is left behind.
    void fileThatIsAMountPoint()
    {
        if (!m_canMount)
            QSKIP("Binding a file over another needs root and a mount namespace of the test's own");
        const Folder folder;
        folder.write(QStringLiteral("doc.txt"), OldText);
        folder.write(QStringLiteral("bound.txt"), OldText);
        const QString path = folder.path(QStringLiteral("doc.txt"));
        ChildOptions options;
        options.first = [&]() -> QString {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(encoded(folder.path(QStringLiteral("bound.txt"))).constData(), encoded(path).constData(),
                           nullptr, MS_BIND, nullptr)
                    != 0)
                return QStringLiteral("<no bind mount: %1>").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return QString();
        };
        const QString outcome = inChild(
            [&] {
                const QByteArrayList names = folder.names();
                QStringList outcome{failureOf([&] { writeDocument(path, NewText); })};
                outcome << QString::fromLatin1(bytesAt(encoded(path)));
                if (folder.names() != names)
                    outcome << QStringLiteral("the folder changed");
                return outcome.join(QStringLiteral("; "));
            },
            options);
        QCOMPARE(outcome, QString(QStringLiteral("; ") + QString::fromLatin1(NewText)));
        // Outside the child's mount namespace the written bytes are those of the file bound there.
        QCOMPARE(bytesAt(encoded(folder.path(QStringLiteral("bound.txt")))), NewText);
        QCOMPARE(bytesAt(encoded(path)), OldText);
    }

    // A file system that fills up part-way: a small tmpfs where the test may mount one, else a file-size
    // limit. The old file stays exactly as it was, on either route, and nothing is left behind.
    void fullFileSystem_data()
    {
        QTest::addColumn<Fixture>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<User>("user");
        // clang-format off
        QTest::newRow("rename route")                   << &ownFile            << "doc.txt" << User::Me;
        QTest::newRow("rename route, as nobody")        << &ownFileOfNobody    << "doc.txt" << User::Nobody;
        QTest::newRow("in-place route")                 << &hardLinked         << "doc.txt" << User::Me;
        QTest::newRow("in-place route, as nobody")      << &hardLinkedOfNobody << "doc.txt" << User::Nobody;
        QTest::newRow("in-place route, backup in the runtime folder, as nobody")
                                                        << &nobodysFileInRootsReadOnlyFolder << "ro/doc.txt" << User::Nobody;
        // clang-format on
    }
    void fullFileSystem()
    {
        QFETCH(Fixture, setup);
        QFETCH(QString, name);
        QFETCH(User, user);
        if (user == User::Nobody && !isRoot())
            QSKIP("Acting as the unprivileged user nobody needs root");
        const Folder folder;
        ChildOptions options = optionsFor(user);
        options.first = [&]() -> QString {
            if (m_canMount) {
                const QString failure = mountSmallFileSystem(folder.path(), 256 * 1024);
                if (!failure.isEmpty())
                    return failure;
            }
            const QString skip = setup(folder);
            return skip.isEmpty() ? QString() : QLatin1Char('<') + skip + QLatin1Char('>');
        };
        if (!m_canMount)
            options.fileSizeLimit = 64 * 1024;
        qInfo("%s", m_canMount ? "on a tmpfs of 256 KiB" : "under a file-size limit of 64 KiB");
        const QByteArray bible = fileBytes(corpusPath(QStringLiteral("WEB.BIB")));
        const QString path = folder.path(name);
        const QString outcome = inChild(
            [&] {
                const QStringList before = folder.snapshot();
                QStringList outcome{failureOf([&] { writeDocument(path, bible); })};
                if (folder.snapshot() != before)
                    outcome << QStringLiteral("the folder changed");
                if (!runtimeEntries(user).isEmpty())
                    outcome << QStringLiteral("a backup was left");
                return outcome.join(QStringLiteral("; "));
            },
            options);
        QCOMPARE(outcome, QStringLiteral("Stream write error"));
    }

    // Saves of a Bible over a Bible, the saving process killed with SIGKILL at moments spread over a whole
    // save: the target holds the old bytes or the new ones, with its identity, after every kill.
    void killedSaves_data()
    {
        QTest::addColumn<Fixture>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<User>("user");
        // clang-format off
        QTest::newRow("rename route")   << &ownFile    << "doc.txt" << User::Me;
        QTest::newRow("in-place route") << &hardLinked << "doc.txt" << User::Me;
        QTest::newRow("in-place route, backup in the runtime folder, as nobody")
                                        << &nobodysFileInRootsReadOnlyFolder << "ro/doc.txt" << User::Nobody;
        // clang-format on
    }
    void killedSaves() { killSaves(100, false); }

    // The in-place route's helper killed too, as a power cut would stop it: the target may then be cut
    // short, but the old bytes are whole in the backup, which was on disk before the target was touched.
    void killedHelpers_data()
    {
        QTest::addColumn<Fixture>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<User>("user");
        QTest::newRow("in-place route") << &hardLinked << "doc.txt" << User::Me;
        QTest::newRow("in-place route, backup in the runtime folder, as nobody")
            << &nobodysFileInRootsReadOnlyFolder << "ro/doc.txt" << User::Nobody;
    }
    void killedHelpers() { killSaves(20, true); }
};

QTEST_GUILESS_MAIN(TestSaving)
#include "tst_saving.moc"
