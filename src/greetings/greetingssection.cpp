/*
 * Connects the menu and the harness quiz to the shell by registering two functions that build
 * their screens on demand.
 */
#include "greetings/greetingssection.h"

#include "greetings/gamemode.h"
#include "greetings/menu/gamesitems.h"
#include "greetings/menu/greetingsmenu.h"
#include "greetings/quiz/picturequiz.h"
#include "shell/sectionchooser.h"

namespace tavolin::greetings {

void registerGreetingsSection() {
    registerPart(4, [](MainWindow* form, int) -> ScreenObject* {
        setGameMode(GameMode::kMenu);
        return new GreetingsMenu(form);
    });
    registerGamesItem(4, [](MainWindow* form, const QString& caption) -> ScreenObject* {
        PictureQuiz* quiz = PictureQuiz::open(form, QLatin1Char('n'), 4, caption);
        // The mode changes only once the quiz exists; a failed open returns null and leaves the
        // mode alone.
        if (quiz) setGameMode(GameMode::kHarnessQuiz);
        return quiz;
    });
}

}  // namespace tavolin::greetings
