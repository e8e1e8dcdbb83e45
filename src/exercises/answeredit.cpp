/*
 * Keeps the answer text under the control of its exercise. Key presses are sorted into those the
 * base editor may handle, those that become requests to the handler and those left to the parent;
 * committed input method text becomes a request as well. The exercise answers a request by calling
 * replace() or showPlainText(), which change the document directly and so do not come back as
 * requests.
 */
#include "exercises/answeredit.h"

#include <QKeyEvent>
#include <QTextCursor>

#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

// Tested by key whatever the modifiers, so Shift with an arrow still selects. Cut and paste are
// not in the list.
bool onlyMovesOrCopies(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll);
    }
}

// Text a key types: printable characters, and the line break and tab that a
// rich edit would otherwise insert.
bool typesText(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    return first.isPrint() || first == QLatin1Char('\r') || first == QLatin1Char('\n') ||
           first == QLatin1Char('\t');
}

}  // namespace

AnswerEdit::AnswerEdit(QWidget* parent) : QTextEdit(parent) {
    hide();
    setFrameStyle(QFrame::NoFrame);
    paintPanel(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(exerciseFont());
    setTextColor(Qt::black);
    // Undo, drops and the context menu would be ways to change the text without asking the
    // handler.
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptRichText(false);
    document()->setDocumentMargin(kExerciseDocumentMargin);
}

QTextCharFormat AnswerEdit::plainFormat() {
    QTextCharFormat format;
    format.setFont(exerciseFont());
    format.setForeground(Qt::black);
    return format;
}

QTextCharFormat AnswerEdit::markFormat() {
    QTextCharFormat format = plainFormat();
    format.setFontWeight(QFont::Bold);
    format.setForeground(markColour());
    return format;
}

void AnswerEdit::placeBelowPanel(int top, int bottom) {
    constexpr int kLeft = 70;
    constexpr int kWidth = 660;
    // A bottom above the top gives height 0 instead of a negative one.
    setGeometry(kLeft, top, kWidth, std::max(0, bottom - top));
}

void AnswerEdit::showPlainText(const QString& text) {
    setPlainText(text);
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    // The look is set twice: on the characters just inserted, and on the caret for what is typed
    // next, which also covers an empty text.
    cursor.setCharFormat(plainFormat());
    setCurrentCharFormat(plainFormat());
}

void AnswerEdit::setCaret(int position) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
}

// With `from` equal to `to` this only inserts, and with an empty text it only deletes and `format`
// is not used. Replacing [3, 5) with three characters leaves the caret at 6.
void AnswerEdit::replace(int from, int to, const QString& text, const QTextCharFormat& format) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(text, format);
    setTextCursor(cursor);
}

void AnswerEdit::keyPressEvent(QKeyEvent* event) {
    if (onlyMovesOrCopies(event)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        request(Request::Backspace);
    } else if (event->key() == Qt::Key_Delete) {
        request(Request::Delete);
    } else if (typesText(event)) {
        request(Request::Text, event->text());
    } else {
        // An ignored event goes on to the parent widget, whereas the requests above are accepted
        // and stop here, even if the exercise turns them down.
        event->ignore();  // function keys, Escape, shortcuts: not the editor's
        return;
    }
    event->accept();
}

void AnswerEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Composition is not shown; what the input method commits is typed.
    if (!event->commitString().isEmpty()) request(Request::Text, event->commitString());
    event->accept();
}

void AnswerEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The base class has to finish its own mouse handling first, or the selection would not be
    // final yet. Clearing it leaves the caret where the drag ended.
    QTextEdit::mouseReleaseEvent(event);
    if (!collapseOnMouseUp_ || !textCursor().hasSelection()) return;
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
}

void AnswerEdit::request(Request what, const QString& text) {
    // Without a handler the request is dropped and the text stays unchanged.
    if (handler_) handler_(what, text);
}

}  // namespace tavolin
