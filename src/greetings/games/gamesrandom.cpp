/*
 * Hands out callables that draw whole numbers, with the generator shared so that copies of a
 * callable advance one sequence.
 */
#include "greetings/games/gamesrandom.h"

#include <QRandomGenerator>
#include <QString>
#include <memory>

namespace tavolin {

RandomSource seededGamesRandom(quint32 seed) {
    auto generator = std::make_shared<QRandomGenerator>(seed);
    // bounded() excludes its upper end; the + 1 makes hi a possible draw.
    return [generator](int lo, int hi) { return generator->bounded(lo, hi + 1); };
}

RandomSource gamesRandom() {
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("TAVOLIN_GAMES_SEED").toUInt(&ok);
    if (ok) return seededGamesRandom(seed);
    return seededGamesRandom(QRandomGenerator::securelySeeded().generate());
}

}  // namespace tavolin
