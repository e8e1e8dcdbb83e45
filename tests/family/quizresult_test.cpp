// Grading of the family quizzes: rounded percentage of right answers and the
// school grade by the thresholds 45, 65 and 86.

#include "family/quiz/quizresult.h"

#include <gtest/gtest.h>

using namespace tavolin::family;

namespace {

// Runs tables of question counts and right answers through quizResult() and compares percentage
// and grade. The cases sit close to the grade limits, and separate checks cover the rounding of
// halves and the wording of the result lines.
struct Case {
    int questions;
    int right;
    int percent;
    int grade;
};

class QuizResultTest : public ::testing::TestWithParam<Case> {};

TEST_P(QuizResultTest, PercentAndGrade) {
    const Case& c = GetParam();
    const QuizResult result = quizResult(c.questions, c.right);
    EXPECT_EQ(result.percent, c.percent);
    EXPECT_EQ(result.grade, c.grade);
}

// The limits belong to the higher grade: 9 of 20 is 45 and gives 3, 13 of 20 is 65 and gives 4,
// while 85 still stays at 4.
INSTANTIATE_TEST_SUITE_P(TwentyQuestions, QuizResultTest,
                         ::testing::Values(Case{20, 15, 75, 4}, Case{20, 9, 45, 3},
                                           Case{20, 17, 85, 4}, Case{20, 18, 90, 5},
                                           Case{20, 8, 40, 2}, Case{5, 3, 60, 3},
                                           Case{20, 13, 65, 4}, Case{20, 20, 100, 5},
                                           Case{20, 0, 0, 2}));

// The grade follows the rounded percentage: 6 of 7 is 85.7, which rounds to 86 and earns a 5. 4 of
// 9 is 44.4, rounds down to 44 and stays at 2.
INSTANTIATE_TEST_SUITE_P(KinshipQuiz, QuizResultTest,
                         ::testing::Values(Case{10, 7, 70, 4}, Case{10, 4, 40, 2},
                                           Case{3, 1, 33, 2}, Case{3, 2, 67, 4}, Case{9, 4, 44, 2},
                                           Case{7, 6, 86, 5}));

TEST(QuizRoundingTest, HalvesGoToTheEvenNeighbour) {
    // 1 of 8 is 12.5 %, 3 of 8 is 37.5 %
    EXPECT_EQ(rightPercent(1, 8), 12);
    // 37.5 goes up to 38 and 62.5 down to 62, since both are the even choice. rightPercent() takes
    // the right answers first, the reverse of quizResult().
    EXPECT_EQ(rightPercent(3, 8), 38);
    EXPECT_EQ(rightPercent(5, 8), 62);
    // No questions at all give 0 instead of a division by zero.
    EXPECT_EQ(rightPercent(0, 0), 0);
}

TEST(QuizResultTextTest, LinesAsTheResultShowsThem) {
    const QuizResult result = quizResult(20, 15);
    EXPECT_EQ(resultCountLine(result), QStringLiteral("20 асуудал\\ 15 зүб харюу"));
    EXPECT_EQ(resultPercentLine(result), QStringLiteral("Зүб харюугай хуби:    75%"));
    EXPECT_EQ(resultGradeLine(result), QStringLiteral("Сэгнэлтэ:    4"));
}

}  // namespace
