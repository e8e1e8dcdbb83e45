#pragma once

#include <QString>

class QLabel;

namespace tavolin {

// Shows `text` on a heading line above a page, cut with "…" where it would
// run past `width` pixels into the buttons beside it; the whole text is then
// its hint.
void setHeadingLine(QLabel* label, const QString& text, int width);

}  // namespace tavolin
