// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace tk {
class TTextView;
}

namespace memofile {

/// Replaces the view's whole text with the document at the path. Fails with "Cannot open file <path>"
/// or "Text exceeds memo capacity", the view keeping its text.
void LoadTextFile(tk::TTextView &memo, const QString &path);

/// Writes the view's whole text to the path, byte for byte. Fails with "Cannot create file <path>" or
/// "Stream write error", an existing file left as it was.
void SaveTextFile(const tk::TTextView &memo, const QString &path);

} // namespace memofile
