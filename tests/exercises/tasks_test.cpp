/*
 * Checks that makeTask turns an exercise type number into the matching task class, and returns
 * null for numbers without one, including negative and large values, so callers must test the
 * pointer.
 */
#include "exercises/tasks.h"

#include <gtest/gtest.h>

#include "exercises/fakehost.h"
#include "exercises/gaptext/gaptexttask.h"
#include "exercises/punctuation/punctuationtask.h"

using namespace tavolin;
using testutil::FakeHost;

TEST(MakeTask, GivesTheClassOfEachBuiltTypeAndNothingForTheOthers) {
    FakeHost host;
    EXPECT_NE(dynamic_cast<GapTextTask*>(makeTask(2, host).get()), nullptr);
    EXPECT_NE(dynamic_cast<PunctuationTask*>(makeTask(15, host).get()), nullptr);
    for (int exType : {-1, 0, 1, 7, 10, 11, 13, 14, 17, 255})
        EXPECT_EQ(makeTask(exType, host), nullptr) << exType;
}
