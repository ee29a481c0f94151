// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

// A shortcut is a 16-bit code: the key's Windows virtual-key code in the low byte, plus a bit for each
// modifier held. Key presses are turned into codes and compared with the codes the windows declare, so
// that the program's key tables can keep the numbers its users and documents know (Ctrl+O is 16463).
namespace tk::shortcut {

constexpr quint16 None = 0;
constexpr quint16 Shift = 0x2000;
constexpr quint16 Ctrl = 0x4000;
constexpr quint16 Alt = 0x8000;

// The keys the program and its tests name, by their codes.
constexpr quint16 Tab = 0x09;
constexpr quint16 Del = 0x2E;
constexpr quint16 F3 = 0x72;
constexpr quint16 F4 = 0x73;
constexpr quint16 F6 = 0x75;
constexpr quint16 F10 = 0x79;

// The program's own keys, as its windows declare them.
constexpr quint16 CtrlA = Ctrl | 'A';
constexpr quint16 CtrlC = Ctrl | 'C';
constexpr quint16 CtrlF = Ctrl | 'F';
constexpr quint16 CtrlN = Ctrl | 'N';
constexpr quint16 CtrlO = Ctrl | 'O';
constexpr quint16 CtrlP = Ctrl | 'P';
constexpr quint16 CtrlS = Ctrl | 'S';
constexpr quint16 CtrlV = Ctrl | 'V';
constexpr quint16 CtrlX = Ctrl | 'X';
constexpr quint16 CtrlZ = Ctrl | 'Z';

/// The code of a key pressed with modifiers, or None when the key has no code or Meta is held.
quint16 fromKey(int key, Qt::KeyboardModifiers modifiers);

/// The name a menu shows right of a caption ("Ctrl+O", "Shift+Ctrl+A", "Del"), or "" when the code has none.
QString text(quint16 code);

} // namespace tk::shortcut
