/*
 * Keeps one image per season, loaded on the first visit and then changed in place by fills, so
 * switching seasons loses nothing; show() must succeed once before drawing() is used.
 */
#include "greetings/colouring/colouringpictures.h"

#include "greetings/colouring/floodfill.h"

namespace tavolin {

ColouringPictures::ColouringPictures(OutlineLoader loader) : loader_(std::move(loader)) {}

QImage ColouringPictures::outline(int season) const {
    QImage image = loader_ ? loader_(season) : QImage();
    if (image.isNull()) {
        image = QImage(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

bool ColouringPictures::show(int season) {
    if (season < 1 || season > kSeasons) return false;
    season_ = season;
    QImage& picture = pictures_[season - 1];
    if (!picture.isNull()) return false;
    // The stored image doubles as the "visited" mark; a missing file becomes a white page and
    // counts as visited too.
    picture = outline(season);
    return true;
}

int ColouringPictures::fillAt(QPoint at) {
    if (season_ == 0) return 0;
    return floodFill(pictures_[season_ - 1], at, brush_);
}

void ColouringPictures::erase() {
    if (season_ == 0) return;
    pictures_[season_ - 1] = outline(season_);
}

}  // namespace tavolin
