/*
 * Supplies what exercises with selectable panel text need: a list of choices, the position where
 * selectable text starts, helpers for the panel's selection, and PanelDrag, which turns a mouse
 * drag into a call to a handler. PanelDrag watches the viewport between attach and detach and
 * leaves the selecting itself to the text edit. It remembers on press whether the drag began in
 * the selectable part and reports the range on release.
 */
#include "exercises/paneldrag.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "exercises/instructionpanel.h"
#include "exercises/selection/selectiontext.h"

namespace tavolin {

QListWidget* createChoiceList(QWidget* canvas, const QString& name, int top, int width) {
    auto* list = new QListWidget(canvas);
    list->setObjectName(name);
    list->setGeometry(SelectionLayout::kLeft, top, width,
                      std::max(0, SelectionLayout::kListBottom - top));
    list->setFont(exerciseFont());
    list->show();
    return list;
}

int varsTextStart(const QString& task, int panelLength) {
    const QString text = editorText(task);
    // One character is taken off when the task holds "&", however many there are: a 6-character
    // text "Текст&" gives 5. The clamp keeps the start within the panel's text.
    const int start = int(text.size()) - (text.contains(QLatin1Char('&')) ? 1 : 0);
    return std::clamp(start, 0, panelLength);
}

void clearPanelSelection(QTextEdit* panel) {
    QTextCursor cursor = panel->textCursor();
    cursor.clearSelection();
    // textCursor() returns a copy, so the change shows only after it is set back.
    panel->setTextCursor(cursor);
}

void showPanelSelection(QTextEdit* panel, const WordInf& selection, bool current) {
    // A cursor of its own formats the text without disturbing the selection the user sees.
    QTextCursor cursor(panel->document());
    cursor.setPosition(selection.start);
    cursor.setPosition(selection.start + int(selection.text.size()), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(current ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(current);
    format.setForeground(current ? markColour() : QColor(Qt::black));
    // Merging changes only weight, underline and colour, and leaves other properties such as the
    // font family alone.
    cursor.mergeCharFormat(format);
}

void PanelDrag::attach(QTextEdit* panel, int selectableStart, Handler handler) {
    // Detaching first removes the filter from a viewport attached earlier and forgets an
    // unfinished press.
    detach();
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel_ = panel;
    viewport_ = panel->viewport();
    handler_ = std::move(handler);
    selectableStart_ = selectableStart;
    viewport_->setCursor(Qt::ArrowCursor);
    viewport_->installEventFilter(this);
}

void PanelDrag::detach() {
    if (viewport_) {
        viewport_->removeEventFilter(this);
        viewport_->unsetCursor();
    }
    viewport_ = nullptr;
    panel_ = nullptr;
    handler_ = nullptr;
    selectableStart_ = 0;
    pressedOnText_ = false;
}

bool PanelDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport_.data() || !panel_ || !handler_) return false;
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const int at = panel_->cursorForPosition(mouse->position().toPoint()).position();
    const bool onText = at >= selectableStart_;
    if (press) {
        pressedOnText_ = onText;
        // The event is passed on, because the text edit needs it to begin its own selection.
        return false;
    }
    const QTextCursor cursor = panel_->textCursor();
    // Both ends of the drag must lie in the selectable part. selectionEnd() is the position after
    // the last character, so a selection from 3 to 8 is reported as 3 to 7.
    if (pressedOnText_ && onText && cursor.hasSelection())
        handler_(cursor.selectionStart(), cursor.selectionEnd() - 1);
    pressedOnText_ = false;
    return false;
}

}  // namespace tavolin
