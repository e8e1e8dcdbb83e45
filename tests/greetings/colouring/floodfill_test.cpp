/*
 * Fills regions of tiny pictures and checks both the returned pixel count and the result.
 * fixture() turns rows of characters into an image, floodFill() changes that image in place, and
 * picture() turns it back into rows, so expected results can be read as drawings. Only pure black
 * bounds a region; other colours are painted over.
 */
#include "greetings/colouring/floodfill.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace tavolin;

namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kRed = 0xffff0000;
// It looks black but differs from kBlack by one step of red, so it must not stop a fill.
constexpr QRgb kPaletteBlack = 0xff010000;

// A small outline from a picture of characters: '#' is the outline, '.' is
// white, 'g' is a grey detail.
QImage fixture(const QStringList& rows) {
    // The first row sets the width, so all rows must be equally long for each pixel to be set
    // exactly once.
    QImage image(rows.first().size(), rows.size(), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            const QChar c = rows[y][x];
            image.setPixel(x, y, c == '#' ? kBlack : c == 'g' ? 0xff808080 : kWhite);
        }
    }
    return image;
}

// The picture back as characters: 'r' for red, '#' black, '.' white, 'g' grey.
QStringList picture(const QImage& image) {
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Any colour other than red, black and white comes back as 'g', the palette's black
            // included.
            row += p == kRed ? 'r' : p == kBlack ? '#' : p == kWhite ? '.' : 'g';
        }
        rows.append(row);
    }
    return rows;
}

// The picture has 10 x 6 = 60 pixels: 16 of outline, 4 x 2 = 8 inside and 36 outside.
const QStringList kRing = {
    "..........",  //
    ".######...",  //
    ".#....#...",  //
    ".#.g..#...",  //
    ".######...",  //
    "..........",
};

}  // namespace

TEST(FloodFillTest, FillsAClosedRegionUpToTheOutlineOverOtherColours) {
    QImage image = fixture(kRing);
    // The grey pixel counts among the eight, since it is no boundary.
    EXPECT_EQ(floodFill(image, QPoint(2, 2), kRed), 8);
    EXPECT_EQ(picture(image), (QStringList{
                                  "..........",  //
                                  ".######...",  //
                                  ".#rrrr#...",  //
                                  ".#rrrr#...",  //
                                  ".######...",  //
                                  "..........",
                              }));
}

TEST(FloodFillTest, AClickOnTheOutlineFillsNothing) {
    QImage image = fixture(kRing);
    EXPECT_EQ(floodFill(image, QPoint(1, 1), kRed), 0);
    EXPECT_EQ(picture(image), kRing);
}

TEST(FloodFillTest, OutsideThePictureFillsNothing) {
    QImage image = fixture(kRing);
    // Valid points run from (0, 0) to (9, 5). Each of these lies one step beyond a different side.
    for (QPoint p : {QPoint(-1, 0), QPoint(10, 2), QPoint(3, 6), QPoint(0, -1)})
        EXPECT_EQ(floodFill(image, p, kRed), 0);
    EXPECT_EQ(picture(image), kRing);
}

TEST(FloodFillTest, ARegionTouchingTheBorderStopsAtTheEdgeOfThePicture) {
    QImage image = fixture(kRing);
    // All but the outline and the inside is filled: 60 - 16 - 8 = 36.
    EXPECT_EQ(floodFill(image, QPoint(9, 5), kRed), 60 - 16 - 8);
    EXPECT_EQ(picture(image), (QStringList{
                                  "rrrrrrrrrr",  //
                                  "r######rrr",  //
                                  "r#....#rrr",  //
                                  "r#.g..#rrr",  //
                                  "r######rrr",  //
                                  "rrrrrrrrrr",
                              }));
}

TEST(FloodFillTest, DiagonalGapsDoNotLeak) {
    QImage image = fixture({
        "..#..",  //
        ".#.#.",  //
        "#...#",  //
        ".#.#.",  //
        "..#..",
    });
    // The diamond holds 1 + 3 + 1 = 5 pixels. Its black pixels touch only at corners, so a fill
    // that also stepped diagonally would escape to (0, 0).
    EXPECT_EQ(floodFill(image, QPoint(2, 2), kRed), 5);
    EXPECT_EQ(image.pixel(0, 0), kWhite);
}

TEST(FloodFillTest, RefillingTheSameColourAndPaletteBlackIsNoBoundary) {
    QImage image = fixture(kRing);
    floodFill(image, QPoint(2, 2), kPaletteBlack);
    EXPECT_EQ(image.pixel(3, 3), kPaletteBlack);
    // The region already has the brush colour, yet all eight pixels are counted again. A fill that
    // stopped at its own colour would return early.
    EXPECT_EQ(floodFill(image, QPoint(2, 2), kPaletteBlack), 8);
    // Starting from another point, red replaces the palette's black over the whole inside.
    EXPECT_EQ(floodFill(image, QPoint(4, 3), kRed), 8);
    EXPECT_EQ(image.pixel(2, 2), kRed);
    EXPECT_EQ(image.pixel(0, 0), kWhite);
}

TEST(FloodFillTest, AWindingRegionIsFilledEverywhere) {
    // A spiral corridor: the fill must turn back up and down rows.
    QImage image = fixture({
        "###########",  //
        "#.........#",  //
        "#.#######.#",  //
        "#.#.....#.#",  //
        "#.#.###.#.#",  //
        "#.#.#.#.#.#",  //
        "#.#.#...#.#",  //
        "#.#.#####.#",  //
        "#.#.......#",  //
        "#.#########",  //
        "###########",
    });
    // From the centre the only way leads right, up, left, down, right, up, left and down to (1,
    // 9), so a fill that scanned in one direction only would leave parts white.
    floodFill(image, QPoint(5, 5), kRed);
    const QStringList rows = picture(image);
    // Any white pixel left over shows as a dot, and the message prints its row.
    for (const QString& row : rows)
        EXPECT_FALSE(row.contains('.')) << row.toStdString();
}
