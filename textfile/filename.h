// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Linux file names are bytes; the program's paths are strings. Valid UTF-8 stands for the characters it
// encodes; every other byte b stands for the lone surrogate U+DC00 + b (the "surrogate escape" of
// Python), so a name that is not UTF-8, such as the single byte 0xE9, survives the way to a path and
// back exactly. Qt's own conversion turns such bytes into U+FFFD and would name another file.
namespace textfile {

/// The bytes of the file name a path stands for. A lone surrogate that no byte stands for becomes U+FFFD.
QByteArray encodeName(QStringView path);

} // namespace textfile
