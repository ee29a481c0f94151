// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/about.h"

#include "toolkit/text/pixelfont.h"
#include "toolkit/boxes/modal.h"
#include "toolkit/boxes/placement.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

const QColor kSilver(192, 192, 192);

QFrame *panel(QWidget *parent, const char *name, const QRect &place)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    frame->setGeometry(place);
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, kSilver);
    frame->setPalette(p);
    return frame;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QPoint &at, const QFont &font)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    l->move(at);
    l->adjustSize();
    return l;
}

QFont boldPixelFont(const QString &face, int pixels)
{
    QFont font = tk::pixelFont(face, pixels);
    font.setBold(true);
    return font;
}

} // namespace

TAboutBox::TAboutBox(QWidget *mainWindow) : QDialog(nullptr), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(tk::modal::kFixedDialogFlags);
    setWindowModality(Qt::ApplicationModal);
    // The box's title bar shows no icon: an empty picture, since without one of its own a window shows
    // the program's.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    setWindowIcon(QIcon(noIcon));
    setFixedSize(353, 153);
    setFont(tk::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);

    QFrame *panel1 = panel(this, "Panel1", QRect(8, 8, 337, 52));
    auto *icon = new QLabel(panel1);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(6, 1, 48, 56);
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setPixmap(QIcon(QStringLiteral(":/images/book.svg")).pixmap(50, 50));
    label(panel1, "ProductName", QStringLiteral("Verimund v 1.0 "), QPoint(81, 4),
          boldPixelFont(QStringLiteral("Tahoma"), 21));
    label(panel1, "Comments", QStringLiteral("https://verimund.example.org"), QPoint(81, 32), font());

    QFrame *panel2 = panel(this, "Panel2", QRect(8, 72, 337, 22));
    // The version, then the rights in a few words: free software under the GNU GPL, version 3 or later.
    label(panel2, "Label1", QStringLiteral("Versie " VERIMUND_VERSION " - Verimund, GNU GPL versie 3 of later"),
          QPoint(6, 4), font());

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(152, 107, 65, 33);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int TAboutBox::showModal()
{
    // Centred on the main window's screen at the first showing, never off its top-left; afterwards where
    // it was when it last closed.
    if (!tk::placement::toLastPlace(this))
        tk::placement::centre(this, (m_mainWindow ? m_mainWindow->screen() : screen())->geometry());
    findChild<QPushButton *>(QStringLiteral("OKButton"))->setFocus();
    return tk::modal::exec(*this);
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // The box has no cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
