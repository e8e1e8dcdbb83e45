#pragma once

#include <QString>

namespace tavolin {

// Plays a course sound on the program's sound player; a missing file or no
// sound device is ignored, as the games go on silently.
void playGameSound(const QString& coursePath);
void stopGameSound();
bool gameSoundExists(const QString& coursePath);

}  // namespace tavolin
