#pragma once

#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tavolin::testutil {

// Writes a sine tone of `seconds` to `file` (folders created) with libsndfile:
// SF_FORMAT_WAV | SF_FORMAT_PCM_16 by default, or any format libsndfile can
// write, e.g. SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III. False when it cannot.
inline bool writeTone(const QString& file, double seconds, int rate = 8000, int channels = 1,
                      int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (!sf_format_check(&info))
        return false;
    SNDFILE* out = sf_open(QFile::encodeName(file).constData(), SFM_WRITE, &info);
    if (!out)
        return false;
    const auto frames = static_cast<sf_count_t>(std::llround(seconds * rate));
    std::vector<float> block(static_cast<size_t>(rate) * channels);
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t count = std::min<sf_count_t>(rate, frames - written);
        for (sf_count_t i = 0; i < count; ++i) {
            const float sample = 0.3f * static_cast<float>(std::sin((written + i) * 0.05));
            for (int c = 0; c < channels; ++c)
                block[static_cast<size_t>(i * channels + c)] = sample;
        }
        sf_writef_float(out, block.data(), count);
        written += count;
    }
    return sf_close(out) == 0;
}

}  // namespace tavolin::testutil
