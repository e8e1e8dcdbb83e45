/*
 * Labels that show one course picture and report the mouse, and a button built on them that swaps
 * pictures as its state changes. The button's state changes lead to showLook(), which loads
 * through load() and skips the work when the wanted file is already shown. Its handlers rely on
 * the held and hovered flags of the base class, so the order of look change and base call matters.
 */
#include "platform/picturebutton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "platform/pictures.h"

namespace tavolin {

Picture::Picture(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool Picture::load(const QString& coursePath, QString* error) {
    QPixmap pixmap = loadPicture(coursePath, error);
    if (pixmap.isNull()) return false;
    setPicture(pixmap, coursePath);
    return true;
}

void Picture::setPicture(const QPixmap& pixmap, const QString& coursePath) {
    setPixmap(pixmap);
    file_ = coursePath;
}

void Picture::paintEvent(QPaintEvent* event) {
    const QPixmap shown = pixmap();
    if (isEnabled() || shown.isNull() || !text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    if (hasScaledContents()) {
        painter.drawPixmap(area, shown);
        return;
    }
    // Measured in layout units: a 200x100 pixmap with a device pixel ratio of 2 takes 100x50.
    const QSize size = shown.deviceIndependentSize().toSize();
    painter.drawPixmap(QStyle::alignedRect(layoutDirection(), alignment(), size, area), shown);
}

ActivePicture::ActivePicture(QWidget* parent) : Picture(parent) {}

void ActivePicture::mousePressEvent(QMouseEvent* event) {
    down_ = true;
    emit pressed(event->button(), event->position().toPoint());
}

void ActivePicture::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a press here is dropped; with two mouse buttons down, the first release
    // clears the flag and the second emits nothing.
    if (!down_) return;
    down_ = false;
    emit released(event->button(), event->position().toPoint());
}

void ActivePicture::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    Picture::enterEvent(event);
    emit entered();
}

void ActivePicture::leaveEvent(QEvent* event) {
    hovered_ = false;
    Picture::leaveEvent(event);
    emit left();
}

PictureButton::PictureButton(QWidget* parent) : ActivePicture(parent) {}

void PictureButton::setLooks(const QString& normal, const QString& held, const QString& disabled,
                             const QString& hover) {
    normal_ = normal;
    held_ = held;
    disabled_ = disabled;
    hover_ = hover;
    showLook(isEnabled() ? restingLook() : disabled_);
}

QString PictureButton::restingLook() const {
    return isHovered() && !hover_.isEmpty() ? hover_ : normal_;
}

void PictureButton::showLook(const QString& coursePath) {
    const QString& path = coursePath.isEmpty() ? normal_ : coursePath;
    if (path.isEmpty() || path == pictureFile()) return;
    // A failed load() keeps the old pixmap, so the fallback text appears only when there is no
    // picture to keep. The remembered file name is unchanged too, so the next call tries again.
    if (load(path) || !pixmap().isNull() || fallback_.isEmpty()) return;
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background:#f4e6b8;border:1px solid #6b4f1d;border-radius:4px;"));
    setText(fallback_);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    showLook(held_);
    ActivePicture::mousePressEvent(event);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!isDown()) return;
    // Done ahead of released(), so that a handler which disables the button has the last word on
    // its look.
    showLook(restingLook());
    ActivePicture::mouseReleaseEvent(event);
}

// A disabled button keeps its disabled look whatever the pointer does.
void PictureButton::enterEvent(QEnterEvent* event) {
    // The base goes first: it sets the hovered flag restingLook() reads, and a handler of
    // entered() may disable the button, which the check below then sees.
    ActivePicture::enterEvent(event);
    if (isEnabled() && !isDown()) showLook(restingLook());
}

void PictureButton::leaveEvent(QEvent* event) {
    ActivePicture::leaveEvent(event);
    if (isEnabled() && !isDown()) showLook(restingLook());
}

void PictureButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) showLook(isEnabled() ? restingLook() : disabled_);
    ActivePicture::changeEvent(event);
}

}  // namespace tavolin
