#pragma once

#include "exercises/randomsource.h"

namespace tavolin {

class ResultDialog;
class SoundPlayerWindow;

// The praise or blame of a checked item: puts the verdict for `grade` into
// the result dialog (text, place, size) and plays its sound on the sound
// player. `control` is true for an item of a control test. A sound that
// cannot be played is passed over; a missing dialog or player is skipped.
void ShowVerdict(int grade, bool control, ResultDialog* dialog, SoundPlayerWindow* player,
                 const RandomSource& random = systemRandom());

// The same on the run's result dialog and sound player.
void ShowVerdict(int grade, bool control);

}  // namespace tavolin
