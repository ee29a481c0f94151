// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/core/codepage.h"
#include "toolkit/text/memo.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

// What a notes editor's QPlainTextEdit shows: each block laid out by its own document layout, row by row;
// an empty last row is not counted.
inline QList<QByteArray> widgetRows(tk::TMemo &memo)
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(memo.document()->documentLayout());
    QList<QByteArray> rows;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        layout->ensureBlockLayout(block);
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            rows.append(tk::codepage::encode(QStringView(block.text()).sliced(line.textStart(), line.textLength())));
        }
    }
    if (!rows.isEmpty() && memo.document()->lastBlock().text().isEmpty())
        rows.removeLast();
    return rows;
}
