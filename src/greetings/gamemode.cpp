/*
 * Reads and writes the shared mode number in globals(), accepting whatever value it is given.
 */
#include "greetings/gamemode.h"

#include "shell/globals.h"

namespace tavolin::greetings {

int gameMode() {
    return globals().gameMode;
}

void setGameMode(int mode) {
    globals().gameMode = mode;
}

}  // namespace tavolin::greetings
