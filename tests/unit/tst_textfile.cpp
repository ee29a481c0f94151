// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textfile/textfile.h"

#include "textfile/filename.h"

#include "filefixtures.h"
#include "filenames.h"

#include <QDir>
#include <QFileInfo>

#include <limits>
#include <optional>

using namespace textfile;

namespace {

// Passed as readDocument's byte limit so the whole file is read.
constexpr qsizetype NoLimit = std::numeric_limits<qsizetype>::max();

// Bytes put in place of others, at an offset.
using Changes = QList<std::pair<qsizetype, QByteArray>>;

// Builds the text that loading cp1252-high.txt must give: eight lines labelled "80" to "F0", each
// followed by the sixteen bytes from its label up, so 0x80 to 0xFF each appear once, then a line
// of five more high bytes. Every line ends in CR LF and no byte is zero, so normalizing leaves it
// as built.
QByteArray cp1252HighText()
{
    QByteArray text;
    for (int row = 0x80; row <= 0xF0; row += 0x10) {
        // QByteArray::number writes hex in lower case; toUpper makes the label "A0" rather than
        // "a0".
        text += QByteArray::number(row, 16).toUpper() + ' ';
        for (int b = row; b < row + 0x10; ++b)
            text += char(b);
        text += "\r\n";
    }
    return text + "undefined \x81\x8D\x8F\x90\x9D\r\n";
}

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT

private:
    // Fixtures that no test changes: read, tested for existence, locked by another process.
    std::optional<Folder> m_fixed;

private Q_SLOTS:
    // QTest runs initTestCase before any data function, so the data functions that read m_fixed
    // find the folder already filled.
    void initTestCase()
    {
        m_fixed.emplace();
        // If making the folder recorded a failure, filling it is skipped.
        if (QTest::currentTestFailed())
            return;
        m_fixed->write(QStringLiteral("readable.txt"), "text\r\n");
        // Mode 0 takes away every permission, so only root can read this file.
        m_fixed->write(QStringLiteral("unreadable.txt"), "secret\r\n", 0);
        m_fixed->write(QStringLiteral("locked.txt"), "locked\r\n");
        m_fixed->makeFolder(QStringLiteral("folder"));
        // The links are relative; dangling-link points at missing.txt, which is never created.
        m_fixed->link(QStringLiteral("link-to-file"), QStringLiteral("readable.txt"));
        m_fixed->link(QStringLiteral("link-to-folder"), QStringLiteral("folder"));
        m_fixed->link(QStringLiteral("dangling-link"), QStringLiteral("missing.txt"));
    }

    void normalizeLineBreaks_data()
    {
        // Every break becomes CR LF: a CR LF pair counts as one break, while a lone CR, a lone LF
        // and an LF followed by a CR each count on their own.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("normalized");
        // clang-format off
        QTest::newRow("LF")                        << QByteArray("a\nb")       << QByteArray("a\r\nb");
        QTest::newRow("lone CR")                   << QByteArray("a\rb")       << QByteArray("a\r\nb");
        QTest::newRow("CR LF")                     << QByteArray("a\r\nb")     << QByteArray("a\r\nb");
        QTest::newRow("LF CR is two breaks")       << QByteArray("a\n\rb")     << QByteArray("a\r\n\r\nb");
        QTest::newRow("CR CR LF is two breaks")    << QByteArray("a\r\r\nb")   << QByteArray("a\r\n\r\nb");
        QTest::newRow("CR CR is two breaks")       << QByteArray("a\r\rb")     << QByteArray("a\r\n\r\nb");
        QTest::newRow("CR LF then LF CR")          << QByteArray("\r\n\n\r")   << QByteArray("\r\n\r\n\r\n");
        QTest::newRow("trailing CR")               << QByteArray("a\r")        << QByteArray("a\r\n");
        QTest::newRow("leading LF")                << QByteArray("\na")        << QByteArray("\r\na");
        QTest::newRow("zero byte copied")          << QByteArray("a\0\nb", 4)  << QByteArray("a\0\r\nb", 5);
        // A zero between CR and LF splits them into a lone CR and a lone LF, so the three bytes
        // grow to five.
        QTest::newRow("zero byte between CR, LF")  << QByteArray("\r\0\n", 3)  << QByteArray("\r\n\0\r\n", 5);
        // Bytes above 0x7F are copied; only CR and LF are touched.
        QTest::newRow("high bytes unchanged")      << QByteArray("\x8D\r\xA0\n") << QByteArray("\x8D\r\n\xA0\r\n");
        QTest::newRow("already CR LF")             << QByteArray("one\r\ntwo\r\n") << QByteArray("one\r\ntwo\r\n");
        QTest::newRow("empty")                     << QByteArray()             << QByteArray();
        // clang-format on
    }
    void normalizeLineBreaks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, normalized);
        QCOMPARE(NormalizeLineBreaks(bytes), normalized);
    }

    // What loading gives for each corpus file; saving that text unchanged must give the same bytes.
    void load_data()
    {
        // Loading stops at the first zero byte, so nul-middle keeps only the text before it and
        // nul-leading gives nothing; breaks are normalized, but a byte-order mark stays in the
        // text.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        // clang-format off
        QTest::newRow("mixed-breaks.txt")        << "edge/mixed-breaks.txt"        << QByteArray("a\r\nb\r\nc\r\nd");
        QTest::newRow("lf-cr.txt")               << "edge/lf-cr.txt"               << QByteArray("a\r\n\r\nb");
        QTest::newRow("cr-cr-lf.txt")            << "edge/cr-cr-lf.txt"            << QByteArray("a\r\n\r\nb");
        QTest::newRow("trailing-cr.txt")         << "edge/trailing-cr.txt"         << QByteArray("a\r\n");
        QTest::newRow("two-crlf.txt")            << "edge/two-crlf.txt"            << QByteArray("\r\n\r\n");
        QTest::newRow("crlf-no-final-break.txt") << "edge/crlf-no-final-break.txt" << QByteArray("one\r\ntwo");
        QTest::newRow("nul-middle.txt")          << "edge/nul-middle.txt"          << QByteArray("before");
        QTest::newRow("nul-leading.txt")         << "edge/nul-leading.txt"         << QByteArray();
        QTest::newRow("bom-utf8.txt")            << "edge/bom-utf8.txt"            << QByteArray("\xEF\xBB\xBFHello\r\n");
        QTest::newRow("bom-utf16le.txt")         << "edge/bom-utf16le.txt"         << QByteArray("\xFF\xFEH");
        QTest::newRow("empty.txt")               << "edge/empty.txt"               << QByteArray();
        QTest::newRow("cp1252-high.txt")         << "edge/cp1252-high.txt"         << cp1252HighText();
        // No line break and no zero byte: the file itself is the text.
        QTest::newRow("long-line.txt")           << "edge/long-line.txt"  << fileBytes(corpusPath("edge/long-line.txt"));
        // Pure CR LF: loaded byte-identical to the file.
        QTest::newRow("KJV.BIB")                 << "KJV.BIB"             << fileBytes(corpusPath("KJV.BIB"));
        QTest::newRow("WEB.BIB")                 << "WEB.BIB"             << fileBytes(corpusPath("WEB.BIB"));
        QTest::newRow("RV1909.BIB")              << "RV1909.BIB"          << fileBytes(corpusPath("RV1909.BIB"));
        // clang-format on
    }
    void load()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QByteArray loaded;
        // failureOf returns the message of a failing call, empty on success; checking it first
        // keeps a failed read from showing up as a text mismatch.
        QCOMPARE(failureOf([&] { loaded = readDocument(corpusPath(file), NoLimit); }), QString());
        QCOMPARE(loaded, text);
    }

    // Reuses load_data's rows, so each saved file must hold the loaded text, which for the pure CR
    // LF Bibles is the original file.
    void saveUnchanged_data() { load_data(); }
    void saveUnchanged()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        const Folder folder;
        const QString saved = folder.path(QStringLiteral("saved.txt"));
        // Loading already normalized the text, so writing it back must add and drop nothing.
        QCOMPARE(failureOf([&] { writeDocument(saved, readDocument(corpusPath(file), NoLimit)); }), QString());
        QCOMPARE(fileBytes(saved), text);
    }

    // The load reads the bytes a block at a time: breaks and zero bytes at and past the blocks' edges
    // give what one pass over the whole would.
    void blockEdges_data()
    {
        QTest::addColumn<Changes>("changes");
        // Changes are placed at and around multiples of this 64 KiB size.
        const qsizetype edge = 64 * 1024;
        // clang-format off
        QTest::newRow("CR LF across an edge")        << Changes{{edge - 1, "\r\n"}};
        QTest::newRow("lone LF first past an edge")  << Changes{{edge, "\n"}};
        // "\rx" overwrites two bytes, so the CR at edge - 1 is followed across the edge by 'x',
        // not by an LF.
        QTest::newRow("lone CR last before an edge") << Changes{{edge - 1, "\rx"}};
        // The zero at edge + 5 ends the text, so the LF at edge + 9 lies past the end and must not
        // appear.
        QTest::newRow("lone LF after a zero")        << Changes{{edge + 5, QByteArray(1, '\0')}, {edge + 9, "\n"}};
        // The LF at edge + 5 is kept and becomes CR LF, while the zero two blocks later cuts off
        // everything after it.
        QTest::newRow("lone LF before a zero")       << Changes{{edge + 5, "\n"}, {3 * edge, QByteArray(1, '\0')}};
        // The CR is the last byte before the zero, with no following byte to pair with, and must
        // still become CR LF.
        QTest::newRow("lone CR just before a zero")  << Changes{{2 * edge, QByteArray("\r\0", 2)}};
        QTest::newRow("zero first in a block")       << Changes{{edge, QByteArray(1, '\0')}};
        // clang-format on
    }
    void blockEdges()
    {
        QFETCH(Changes, changes);
        // At most the first 300 KiB of the KJV text is used; that length spans edges at 64, 128,
        // 192 and 256 KiB.
        QByteArray bytes = fileBytes(corpusPath("KJV.BIB")).left(300 * 1024);
        // Each change overwrites as many bytes as it holds, so the text keeps its length and the
        // other offsets stay put.
        for (const auto &[at, change] : changes)
            bytes.replace(at, change.size(), change);
        const Folder folder;
        folder.write(QStringLiteral("edges.txt"), bytes);
        QByteArray loaded;
        QCOMPARE(failureOf([&] { loaded = readDocument(folder.path(QStringLiteral("edges.txt")), NoLimit); }),
                 QString());
        // The expected text is what one pass gives: cut at the first zero, then normalize the
        // breaks of what remains.
        QCOMPARE(loaded, NormalizeLineBreaks(upToZero(bytes).toByteArray()));
    }

    void readLimit_data()
    {
        // The limit cuts the file's bytes before normalizing: mixed-breaks.txt is 8 bytes, and its
        // first 3, "a", a one-byte break and "b", load as "a\r\nb"; a limit of 8 or more reads the
        // whole file.
        QTest::addColumn<QString>("file");
        QTest::addColumn<qsizetype>("maxBytes");
        QTest::addColumn<QByteArray>("text");
        const QByteArray longLine = fileBytes(corpusPath("edge/long-line.txt"));
        // clang-format off
        QTest::newRow("nothing")              << "edge/mixed-breaks.txt" << qsizetype(0) << QByteArray();
        QTest::newRow("first bytes")          << "edge/mixed-breaks.txt" << qsizetype(3) << QByteArray("a\r\nb");
        QTest::newRow("exactly the file")     << "edge/mixed-breaks.txt" << qsizetype(8) << QByteArray("a\r\nb\r\nc\r\nd");
        QTest::newRow("more than the file")   << "edge/mixed-breaks.txt" << qsizetype(9) << QByteArray("a\r\nb\r\nc\r\nd");
        // 100000 bytes of a line with no breaks load as exactly those bytes.
        QTest::newRow("half a long line")     << "edge/long-line.txt"    << qsizetype(100000) << longLine.left(100000);
        // The limit counts the file's bytes: a CR LF cut after its CR reads as a lone CR.
        QTest::newRow("cut inside a CR LF")   << "edge/crlf-no-final-break.txt" << qsizetype(4) << QByteArray("one\r\n");
        // clang-format on
    }
    void readLimit()
    {
        QFETCH(QString, file);
        QFETCH(qsizetype, maxBytes);
        QFETCH(QByteArray, text);
        QByteArray loaded;
        QCOMPARE(failureOf([&] { loaded = readDocument(corpusPath(file), maxBytes); }), QString());
        QCOMPARE(loaded, text);
    }

    // Every byte string is a name: valid UTF-8 as its characters, every other byte as U+DC00 + byte.
    void fileNames_data()
    {
        // decodeName and encodeName must be exact inverses on every row: 0xE9 alone becomes
        // U+DCE9, which encodes back to 0xE9.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("path");
        const auto escaped = [](char16_t byte) { return QString(QChar(char16_t(0xDC00 + byte))); };
        // clang-format off
        QTest::newRow("ASCII")                      << QByteArray("doc.txt")            << "doc.txt";
        QTest::newRow("UTF-8")                      << QByteArray("pr\xC3\xA9" "ek")    << QString::fromUtf8("pr\u00E9ek");
        QTest::newRow("four-byte UTF-8")            << QByteArray("\xF0\x9F\x93\x96") << QString::fromUtf8("\U0001F4D6");
        QTest::newRow("Latin-1 byte alone")         << QByteArray("pr\xE9" "ek")        << "pr" + escaped(0xE9) + "ek";
        QTest::newRow("lead byte at the end")       << QByteArray("a\xC3")              << "a" + escaped(0xC3);
        QTest::newRow("continuation byte alone")    << QByteArray("\x80")               << escaped(0x80);
        // Overlong forms, encoded surrogates and values above U+10FFFF are not valid UTF-8, so
        // each of their bytes is escaped on its own.
        QTest::newRow("overlong slash")             << QByteArray("\xC0\xAF")           << escaped(0xC0) + escaped(0xAF);
        QTest::newRow("encoded surrogate")          << QByteArray("\xED\xB3\xA9")       << escaped(0xED) + escaped(0xB3) + escaped(0xA9);
        QTest::newRow("above U+10FFFF")             << QByteArray("\xF4\x90\x80\x80")   << escaped(0xF4) + escaped(0x90) + escaped(0x80) + escaped(0x80);
        QTest::newRow("byte FF")                    << QByteArray("\xFF")               << escaped(0xFF);
        // After the lone 0xE9 is escaped, decoding resumes at the next byte and reads C3 A9 as one
        // character.
        QTest::newRow("valid after invalid")        << QByteArray("\xE9\xC3\xA9")       << escaped(0xE9) + QString::fromUtf8("\u00E9");
        // Found by fuzzing: Qt's own decoding drops a byte-order mark at the start.
        QTest::newRow("byte-order mark at the start") << QByteArray("\xEF\xBB\xBF" "doc") << QString(QChar(0xFEFF)) + "doc";
        // clang-format on
    }
    void fileNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, path);
        QCOMPARE(decodeName(name), path);
        QCOMPARE(encodeName(path), name);
    }

    // A name that is not UTF-8 is found, read and written under exactly its bytes.
    void nameThatIsNotUtf8()
    {
        const Folder folder;
        const QByteArray name = "pr\xE9"
                                "ek.txt";
        // The path is built from the folder's bytes plus the raw name and then decoded, so it
        // carries U+DCE9 where the name has 0xE9.
        const QString path = decodeName(encoded(folder.path()) + '/' + name);
        QCOMPARE(failureOf([&] { writeDocument(path, "new\r\n"); }), QString());
        // names() lists raw bytes: the file must exist under exactly the original name and no
        // other.
        QCOMPARE(folder.names(), QByteArrayList{name});
        QVERIFY(IsExistingFile(path));
        QByteArray loaded;
        QCOMPARE(failureOf([&] { loaded = readDocument(path, NoLimit); }), QString());
        QCOMPARE(loaded, QByteArray("new\r\n"));
        // A second write must replace that file, not create one under another spelling of the
        // name.
        QCOMPARE(failureOf([&] { writeDocument(path, "newer\r\n"); }), QString());
        QCOMPARE(folder.names(), QByteArrayList{name});
        // Reading by the byte path confirms that the file named by the original bytes holds the
        // new text.
        QCOMPARE(bytesAt(encoded(folder.path()) + '/' + name), QByteArray("newer\r\n"));
    }

    void isExistingFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<User>("user");
        QTest::addColumn<bool>("exists");
        // The fixture folder was filled in initTestCase, which runs before this data function.
        const Folder &f = *m_fixed;
        // clang-format off
        QTest::newRow("file")                   << corpusPath("KJV.BIB")          << User::Me << true;
        QTest::newRow("empty file")             << corpusPath("edge/empty.txt")   << User::Me << true;
        // A folder exists but is not a file.
        QTest::newRow("folder")                 << corpusPath("edge")             << User::Me << false;
        QTest::newRow("missing")                << f.path("missing.txt")          << User::Me << false;
        QTest::newRow("empty path")             << QString()                      << User::Me << false;
        // Root could read it anyway: ask as a user who cannot.
        QTest::newRow("file without read permission") << f.path("unreadable.txt") << User::Nobody << true;
        // Links are followed: a link counts only when it leads to a file, so links to a folder or
        // to nothing answer false.
        QTest::newRow("link to a file")         << f.path("link-to-file")         << User::Me << true;
        QTest::newRow("link to a folder")       << f.path("link-to-folder")       << User::Me << false;
        QTest::newRow("dangling link")          << f.path("dangling-link")        << User::Me << false;
        // The system would stop at the zero and find the file before it.
        QTest::newRow("zero character after a file's name") << f.path("readable.txt") + QChar(0) + "x" << User::Me << false;
        // clang-format on
    }
    void isExistingFile()
    {
        QFETCH(QString, path);
        QFETCH(User, user);
        QFETCH(bool, exists);
        // Rows that act as nobody need root to switch user and are skipped otherwise.
        if (user == User::Nobody && !isRoot())
            QSKIP("Acting as the unprivileged user nobody needs root");
        // runAs hands back text, so the bool is compared as "1" or "0".
        const QString answer = runAs(user, [&] { return QString::number(IsExistingFile(path)); });
        QCOMPARE(answer, QString::number(exists));
    }

    // An empty message means the file loads.
    void readFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<User>("user");
        QTest::addColumn<int>("lock");
        QTest::addColumn<QString>("message");
        const Folder &f = *m_fixed;
        // The message carries the path exactly as passed, so the second row's "/./" stays in it.
        const QString cannotOpen = QStringLiteral("Cannot open file ");
        // clang-format off
        QTest::newRow("missing")                 << f.path("missing.txt")   << User::Me << F_UNLCK << cannotOpen + f.path("missing.txt");
        QTest::newRow("missing, path as passed") << f.path("/./missing.txt") << User::Me << F_UNLCK << cannotOpen + f.path("/./missing.txt");
        QTest::newRow("folder")                  << f.path("folder")        << User::Me << F_UNLCK << cannotOpen + f.path("folder");
        QTest::newRow("dangling link")           << f.path("dangling-link") << User::Me << F_UNLCK << cannotOpen + f.path("dangling-link");
        // Root reads any file: the permission counts only for another user.
        QTest::newRow("file without read permission, as nobody") << f.path("unreadable.txt") << User::Nobody << F_UNLCK
                                                                  << cannotOpen + f.path("unreadable.txt");
        QTest::newRow("readable file, as nobody") << f.path("readable.txt") << User::Nobody << F_UNLCK << QString();
        // A write lock held by another process stops the read, while a read lock lets it through.
        QTest::newRow("file write-locked by another process") << f.path("locked.txt") << User::Me << F_WRLCK
                                                              << cannotOpen + f.path("locked.txt");
        QTest::newRow("file read-locked by another process")  << f.path("locked.txt") << User::Me << F_RDLCK << QString();
        const QString zero = f.path("readable.txt") + QChar(0) + "x";
        QTest::newRow("zero character after a file's name") << zero << User::Me << F_UNLCK << cannotOpen + zero;
        // clang-format on
    }
    void readFailures()
    {
        QFETCH(QString, path);
        QFETCH(User, user);
        QFETCH(int, lock);
        QFETCH(QString, message);
        if (user == User::Nobody && !isRoot())
            QSKIP("Acting as the unprivileged user nobody needs root");
        // F_UNLCK marks rows with no lock; otherwise the holder takes the row's lock on the path
        // and keeps it until the slot returns.
        std::optional<LockHolder> holder;
        if (lock != F_UNLCK) {
            holder.emplace(path, short(lock));
            // A lock not actually held would let the lock rows pass for the wrong reason.
            QVERIFY(holder->isHolding());
        }
        // The read runs as the row's user, and its failure message comes back through runAs.
        QCOMPARE(runAs(user, [&] { return failureOf([&] { readDocument(path, NoLimit); }); }), message);
    }

    // Each failure leaves the folder exactly as it was: no file changed, created or left behind.
    void writeFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<User>("user");
        QTest::addColumn<int>("lock");
        // Each Setup prepares the fresh folder before the write; none leaves it empty.
        const Setup none = [](const Folder &) {};
        const Setup folder = [](const Folder &f) { f.makeFolder("folder"); };
        // Mode 0444 lets everyone read but no one write.
        const Setup readOnly = [](const Folder &f) { f.write("readonly.txt", "old\r\n", 0444); };
        const Setup linkToReadOnly = [](const Folder &f) {
            f.write("readonly.txt", "old\r\n", 0444);
            f.link("link", "readonly.txt");
        };
        const Setup document = [](const Folder &f) { f.write("doc.txt", "old\r\n"); };
        const Setup linkLoop = [](const Folder &f) {
            f.link("loop-a", "loop-b");
            f.link("loop-b", "loop-a");
        };
        // Mode 0555 lets nobody list and enter the folder but not create a file in it.
        const Setup readOnlyFolder = [](const Folder &f) { f.makeFolder("ro", 0555); };
        // Written in place, behind a backup copy, which needs the old bytes.
        const Setup unreadableLinked = [](const Folder &f) {
            // Mode 0200 lets the owner write but not read; the file is given to nobody, and the
            // hard link gives it a second name, the case saved in place behind a backup that needs
            // the old bytes.
            f.write("doc.txt", "old\r\n", 0200);
            f.chown("doc.txt", Nobody, NoGroup);
            f.hardLink("other.txt", "doc.txt");
        };
        // 256 bytes is one more than the 255-byte name that the save rows show working.
        const QString tooLong(256, QLatin1Char('n'));
        // clang-format off
        QTest::newRow("folder")                         << "folder"          << folder         << User::Me     << F_UNLCK;
        QTest::newRow("file without write permission")  << "readonly.txt"    << readOnly       << User::Me     << F_UNLCK;
        QTest::newRow("link to a read-only file")       << "link"            << linkToReadOnly << User::Me     << F_UNLCK;
        QTest::newRow("file read-locked by another process")  << "doc.txt"   << document       << User::Me     << F_RDLCK;
        QTest::newRow("file write-locked by another process") << "doc.txt"   << document       << User::Me     << F_WRLCK;
        QTest::newRow("missing folder")                 << "missing/new.txt" << none           << User::Me     << F_UNLCK;
        QTest::newRow("name longer than 255 bytes")     << tooLong           << none           << User::Me     << F_UNLCK;
        QTest::newRow("link loop")                      << "loop-a"          << linkLoop       << User::Me     << F_UNLCK;
        // The system would stop at the zero and write the file before it.
        QTest::newRow("zero character after a file's name") << QString("doc.txt") + QChar(0) + ".bak" << document << User::Me << F_UNLCK;
        // Root writes anywhere: the permissions below count only for another user.
        QTest::newRow("folder without write permission, as nobody") << "ro/new.txt" << readOnlyFolder << User::Nobody << F_UNLCK;
        QTest::newRow("another user's file, as nobody") << "doc.txt"         << document       << User::Nobody << F_UNLCK;
        QTest::newRow("hard-linked file nobody may write but not read, as nobody") << "doc.txt" << unreadableLinked
                                                                                   << User::Nobody << F_UNLCK;
        // clang-format on
    }
    void writeFailures()
    {
        QFETCH(QString, name);
        QFETCH(Setup, setup);
        QFETCH(User, user);
        QFETCH(int, lock);
        if (user == User::Nobody && !isRoot())
            QSKIP("Acting as the unprivileged user nobody needs root");
        const Folder folder;
        setup(folder);
        const QString path = folder.path(name);
        // The snapshot is taken after the setup and before any lock, so only the write can change
        // it.
        const QStringList before = folder.snapshot();
        std::optional<LockHolder> holder;
        if (lock != F_UNLCK) {
            holder.emplace(path, short(lock));
            QVERIFY(holder->isHolding());
        }
        const QString failure = runAs(user, [&] { return failureOf([&] { writeDocument(path, "new text\r\n"); }); });
        // Every row fails with the same message naming the path, whatever the cause.
        QCOMPARE(failure, QStringLiteral("Cannot create file ") + path);
        QCOMPARE(folder.snapshot(), before);
    }

    // A write that comes up short, made real by a file-size limit in a child process.
    void shortWrite_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("over an existing file") << true;
        QTest::newRow("as a new file") << false;
    }
    void shortWrite()
    {
        QFETCH(bool, existing);
        const Folder folder;
        const QString path = folder.path(QStringLiteral("doc.txt"));
        // The existing file gets old text and mode 0640 before the snapshot.
        if (existing)
            folder.write(QStringLiteral("doc.txt"), "old text\r\n", 0640);
        const QStringList before = folder.snapshot();
        ChildOptions limited;
        // The child may write at most 1000 bytes, so the 4000-byte text cannot be written whole.
        limited.fileSizeLimit = 1000;
        const QString failure =
            inChild([&] { return failureOf([&] { writeDocument(path, QByteArray(4000, 'x')); }); }, limited);
        // A short write reports this message, not the create message, and the folder must be as
        // before: old text kept and no new file left.
        QCOMPARE(failure, QStringLiteral("Stream write error"));
        QCOMPARE(folder.snapshot(), before);
    }

    void save_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("existing"); // null: no file yet
        QTest::addColumn<QByteArray>("text");
        // 100 bytes, so one row shrinks a file and another grows it.
        const QByteArray longer(100, 'o');
        // clang-format off
        QTest::newRow("new file")                 << "doc.txt" << QByteArray()     << QByteArray("new\r\ntext");
        QTest::newRow("over a longer file")       << "doc.txt" << longer           << QByteArray("short");
        QTest::newRow("over a shorter file")      << "doc.txt" << QByteArray("old") << longer;
        // QByteArray("") is empty but not null, so text here is an empty save, while the existing
        // column's QByteArray() means no file.
        QTest::newRow("empty text over a file")   << "doc.txt" << longer           << QByteArray("");
        QTest::newRow("empty text as a new file") << "doc.txt" << QByteArray()     << QByteArray("");
        // Saving changes nothing: no line breaks made, no zero byte dropped, no break added at the end.
        QTest::newRow("bytes written as given")   << "doc.txt" << QByteArray()     << QByteArray("a\nb\rc\0\xA0", 7);
        // The longest name the file system takes.
        QTest::newRow("name of 255 bytes")        << QString(255, QLatin1Char('n')) << QByteArray() << QByteArray("text");
        // clang-format on
    }
    void save()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, existing);
        QFETCH(QByteArray, text);
        const Folder folder;
        const QString path = folder.path(name);
        // Only a null existing skips the file; an empty but non-null one would create an empty
        // file.
        if (!existing.isNull())
            folder.write(name, existing);
        QCOMPARE(failureOf([&] { writeDocument(path, text); }), QString());
        QCOMPARE(fileBytes(path), text);
        // Listing all entries, hidden ones included, shows that the save leaves nothing but the
        // document.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{name});
    }

    void keepsMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0640") << 0640;
        QTest::newRow("0600") << 0600;
        QTest::newRow("0664") << 0664;
        QTest::newRow("0755") << 0755;
        QTest::newRow("0200 write only") << 0200;
    }
    void keepsMode()
    {
        QFETCH(int, mode);
        const UmaskScope maskScope(077); // so that a new file would get 0600
        const Folder folder;
        const QString path = folder.path(QStringLiteral("doc.txt"));
        folder.write(QStringLiteral("doc.txt"), "old\r\n", mode_t(mode));
        QCOMPARE(failureOf([&] { writeDocument(path, "new\r\n"); }), QString());
        QCOMPARE(QFileInfo(path).size(), 5); // the new text, though a write-only file cannot be read back
        // The mode must be the old file's, not the 0600 a new file would get under umask 077, even
        // for a write-only file.
        QCOMPARE(QString::number(modeOf(path), 8), QString::number(mode, 8));
    }

    void newFileMode_data()
    {
        // A new file gets 0666 minus the umask's bits: 0666 with 022 removed is 0644, and umask
        // 000 leaves 0666.
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 022") << 022 << 0644;
        QTest::newRow("umask 027") << 027 << 0640;
        QTest::newRow("umask 077") << 077 << 0600;
        QTest::newRow("umask 000") << 000 << 0666;
    }
    void newFileMode()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        const UmaskScope maskScope{mode_t(mask)};
        const Folder folder;
        const QString path = folder.path(QStringLiteral("new.txt"));
        QCOMPARE(failureOf([&] { writeDocument(path, "new\r\n"); }), QString());
        QCOMPARE(QString::number(modeOf(path), 8), QString::number(mode, 8));
    }

    // Saving through a link writes the file it leads to; every link stays as it was.
    void symlinks_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("mode");
        const Setup toFile = [](const Folder &f) {
            f.write("doc.txt", "old text\r\n", 0640);
            f.link("link", "doc.txt");
        };
        const Setup absolute = [](const Folder &f) {
            f.write("doc.txt", "old text\r\n", 0640);
            f.link("link", f.path("doc.txt"));
        };
        const Setup toLink = [](const Folder &f) {
            f.write("doc.txt", "old text\r\n", 0640);
            f.link("middle", "doc.txt");
            f.link("link", "middle");
        };
        const Setup otherFolder = [](const Folder &f) {
            f.makeFolder("sub");
            f.write("sub/doc.txt", "old text\r\n", 0640);
            f.link("link", "sub/doc.txt");
        };
        const Setup dangling = [](const Folder &f) { f.link("link", "new.txt"); };
        const Setup danglingChain = [](const Folder &f) {
            f.link("middle", "new.txt");
            f.link("link", "middle");
        };
        // clang-format off
        QTest::newRow("link to a file")              << toFile      << "doc.txt"     << 0640;
        QTest::newRow("absolute link")               << absolute    << "doc.txt"     << 0640;
        QTest::newRow("link to a link")              << toLink      << "doc.txt"     << 0640;
        QTest::newRow("link into another folder")    << otherFolder << "sub/doc.txt" << 0640;
        // A dangling link's target does not exist, so the save creates it with a new file's mode:
        // 0666 under umask 022 gives 0644.
        QTest::newRow("dangling link creates its target") << dangling << "new.txt"   << 0644;
        QTest::newRow("links ending in a dangling one create its target") << danglingChain << "new.txt" << 0644;
        // clang-format on
    }
    void symlinks()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, target);
        QFETCH(int, mode);
        // Fixes the umask so the created targets' 0644 does not depend on the caller's umask.
        const UmaskScope maskScope(022);
        const Folder folder;
        setup(folder);
        // Snapshot entries containing " -> " are taken as the links; comparing them before and
        // after shows that no link was replaced or retargeted.
        const auto links = [&folder] { return folder.snapshot().filter(QStringLiteral(" -> ")); };
        const QStringList linksBefore = links();
        QCOMPARE(failureOf([&] { writeDocument(folder.path(QStringLiteral("link")), "new text\r\n"); }), QString());
        // The text must land in the target, named by its path inside the folder.
        QCOMPARE(fileBytes(folder.path(target)), QByteArray("new text\r\n"));
        // Existing targets keep their 0640, and created ones get 0644.
        QCOMPARE(QString::number(modeOf(folder.path(target)), 8), QString::number(mode, 8));
        QCOMPARE(links(), linksBefore);
    }
};

// Creates a QCoreApplication, with no GUI, before running the slots.
QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
