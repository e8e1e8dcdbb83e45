// Runs of the two family quizzes without their screens.

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "family/builtin/builtinfamily.h"
#include "family/quiz/kinshipquiz.h"
#include "family/quiz/twentyquestions.h"

using namespace tavolin::family;

namespace {

// Plays both quizzes from the first question to the grade with question lists and draws made up
// here. The draw is passed in as a function, so a run can be fixed in advance or left to chance.
// In the quiz of twenty questions nextQuestion() brings up the first one, then press() records an
// answer and release() moves on and tells whether the quiz has ended. The kinship quiz calls
// nextQuestion() for each question and counts in press(). The right answers of the made-up
// questions run 1, 2, 3 in turn.
std::vector<QuizQuestion> questions(int count) {
    std::vector<QuizQuestion> all;
    for (int k = 0; k < count; ++k) {
        QuizQuestion q;
        q.text = QStringLiteral("Асуудал %1").arg(k);
        q.answers = {"нэгэ", "хоёр", "гурба"};
        q.right = k % 3 + 1;
        all.push_back(q);
    }
    return all;
}

// A draw that repeats its numbers in turn: the same question comes up again
// and again, so that only the quiz's own memory keeps them distinct.
QuizDraw repeating(std::vector<int> numbers) {
    // The position is shared so that copies of the draw continue one sequence instead of each
    // starting over. It also lets the lambda move on, as its own captures are constant.
    auto at = std::make_shared<std::size_t>(0);
    // The position wraps at the end of the list and the number is reduced to 0 to n - 1. The list
    // must not be empty and n must be above zero.
    return [numbers, at](int n) { return numbers[(*at)++ % numbers.size()] % n; };
}

void answerRight(TwentyQuestions& quiz) {
    quiz.press(quiz.shown().right);
}

// Takes the answer after the right one, with 3 going round to 1, so it stays within 1 to 3 and is
// wrong.
void answerWrong(TwentyQuestions& quiz) {
    quiz.press(quiz.shown().right % 3 + 1);
}

TEST(TwentyQuestionsTest, TwentyDistinctQuestionsThenTheResult) {
    // every number comes up, most of them after others that came before
    std::vector<int> draws;
    // Every second draw is 4, a constant repeat. The others step by 7 through 30 numbers, and as 7
    // and 30 share no factor, all 30 come up once.
    for (int k = 0; k < 30; ++k) {
        draws.push_back(4);
        draws.push_back((k * 7) % 30);
    }
    TwentyQuestions quiz(questions(30), repeating(draws));
    quiz.nextQuestion();
    std::set<int> seen;
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(quiz.questionNumber(), n);
        EXPECT_TRUE(seen.insert(quiz.shownIndex()).second) << "asked twice: " << quiz.shownIndex();
        // 15 right and 5 wrong answers make 75 %, hence the grade 4 below.
        n <= 15 ? answerRight(quiz) : answerWrong(quiz);
        // release() may report the end only after the last question.
        EXPECT_EQ(quiz.release(), n == 20);
    }
    EXPECT_EQ(quiz.result().questions, 20);
    EXPECT_EQ(quiz.result().right, 15);
    EXPECT_EQ(quiz.result().grade, 4);
    EXPECT_EQ(quiz.home(), TwentyQuestions::HomeAction::Leave);
}

TEST(TwentyQuestionsTest, AShortFileAsksEachQuestionOnceAndEnds) {
    // The list repeats the 2 but holds all indexes from 0 to 5, so the quiz can find six different
    // questions.
    TwentyQuestions quiz(questions(6), repeating({2, 2, 5, 0, 1, 3, 4}));
    EXPECT_EQ(quiz.length(), 6);
    quiz.nextQuestion();
    std::set<int> seen;
    bool ended = false;
    for (int n = 1; n <= 6; ++n) {
        seen.insert(quiz.shownIndex());
        answerRight(quiz);
        ended = quiz.release();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(quiz.result().questions, 6);
    EXPECT_EQ(quiz.result().percent, 100);
}

TEST(TwentyQuestionsTest, FinishingFromHomeCountsTheShownQuestion) {
    TwentyQuestions quiz(questions(30), repeating({0, 1, 2, 3, 4, 5, 6}));
    quiz.nextQuestion();
    for (int n = 1; n <= 4; ++n) {
        n <= 3 ? answerRight(quiz) : answerWrong(quiz);
        quiz.release();
    }
    ASSERT_EQ(quiz.questionNumber(), 5);
    EXPECT_EQ(quiz.home(), TwentyQuestions::HomeAction::Ask);
    quiz.finishEarly();
    EXPECT_TRUE(quiz.finished());
    // The fifth question is shown but unanswered and still counts: 3 of 5 is 60 % and grade 3.
    // Leaving it out would give 3 of 4, 75 % and grade 4.
    EXPECT_EQ(quiz.result().questions, 5);
    EXPECT_EQ(quiz.result().percent, 60);
    EXPECT_EQ(quiz.result().grade, 3);
}

TEST(TwentyQuestionsTest, FromTheTenthQuestionHomeSkipsAQuestion) {
    TwentyQuestions quiz(questions(30), repeating({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    quiz.nextQuestion();
    // release() moves on without a press as well, so nine calls lead from question 1 to question
    // 10.
    for (int n = 1; n <= 9; ++n)
        quiz.release();
    EXPECT_EQ(quiz.questionNumber(), 10);
    EXPECT_EQ(quiz.home(), TwentyQuestions::HomeAction::Skip);
}

TEST(KinshipQuizTest, TenQuestionsOfDistinctPairsWithFourDifferentTerms) {
    // The draw is random here, so the checks below have to hold for whatever pairs and terms come
    // up.
    KinshipQuiz quiz(builtinTerms(), kBuiltinPersons, clockSeededDraw());
    std::set<std::pair<int, int>> pairs;
    for (int n = 1; n <= KinshipQuiz::kLength; ++n) {
        quiz.nextQuestion();
        EXPECT_EQ(quiz.questionNumber(), n);
        EXPECT_NE(quiz.asking(), quiz.asked());
        // The pair is ordered: the same two persons with their roles exchanged count as another
        // pair.
        EXPECT_TRUE(pairs.insert({quiz.asking(), quiz.asked()}).second);
        EXPECT_FALSE(quiz.rightTerm().isEmpty());
        std::set<QString> offered;
        for (int slot = 1; slot <= KinshipQuiz::kOffered; ++slot)
            offered.insert(quiz.offered(slot));
        // A set drops duplicates, so four entries mean that no term is offered twice.
        EXPECT_EQ(offered.size(), 4u);
        EXPECT_EQ(quiz.offered(quiz.rightSlot()), quiz.rightTerm());
        EXPECT_EQ(quiz.slotText(quiz.rightSlot()),
                  QStringLiteral("%1. %2").arg(quiz.rightSlot()).arg(quiz.rightTerm()));
    }
}

TEST(KinshipQuizTest, APairWithoutATermIsNeverAsked) {
    // the draw offers 9 and 12 first, a pair with no term, then 10 and 9
    KinshipQuiz quiz(builtinTerms(), kBuiltinPersons, repeating({8, 11, 9, 8, 0, 1, 2, 3, 4, 5}));
    // Draws count from 0 and persons from 1: 8 and 11 stand for the persons 9 and 12, the
    // following 9 and 8 for 10 and 9.
    quiz.nextQuestion();
    EXPECT_EQ(quiz.asking(), 10);
    EXPECT_EQ(quiz.asked(), 9);
    EXPECT_EQ(quiz.rightTerm(), QStringLiteral("аха"));
    // A pair that was passed over is not recorded as asked.
    EXPECT_FALSE(quiz.wasAsked(9, 12));
}

TEST(KinshipQuizTest, OnlyTheRightSlotCounts) {
    KinshipQuiz quiz(builtinTerms(), kBuiltinPersons, clockSeededDraw());
    quiz.nextQuestion();
    // The next slot, with 4 going round to 1, is a wrong one whatever the draw gave.
    const int wrong = quiz.rightSlot() % 4 + 1;
    quiz.press(wrong);
    EXPECT_EQ(quiz.rightCount(), 0);
    // The wrong press before it does not close the question, so the right slot still earns its
    // point.
    quiz.press(quiz.rightSlot());
    EXPECT_EQ(quiz.rightCount(), 1);
    for (int n = 2; n <= 10; ++n) {
        quiz.nextQuestion();
        // Questions 2 to 7 add six points to the first one: 7 of 10 is 70 %.
        if (n <= 7) quiz.press(quiz.rightSlot());
    }
    EXPECT_EQ(quiz.result().percent, 70);
    EXPECT_EQ(quiz.result().grade, 4);
}

}  // namespace
