/*
 * Checks that questionOrder gives the numbers 1 to count once each, in an order that changes from
 * call to call. One engine with a fixed seed runs through all calls of a test, so a failure
 * repeats.
 */
#include "greetings/games/questionorder.h"

#include <gtest/gtest.h>

#include <QSet>
#include <random>

using namespace tavolin;

TEST(QuestionOrderTest, EveryWordOfTheStageOnce) {
    std::mt19937 engine(7);
    const RandomSource random = [&engine](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(engine);
    };
    for (int count : {1, 5, 9, 11, 16, 20, 24, 26}) {
        for (int run = 0; run < 20; ++run) {
            const QVector<int> order = questionOrder(count, random);
            ASSERT_EQ(order.size(), count);
            QSet<int> seen(order.begin(), order.end());
            EXPECT_EQ(seen.size(), count);
            EXPECT_EQ(*std::min_element(order.begin(), order.end()), 1);
            EXPECT_EQ(*std::max_element(order.begin(), order.end()), count);
        }
    }
}

TEST(QuestionOrderTest, TheOrderVaries) {
    std::mt19937 engine(11);
    const RandomSource random = [&engine](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(engine);
    };
    QSet<int> firsts;
    for (int run = 0; run < 60; ++run)
        firsts.insert(questionOrder(5, random).first());
    // With an even draw, the chance that a given number is never first in 60 runs is 0.8 to the
    // power 60, about 0.0000015.
    EXPECT_EQ(firsts.size(), 5);
}
