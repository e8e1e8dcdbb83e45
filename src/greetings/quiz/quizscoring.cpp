#include "greetings/quiz/quizscoring.h"

namespace tavolin::greetings {

int pointsForAttempt(int attempt) {
    int points = 10;
    for (int i = 1; i < attempt && points > 0; ++i) {
        const int half = points / 2;
        // An odd number halves to n + 0.5: the even one of n and n + 1.
        points = (points % 2 == 0 || half % 2 == 0) ? half : half + 1;
    }
    return points;
}

int QuizScore::answeredRight(int attempt) {
    const int points = pointsForAttempt(attempt);
    score_ += points;
    return points;
}

QString QuizScore::line() const {
    const double percent = maxScore_ > 0 ? 100.0 * score_ / maxScore_ : 0.0;
    return QStringLiteral("Асуудал  %1\r\nТанай дүн - %2 (%3 %)")
        .arg(questionsShown())
        .arg(score_)
        .arg(percent, 0, 'f', 2);
}

}  // namespace tavolin::greetings
