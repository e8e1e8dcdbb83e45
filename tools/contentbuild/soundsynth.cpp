/*
 * Renders sounds by mixing notes or bell strokes into a buffer that starts as silence of the full
 * length. The helpers add to what is already there, so overlapping strokes sum up, and they stop
 * at the end of the buffer instead of growing it. Because sums can pass full scale, limit() has to
 * run after the last note has been mixed in.
 */
#include "soundsynth.h"

#include <algorithm>
#include <cmath>

namespace tavolin::contentbuild {

namespace {

constexpr double kTau = 2 * M_PI;

// Attack, then a level, then release, all in samples.
double envelope(size_t i, size_t length, size_t attack, size_t release) {
    // A zero attack or release causes no division by zero, since its branch is then not taken for
    // i below length. With length 100 and release 10, sample 91 gets 0.9 and sample 99 gets 0.1.
    if (i < attack) return static_cast<double>(i) / static_cast<double>(attack);
    if (i + release > length) return static_cast<double>(length - i) / static_cast<double>(release);
    return 1.0;
}

// Adds one note of a warm timbre (fundamental and two soft harmonics).
void addNote(std::vector<float>& out, size_t start, size_t length, double hz, double volume) {
    // Ramps last at most 1/40 s and 1/6 s. Short notes get a quarter and a half of their length
    // instead, so the two ramps cannot overlap.
    const size_t attack = std::min<size_t>(length / 4, kSynthRate / 40);
    const size_t release = std::min<size_t>(length / 2, kSynthRate / 6);
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        const double vibrato = 1.0 + 0.003 * std::sin(kTau * 5.0 * t);
        const double phase = kTau * hz * t * vibrato;
        const double wave =
            std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
        // The three partials reach at most 1.33 together, so the factor 0.75 keeps one note just
        // within `volume`.
        out[start + i] +=
            static_cast<float>(volume * 0.75 * wave * envelope(i, length, attack, release));
    }
}

void addBell(std::vector<float>& out, size_t start, double hz, double volume) {
    // Pairs of frequency ratio and strength. The ratio also scales the decay below, so higher
    // partials die away sooner.
    static const double partials[][2] = {{1.0, 1.0}, {2.0, 0.5}, {2.76, 0.3}, {5.4, 0.15}};
    // The inner min() turns a start beyond the buffer into length 0; a plain unsigned subtraction
    // would wrap to a huge number.
    const size_t length =
        std::min(out.size() - std::min(out.size(), start), static_cast<size_t>(kSynthRate * 1.6));
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        double wave = 0;
        for (const auto& p : partials) {
            wave += p[1] * std::exp(-t * 3.0 * p[0]) * std::sin(kTau * hz * p[0] * t);
        }
        // Rises to full strength in 1/400 s, which softens the click of a sudden start.
        const double attack = std::min(1.0, t * 400);
        out[start + i] += static_cast<float>(volume * 0.5 * wave * attack);
    }
}

void limit(std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    // Loud audio is scaled as a whole, which keeps the balance of the notes where clipping would
    // distort it; a peak of 1.96 halves every sample. Quieter audio is left alone.
    if (peak <= 0.98f) return;
    for (float& s : samples)
        s *= 0.98f / peak;
}

std::vector<float> silence(double seconds) {
    // Adding 0.5 rounds to the nearest whole sample.
    return std::vector<float>(static_cast<size_t>(seconds * kSynthRate + 0.5), 0.0f);
}

}  // namespace

Audio synthTone(const SoundDesc& desc) {
    Audio audio{kSynthRate, silence(desc.seconds)};
    const size_t total = audio.samples.size();
    const size_t count = static_cast<size_t>(desc.notes.size());
    if (count <= 1) {
        addNote(audio.samples, 0, total, desc.notes.value(0, 440.0), desc.volume);
    } else {
        // Two notes in 4 s get 0.5 s each and repeat four times. Ten notes in 1 s get 0.2 s each,
        // so the first five fill the sound and the rest are not heard.
        const double noteSeconds = std::clamp(desc.seconds / static_cast<double>(count), 0.2, 0.5);
        const auto step = static_cast<size_t>(noteSeconds * kSynthRate);
        for (size_t start = 0, n = 0; start < total; start += step, ++n) {
            // The last note is cut to the room left, so its release still ends with the buffer.
            addNote(audio.samples, start, std::min(step, total - start),
                    desc.notes[static_cast<qsizetype>(n % count)], desc.volume);
        }
    }
    limit(audio.samples);
    return audio;
}

Audio synthChime(const SoundDesc& desc) {
    Audio audio{kSynthRate, silence(desc.seconds)};
    // Strokes are at most 0.22 s apart, closer when time is short: three notes in 0.4 s start at
    // 0, 0.1 and 0.2 s, leaving 0.2 s to ring.
    const double gap =
        std::min(0.22, desc.seconds / std::max<double>(1.0, desc.notes.size() + 1.0));
    for (qsizetype n = 0; n < desc.notes.size(); ++n) {
        addBell(audio.samples, static_cast<size_t>(n * gap * kSynthRate), desc.notes[n],
                desc.volume);
    }
    fitLength(audio, desc.seconds);  // the last stroke fades out at the end
    limit(audio.samples);
    return audio;
}

Audio synthSyllables(const QString& text, double seconds, double volume) {
    static const QString vowels = QStringLiteral("аеёиоуыэюяүөaeiouy");
    int syllables = 0;
    for (const QChar c : text.toLower())
        syllables += vowels.contains(c) ? 1 : 0;
    // Text without a listed vowel still yields one syllable, which also keeps the divisions below
    // from dividing by zero.
    syllables = std::max(1, syllables);
    const double length = seconds > 0 ? seconds : 0.28 * syllables + 0.3;
    Audio audio{kSynthRate, silence(length)};
    // Leaves 0.1 s free at each end. Two syllables with no set length give 0.86 s in total and a
    // step of 0.33 s.
    const double step = (length - 0.2) / syllables;
    for (int k = 0; k < syllables; ++k) {
        // a speaking melody: up in the middle, down at the end of the phrase
        const double contour = std::sin(M_PI * (k + 0.5) / syllables);
        // Up to five semitones above 196 Hz, with the last syllable two lower. Two syllables come
        // out at about 240 and 214 Hz.
        const double hz =
            196.0 * std::pow(2.0, (contour * 5 - (k == syllables - 1 ? 2 : 0)) / 12.0);
        // Sounding for 85 % of the step leaves a short gap that separates the syllables.
        addNote(audio.samples, static_cast<size_t>((0.1 + k * step) * kSynthRate),
                static_cast<size_t>(step * 0.85 * kSynthRate), hz, volume);
    }
    limit(audio.samples);
    return audio;
}

}  // namespace tavolin::contentbuild
