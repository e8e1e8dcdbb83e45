#pragma once

#include <QString>
#include <functional>

namespace tavolin {
class ScreenObject;
class MainWindow;
}  // namespace tavolin

namespace tavolin::greetings {

// The items of the menu's games panel: 1 "Угай бэшэг" (family section),
// 2 "Минии бэе", 3 "Минии хубсаһан", 4 "Мориной зүһэ" (picture quiz),
// 5 "Шэдитэ биирэ".
inline constexpr int kGamesItems = 5;
QString gamesItemCaption(int item);

// Opens a games item: builds its screen (a SectionFrame with the game as its
// activity, or a screen of its own), sets gameMode, and returns the screen,
// which the menu then puts on show in its own place; nullptr keeps the menu
// (the item could not start and has said why). `caption` is the item's text.
using GamesItemOpener = std::function<ScreenObject*(MainWindow* form, const QString& caption)>;

// Each game registers its opener once at start (before the menu is shown).
// An item without one tells the pupil that it is coming soon.
void registerGamesItem(int item, GamesItemOpener opener);
GamesItemOpener gamesItemOpener(int item);

}  // namespace tavolin::greetings
