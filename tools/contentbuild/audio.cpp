/*
 * Moves sound between files and memory through libsndfile, and trims or pads it to a length.
 * Samples in memory have one channel: reading mixes the channels of a file down, and writing puts
 * out a single one. The functions that touch files report failure by their return value and fill
 * `error` only when the caller passed a pointer.
 */
#include "audio.h"

#include <sndfile.h>

#include <QFile>
#include <algorithm>
#include <memory>

namespace tavolin::contentbuild {

namespace {

// unique_ptr skips the deleter for a null handle, so a failed sf_open() needs no closing.
struct SndCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndCloser>;

// The extension alone decides: a name that does not end in .mp3, in either letter case, is written
// as WAV.
int formatFor(const QString& file) {
    if (file.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

// With a null handle libsndfile describes the last failed open, which is why callers without an
// open file pass nullptr.
QString sndError(SNDFILE* file) {
    return QString::fromLocal8Bit(sf_strerror(file));
}

}  // namespace

bool writeAudio(const Audio& audio, const QString& file, QString* error) {
    SF_INFO info{};
    info.samplerate = audio.rate;
    info.channels = 1;
    info.format = formatFor(file);
    // Asked before sf_open(), which would already create or empty the file.
    if (!sf_format_check(&info)) {
        if (error) {
            *error = QStringLiteral(
                         "libsndfile cannot write %1 at %2 Hz (no MP3 encoder in this "
                         "libsndfile?)")
                         .arg(file)
                         .arg(audio.rate);
        }
        return false;
    }
    SndFile out(sf_open(QFile::encodeName(file).constData(), SFM_WRITE, &info));
    if (!out) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(file, sndError(nullptr));
        return false;
    }
    const auto count = static_cast<sf_count_t>(audio.samples.size());
    if (sf_writef_float(out.get(), audio.samples.data(), count) != count) {
        if (error) *error = QStringLiteral("writing %1 failed: %2").arg(file, sndError(out.get()));
        return false;
    }
    return true;
}

std::optional<Audio> readAudio(const QString& file, QString* error) {
    SF_INFO info{};
    SndFile in(sf_open(QFile::encodeName(file).constData(), SFM_READ, &info));
    if (!in) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(file, sndError(nullptr));
        return std::nullopt;
    }
    std::vector<float> frames(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)) *
                              static_cast<size_t>(info.channels));
    // Decoding may give fewer frames than the header promised, so the result is sized by `got`.
    const sf_count_t got = sf_readf_float(in.get(), frames.data(), info.frames);
    Audio audio;
    audio.rate = info.samplerate;
    audio.samples.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)));
    // Channels lie interleaved: in stereo, frame 3 is at positions 6 and 7. Taking the mean, not
    // the sum, keeps the mix within the range of its channels.
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        float sum = 0;  // mix the channels down to one
        for (int c = 0; c < info.channels; ++c)
            sum += frames[i * info.channels + c];
        audio.samples[i] = sum / static_cast<float>(info.channels);
    }
    return audio;
}

std::optional<AudioInfo> probeAudio(const QString& file, QString* error) {
    SF_INFO info{};
    SndFile in(sf_open(QFile::encodeName(file).constData(), SFM_READ, &info));
    if (!in) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(file, sndError(nullptr));
        return std::nullopt;
    }
    return AudioInfo{info.samplerate, info.channels, static_cast<long long>(info.frames),
                     info.format};
}

void fitLength(Audio& audio, double seconds) {
    // Adding 0.5 rounds to the nearest sample: 0.1 s at 44100 Hz is 4410.
    const auto wanted = static_cast<size_t>(seconds * audio.rate + 0.5);
    if (audio.samples.size() > wanted) {
        audio.samples.resize(wanted);
        // The fade lasts a twentieth of a second (2205 samples at 44100 Hz) or the whole sound if
        // that is shorter. It runs backwards from the end, so the last sample is multiplied by 0
        // and the cut does not click.
        const size_t fade = std::min<size_t>(wanted, static_cast<size_t>(audio.rate / 20));
        for (size_t i = 0; i < fade; ++i) {
            audio.samples[wanted - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    audio.samples.resize(wanted, 0.0f);
}

}  // namespace tavolin::contentbuild
