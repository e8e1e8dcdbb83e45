#pragma once

#include <QString>

#include "exercises/randomsource.h"

namespace tavolin {

// What ShowVerdict puts into the result dialog for a grade: the verdict
// text, where and how large it is drawn, and the sound to play (a course
// path; empty for none).
struct Verdict {
    QString text;
    QString sound;
    int left = 0;
    int fontSize = 0;
};

// Control-test items: "Буруу" for 2 and 3 (and the error grades below),
// "Зүб" for 4 and 5, with a sound from ./sound/ex/2/ or ./sound/ex/5/.
// Exercises: one of the grade's praise or blame phrases at random and the
// sound of the same number from ./sound/sample_ex/<grade>/. A grade without
// phrases (the error grades 0 and 1) gets no text and no sound.
Verdict ChooseVerdict(int grade, bool control, const RandomSource& random);

}  // namespace tavolin
