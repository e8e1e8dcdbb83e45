/*
 * Marks the places of a text in the panel, reports left presses on them and provides the small box
 * that opens at such a press. A press caught on the panel's viewport goes through characterAt to a
 * character index and through MarkedText::placeAt to a place number, which the handler gets with
 * the pointer in the coordinates of the panel's parent. PlacePopup::openAt takes such a point and
 * uses the pop-up's current size to keep it inside its parent, so setPopupSize has to come first.
 */
#include "exercises/placepopup.h"

#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>

#include "exercises/instructionpanel.h"
#include "exercises/markedplaces.h"
#include "platform/picturebutton.h"

namespace tavolin {

namespace {

constexpr int kOkSize = 20;
constexpr int kOkBottom = 25;
const QString kOkPicture = QStringLiteral("./images/Vocs/OK3.bmp");

}  // namespace

void colourPlaces(QTextEdit* panel, const MarkedText& text) {
    QTextCharFormat blue;
    blue.setForeground(markColour());
    for (const MarkedPlace& place : text.places) {
        QTextCursor cursor(panel->document());
        cursor.setPosition(place.start);
        cursor.setPosition(place.start + place.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(blue);
    }
}

int characterAt(QTextEdit* panel, QPoint point) {
    const QTextCursor cursor = panel->cursorForPosition(point);
    // Qt gives a position between characters here. In "abc" a point in the right half of b gives
    // 2, whose caret lies right of the point, so b is 2 - 1 = 1; a point in the left half gives 1
    // directly.
    const int at = cursor.position();
    const QRect caret = panel->cursorRect(cursor);
    // The nearest position exists even for a point below the last line, so the height of its caret
    // decides whether the point is on that line at all.
    if (point.y() < caret.top() || point.y() > caret.bottom()) return -1;
    // The nearest caret position is right of the character when the point
    // lies in that character's right half.
    if (point.x() < caret.left()) return cursor.atBlockStart() ? -1 : at - 1;
    return cursor.atBlockEnd() ? -1 : at;
}

// Only the pointer to the text is kept, so the text must stay alive until detach or the next
// attach.
void PlaceClicks::attach(QTextEdit* panel, const MarkedText* text, Handler handler) {
    // Without this, attaching to a second panel would leave the filter and the arrow cursor on the
    // first one.
    detach();
    panel_ = panel;
    viewport_ = panel->viewport();
    text_ = text;
    handler_ = std::move(handler);
    viewport_->setCursor(Qt::ArrowCursor);
    viewport_->installEventFilter(this);
}

void PlaceClicks::detach() {
    if (viewport_) {
        viewport_->removeEventFilter(this);
        viewport_->unsetCursor();
    }
    viewport_ = nullptr;
    panel_ = nullptr;
    text_ = nullptr;
    handler_ = nullptr;
}

bool PlaceClicks::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport_.data() || !panel_ || !handler_ || !text_) return false;
    if (event->type() != QEvent::MouseButtonPress) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint point = mouse->position().toPoint();
    const int place = text_->placeAt(characterAt(panel_, point));
    // Place 0 means no place; the press then goes on to the panel as usual.
    if (place == 0) return false;
    handler_(place, viewport_->mapTo(panel_->parentWidget(), point));
    return true;
}

PlacePopup::PlacePopup(QWidget* canvas) : QFrame(canvas), ok_(new ActivePicture(this)) {
    setObjectName(QStringLiteral("PlacePopup"));
    hide();
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setStyleSheet(
        QStringLiteral("tavolin--PlacePopup{background:rgb(228,228,228);}"
                       "QRadioButton,QCheckBox,QLabel{background:rgb(228,228,228);}"));
    ok_->setObjectName(QStringLiteral("PlacePopupOk"));
    ok_->load(kOkPicture);
    ok_->setScaledContents(true);
    ok_->setCursor(Qt::PointingHandCursor);
    connect(ok_, &ActivePicture::released, this, [this](Qt::MouseButton button, QPoint at) {
        // A release outside the picture does not count, so a press can be called off by moving
        // away.
        if (button != Qt::LeftButton || !ok_->rect().contains(at)) return;
        // Hidden before the signal, so that a slot which opens the pop-up again is not undone.
        hide();
        emit okClicked();
    });
}

void PlacePopup::setPopupSize(int width, int height) {
    resize(width, height);
    // With a size of 200 x 100 the picture starts at x 90 and y 75 and ends 5 above the bottom.
    ok_->setGeometry(width / 2 - kOkSize / 2, height - kOkBottom, kOkSize, kOkSize);
    ok_->raise();
}

void PlacePopup::openAt(QPoint pointer) {
    const QWidget* area = parentWidget();
    move(popupPosition(pointer, size(), area ? area->size() : QSize(800, 600)));
    show();
    raise();
}

void PlacePopup::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
    grab_ = event->position().toPoint();
    dragging_ = true;
    event->accept();
}

void PlacePopup::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QFrame::mouseMoveEvent(event);
    // Subtracting the point grabbed inside the pop-up keeps that point under the mouse: grabbed at
    // (10, 5) with the pointer at (210, 105) in the parent, the corner goes to (200, 100).
    const QPoint wanted = mapToParent(event->position().toPoint()) - grab_;
    const QWidget* area = parentWidget();
    move(popupPosition(wanted, size(), area ? area->size() : QSize(800, 600)));
    event->accept();
}

void PlacePopup::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QFrame::mouseReleaseEvent(event);
}

}  // namespace tavolin
