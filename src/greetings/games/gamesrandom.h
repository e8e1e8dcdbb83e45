#pragma once

#include <QtGlobal>

#include "exercises/randomsource.h"

namespace tavolin {

// A generator seeded from `seed`: the same seed gives the same draws.
RandomSource seededGamesRandom(quint32 seed);
// The word games' generator: seeded from the clock, or from the whole number
// in the environment variable TAVOLIN_GAMES_SEED when it is set (scripted runs
// that must know the questions in advance).
RandomSource gamesRandom();

}  // namespace tavolin
