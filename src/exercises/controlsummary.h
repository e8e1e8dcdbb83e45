#pragma once

#include <QList>
#include <QString>

#include "exercises/randomsource.h"

namespace tavolin {

// The mean of the grades rounded to the nearest whole number, halves to the
// even neighbour (5, 4 gives 4; 4, 3 gives 4); 0 for no grades.
int controlAverage(const QList<int>& grades);

// The summing-up of a control test: the average grade with its verdict, the
// grade picture and one of the grade's sounds (course paths).
struct ControlSummary {
    int average = 2;
    QString verdict;  // "Муу", "Дунда", "Һайн", "Онсо һайн"
    QString picture;  // ./images/viewres/<average>.bmp
    QString sound;    // ./sound/ctrl/<average>/<n>.mp3, n in 1..5 above 3, else 1..6
};

// Items a type could not check (grades 0 and 1) pull the mean down like any
// grade, but the summary is a school mark: an average below 2 is given as 2.
ControlSummary summarizeControl(const QList<int>& grades, const RandomSource& random);

}  // namespace tavolin
