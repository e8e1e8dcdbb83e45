/*
 * Paints a menu item in its plain or lit colours and reports the pointer leaving and the button's
 * release. The label starts hidden; its owner decides when it appears.
 */
#include "greetings/menu/itemlabel.h"

#include <QMouseEvent>

#include "platform/fonts.h"

namespace tavolin::greetings {

ItemLabel::ItemLabel(QWidget* parent, int tag, const QString& caption, bool heading, bool reacts)
    : QLabel(caption, parent), tag_(tag), reacts_(reacts) {
    setObjectName(QStringLiteral("item%1").arg(tag));
    setFont(courseFont(13, heading));
    showLit(false);
    // Measured after the font is set, so that the box fits the final text.
    adjustSize();
    hide();
}

void ItemLabel::showLit(bool lit) {
    setStyleSheet(lit ? QStringLiteral("color:black;background:rgb(255,192,0);")
                      : QStringLiteral("color:rgb(246,246,246);background:transparent;"));
}

void ItemLabel::enterEvent(QEnterEvent* event) {
    if (reacts_) showLit(true);
    QLabel::enterEvent(event);
}

void ItemLabel::leaveEvent(QEvent* event) {
    if (reacts_) showLit(false);
    QLabel::leaveEvent(event);
    // Sent even by labels that don't react, because the panel's closing check depends on it.
    emit left();
}

void ItemLabel::mousePressEvent(QMouseEvent* event) {
    down_ = true;
    QLabel::mousePressEvent(event);
}

void ItemLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A release counts only after a press on this same label.
    if (!down_) return;
    down_ = false;
    emit released();
}

}  // namespace tavolin::greetings
