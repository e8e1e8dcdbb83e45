/*
 * Feeds raw pupil reports into a ClassModel and checks the ClassGrid made from it: which columns
 * appear, what each cell holds, how a row is averaged and how titles are spelled. The tests that
 * need data fill a fresh model through lesson() and call ClassGrid::of after the last report, so
 * the grid shows the whole lesson. Rows 0, 1 and 2 stand for kDulma, kBair and kSesegma, the order
 * in which they sign in.
 */
#include "classgrid.h"

#include <gtest/gtest.h>

namespace tavolin::teacher {
namespace {

const QHostAddress kDulma(QStringLiteral("10.0.0.5"));
const QHostAddress kBair(QStringLiteral("10.0.0.6"));
const QHostAddress kSesegma(QStringLiteral("10.0.0.7"));

void receive(ClassModel& model, const QHostAddress& pupil, quint8 code, const char* text) {
    model.apply(pupil, classroom::Record{code, QString::fromUtf8(text)});
}

// A lesson as the console hears it: three pupils sign in and their grades
// come in mixed, one exercise twice, one control item, a control average and
// a report the console cannot read.
void lesson(ClassModel& model) {
    receive(model, kDulma, classroom::kLoginCode, "Дулма");
    receive(model, kBair, classroom::kLoginCode, "Баир");
    receive(model, kSesegma, classroom::kLoginCode, "Сэсэгма");
    // The fields are item number, kind (0 exercise, 1 control item), sub-part, topic, grade and
    // elapsed time.
    receive(model, kDulma, classroom::kGradeCode, "1/0/1/5/5/0:00:40/");
    receive(model, kBair, classroom::kGradeCode, "1/0/1/5/3/0:01:10/");
    receive(model, kBair, classroom::kGradeCode, "2/0/1/5/2/0:02:00/");
    receive(model, kDulma, classroom::kGradeCode, "2/0/1/5/4/0:00:50/");
    receive(model, kBair, classroom::kGradeCode, "1/0/1/5/4/0:00:30/");  // the same again
    receive(model, kDulma, classroom::kGradeCode, "1/1/3/11/5/0:01:00/");
    receive(model, kDulma, classroom::kControlAverageCode, "5");
    receive(model, kSesegma, classroom::kGradeCode, "not a grade");
}

TEST(ClassGrid, APupilPerRowAndAnExercisePerColumnInTheOrderTheyCame) {
    ClassModel model;
    lesson(model);
    const ClassGrid grid = ClassGrid::of(model);
    ASSERT_EQ(grid.rowCount(), 3);
    // Six readable grades make three columns, since repeats of one item share a column and the
    // control average gets none.
    const QList<GridColumn> expected{{false, 1, 5, 1}, {false, 1, 5, 2}, {true, 3, 11, 1}};
    EXPECT_EQ(grid.columns(), expected);
}

TEST(ClassGrid, EachCellHoldsThePupilsLatestGrade) {
    ClassModel model;
    lesson(model);
    const ClassGrid grid = ClassGrid::of(model);
    const std::optional<int> none;
    // Row 1 starts with 4, not 3, because the repeated exercise replaces the earlier grade.
    const std::optional<int> cells[3][3] = {{5, 4, 5}, {4, 2, none}, {none, none, none}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(grid.grade(row, column), cells[row][column]) << row << "," << column;
        }
    }
    EXPECT_EQ(grid.grade(3, 0), none);
    EXPECT_EQ(grid.grade(0, 3), none);
}

TEST(ClassGrid, TheAverageOfARowCountsSchoolMarksOnly) {
    ClassModel model;
    lesson(model);
    // An exercise its type could not check is reported with 0.
    receive(model, kBair, classroom::kGradeCode, "3/0/1/5/0/0:00:10/");
    const ClassGrid grid = ClassGrid::of(model);
    ASSERT_TRUE(grid.average(0).has_value());
    // Dulma's 5, 4 and 5 give 14 / 3; the reported control average of 5 stays out, or the result
    // would be 19 / 4.
    EXPECT_NEAR(*grid.average(0), 14.0 / 3, 1e-9);
    // Bair's 4 and 2 give 3.0; counting the 0 would give 2.0.
    EXPECT_NEAR(*grid.average(1), 3.0, 1e-9);
    EXPECT_FALSE(grid.average(2).has_value());
    EXPECT_EQ(grid.grade(1, 3), 0);
    EXPECT_EQ(ClassGrid::averageText(14.0 / 3), QStringLiteral("4,7"));
}

TEST(ClassGrid, ColumnTitlesNameTheSubPartTopicAndItem) {
    EXPECT_EQ(ClassGrid::columnTitle({false, 1, 5, 2}), QStringLiteral("фонетикэ\nтема 5, упр. 2"));
    EXPECT_EQ(ClassGrid::columnTitle({true, 3, 11, 1}),
              QStringLiteral("морфологи\nтема 11, контр. 1"));
}

}  // namespace
}  // namespace tavolin::teacher
