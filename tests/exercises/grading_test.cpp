/*
 * Pins down the two grading rules that exercises use. The ratio rule works on r = (points -
 * errors) / points and must hit its band edges exactly, while the all-or-nothing rule only counts
 * differences and falls from 5 to 2 at the first one.
 */
#include "exercises/grading.h"

#include <gtest/gtest.h>

using namespace tavolin;

TEST(RatioGrade, ThresholdsAtTheirEdges) {
    struct Case {
        int points;
        int errors;
        int grade;
    };
    // The bands that follow from these rows: r below 0.45 gives 2, from 0.45 gives 3, from 0.65
    // gives 4 and from 0.86 gives 5.
    const Case cases[] = {
        {100, 55, 3},             // r = 0.45: not below 0.45
        {100, 56, 2},             // 0.44
        {100, 54, 3},             // 0.46
        {100, 45, 3},             // 0.55
        {100, 36, 3},             // 0.64
        {100, 35, 4},             // 0.65 exactly
        {20, 7, 4},               // 13/20 = 0.65 exactly, in a form that rounds badly as a double
        {100, 15, 4},             // 0.85
        {100, 14, 5},             // 0.86 exactly
        {50, 7, 5},               // 43/50 = 0.86
        {4, 1, 4},                // 0.75
        {4, 2, 3},                // 0.5
        {10, 2, 4},               // 0.8
        {10, 0, 5},   {3, 5, 2},  // more errors than points: r < 0, never below 2
        {1, 1, 2},
    };
    for (const Case& c : cases) {
        const RatioGrade g = gradeByRatio(c.points, c.errors);
        EXPECT_FALSE(g.estimateFailed);
        EXPECT_EQ(g.grade, c.grade) << c.points << " points, " << c.errors << " errors";
    }
}

TEST(RatioGrade, NoPointsGivesTwoAndSaysSo) {
    // Zero points leave r without a denominator, so the result is 2 with estimateFailed set, even
    // for zero errors.
    for (int errors : {0, 1, 5}) {
        const RatioGrade g = gradeByRatio(0, errors);
        EXPECT_EQ(g.grade, 2);
        EXPECT_TRUE(g.estimateFailed);
    }
}

TEST(AllOrNothingGrade, FiveUntilTheFirstDifference) {
    AllOrNothingGrade g;
    EXPECT_EQ(g.grade(), 5);
    g.difference();
    EXPECT_EQ(g.grade(), 2);
    g.difference();
    EXPECT_EQ(g.grade(), 2);
    EXPECT_EQ(g.differences(), 2);
}
