#pragma once

#include <QString>

#include "audio.h"
#include "sounddesc.h"

namespace tavolin::contentbuild {

inline constexpr int kSynthRate = 44100;

// A soft organ-like tone: one long note, or the notes played in turn and
// repeated until the length is filled.
Audio synthTone(const SoundDesc& desc);
// Bell strokes of the notes, one after another, ringing out.
Audio synthChime(const SoundDesc& desc);
// A speech stand-in: one sung syllable per vowel of `text`, with a gentle
// rise and fall, for when no speech engine is present.
Audio synthSyllables(const QString& text, double seconds, double volume);

}  // namespace tavolin::contentbuild
