/*
 * Holds the captions and openers of the games panel, both looked up by a 1-based item number. A
 * number outside the range gives an empty caption or opener and registers nothing.
 */
#include "greetings/menu/gamesitems.h"

#include <array>

namespace tavolin::greetings {
namespace {

std::array<GamesItemOpener, kGamesItems>& openers() {
    // Built on the first call, so registration doesn't depend on static initialisation order.
    static std::array<GamesItemOpener, kGamesItems> table;
    return table;
}

}  // namespace

QString gamesItemCaption(int item) {
    static const char* const captions[kGamesItems] = {"Угай бэшэг", "Минии бэе", "Минии хубсаһан",
                                                      "Мориной зүһэ", "Шэдитэ биирэ"};
    if (item < 1 || item > kGamesItems) return {};
    return QString::fromUtf8(captions[item - 1]);
}

void registerGamesItem(int item, GamesItemOpener opener) {
    if (item >= 1 && item <= kGamesItems) openers()[item - 1] = std::move(opener);
}

GamesItemOpener gamesItemOpener(int item) {
    if (item < 1 || item > kGamesItems) return {};
    return openers()[item - 1];
}

}  // namespace tavolin::greetings
