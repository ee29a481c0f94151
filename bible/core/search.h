// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The Bible window's own search (its find dialog's Find Next): forward, case-sensitive, parts of words,
// never wrapping, over the text view's whole 8-bit text in which a line break counts as CR LF.
namespace bible {

/// The offset of the first occurrence of findText at or after start (the end of the selection), or -1
/// when there is none, findText is empty or start is at or past the end of the text.
qsizetype windowSearch(QByteArrayView text, qsizetype start, QByteArrayView findText);

} // namespace bible
