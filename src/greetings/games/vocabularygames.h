#pragma once

namespace tavolin::greetings {

// Puts the three vocabulary games on the menu's games panel: "Минии бэе",
// "Минии хубсаһан" and "Шэдитэ биирэ", each in a plain section frame that
// forwards its buttons to the game. Called once at start, after the section
// itself is registered.
void registerVocabularyGames();

}  // namespace tavolin::greetings
