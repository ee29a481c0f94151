// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/core/shortcut.h"

namespace tk::shortcut {

namespace {

constexpr quint16 KeyMask = 0x00ff;
constexpr quint8 VkReturn = 0x0d;
constexpr quint8 VkNumpad0 = 0x60;
constexpr quint8 VkF1 = 0x70;
constexpr int FunctionKeys = 24;

struct NamedKey
{
    Qt::Key key;
    quint8 vk;
    const char *name;
};

// The keys whose virtual-key code is not their character, with the names Windows gives them in menus.
// clang-format off
constexpr NamedKey namedKeys[] = {
    {Qt::Key_Backspace, 0x08, "BkSp"},
    {Qt::Key_Tab,       0x09, "Tab"},
    {Qt::Key_Return,    0x0d, "Enter"},
    {Qt::Key_Escape,    0x1b, "Esc"},
    {Qt::Key_Space,     0x20, "Space"},
    {Qt::Key_PageUp,    0x21, "PgUp"},
    {Qt::Key_PageDown,  0x22, "PgDn"},
    {Qt::Key_End,       0x23, "End"},
    {Qt::Key_Home,      0x24, "Home"},
    {Qt::Key_Left,      0x25, "Left"},
    {Qt::Key_Up,        0x26, "Up"},
    {Qt::Key_Right,     0x27, "Right"},
    {Qt::Key_Down,      0x28, "Down"},
    {Qt::Key_Insert,    0x2d, "Ins"},
    {Qt::Key_Delete,    0x2e, "Del"},
};
// clang-format on

// The low byte of a key's code, or 0 when the key has none.
quint8 virtualKey(int key, bool keypad)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint8(key); // Qt's letter keys carry the same numbers as the virtual keys
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return quint8(keypad ? VkNumpad0 + (key - Qt::Key_0) : key); // the keypad's digits are keys of their own
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + FunctionKeys)
        return quint8(VkF1 + (key - Qt::Key_F1));
    if (key == Qt::Key_Enter)
        return VkReturn; // the keypad's Enter is the same key as Return
    if (key == Qt::Key_Backtab)
        return quint8(Tab);
    for (const NamedKey &named : namedKeys) {
        if (named.key == key)
            return named.vk;
    }
    return 0;
}

} // namespace

quint16 fromKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Meta (the Windows key) is no part of any code; it must not make a plain key match a command.
    if (modifiers & Qt::MetaModifier)
        return None;
    const quint8 vk = virtualKey(key, modifiers.testFlag(Qt::KeypadModifier));
    if (vk == 0)
        return None;
    quint16 code = vk;
    // Qt reports Shift+Tab as its own key, Backtab; it is Tab with Shift down.
    if ((modifiers & Qt::ShiftModifier) || key == Qt::Key_Backtab)
        code |= Shift;
    if (modifiers & Qt::ControlModifier)
        code |= Ctrl;
    if (modifiers & Qt::AltModifier)
        code |= Alt;
    return code;
}

QString text(quint16 code)
{
    const int vk = code & KeyMask;
    QString name;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        name = QChar(vk);
    } else if (vk >= VkNumpad0 && vk < VkNumpad0 + 10) {
        name = QStringLiteral("Num %1").arg(vk - VkNumpad0);
    } else if (vk >= VkF1 && vk < VkF1 + FunctionKeys) {
        name = QStringLiteral("F%1").arg(vk - VkF1 + 1);
    } else {
        for (const NamedKey &named : namedKeys) {
            if (named.vk == vk)
                name = QLatin1String(named.name);
        }
    }
    if (name.isEmpty())
        return QString();

    QString modifiers;
    if (code & Shift)
        modifiers += QLatin1String("Shift+");
    if (code & Ctrl)
        modifiers += QLatin1String("Ctrl+");
    if (code & Alt)
        modifiers += QLatin1String("Alt+");
    return modifiers + name;
}

} // namespace tk::shortcut
