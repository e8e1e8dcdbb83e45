#pragma once

#include <QString>

namespace tavolin::greetings {

// Points a question gives when answered right at attempt `attempt` (from 1):
// 10 halved attempt - 1 times, each half rounded to the nearest whole
// number with halves going to the even neighbour: 10, 5, 2, 1, 0, 0, ...
int pointsForAttempt(int attempt);

// The running score of a stage: questions shown so far and points won.
class QuizScore {
  public:
    // A new question is shown: it can give 10 more points.
    void startQuestion() { maxScore_ += 10; }
    // The question is answered right at attempt `attempt`; returns its points.
    int answeredRight(int attempt);
    void reset() { score_ = maxScore_ = 0; }

    int score() const { return score_; }
    int maxScore() const { return maxScore_; }
    int questionsShown() const { return maxScore_ / 10; }

    // "Асуудал  3\r\nТанай дүн - 25 (83.33 %)".
    QString line() const;

  private:
    int score_ = 0;
    int maxScore_ = 0;
};

}  // namespace tavolin::greetings
