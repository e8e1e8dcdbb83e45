#pragma once

#include <QVector>

#include "exercises/randomsource.h"

namespace tavolin {

// The order in which the words of a stage are asked: the numbers 1..count,
// each once, in a random order.
QVector<int> questionOrder(int count, const RandomSource& random);

}  // namespace tavolin
