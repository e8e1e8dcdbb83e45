#pragma once

namespace tavolin::greetings {

// Makes the section chooser's fourth part open the greetings menu and the
// menu's "Мориной зүһэ" open the harness quiz. Called once at start, before
// the games register their own items (registerGamesItem).
void registerGreetingsSection();

}  // namespace tavolin::greetings
