// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Another program pasting: prints the clipboard's text, or with "selection" the X11 primary selection's,
// as UTF-8. A process of its own, so that the text crosses the display server as it does to any program.
#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool selection = argc > 1 && qstrcmp(argv[1], "selection") == 0;
    const QByteArray text =
        QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard).toUtf8();
    return std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size()) ? 0 : 1;
}
