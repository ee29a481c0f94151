// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QMimeData>

namespace tk {

// A range of the program's 8-bit text offered as plain text to the clipboard or the X11 selection. It
// shares the loaded bytes instead of copying them, converts them from the code page only when a program
// asks, and keeps nothing it converted: putting a whole Bible there costs nothing until it is pasted.
class TextMimeData : public QMimeData
{
public:
    /// The bytes text[start, start + length); text's bytes are shared, not copied.
    TextMimeData(QByteArray text, qsizetype start, qsizetype length);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QByteArray m_text;
    qsizetype m_start;
    qsizetype m_length;
};

} // namespace tk
