#pragma once

#include <functional>

namespace tavolin::family {

// A draw from 0 to n - 1. The quizzes take it from outside so that tests can
// fix their questions; the screens draw from a generator seeded by the clock.
using QuizDraw = std::function<int(int n)>;
QuizDraw clockSeededDraw();

}  // namespace tavolin::family
