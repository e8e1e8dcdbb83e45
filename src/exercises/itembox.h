#pragma once

#include <QRect>
#include <QString>

class QScrollArea;
class QTextEdit;
class QWidget;

namespace tavolin {

// The boxes of items the matching and tick-list exercises show under the
// instruction panel: a scroll area on the panel colour whose content widget
// (named `contentName`) holds the items; it scrolls vertically only. The box
// stays hidden until shown.
QScrollArea* makeItemBox(QWidget* canvas, const QRect& place, const QString& contentName);

// One item of such a box (a question, an option, a statement): read-only text
// in the exercise font with `styleSheet`, no frame, no scroll bars, the
// arrow pointer and no text interaction, so that a click on its viewport is
// the exercise's to handle.
QTextEdit* makeItemText(QWidget* parent, const QString& text, const QString& styleSheet);

}  // namespace tavolin
