// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

class QWidget;

namespace tk {

// What the windows, the standard edit and find commands, the searches and the focus rule ask of a text
// view, whichever it is: the notes editor's (TMemo) or the Bible window's read-only one (TReadView).
// Offsets count every character of the program's 8-bit text, a line break (CR LF) as two.
class TTextView
{
public:
    virtual ~TTextView() = default;

    /// The widget that shows the text and takes the focus.
    virtual QWidget *viewWidget() = 0;

    /// The largest text, in bytes, setText takes.
    virtual qsizetype capacity() const = 0;
    /// Replaces the whole text, up to its first zero byte: caret at 0, nothing selected, the first line
    /// shown. Fails with "Text exceeds memo capacity" above capacity(), keeping the text the view had.
    void setText(QByteArray text);
    /// The whole text, every line break CR LF.
    virtual QByteArray text() const = 0;
    virtual bool isEmpty() const = 0;

    /// The selection in offsets; the caret is the selection's end.
    virtual qsizetype SelStart() const = 0;
    virtual qsizetype SelLength() const = 0;
    /// Selects length characters from start, caret at the end, scrolled into view.
    virtual void setSelection(qsizetype start, qsizetype length) = 0;

    /// The standard edit commands; those that change the text do nothing in a read-only view.
    virtual void copy() = 0;
    virtual void cut() = 0;
    virtual void paste() = 0;
    virtual void selectAll() = 0;
    virtual void undo() = 0;
    virtual bool isUndoAvailable() const = 0;
    virtual void deleteSelection() = 0;

protected:
    /// Shows the text setText has checked (no zero byte, no more than capacity() bytes) as setText says.
    virtual void replaceText(QByteArray text) = 0;
};

} // namespace tk
