/*
 * Links the two sections in both directions: games item 1 creates a FamilyMenu, and the family
 * section's way home calls backToGreetingsMenu.
 */
#include "family/familyentry.h"

#include "family/familymenu.h"
#include "family/familysection.h"
#include "greetings/menu/gamesitems.h"
#include "greetings/menu/greetingsmenu.h"

namespace tavolin::family {

void registerFamilySection() {
    greetings::registerGamesItem(
        1, [](MainWindow* form, const QString&) -> ScreenObject* { return new FamilyMenu(form); });
    registerGreetingsMenu(&greetings::backToGreetingsMenu);
}

}  // namespace tavolin::family
