/*
 * A word on the drawing that turns red under the pointer and reports hovering, clicks and double
 * clicks as signals. It keeps no game state: what a click means is decided by whoever is
 * connected.
 */
#include "greetings/games/wordlabel.h"

#include <QMouseEvent>

namespace tavolin {

WordLabel::WordLabel(QWidget* parent, int number) : QLabel(parent), number_(number) {
    setObjectName(QStringLiteral("word%1").arg(number));
    setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(Qt::black);
}

void WordLabel::setTextColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void WordLabel::enterEvent(QEnterEvent* event) {
    setTextColour(QColor(255, 0, 0));
    emit entered();
    QLabel::enterEvent(event);
}

void WordLabel::leaveEvent(QEvent* event) {
    setTextColour(Qt::black);
    emit left();
    QLabel::leaveEvent(event);
}

void WordLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    // An accepted event goes no further, so the widget beneath doesn't get the press as well.
    event->accept();
}

void WordLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both press and release of the left button on the label; dragging off cancels
    // it.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

// The second press of a double click is not a click of its own.
void WordLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends one more release after this event; with pressed_ cleared it emits nothing.
    pressed_ = false;
    event->accept();
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

QString shownWord(QString word) {
    // Pairs go first; otherwise "\r\n" would become two line breaks.
    word.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    word.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return word;
}

}  // namespace tavolin
