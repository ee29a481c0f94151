// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// A hint is stored as a short part, a bar and a long part: the status bar shows the long part, a tip the
// short one. A hint without a bar serves as both.
namespace tk::hint {

/// The text before the first bar, or the whole hint when it has none.
QString shortPart(const QString &hint);

/// The text after the first bar, or the whole hint when it has none.
QString longPart(const QString &hint);

/// A control's tip: the short part, plus " (" shortcut name ")" when the bound command has a shortcut.
QString tip(const QString &hint, quint16 shortcut);

} // namespace tk::hint
