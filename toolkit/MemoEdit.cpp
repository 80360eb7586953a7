#include "MemoEdit.h"

#include "MemoText.h"

#include <QKeyEvent>
#include <QMimeData>

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    hideSelectionWithoutFocus();
    // What a screen reader announces: no label names the edit area.
    setAccessibleName(tr("Text"));
}

// The selection is drawn only while the edit area has the focus.
void MemoEdit::hideSelectionWithoutFocus()
{
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Inactive, QPalette::Text));
    setPalette(p);
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    // Tab inserts nothing; with no other control in the window the focus stays here.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift+Enter would put a line separator inside a line; a document line break is CR LF.
    const Qt::KeyboardModifiers modifiers =
        enter ? event->modifiers() & ~Qt::ShiftModifier : event->modifiers();
    if (modifiers == event->modifiers() && memo_text::isRepresentable(event->text())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replacement(event->type(), event->key(), modifiers, event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(),
                          memo_text::keepRepresentable(event->text()), event->isAutoRepeat(),
                          event->count());
    QPlainTextEdit::keyPressEvent(&replacement);
    event->setAccepted(replacement.isAccepted());
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (memo_text::isRepresentable(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replacement(event->preeditString(), event->attributes());
    replacement.setCommitString(memo_text::keepRepresentable(event->commitString()),
                                event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&replacement);
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QMimeData plain;
    plain.setText(memo_text::keepRepresentable(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}
