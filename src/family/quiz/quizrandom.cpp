/*
 * Wraps a clock-seeded generator in a function whose copies share it, continuing one sequence; n
 * of 0 or less gives 0.
 */
#include "family/quiz/quizrandom.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <memory>

namespace tavolin::family {

QuizDraw clockSeededDraw() {
    auto generator = std::make_shared<QRandomGenerator>(
        static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    return [generator](int n) { return n > 0 ? static_cast<int>(generator->bounded(n)) : 0; };
}

}  // namespace tavolin::family
