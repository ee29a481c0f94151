// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text/textmime.h"

#include "toolkit/core/codepage.h"

namespace tk {

namespace {

// The one format QMimeData::setText() offers, so that other programs see what they saw before.
const QString &plainText()
{
    static const QString format = QStringLiteral("text/plain");
    return format;
}

} // namespace

TextMimeData::TextMimeData(QByteArray text, qsizetype start, qsizetype length)
    : m_text(std::move(text)), m_start(start), m_length(length)
{}

QStringList TextMimeData::formats() const
{
    return {plainText()};
}

bool TextMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == plainText();
}

QVariant TextMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType != plainText())
        return {};
    const QByteArrayView bytes = QByteArrayView(m_text).sliced(m_start, m_length);
    // Straight to what is asked: the text, or its UTF-8 bytes (as the X11 selection sends them).
    if (type.id() == QMetaType::QString)
        return codepage::decode(bytes);
    return codepage::toUtf8(bytes);
}

} // namespace tk
