// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Plain-text documents on disk: bytes of the 8-bit code page, lines broken by CR LF, lone CR or lone LF,
// the text ending at the first zero byte. Failures are thrown as tk::AppError with the user's message.
namespace textfile {

/// True when an entry that is not a folder exists at the path; opens nothing.
bool IsExistingFile(const QString &path);

/// Every LF, lone CR and CR LF as CR LF; all other bytes, a zero byte included, unchanged.
QByteArray NormalizeLineBreaks(const QByteArray &bytes);

/// The bytes before the first zero byte.
QByteArrayView upToZero(QByteArrayView bytes);

/// The document's text: at most maxBytes of the file, read in one piece under a shared lock, cut at the
/// first zero byte, line breaks normalised. Fails with "Cannot open file <path>".
QByteArray readDocument(const QString &path, qsizetype maxBytes);

/// Writes the bytes as the whole file. An existing file keeps its mode, owner, group, access-control list,
/// extended attributes and hard links, and holds either its old or its new bytes whatever happens; a
/// failure leaves it as it was. Fails with "Cannot create file <path>" or "Stream write error".
void writeDocument(const QString &path, QByteArrayView bytes);

} // namespace textfile
