#include "greetings/games/gamesound.h"

#include "platform/contentpaths.h"
#include "shell/soundplayer.h"

namespace tavolin {

void playGameSound(const QString& coursePath) {
    if (TForm2* window = soundPlayerWindow(); window && window->SoundPlayer)
        window->SoundPlayer->PlayFile(coursePath);
}

void stopGameSound() {
    if (TForm2* window = soundPlayerWindow(); window && window->SoundPlayer)
        window->SoundPlayer->device().stop();
}

bool gameSoundExists(const QString& coursePath) {
    return !contentFile(coursePath).isEmpty();
}

}  // namespace tavolin
