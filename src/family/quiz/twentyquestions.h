#pragma once

#include <set>
#include <vector>

#include "family/quiz/questionfile.h"
#include "family/quiz/quizrandom.h"
#include "family/quiz/quizresult.h"

namespace tavolin::family {

// The run of the twenty-questions quiz, without its screen: up to twenty
// distinct questions drawn at random, the right answers counted, finished
// after the last one or early from home.
class TwentyQuestions {
  public:
    static constexpr int kLength = 20;
    // Before this many questions were shown, home asks whether to finish.
    static constexpr int kAskBelow = 10;

    TwentyQuestions(std::vector<QuizQuestion> questions, QuizDraw draw);

    // Shows the next question: a drawn one not asked before.
    void nextQuestion();

    // A press on answer 1 to 3 of the shown question.
    void press(int answer);
    // What the release after a press does: next question, or the result
    // after the last one. Returns true when the quiz has ended.
    bool release();

    enum class HomeAction { Leave, Ask, Skip };
    // What home does now: leave at the end (or after a quiz of fewer
    // questions has shown all of them), ask while fewer than ten were shown,
    // otherwise skip to the next question (the shown one counts unanswered).
    HomeAction home() const;
    // The pupil chose to finish from home.
    void finishEarly();

    // Questions in this quiz: twenty, or all of a shorter file.
    int length() const { return length_; }
    int questionNumber() const { return questionNumber_; }
    int rightCount() const { return rightCount_; }
    const QuizQuestion& shown() const { return questions_[static_cast<std::size_t>(current_)]; }
    int shownIndex() const { return current_; }
    bool finished() const { return finished_; }
    QuizResult result() const { return quizResult(questionNumber_, rightCount_); }

  private:
    std::vector<QuizQuestion> questions_;
    QuizDraw draw_;
    std::set<int> asked_;
    int length_ = 0;
    int current_ = 0;
    int questionNumber_ = 0;
    int rightCount_ = 0;
    bool finished_ = false;
};

}  // namespace tavolin::family
