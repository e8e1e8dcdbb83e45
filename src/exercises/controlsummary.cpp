/*
 * Averages the grades of a control and picks the verdict, picture and sound that go with the
 * result.
 */
#include "exercises/controlsummary.h"

#include <algorithm>

namespace tavolin {

int controlAverage(const QList<int>& grades) {
    if (grades.isEmpty()) return 0;
    int sum = 0;
    for (int grade : grades)
        sum += grade;
    const int count = static_cast<int>(grades.size());
    const int whole = sum / count;
    const int twiceRest = 2 * (sum % count);
    // Rounds to nearest, with halves going to the even grade: 3 and 4 average 3.5 and give 4,
    // while 4 and 5 average 4.5 and also give 4.
    if (twiceRest > count || (twiceRest == count && whole % 2 != 0)) return whole + 1;
    return whole;
}

ControlSummary summarizeControl(const QList<int>& grades, const RandomSource& random) {
    static const QString verdicts[] = {QStringLiteral("Муу"), QStringLiteral("Дунда"),
                                       QStringLiteral("Һайн"), QStringLiteral("Онсо һайн")};
    ControlSummary summary;
    // Keeps the index into verdicts within 0..3; an empty list averages 0 and is raised to 2.
    summary.average = std::clamp(controlAverage(grades), 2, 5);
    summary.verdict = verdicts[summary.average - 2];
    summary.picture = QStringLiteral("./images/viewres/%1.bmp").arg(summary.average);
    const int n = random(1, summary.average > 3 ? 5 : 6);
    summary.sound = QStringLiteral("./sound/ctrl/%1/%2.mp3").arg(summary.average).arg(n);
    return summary;
}

}  // namespace tavolin
