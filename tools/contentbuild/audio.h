#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tavolin::contentbuild {

// Mono samples in -1..1.
struct Audio {
    int rate = 44100;
    std::vector<float> samples;
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

// What a sound file holds, as libsndfile reads it.
struct AudioInfo {
    int rate = 0;
    int channels = 0;
    long long frames = 0;
    int format = 0;  // libsndfile's SF_FORMAT_* bits
    double seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0; }
};

// Writes WAV (16-bit PCM) or MP3 by the file's extension. False and a reason
// when libsndfile cannot write it (an MP3 needs libsndfile 1.1 with LAME).
bool writeAudio(const Audio& audio, const QString& file, QString* error);
std::optional<Audio> readAudio(const QString& file, QString* error);
std::optional<AudioInfo> probeAudio(const QString& file, QString* error);

// Pads with silence or cuts (with a short fade) to exactly `seconds`.
void fitLength(Audio& audio, double seconds);

}  // namespace tavolin::contentbuild
