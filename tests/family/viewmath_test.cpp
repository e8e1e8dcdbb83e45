// The finished tree's scaling, zoom and places of names and term lines.

#include "family/viewmath.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tavolin::family;

namespace {

// Checks the arithmetic behind the finished tree: rounding, the common scale for all pictures and
// the way back from it, the zoom steps, and the places of names and terms at a given zoom. These
// are plain functions without shared state, so numbers go in and expected places come out. Halves
// round to the even neighbour, for negative numbers too. Large zooms are included because no upper
// limit is set for the wheel, and places must stay within an int.
TEST(ViewMathTest, NearestRoundsHalvesToEven) {
    const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},  {-0.5, 0},
                                            {-1.5, -2}, {2.4999, 2}, {2.51, 3}, {7.0, 7}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(nearest(x), expected) << x;
}

TEST(ViewMathTest, TreeWithinTheViewKeepsItsPlaces) {
    const ViewScale scale = viewScale({QRect(438, 464, 100, 100), QRect(10, 10, 100, 100)});
    EXPECT_EQ(scale.scaleY, 1.0);
    EXPECT_EQ(scale.scaleX, 1.0);
    // With both scales at 1 the conversion has to return the same rectangle, without any shift.
    EXPECT_EQ(toViewUnits(QRect(438, 464, 100, 100), scale), QRect(438, 464, 100, 100));
}

TEST(ViewMathTest, APictureLowDownShrinksTheTreeAndTheNames) {
    const ViewScale scale = viewScale({QRect(10, 1000, 100, 100)});
    // The lower edge is at 1000 + 100 = 1100, and the height counted for the scale is 36 more than
    // that.
    EXPECT_DOUBLE_EQ(scale.scaleY, 1136.0 / 570.0);
    EXPECT_EQ(scale.scaleX, 1.0);
    // Only the vertical numbers are divided by 1.993: 1000 gives 501.8 and so 502, 100 gives 50.2
    // and so 50. Left and width stay, as scaleX is 1.
    EXPECT_EQ(toViewUnits(QRect(10, 1000, 100, 100), scale), QRect(10, 502, 100, 50));
    EXPECT_EQ(scaledNameFont(16, scale), 8);  // 16 / 1.993 = 8.03
    EXPECT_EQ(scaledTermFont(16, scale), 8);
    const ViewScale wide = viewScale({QRect(2000, 10, 100, 100)});
    // Across, the right edge is taken as it is: 2000 + 100.
    EXPECT_DOUBLE_EQ(wide.scaleX, 2100.0 / 508.0);
    EXPECT_EQ(scaledNameFont(16, wide), 4);   // 16 / 4.13 = 3.87
    EXPECT_EQ(scaledTermFont(16, wide), 16);  // by scaleY alone
}

TEST(ViewMathTest, ReadyThenBackReturnsEveryPictureUpToRounding) {
    const std::vector<QRect> pictures = {QRect(10, 10, 100, 100), QRect(700, 1300, 100, 100),
                                         QRect(333, 777, 100, 100)};
    // One scale is computed from all pictures together and has to be used for the way back as
    // well.
    const ViewScale scale = viewScale(pictures);
    for (const QRect& picture : pictures) {
        const QRect back = toEditUnits(toViewUnits(picture, scale), scale);
        // The view holds whole numbers, so the way there may lose half a unit, and the way back
        // enlarges that loss by the scale. At a scale of 2.5 it is already 1.25, hence the
        // tolerance of 2.
        EXPECT_LE(std::abs(back.left() - picture.left()), 2);
        EXPECT_LE(std::abs(back.top() - picture.top()), 2);
        EXPECT_LE(std::abs(back.height() - picture.height()), 2);
    }
}

TEST(ViewMathTest, ZoomChoicesAndTheirLimits) {
    struct Case {
        int index;
        double zoom;
        int height;
        double expected;
    };
    // The choices 0 to 3 set a fixed zoom and ignore the current one, while 4 to 7 multiply or
    // halve it. Doubling and x6 leave the zoom alone when the height is as large as 1073741824,
    // and halving does so at 0.1.
    const Case cases[] = {
        {0, 0.3, 100, 2.0},  {1, 0.3, 100, 1.0},        {2, 0.3, 100, 0.75},
        {3, 0.3, 100, 0.5},  {4, 0.3, 100, 0.6},        {4, 0.3, 1073741824, 0.3},
        {5, 0.3, 100, 0.15}, {5, 0.1, 100, 0.1},        {6, 0.5, 100, 2.0},
        {7, 0.5, 100, 3.0},  {7, 0.5, 1073741824, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(zoomAfterChoice(c.index, c.zoom, c.height), c.expected) << c.index;
    }
    // The order of the names must match the indexes used above, since a choice is known by its
    // position only.
    EXPECT_EQ(zoomChoices().join(' '), "200% 100% 75% 50% x2 /2 x4 x6");
}

TEST(ViewMathTest, WheelStopsLoweringAt011AndHasNoUpperLimit) {
    double zoom = 0.75;
    for (int i = 0; i < 20; ++i)
        zoom = zoomOut(zoom);
    // A step is 0.1 and is taken only while the zoom is not below the limit: 0.15 still goes down
    // to 0.05 and stays there. The comparison is approximate because 0.1 has no exact binary form
    // and the errors add up.
    EXPECT_NEAR(zoom, 0.05, 1e-9);
    zoom = 1.0;
    for (int i = 0; i < 20; ++i)
        zoom = zoomOut(zoom);
    // From 1.0 the last step leads from 0.2 to 0.1, which is already under 0.11.
    EXPECT_NEAR(zoom, 0.1, 1e-9);
    zoom = 1.0;
    for (int i = 0; i < 50; ++i)
        zoom = zoomIn(zoom);
    // 50 steps of 0.1 add 5 to the starting zoom.
    EXPECT_NEAR(zoom, 6.0, 1e-9);
}

TEST(ViewMathTest, TermLinesStandByTheZoom) {
    const PersonPlace half = placeAtZoom(QRect(10, 20, 100, 100), 0.5, 16);
    EXPECT_EQ(half.picture, QRect(5, 10, 50, 50));
    // The name stands at the lower edge of the zoomed picture: 10 + 50 = 60.
    EXPECT_EQ(half.name, QPoint(5, 60));
    EXPECT_EQ(half.fontSize, 8);
    // The lines follow the name 8 apart. At zoom 2 they are 36 apart and not 32, so the distance
    // does not simply grow with the zoom.
    EXPECT_EQ(half.termTops, (std::array<int, 3>{68, 76, 84}));
    const PersonPlace twice = placeAtZoom(QRect(10, 20, 100, 100), 2.0, 16);
    EXPECT_EQ(twice.name, QPoint(20, 240));
    EXPECT_EQ(twice.termTops, (std::array<int, 3>{276, 312, 348}));
    EXPECT_EQ(twice.fontSize, 32);
}

TEST(ViewMathTest, PlacesFarZoomedInStayInOrderInsteadOfRunningPastInt) {
    // x6 pressed again and again: the zoom has no upper limit.
    const PersonPlace far = placeAtZoom(QRect(16777215, 16777215, 100, 100), 6.0e6, 16);
    // 16777215 times 6.0e6 is about 1.0e14, far above the largest int, so the value is held at
    // that limit.
    EXPECT_EQ(far.picture.top(), std::numeric_limits<int>::max());
    EXPECT_EQ(far.name.y(), std::numeric_limits<int>::max());
    EXPECT_EQ(far.termTops,
              (std::array<int, 3>{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                                  std::numeric_limits<int>::max()}));
    const PersonPlace left = placeAtZoom(QRect(-16777215, -16777215, 0, 0), 6.0e6, 16);
    // The lower limit is the negated largest int, which is one above the smallest int, so both
    // sides are symmetric.
    EXPECT_EQ(left.picture.left(), -std::numeric_limits<int>::max());
    EXPECT_EQ(left.name.y(), -std::numeric_limits<int>::max());
    const PersonPlace near = placeAtZoom(QRect(0, 1000, 100, 100), 6.0e5, 16);
    // The numbers still fit here: the top is at 6.0e8 and the name at 6.6e8, so the name must lie
    // truly below. The lines are only required not to go back up.
    EXPECT_GT(near.name.y(), near.picture.top());
    EXPECT_GE(near.termTops[0], near.name.y());
    EXPECT_GE(near.termTops[2], near.termTops[1]);
}

// The blank stays at the end of its line, so the lines put together give the whole term again.
TEST(ViewMathTest, TermsAreCutAfterEachBlank) {
    EXPECT_EQ(termLines(QString::fromUtf8("хадам үеэлэ хүрьгэн")),
              (QStringList{QString::fromUtf8("хадам "), QString::fromUtf8("үеэлэ "),
                           QString::fromUtf8("хүрьгэн")}));
    EXPECT_EQ(termLines(QString::fromUtf8("аха")), QStringList{QString::fromUtf8("аха")});
    // Two letters give no line at all, while the three of the case before give one.
    EXPECT_TRUE(termLines(QStringLiteral("ab")).isEmpty());
    EXPECT_TRUE(termLines({}).isEmpty());
}

}  // namespace
