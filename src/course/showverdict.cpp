#include "course/showverdict.h"

#include "course/resultdialog.h"
#include "exercises/verdict.h"
#include "shell/soundplayer.h"

namespace tavolin {

void ShowVerdict(int grade, bool control, TOKBottomDlg* dialog, TForm2* player,
                 const RandomSource& random) {
    const Verdict verdict = ChooseVerdict(grade, control, random);
    if (dialog) dialog->showVerdict(verdict);
    if (player && player->SoundPlayer && !verdict.sound.isEmpty())
        player->SoundPlayer->PlayFile(verdict.sound);
}

void ShowVerdict(int grade, bool control) {
    ShowVerdict(grade, control, resultDialog(), soundPlayerWindow());
}

}  // namespace tavolin
