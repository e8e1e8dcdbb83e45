/*
 * Elides a heading by the label's own font metrics, so the font must be set before the call.
 */
#include "readers/headingline.h"

#include <QFontMetrics>
#include <QLabel>

namespace tavolin {

void setHeadingLine(QLabel* label, const QString& text, int width) {
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, width);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    label->adjustSize();
}

}  // namespace tavolin
