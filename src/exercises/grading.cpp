#include "exercises/grading.h"

namespace tavolin {

RatioGrade gradeByRatio(int points, int errors) {
    if (points == 0) return {2, true};
    // Compared in integers so that a ratio that lands exactly on a threshold
    // (13 of 20 = 0.65) is not pushed below it by rounding: r < t/100 is
    // 100 * (p - e) < t * p for positive p.
    const long long right = 100LL * (points - errors);
    const long long whole = points;
    const auto below = [&](long long threshold) {
        return whole > 0 ? right < threshold * whole : right > threshold * whole;
    };
    if (below(45)) return {2, false};
    if (below(65)) return {3, false};
    if (below(86)) return {4, false};
    return {5, false};
}

}  // namespace tavolin
