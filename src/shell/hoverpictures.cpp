/*
 * Swaps the image of a picture button as the pointer enters and leaves it, then passes the event
 * on to ActivePicture. The file path comes from the tag, from a set and item number, or from a
 * callback given by the creator. No constructor here loads an image, so the creator has to load
 * the first one.
 */
#include "shell/hoverpictures.h"

namespace tavolin {

IntroAreaPicture::IntroAreaPicture(QWidget* parent, int tag) : ActivePicture(parent) {
    setTag(tag);
}

QString IntroAreaPicture::normalPicture(int tag) {
    return QStringLiteral("./images/first/item0_%1.bmp").arg(tag);
}

QString IntroAreaPicture::hoverPicture(int tag) {
    return QStringLiteral("./images/first/item1_%1.bmp").arg(tag);
}

void IntroAreaPicture::enterEvent(QEnterEvent* event) {
    load(hoverPicture(tag()));
    ActivePicture::enterEvent(event);
}

void IntroAreaPicture::leaveEvent(QEvent* event) {
    load(normalPicture(tag()));
    ActivePicture::leaveEvent(event);
}

ChooserPicture::ChooserPicture(QWidget* parent, std::function<QString(int, bool)> pictureOf)
    : ActivePicture(parent), pictureOf_(std::move(pictureOf)) {}

void ChooserPicture::enterEvent(QEnterEvent* event) {
    // The tag is read at each event, so a changed tag counts from the next enter or leave.
    if (tag() != -1) load(pictureOf_(tag(), true));
    ActivePicture::enterEvent(event);
}

void ChooserPicture::leaveEvent(QEvent* event) {
    if (tag() != -1) load(pictureOf_(tag(), false));
    ActivePicture::leaveEvent(event);
}

InfoItemPicture::InfoItemPicture(QWidget* parent, int set, int item)
    : ActivePicture(parent), set_(set), item_(item) {
    setTag(item);
}

QString InfoItemPicture::picture(int look, int set, int item) {
    return QStringLiteral("./images/info/btn%1_%2_%3.bmp").arg(look).arg(set).arg(item);
}

void InfoItemPicture::setChosen(bool chosen) {
    // The tag alone holds the chosen state, so item_ keeps the number for the path and for
    // restoring the tag.
    setTag(chosen ? kChosenTag : item_);
    load(picture(chosen ? 2 : 0, set_, item_));
}

void InfoItemPicture::enterEvent(QEnterEvent* event) {
    if (!isChosen()) load(picture(1, set_, item_));
    ActivePicture::enterEvent(event);
}

void InfoItemPicture::leaveEvent(QEvent* event) {
    load(picture(isChosen() ? 2 : 0, set_, item_));
    ActivePicture::leaveEvent(event);
}

}  // namespace tavolin
