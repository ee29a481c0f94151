// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Files that are hard for a program, through the real main window and notes editor: names with blanks,
// a line break, a leading dash, bytes that are not UTF-8, 255 bytes, a path of 4,000 bytes; programs
// and pictures opened as text; a file that grows and shrinks while it is read; a file over the text
// view's capacity. Each gives the documented result or the documented error, and no other file is
// written.

#include "bible/CHILDWIN.h"
#include "corpus.h"
#include "failureof.h"
#include "filenames.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "textfile/filename.h"
#include "textfile/textfile.h"
#include "toolkit/core/apperror.h"
#include "toolkit/menus/menu.h"
#include "toolkit/text/memo.h"
#include "toolkit/text/readview.h"
#include "toolkit/windows/dialogs.h"

#include <QImage>
#include <QFileSystemModel>
#include <QTemporaryDir>

#include <QScopeGuard>

#include <csignal>
#include <filesystem>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return textfile::encodeName(path);
}

bool writeFile(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

// The names in a folder, by their bytes.
QByteArrayList namesIn(const QByteArray &folder)
{
    QByteArrayList names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << entry->d_name;
        }
        ::closedir(dir);
    }
    return names;
}

// What loading makes of a file's bytes: cut at the first zero byte, every line break CR LF.
QByteArray loadedText(const QByteArray &bytes)
{
    return textfile::NormalizeLineBreaks(textfile::upToZero(bytes).toByteArray());
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    TMainForm *form = nullptr;

    TNoteEdit *newNote(const QByteArray &text)
    {
        form->CreateNotesEditor();
        auto *note = qobject_cast<TNoteEdit *>(form->activeChild());
        note->textView()->setText(text);
        return note;
    }

    // Save As from the notes menu, the path typed into the dialog: the error boxes it gave.
    QStringList saveAs(TNoteEdit *note, const QString &path)
    {
        BoxRecorder boxes;
        FileDialogAnswer typed(path);
        note->mainMenu()->menu(QStringLiteral("Notes1"))->item(QStringLiteral("SaveAs1"))->qaction()->trigger();
        return boxes.texts;
    }

    // Opens the path as a Bible and as notes: what each window then holds, or why it failed.
    QStringList openBoth(const QString &path)
    {
        QStringList seen;
        seen << failureOf([&] { form->OpenBibleFile(path); });
        auto *bible = qobject_cast<TMDIChild *>(form->activeChild());
        seen << (bible ? bible->windowTitle() : QStringLiteral("<no Bible window>"));
        seen << (bible ? QString::fromLatin1(bible->textView()->text().toHex()) : QString());
        seen << failureOf([&] { form->OpenNotesFile(path); });
        auto *note = qobject_cast<TNoteEdit *>(form->activeChild());
        seen << (note ? QString::fromLatin1(note->textView()->text().toHex()) : QStringLiteral("<no notes editor>"));
        return seen;
    }
    static QStringList openedFine(const QString &path, const QByteArray &text)
    {
        const QString hex = QString::fromLatin1(text.toHex());
        return {QString(), path, hex, QString(), hex};
    }

private Q_SLOTS:
    void init()
    {
        program = std::make_unique<Program>();
        form = &program->mainForm();
        program->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup() { program.reset(); }

    // Saved under exactly the name typed, saved over, and opened again as a Bible and as notes.
    void names_data()
    {
        QTest::addColumn<QByteArray>("folders"); // made first, below the scratch folder
        QTest::addColumn<QByteArray>("name");    // empty: as long as makes the path 4,000 bytes
        const QByteArray longFolder(250, 'f');
        QByteArray deep;
        while (deep.size() < 3700)
            deep += '/' + longFolder;
        // clang-format off
        QTest::newRow("blanks")                   << QByteArray() << QByteArray("preek van zondag.txt");
        QTest::newRow("a line break")             << QByteArray() << QByteArray("preek\nzondag.txt");
        QTest::newRow("a leading dash")           << QByteArray() << QByteArray("-preek.txt");
        QTest::newRow("Latin-1 byte E9, not UTF-8") << QByteArray() << QByteArray("pr\xE9" "ek.txt");
        QTest::newRow("UTF-8")                    << QByteArray() << QByteArray("pr\xC3\xA9" "ek.txt");
        QTest::newRow("255 bytes")                << QByteArray() << QByteArray(251, 'n') + ".txt";
        QTest::newRow("a path of 4,000 bytes")    << deep         << QByteArray();
        // clang-format on
    }
    void names()
    {
        QFETCH(QByteArray, folders);
        QFETCH(QByteArray, name);
        QTemporaryDir dir;
        // By the names' bytes: Qt's own removal leaves out names that are not UTF-8.
        const auto removeAll = qScopeGuard([&dir] {
            std::error_code ignored;
            std::filesystem::remove_all(native(dir.path()).constData(), ignored);
        });
        QByteArray folder = native(dir.path());
        for (const QByteArray &part : folders.split('/')) {
            if (part.isEmpty())
                continue;
            folder += '/' + part;
            QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        }
        if (name.isEmpty())
            name = QByteArray(4000 - folder.size() - 1, 'n');
        const QByteArray file = folder + '/' + name;
        const QString path = decodeName(file);

        const QByteArray first = loadedText(fileBytes(corpusPath(QStringLiteral("edge/cp1252-high.txt"))));
        const QByteArray second = loadedText(fileBytes(corpusPath(QStringLiteral("edge/mixed-breaks.txt")))) + "\r\n";
        QCOMPARE(saveAs(newNote(first), path), QStringList());
        QCOMPARE(bytesAt(file), first);
        QCOMPARE(namesIn(folder), QByteArrayList{name});
        QCOMPARE(saveAs(newNote(second), path), QStringList());
        QCOMPARE(bytesAt(file), second);
        QCOMPARE(namesIn(folder), QByteArrayList{name});
        QCOMPARE(openBoth(path), openedFine(path, second));
    }

    // A program and a picture open as the text before their first zero byte, their line breaks CR LF;
    // saved again, that text is what the new file holds.
    void binaryFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("an executable: this test program") << "executable";
        QTest::newRow("a PNG picture") << "png";
    }
    void binaryFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = QCoreApplication::applicationFilePath();
        if (kind == QLatin1String("png")) {
            path = dir.filePath(QStringLiteral("picture.png"));
            QImage picture(64, 48, QImage::Format_ARGB32);
            picture.fill(QColor(10, 13, 200, 128));
            QVERIFY(picture.save(path, "PNG"));
        }
        const QByteArray text = loadedText(bytesAt(native(path)));
        QVERIFY(!text.isEmpty());
        QCOMPARE(openBoth(path), openedFine(path, text));
        auto *note = qobject_cast<TNoteEdit *>(form->activeChild());
        const QString copy = dir.filePath(QStringLiteral("as text.txt"));
        QCOMPARE(saveAs(note, copy), QStringList());
        QCOMPARE(bytesAt(native(copy)), text);
    }

    // Another program truncates the file and writes it again, over and over, while it is opened: each
    // load shows a whole start of the Bible, never more than was there nor bytes from elsewhere.
    void fileChangingWhileRead()
    {
        QTemporaryDir dir;
        const QByteArray bible = fileBytes(corpusPath(QStringLiteral("KJV.BIB")));
        const QByteArray file = native(dir.filePath(QStringLiteral("changing.BIB")));
        QVERIFY(writeFile(file, bible));
        const pid_t writer = ::fork();
        if (writer == 0) {
            // System calls only: this is a copy of a program with threads.
            const int fd = ::open(file.constData(), O_WRONLY | O_CLOEXEC);
            for (qsizetype size = 0;; size = (size * 7 + 1234567) % bible.size()) {
                ::ftruncate(fd, off_t(size));
                for (qsizetype at = size; at < bible.size(); at += 65536)
                    ::pwrite(fd, bible.constData() + at, size_t(qMin<qsizetype>(65536, bible.size() - at)), off_t(at));
            }
        }
        QVERIFY(writer > 0);
        const auto stop = qScopeGuard([writer] {
            ::kill(writer, SIGKILL);
            ::waitpid(writer, nullptr, 0);
        });
        const QString path = QFile::decodeName(file);
        int shorter = 0;
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(failureOf([&] { form->OpenBibleFile(path); }), QString());
            tk::TMDIChildForm *window = form->activeChild();
            const QByteArray text = window->textView()->text();
            delete window;
            // A load that ends between CR and LF shows that CR as a break of its own.
            const QByteArray start = text.endsWith("\r\n") && !bible.startsWith(text) ? text.chopped(1) : text;
            QVERIFY2(
                bible.startsWith(start),
                qPrintable(QStringLiteral("load %1: %2 bytes that do not start the Bible").arg(i).arg(text.size())));
            shorter += text.size() < bible.size();
        }
        qInfo("%d of 40 loads caught the file shorter than the Bible", shorter);
    }

    // The open dialog lists a folder holding a file that keeps a reader waiting for good (/proc/kmsg, to
    // root) and comes back when cancelled: no file's content is read to show its name, type or picture.
    void openDialogReadsNoFileContent()
    {
        if (::access("/proc/kmsg", R_OK) != 0)
            QSKIP("/proc/kmsg can be read by root only, and only there does a read of it wait");
        QString kmsgType;
        tk::TFileDialog::setShownHook([&kmsgType](QFileDialog &dialog) {
            dialog.setDirectory(QStringLiteral("/proc"));
            auto *model = dialog.findChild<QFileSystemModel *>();
            const QModelIndex kmsg = model->index(QStringLiteral("/proc/kmsg"), 2);
            // The listing fetches each entry's type and picture in the background meanwhile.
            QTest::qWait(500);
            kmsgType = model->data(kmsg).toString();
            dialog.reject();
        });
        QVERIFY(!form->OpenDialog->Execute());
        tk::TFileDialog::setShownHook({});
        QVERIFY2(!kmsgType.isEmpty(), "no type was shown for /proc/kmsg");
    }

    // One byte over the notes editor's capacity: its documented failure, the new window staying empty. A
    // Bible window holds what the machine's memory holds, so it opens the file whole.
    void overCapacity()
    {
        QTemporaryDir dir;
        const QByteArray bible = fileBytes(corpusPath(QStringLiteral("RV1909.BIB")));
        const QByteArray file = native(dir.filePath(QStringLiteral("too-long.BIB")));
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        for (qsizetype left = tk::TMemo::Capacity + 1; left > 0; left -= bible.size())
            QCOMPARE(::write(fd, bible.constData(), size_t(qMin(left, bible.size()))),
                     ssize_t(qMin(left, bible.size())));
        ::close(fd);
        const QString path = QFile::decodeName(file);
        QCOMPARE(failureOf([&] { form->OpenBibleFile(path); }), QString());
        auto *window = qobject_cast<TMDIChild *>(form->activeChild());
        QVERIFY(window);
        QCOMPARE(window->textView()->text().size(), tk::TMemo::Capacity + 1);
        QCOMPARE(failureOf([&] { form->OpenNotesFile(path); }), QStringLiteral("Text exceeds memo capacity"));
        auto *note = qobject_cast<TNoteEdit *>(form->activeChild());
        QVERIFY(note);
        QVERIFY(note->textView()->isEmpty());
        QCOMPARE(form->childForms().size(), 2);
    }
};

VERIMUND_GUI_TEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
