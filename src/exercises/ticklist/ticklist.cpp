/*
 * Splits a Vars text into statements, turns ticked numbers into the key's written form and
 * compares the two as strings, keeping no state between calls.
 */
#include "exercises/ticklist/ticklist.h"

#include <algorithm>

#include "exercises/grading.h"

namespace tavolin {

QStringList TickList::statements(const QString& vars) {
    QStringList result;
    qsizetype from = 0;
    while (result.size() < kCapacity) {
        const qsizetype end = vars.indexOf(QLatin1Char('#'), from);
        // Text after the last "#" has no end mark and is dropped.
        if (end < 0) break;
        const QString piece = vars.mid(from, end - from);
        const qsizetype bracket = piece.indexOf(QLatin1Char(')'));
        result.append(bracket < 0 ? piece.trimmed() : piece.mid(bracket + 1));
        from = end + 1;
    }
    return result;
}

QString TickList::answer(QList<int> ticked) {
    // Sorting first puts equal numbers side by side, as std::unique needs: {3, 1, 3} becomes
    // "1,3".
    std::sort(ticked.begin(), ticked.end());
    ticked.erase(std::unique(ticked.begin(), ticked.end()), ticked.end());
    QStringList numbers;
    for (int number : ticked)
        numbers.append(QString::number(number));
    return numbers.join(QLatin1Char(','));
}

TickList::Result TickList::grade(const QList<int>& ticked, const QString& answear) {
    Result result;
    const QString pupil = answer(ticked);
    AllOrNothingGrade grade;
    // Even a space in the key makes a difference; an empty key matches no ticks.
    if (pupil != answear) grade.difference();
    result.pupil.append(pupil);
    result.key.append(answear);
    result.grade = grade.grade();
    return result;
}

}  // namespace tavolin
