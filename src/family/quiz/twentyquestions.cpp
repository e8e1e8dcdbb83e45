/*
 * Runs a quiz over a random selection of questions without repeats. A press counts the answer, and
 * the release after it moves on or ends the quiz; once finished, the state no longer changes.
 */
#include "family/quiz/twentyquestions.h"

#include <algorithm>

namespace tavolin::family {

TwentyQuestions::TwentyQuestions(std::vector<QuizQuestion> questions, QuizDraw draw)
    : questions_(std::move(questions)), draw_(std::move(draw)) {
    length_ = std::min(kLength, static_cast<int>(questions_.size()));
}

void TwentyQuestions::nextQuestion() {
    if (finished_ || questionNumber_ >= length_) return;
    const int count = static_cast<int>(questions_.size());
    int k = draw_(count);
    // This ends because fewer than length_ questions were asked and length_ is at most `count`, so
    // an unasked one is left.
    while (asked_.contains(k))
        k = draw_(count);
    asked_.insert(k);
    current_ = k;
    ++questionNumber_;
}

void TwentyQuestions::press(int answer) {
    if (finished_ || questionNumber_ == 0) return;
    if (answer == shown().right) ++rightCount_;
}

bool TwentyQuestions::release() {
    if (finished_) return true;
    // The result comes on the release after the last question, not when that question is shown.
    if (questionNumber_ < length_)
        nextQuestion();
    else
        finished_ = true;
    return finished_;
}

TwentyQuestions::HomeAction TwentyQuestions::home() const {
    if (finished_ || questionNumber_ >= length_) return HomeAction::Leave;
    if (questionNumber_ < kAskBelow) return HomeAction::Ask;
    return HomeAction::Skip;
}

void TwentyQuestions::finishEarly() {
    finished_ = true;
}

}  // namespace tavolin::family
