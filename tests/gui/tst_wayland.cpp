// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as a native Wayland client, under a compositor of its own (run-under-wayland): its main
// window comes up, a Bible opens through Open Bible's key and dialog, a note through New Notes' key, and
// Exit, chosen in the File menu, ends it after its question. Skips, saying why, where no compositor starts.
#include "bible/CHILDWIN.h"
#include "corpus.h"
#include "guitest.h"
#include "notes/Notitie.h"
#include "questions.h"
#include "shell/MAIN.h"
#include "shell/program.h"
#include "toolkit/text/memo.h"
#include "toolkit/text/readview.h"
#include "toolkit/windows/dialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>

// Built with AddressSanitizer, LeakSanitizer reports what is never freed at the end of the run.
#if defined(__SANITIZE_ADDRESS__)
#define VERIMUND_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERIMUND_LEAK_CHECKED 1
#endif
#endif
#ifdef VERIMUND_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Qt's Wayland client sets up its EGL buffer integration as the first window of the run shows, and with
// it the machine's EGL driver. Where that driver cannot start (Mesa's software driver on some machines
// without a graphics card), it keeps memory it never frees and is unloaded again, so no suppression can
// name it. That first showing is done here, by a bare window, with leak checking off for it alone: the
// program's own windows then show with every allocation checked, on the path a desktop takes (the
// buffer integration also decides whether Qt draws its own title bar, which the test measures).
bool setUpGraphicsOnce()
{
#ifdef VERIMUND_LEAK_CHECKED
    __lsan::ScopedDisabler driverAllocationsUnchecked;
#endif
    QWidget first;
    first.show();
    return QTest::qWaitForWindowExposed(&first);
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("VERIMUND_WAYLAND_SKIP"))
            QSKIP(qPrintable(qEnvironmentVariable("VERIMUND_WAYLAND_SKIP")));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(setUpGraphicsOnce());
    }

    void opensABibleAndANoteAndExits()
    {
        Program program;
        TMainForm &form = program.mainForm();
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The headless compositor has no seat, so it never gives a window the keyboard focus; the test
        // hands the focus over as the user's click into the window would.
        QApplication::setActiveWindow(&form);
        // The compositor places the window; its outer size, Qt's own title bar included, is the program's.
        QTRY_COMPARE(form.frameGeometry().size(), QSize(591, 470));

        const QString bible = corpusPath(QStringLiteral("KJV.BIB"));
        tk::TOpenDialog::setShownHook([&bible](QFileDialog &dialog) {
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(bible);
            QTest::keyClick(name, Qt::Key_Return);
        });
        pressKey(&form, Qt::Key_O, Qt::ControlModifier);
        tk::TOpenDialog::setShownHook({});
        tk::TMDIChildForm *window = form.activeChild();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), bible);
        QCOMPARE(window->textView()->text(), fileBytes(bible));

        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&form));
        pressKey(&form, Qt::Key_N, Qt::ControlModifier);
        tk::TMDIChildForm *note = form.activeChild();
        QVERIFY(note && note != window);
        tk::TTextView *memo = note->textView();
        QTRY_COMPARE(QApplication::focusWidget(), memo->viewWidget());
        QTest::keyClicks(memo->viewWidget(), QStringLiteral("Wayland"));
        QCOMPARE(memo->text(), QByteArray("Wayland"));

        // Exit from the File menu, opened by its access letter as a popup of the compositor's, then its
        // question answered with Enter.
        pressKey(&form, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QString asked;
        answerConfirmation(QStringLiteral("yes"), &asked);
        pressKey(&form, Qt::Key_X);
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(asked, kExitQuestion);
    }
};

VERIMUND_GUI_TEST_MAIN(TestWayland)
#include "tst_wayland.moc"
