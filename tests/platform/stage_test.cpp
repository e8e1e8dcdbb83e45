/*
 * Checks the scale factor worked out for a screen size and the placing of the 800x600 canvas in a
 * window.
 */
#include "platform/stage.h"

#include <gtest/gtest.h>

using namespace tavolin;

TEST(Stage, ScalesTheCanvasUniformlyToTheLargestFit) {
    struct Case {
        QSize screen;
        double factor;
    };
    // The factor is the smaller of width/800 and height/600: 1920x1080 gives min(2.4, 1.8) = 1.8.
    // A zero or negative side gives 1.0.
    const Case cases[] = {
        {{800, 600}, 1.0},   {{1024, 768}, 1.28}, {{1920, 1080}, 1.8},
        {{1280, 1024}, 1.6}, {{3840, 2160}, 3.6}, {{640, 480}, 0.8},
        {{0, 0}, 1.0},       {{-5, 600}, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(stageScaleFactor(c.screen), c.factor) << c.screen.width() << "x" << c.screen.height();
    }
}

TEST(Stage, CanvasStaysCentredInAnyWindowSize) {
    Stage stage;
    stage.show();
    EXPECT_EQ(stage.canvas()->size(), QSize(800, 600));
    stage.resize(1000, 600);  // wider than the canvas: bars left and right
    // Half the spare width: (1000 - 800) / 2 = 100.
    EXPECT_EQ(stage.canvas()->pos(), QPoint(100, 0));
    stage.resize(800, 700);  // taller: bars above and below
    EXPECT_EQ(stage.canvas()->pos(), QPoint(0, 50));
    EXPECT_EQ(stage.canvas()->size(), QSize(800, 600));
}
