/*
 * Chooses a verdict for a grade, then gives its text to the dialog and its sound to the player;
 * the shorter overload supplies the run's own dialog and player.
 */
#include "course/showverdict.h"

#include "course/resultdialog.h"
#include "exercises/verdict.h"
#include "shell/soundplayerwindow.h"

namespace tavolin {

void ShowVerdict(int grade, bool control, ResultDialog* dialog, SoundPlayerWindow* player,
                 const RandomSource& random) {
    const Verdict verdict = ChooseVerdict(grade, control, random);
    if (dialog) dialog->showVerdict(verdict);
    // An empty sound name means there is nothing to play.
    if (player && player->SoundPlayer && !verdict.sound.isEmpty())
        player->SoundPlayer->PlayFile(verdict.sound);
}

void ShowVerdict(int grade, bool control) {
    ShowVerdict(grade, control, resultDialog(), soundPlayerWindow());
}

}  // namespace tavolin
