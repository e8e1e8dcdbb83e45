#pragma once

#include <QList>
#include <QString>

#include "sourcefile.h"

namespace tavolin::contentbuild {

enum class SoundKind { Tone, Chime, Speech };

// A piece of speech that starts at a set time of the recording, so that a
// spoken presentation keeps step with the pictures it goes with.
struct SpeechPart {
    double at = 0;  // seconds from the start
    QString text;
};

struct SoundDesc {
    QString path;
    QString sourceFile;
    int line = 0;
    SoundKind kind = SoundKind::Tone;
    double seconds = 0;       // the length of the file; speech: 0 = as long as spoken
    QList<double> notes;      // frequencies in Hz, played in turn (tone, chime)
    double volume = 0.5;      // 0..1
    QString text;             // speech
    QString voice;            // espeak-ng voice of the speech
    QList<SpeechPart> parts;  // speech: timed pieces instead of one text
};

// Reads a "sound" block; throws SourceError naming the faulty line.
SoundDesc readSoundDesc(const SourceBlock& block, const QString& fileName);

// "A4" -> 440, "C5" -> 523.25, "440" -> 440; 0 when it is neither.
double noteFrequency(const QString& note);

}  // namespace tavolin::contentbuild
