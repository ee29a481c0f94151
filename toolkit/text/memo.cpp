// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/text/memo.h"

#include "toolkit/core/apperror.h"
#include "toolkit/core/codepage.h"
#include "toolkit/core/offsets.h"
#include "toolkit/text/pixelfont.h"
#include "toolkit/text/wraprule.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace tk {

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;

// The view that keeps the text it gave last.
const TMemo *g_keepsText = nullptr;

// Text that enters the view: cut at its first zero character, then held to the code page. Text the
// code page holds already goes in as it is, not copied: a pasted Bible is mostly that.
QString admissible(const QString &text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    const QStringView kept = zero < 0 ? QStringView(text) : QStringView(text).first(zero);
    if (!codepage::isRepresentable(kept))
        return codepage::representable(kept);
    return zero < 0 ? text : text.first(zero);
}

} // namespace

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(WidgetWidth);
    document()->setDefaultTextOption(wrap::textOption());
    setWordWrapMode(wrap::kMode);
    document()->setDocumentMargin(wrap::kMargin);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    hideSelectionWhileUnfocused();
    // Every change of the document passes here (typing, pasting, undo, a whole new text), so a text
    // taken before it is never handed out after it.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_text.reset(); });
}

TMemo::~TMemo()
{
    if (g_keepsText == this)
        g_keepsText = nullptr;
}

void TMemo::setText(QByteArray text)
{
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    if (text.size() > Capacity)
        throw AppError(QStringLiteral("Text exceeds memo capacity"));

    // The document takes CR LF as one block break, so the decoded text goes in as it is. The bytes
    // go before the document fills: for a whole Bible that memory is then reused. (Kept as the view's
    // text instead, they would save the first search a copy but make every opening slower.)
    const QString unicode = codepage::decode(text);
    text = QByteArray();
    setUpdatesEnabled(false);
    setPlainText(unicode);
    setUpdatesEnabled(true);
}

QByteArray TMemo::text() const
{
    if (!m_text) {
        // The array of the view that kept its text so far is written over, unless someone still holds
        // that text: its memory is in use already, and fresh memory costs more here than the encoding.
        QByteArray array;
        if (g_keepsText && g_keepsText != this && g_keepsText->m_text) {
            if (g_keepsText->m_text->isDetached())
                array = std::move(*g_keepsText->m_text);
            g_keepsText->m_text.reset();
        }
        m_text = blockTexts(std::move(array));
        g_keepsText = this;
    }
    return *m_text;
}

QByteArray TMemo::blockTexts(QByteArray bytes) const
{
    // Never toPlainText(): it turns U+00A0 into a blank. The block texts keep every character. They go
    // one by one into the array: the document's whole text as one string first would take a second
    // copy twice the size, and on fresh memory its pages cost more than the encoding itself.
    const QTextDocument *doc = document();
    const qsizetype breaks = doc->blockCount() - 1;
    bytes.resize(doc->characterCount() - 1 + breaks);
    char *out = bytes.data();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        out = codepage::encode(block.text(), out);
        if (block.next().isValid()) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    bytes.truncate(out - bytes.data());
    bytes.squeeze(); // an array taken over may be larger than this text
    return bytes;
}

bool TMemo::isEmpty() const
{
    return document()->characterCount() <= 1;
}

qsizetype TMemo::offsetOf(qsizetype position) const
{
    return offsets::offsetOf(position, document()->findBlock(int(position)).blockNumber());
}

qsizetype TMemo::positionOf(qsizetype offset) const
{
    const QTextDocument *doc = document();
    return offsets::positionOf(offset, doc->blockCount(), doc->characterCount() - 1,
                               [doc](qsizetype k) { return qsizetype(doc->findBlockByNumber(int(k)).position()); });
}

qsizetype TMemo::SelStart() const
{
    return offsetOf(textCursor().selectionStart());
}

qsizetype TMemo::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return offsetOf(cursor.selectionEnd()) - offsetOf(cursor.selectionStart());
}

void TMemo::setSelection(qsizetype start, qsizetype length)
{
    QTextCursor cursor(document());
    cursor.setPosition(int(positionOf(start)));
    cursor.setPosition(int(positionOf(start + length)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QByteArray TMemo::selectedText() const
{
    return codepage::encode(textCursor().selectedText());
}

QList<QByteArray> TMemo::displayRows() const
{
    // The widget lays out only what it shows, so lay every block out here the way it would: by the
    // wrap rule, in the document's font.
    const QTextDocument *doc = document();
    const QTextOption option = wrap::textOption();
    const qreal width = wrap::rowWidth(viewport()->width());

    // One layout object for all blocks, given each block's text in turn: a new one per block costs more.
    QTextLayout layout(QString(), doc->defaultFont());
    layout.setTextOption(option);
    QList<QByteArray> rows;
    rows.reserve(doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.isEmpty()) {
            if (block.next().isValid())
                rows.append(QByteArray());
            continue;
        }
        layout.setText(text);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            rows.append(codepage::encode(QStringView(text).sliced(line.textStart(), line.textLength())));
        }
        layout.endLayout();
    }
    return rows;
}

void TMemo::setReadOnly(bool readOnly)
{
    QPlainTextEdit::setReadOnly(readOnly);
    if (readOnly)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::deleteSelection()
{
    if (!isReadOnly())
        textCursor().removeSelectedText();
}

void TMemo::setFontFace(const QString &face, int pixelHeight)
{
    setFont(pixelFont(face, pixelHeight));
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    // Every Enter makes an ordinary line break: with Shift, Qt would put in a line separator (U+2028),
    // which looks like a break but is no character of the code page.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers().testFlag(Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    const QString text = event->text();
    const QString held = text.isEmpty() ? text : admissible(text);
    if (held == text) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), held, event->isAutoRepeat(),
                       ushort(event->count()));
    QPlainTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TMemo::mousePressEvent(QMouseEvent *event)
{
    // No text is dragged out of the view: a press on the selection starts a new selection there, as a
    // press anywhere else does. (A drag whose auto-scrolling outlived its button could never end.)
    QTextCursor cursor = textCursor();
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && cursor.hasSelection()) {
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (at >= cursor.selectionStart() && at <= cursor.selectionEnd()) {
            cursor.setPosition(at);
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TMemo::inputMethodEvent(QInputMethodEvent *event)
{
    const QString held = admissible(event->commitString());
    if (held != event->commitString())
        event->setCommitString(held, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(event);
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || !source->hasText())
        return;
    textCursor().insertText(admissible(source->text()));
    ensureCursorVisible();
}

QMimeData *TMemo::createMimeDataFromSelection() const
{
    // The clipboard gets the selected characters exactly, line breaks as CR LF.
    auto *data = new QMimeData;
    data->setText(textCursor().selectedText().replace(QChar(kParagraphSeparator), QStringLiteral("\r\n")));
    return data;
}

void TMemo::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        hideSelectionWhileUnfocused();
}

void TMemo::hideSelectionWhileUnfocused()
{
    // Without the focus the selection is drawn in the background's colours, so it does not show.
    QPalette p = palette();
    const QBrush base = p.brush(QPalette::Inactive, QPalette::Base);
    const QBrush text = p.brush(QPalette::Inactive, QPalette::Text);
    if (p.brush(QPalette::Inactive, QPalette::Highlight) == base
        && p.brush(QPalette::Inactive, QPalette::HighlightedText) == text)
        return;
    p.setBrush(QPalette::Inactive, QPalette::Highlight, base);
    p.setBrush(QPalette::Inactive, QPalette::HighlightedText, text);
    setPalette(p);
}

} // namespace tk
