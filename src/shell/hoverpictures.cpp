#include "shell/hoverpictures.h"

namespace tavolin {

ExtImage::ExtImage(QWidget* parent, int tag) : ActivePicture(parent) {
    setTag(tag);
}

QString ExtImage::normalPicture(int tag) {
    return QStringLiteral("./images/first/item0_%1.bmp").arg(tag);
}

QString ExtImage::hoverPicture(int tag) {
    return QStringLiteral("./images/first/item1_%1.bmp").arg(tag);
}

void ExtImage::enterEvent(QEnterEvent* event) {
    load(hoverPicture(tag()));
    ActivePicture::enterEvent(event);
}

void ExtImage::leaveEvent(QEvent* event) {
    load(normalPicture(tag()));
    ActivePicture::leaveEvent(event);
}

blinkimage::blinkimage(QWidget* parent, std::function<QString(int, bool)> pictureOf)
    : ActivePicture(parent), pictureOf_(std::move(pictureOf)) {}

void blinkimage::enterEvent(QEnterEvent* event) {
    if (tag() != -1) load(pictureOf_(tag(), true));
    ActivePicture::enterEvent(event);
}

void blinkimage::leaveEvent(QEvent* event) {
    if (tag() != -1) load(pictureOf_(tag(), false));
    ActivePicture::leaveEvent(event);
}

Timage2::Timage2(QWidget* parent, int set, int item)
    : ActivePicture(parent), set_(set), item_(item) {
    setTag(item);
}

QString Timage2::picture(int look, int set, int item) {
    return QStringLiteral("./images/info/btn%1_%2_%3.bmp").arg(look).arg(set).arg(item);
}

void Timage2::setChosen(bool chosen) {
    setTag(chosen ? kChosenTag : item_);
    load(picture(chosen ? 2 : 0, set_, item_));
}

void Timage2::enterEvent(QEnterEvent* event) {
    if (!isChosen()) load(picture(1, set_, item_));
    ActivePicture::enterEvent(event);
}

void Timage2::leaveEvent(QEvent* event) {
    load(picture(isChosen() ? 2 : 0, set_, item_));
    ActivePicture::leaveEvent(event);
}

}  // namespace tavolin
