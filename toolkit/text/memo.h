// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/focus/textview.h"
#include "toolkit/text/viewface.h"

#include <QByteArray>
#include <QList>
#include <QPlainTextEdit>

#include <optional>

namespace tk {

// A multi-line plain-text control holding the program's 8-bit text: Windows-1252, every line break
// CR LF, no zero character. Offsets count a line break as two characters. Whatever enters the view
// (typed, pasted, dropped) is turned into characters the code page can hold, so what the user sees
// is exactly what a save writes.
class TMemo : public QPlainTextEdit, public TTextView
{
    Q_OBJECT

public:
    /// The largest text, in bytes, the view takes (see setText): some 25 times the largest Bible. A
    /// file of this size loads in about five seconds and takes some 800 MiB.
    static constexpr qsizetype Capacity = 128 * 1024 * 1024;

    explicit TMemo(QWidget *parent = nullptr);

    QWidget *viewWidget() override { return this; }
    qsizetype capacity() const override { return Capacity; }

    /// The whole text, every line break CR LF. The view keeps it until the text changes, so taking it
    /// again (the next Find Next) costs nothing.
    QByteArray text() const override;
    /// Whether the view holds no text at all.
    bool isEmpty() const override;

    /// The selection in offsets; the caret is the selection's end.
    qsizetype SelStart() const override;
    qsizetype SelLength() const override;
    /// Selects length characters from start, caret at the end, scrolled into view.
    void setSelection(qsizetype start, qsizetype length) override;

    /// The text as wrapped at the view's current width, one entry per display row, each without its
    /// line break; an empty last row is not counted.
    QList<QByteArray> displayRows() const;

    void copy() override { QPlainTextEdit::copy(); }
    void cut() override { QPlainTextEdit::cut(); }
    void paste() override { QPlainTextEdit::paste(); }
    void selectAll() override { QPlainTextEdit::selectAll(); }
    void undo() override { QPlainTextEdit::undo(); }
    bool isUndoAvailable() const override { return document()->isUndoAvailable(); }
    void deleteSelection() override;
    /// The face every window's text view shows (viewFace()).
    void useViewFace() { setFont(viewFace()); }

protected:
    /// With redraw suspended; leaves nothing to undo.
    void replaceText(QByteArray text) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void changeEvent(QEvent *event) override;

private:
    QByteArray blockTexts() const;
    void keepLongLineLayouts(int from, int to);
    qsizetype offsetOf(qsizetype position) const;
    qsizetype positionOf(qsizetype offset) const;
    void hideSelectionWhileUnfocused();

    // The text as text() last took it out of the document; none again whenever the document changes.
    mutable std::optional<QByteArray> m_text;
};

} // namespace tk
