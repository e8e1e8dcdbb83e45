#pragma once

#include <QString>

#include "exercises/exerciserecord.h"

namespace tavolin {

// What is checked when an exercise record is opened, before any screen is
// built from it or any check runs on it.
//
// A text field longer than kMaxFieldChars is refused: no course exercise
// comes near it, and the screens and checks are not made for such sizes.
// A record of the matching, choice or text selection types whose key gives
// nothing to compare with (empty, unreadable, or naming no place) cannot be
// graded: grading it would report every answer as right.
class RecordCheck {
  public:
    static constexpr qsizetype kMaxFieldChars = 64 * 1024;

    enum class Problem { None, TooLarge, NoKey };

    static Problem check(const ExerciseRecord& record);
    // What the pupil is told instead of the exercise; empty for None.
    static QString message(Problem problem);
};

}  // namespace tavolin
