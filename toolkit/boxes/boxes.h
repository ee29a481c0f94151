// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

// The program's modal boxes: the confirmation box, the plain message box and the error box. Each is
// application-modal and centred on the screen.
namespace tk::boxes {

enum class Kind { Confirmation, Message, Error };

/// Asks in the confirmation box ("Confirm", question icon, "&Yes" default, Escape or close = "&No").
bool confirm(const QString &question);
/// Shows the plain message box (application title, no icon, "OK").
void showMessage(const QString &message);
/// Shows the error box (application title, stop icon, "OK"), the message with its full stop.
void showError(const QString &message);

using AnswerHook = std::function<bool(Kind, const QString &)>;
/// Tests can answer boxes without showing them: the hook gets the box kind and its text and returns
/// the answer (true for "&Yes"). An empty hook shows the boxes again.
void setAnswerHook(AnswerHook hook);

} // namespace tk::boxes
