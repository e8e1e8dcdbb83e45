/*
 * Plays and stops course sounds on the sound player window and tells whether one exists; playing
 * and stopping do nothing when the window or its SoundPlayer is null.
 */
#include "greetings/games/gamesound.h"

#include "platform/contentpaths.h"
#include "shell/soundplayerwindow.h"

namespace tavolin {

void playGameSound(const QString& coursePath) {
    if (SoundPlayerWindow* window = soundPlayerWindow(); window && window->SoundPlayer)
        window->SoundPlayer->PlayFile(coursePath);
}

void stopGameSound() {
    if (SoundPlayerWindow* window = builtSoundPlayerWindow(); window && window->SoundPlayer)
        window->SoundPlayer->device().stop();
}

bool gameSoundExists(const QString& coursePath) {
    return !contentFile(coursePath).isEmpty();
}

}  // namespace tavolin
