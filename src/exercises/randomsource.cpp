/*
 * Wraps Qt's global generator, whose upper bound is exclusive, hence hi + 1.
 */
#include "exercises/randomsource.h"

#include <QRandomGenerator>

namespace tavolin {

RandomSource systemRandom() {
    return [](int lo, int hi) { return QRandomGenerator::global()->bounded(lo, hi + 1); };
}

}  // namespace tavolin
