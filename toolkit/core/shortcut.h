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

/// The code of a key pressed with modifiers, or None when the key has no code or Meta is held.
quint16 fromKey(int key, Qt::KeyboardModifiers modifiers);

/// The key and modifiers that give a code, or Qt::Key_unknown when the code names no known key.
QKeyCombination toKey(quint16 code);

/// The name a menu shows right of a caption ("Ctrl+O", "Shift+Ctrl+A", "Del"), or "" when the code has none.
QString text(quint16 code);

} // namespace tk::shortcut
