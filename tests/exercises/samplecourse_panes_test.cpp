// The result dialog's panes keep the lines of the types that lay their
// answers out in rows (table rows, matches, classified lists, pairs, place
// features) whole, and let the running texts of the others wrap.

#include "exercises/samplestore.h"
#include "exercises/tasks.h"

namespace tavolin {
namespace {

using testutil::SampleCourseTest;

class SampleCoursePanes : public SampleCourseTest {};

TEST_F(SampleCoursePanes, RowTypesKeepTheirLinesWholeAndTextTypesWrap) {
    const std::pair<int, bool> types[] = {
        {2, false}, {3, true},  {4, true},  {5, false},  {6, false},
        {8, true},  {9, false}, {12, true}, {15, false}, {16, true},
    };
    for (const auto& [exType, whole] : types) {
        const QList<ExerciseRecord> records = testutil::recordsOfType(exType);
        ASSERT_FALSE(records.isEmpty()) << "no sample exercise of type " << exType;
        auto task = makeTask(exType, host_);
        ASSERT_TRUE(task) << exType;
        task->Build(records.first());
        task->GetScore();
        task->Release();
        ASSERT_FALSE(host_.results.isEmpty()) << "type " << exType << " showed no result";
        EXPECT_EQ(host_.results.last().pupil.keepsLinesWhole(), whole) << "type " << exType;
        EXPECT_EQ(host_.results.last().key.keepsLinesWhole(), whole) << "type " << exType;
        host_.results.clear();
    }
}

}  // namespace
}  // namespace tavolin
