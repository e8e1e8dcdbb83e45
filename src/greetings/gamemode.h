#pragma once

namespace tavolin::greetings {

// What runs in the greetings section, kept in globals().gameMode. The section
// frame's buttons (help page, check, home) and the main window read it.
namespace GameMode {
inline constexpr int kMenu = 0;  // the menu, a gallery, or a quiz of the nature panel
inline constexpr int kColouring = 1;
inline constexpr int kHtmlPage = 2;  // a page of the art panel in the web view
inline constexpr int kClothes = 3;
inline constexpr int kFamily = 4;
inline constexpr int kBodyFirst = 5;  // the body game's first phase
inline constexpr int kBodySecond = 15;
inline constexpr int kHarnessQuiz = 27;  // the picture quiz opened from the games panel
}  // namespace GameMode

int gameMode();
void setGameMode(int mode);

}  // namespace tavolin::greetings
