// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtCore/qnamespace.h>

class QDialog;
class QWidget;

namespace tk::modal {

/// A dialog of fixed size: a title bar with only a close button, no resizing border.
constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

/// Runs the dialog modally. Once it has gone, the owner's window takes input again, or without an owner
/// the window that was active before it, window manager or not.
int exec(QDialog &dialog, QWidget *owner = nullptr);

} // namespace tk::modal
