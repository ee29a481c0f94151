// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Access letters and separators of a menu, worked out whenever a menu is built. A caption marks its access
// letter with "&" before it; "&&" stands for a literal ampersand. A separator is the caption "-".
namespace tk::accel {

/// Whether a caption stands for a separator.
bool isSeparator(const QString &caption);

/// The caption as shown, without its markers: "&&" becomes "&", a lone "&" goes.
QString plainCaption(const QString &caption);
/// The caption that shows the text as it is: each "&" doubled.
QString literalCaption(QString text);

/// The access letter of a caption as written, or a null QChar when it has none.
QChar accessLetter(const QString &caption);

/// The captions of one menu, in order, each given an access letter no earlier item uses where it lacks one.
QStringList withAccessLetters(const QStringList &captions);

/// For each item of a menu, whether it is a separator to hide: at the top, at the bottom or after another.
QList<bool> hiddenSeparators(const QStringList &captions);

} // namespace tk::accel
