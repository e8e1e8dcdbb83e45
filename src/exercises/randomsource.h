#pragma once

#include <functional>

namespace tavolin {

// Picks a whole number from lo to hi, both included. The verdicts and the
// control-test summary take one, so that tests can fix the choice.
using RandomSource = std::function<int(int lo, int hi)>;

// The program's generator (seeded by the system).
RandomSource systemRandom();

}  // namespace tavolin
