#include "exercises/tasks.h"

#include <gtest/gtest.h>

#include "exercises/fakehost.h"
#include "exercises/task12.h"
#include "exercises/task29.h"

using namespace tavolin;
using testutil::FakeHost;

TEST(MakeTask, GivesTheClassOfEachBuiltTypeAndNothingForTheOthers) {
    FakeHost host;
    EXPECT_NE(dynamic_cast<TTask12*>(makeTask(2, host).get()), nullptr);
    EXPECT_NE(dynamic_cast<TTask29*>(makeTask(15, host).get()), nullptr);
    for (int exType : {-1, 0, 1, 7, 10, 11, 13, 14, 17, 255})
        EXPECT_EQ(makeTask(exType, host), nullptr) << exType;
}
