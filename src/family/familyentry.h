#pragma once

namespace tavolin::family {

// Makes "Угай бэшэг" of the greetings menu's games panel open the family
// menu, and the family section's home lead back to the greetings menu.
// Called once at start, after the greetings section has registered itself.
void registerFamilySection();

}  // namespace tavolin::family
