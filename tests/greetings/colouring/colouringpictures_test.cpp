/*
 * Checks that each season keeps its own drawing, made from an outline that the given callback
 * supplies on the first visit. The callbacks return images made in memory, so no files are needed.
 */
#include "greetings/colouring/colouringpictures.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace tavolin;

namespace {

QImage box() {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(10, 10, 20, 20);
    return image;
}

}  // namespace

TEST(ColouringPicturesTest, OutlinesAreLoadedOnTheFirstVisitOnly) {
    QList<int> loaded;
    ColouringPictures pictures([&loaded](int season) {
        loaded.append(season);
        return box();
    });
    EXPECT_TRUE(pictures.show(1));
    EXPECT_TRUE(pictures.show(3));
    // False here means nothing was loaded: season 1 is already in memory, and 5 is refused without
    // leaving season 1.
    EXPECT_FALSE(pictures.show(1));
    EXPECT_FALSE(pictures.show(5));
    EXPECT_EQ(loaded, (QList<int>{1, 3}));
    EXPECT_EQ(pictures.season(), 1);
}

TEST(ColouringPicturesTest, EraseGoesBackToTheOutlineOfTheSeasonShown) {
    ColouringPictures pictures([](int) { return box(); });
    pictures.show(1);
    pictures.setBrush(qRgb(255, 0, 0));
    // The rectangle's lines lie at 10 and 30, leaving 11 to 29 inside, 19 pixels each way.
    EXPECT_EQ(pictures.fillAt(QPoint(20, 20)), 19 * 19);
    pictures.show(2);
    pictures.fillAt(QPoint(20, 20));
    pictures.erase();
    EXPECT_EQ(pictures.drawing().pixel(20, 20), 0xffffffff);
    pictures.show(1);
    EXPECT_EQ(pictures.drawing().pixel(20, 20), 0xffff0000);
}

TEST(ColouringPicturesTest, AMissingOutlineIsABlankPage) {
    ColouringPictures pictures([](int) { return QImage(); });
    pictures.show(4);
    EXPECT_EQ(pictures.drawing().size(), QSize(640, 480));
    // With no outline to stop it, the fill covers all 307200 pixels.
    EXPECT_EQ(pictures.fillAt(QPoint(5, 5)), 640 * 480);
}
