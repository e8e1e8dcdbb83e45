/*
 * Plays sound files through one shared SDL output, or keeps time by a clock when there is no
 * output or silence was asked for. Opening finds the file, reads its header, rejects unusable
 * values and picks one of two transports; the playback calls then work through that transport in
 * frames. For audible sound, the audio callback pulls samples from file to converter to mix buffer
 * to output. Voices are shared between the main and audio threads under the device lock, while the
 * silent switch and the output volume are atomics.
 */
#include "platform/sounddevice.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "platform/contentpaths.h"
#include "platform/soundlibraries.h"

namespace tavolin {

// How a device plays its open sound: through the shared output or by the
// clock. Frames are frames of the sound file.
class SoundDevice::Transport {
  public:
    Transport(const SF_INFO& info) : rate_(info.samplerate), total_(info.frames) {}
    virtual ~Transport() = default;

    virtual void play() = 0;                       // from the current frame
    virtual void halt(State state) = 0;            // Paused or Stopped, where it is
    virtual void seekFrame(sf_count_t frame) = 0;  // stopped at `frame`
    virtual sf_count_t frame() const = 0;
    virtual State state() const = 0;
    virtual void setGain(float gain) = 0;
    virtual bool silent() const = 0;

    int rate() const { return rate_; }
    sf_count_t total() const { return total_; }

  protected:
    // Positions and lengths are divided by this, so open() rejects a rate of zero or less before
    // it makes a transport.
    int rate_;
    sf_count_t total_;
};

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kOutputSamples = 1024;
constexpr int kReadChunkFrames = 1024;

// Read when a sound is opened; a change leaves a transport already made as it is.
std::atomic<bool> silentSwitch{false};
// Atomic because the main thread sets it without the device lock while the callback may be reading
// it.
std::atomic<int> outputVolumeLevel{SoundDevice::kMaxVolume};

// The sound libraries, once a device has loaded them (every caller below
// runs after SoundDevice::open or Mixer::start has).
const SoundLibraries& sound() {
    return *soundLibraries();
}

int clampVolume(int level) {
    return std::clamp(level, 0, SoundDevice::kMaxVolume);
}

// What one device hands to the shared output. Every member is touched only
// under the output's lock (the audio callback runs holding it).
struct Voice {
    // Takes over the file and the converter; the destructor releases both. The buffers get their
    // full size here, so the callback need not allocate them: for a stereo file each holds 1024 *
    // 2 = 2048 floats.
    Voice(SNDFILE* f, const SF_INFO& info, SDL_AudioStream* s)
        : file(f),
          stream(s),
          channels(info.channels),
          rate(info.samplerate),
          total(info.frames),
          readBuffer(static_cast<size_t>(kReadChunkFrames) * info.channels),
          mixBuffer(static_cast<size_t>(kOutputSamples) * kOutputChannels) {}
    // The voice must have left the mixer by now, or the callback would use a closed file and a
    // freed converter.
    ~Voice() {
        sound().SDL_FreeAudioStream(stream);
        sound().sf_close(file);
    }

    sf_count_t frame() const {
        // The count below is rounded down and could fall short of the length, and play() would
        // then not start a finished sound from the beginning.
        if (ended) return total;
        // Output frames delivered since the last seek, in frames of the file.
        const sf_count_t played = delivered * rate / kOutputRate;
        // For a 22050 Hz file, 44100 delivered frames give 44100 * 22050 / 44100 = 22050 frames of
        // the file. The cap keeps the position within the length if the converter delivers
        // slightly more.
        return std::min(total, startFrame + played);
    }

    // Samples already converted belong to the old place, so the converter is emptied and counting
    // restarts at the target. Clearing endOfFile lets feed() read again after a finished sound; a
    // target at the end counts as ended at once.
    void seek(sf_count_t target) {
        sound().sf_seek(file, target, SEEK_SET);
        sound().SDL_AudioStreamClear(stream);
        startFrame = target;
        delivered = 0;
        endOfFile = false;
        ended = target >= total;
        state = SoundDevice::State::Stopped;
    }

    // Adds this voice's next `frames` output frames to `out`.
    void mixInto(float* out, int frames) {
        // A paused or stopped voice leaves its converter untouched, so playing on continues with
        // the very next sample.
        if (state != SoundDevice::State::Playing) return;
        // mixBuffer has room for kOutputSamples frames and no more.
        const int wanted = std::min(frames, kOutputSamples);
        const int wantedBytes = wanted * kOutputChannels * static_cast<int>(sizeof(float));
        feed(wantedBytes);
        // The converter returns a negative number on an error, which counts here as no data.
        const int got =
            std::max(0, sound().SDL_AudioStreamGet(stream, mixBuffer.data(), wantedBytes));
        const int gotFrames = got / (kOutputChannels * static_cast<int>(sizeof(float)));
        // The two volumes multiply: a gain of 0.5 with an output volume of 13107 of 65535 gives
        // 0.5 * 0.2 = 0.1.
        const float level = gain * static_cast<float>(outputVolumeLevel.load()) /
                            static_cast<float>(SoundDevice::kMaxVolume);
        for (int i = 0; i < gotFrames * kOutputChannels; ++i)
            out[i] += mixBuffer[i] * level;
        // Only frames really delivered count, so the position does not run ahead when the
        // converter falls short.
        delivered += gotFrames;
        // Too few frames mean the end only when the file is used up as well.
        if (gotFrames < wanted && endOfFile) {
            ended = true;
            state = SoundDevice::State::Stopped;
        }
    }

    // Decodes from the file until the converter holds `bytes` of output.
    void feed(int bytes) {
        // Whole chunks are read, and what exceeds the request waits in the converter. For a 22050
        // Hz file, 1024 output frames need about 512 file frames, so one chunk serves about two
        // requests.
        while (!endOfFile && sound().SDL_AudioStreamAvailable(stream) < bytes) {
            const sf_count_t read =
                sound().sf_readf_float(file, readBuffer.data(), kReadChunkFrames);
            // A read that yields nothing ends the sound. The flush releases the tail that the
            // converter holds back for resampling; without it the last samples would be lost.
            if (read <= 0) {
                endOfFile = true;
                sound().SDL_AudioStreamFlush(stream);
                break;
            }
            sound().SDL_AudioStreamPut(stream, readBuffer.data(),
                                       static_cast<int>(read * channels * sizeof(float)));
        }
    }

    SNDFILE* file;
    SDL_AudioStream* stream;
    const int channels;
    const int rate;
    const sf_count_t total;
    std::vector<float> readBuffer;
    std::vector<float> mixBuffer;
    sf_count_t startFrame = 0;
    sf_count_t delivered = 0;  // output frames since startFrame
    // Set when the file has no more to read, though converted samples may still be waiting.
    // `ended` follows once those are delivered too.
    bool endOfFile = false;
    bool ended = false;
    float gain = 1.0f;
    SoundDevice::State state = SoundDevice::State::Stopped;
};

// The one SDL audio output all devices mix into. The audio subsystem is
// started on first use only (a --no-sound run never starts it), and never
// with video.
class Mixer {
  public:
    static Mixer& instance() {
        // Never destroyed: the audio thread may still run while the program exits.
        static Mixer* mixer = new Mixer;
        return *mixer;
    }

    // Starts the output on the first call; false when there is none.
    bool available() {
        if (!tried_) {
            // Set before the attempt, so a failed start is not repeated and later sounds go
            // straight to the clock.
            tried_ = true;
            start();
        }
        return device_ != 0;
    }

    // The mixer keeps a bare pointer; the MixerTransport that owns the voice must remove it before
    // freeing it.
    void add(Voice* voice) {
        Lock lock(device_);
        voices_.push_back(voice);
    }

    // The lock waits for a running callback to finish, and later ones no longer find the voice, so
    // the caller may free it afterwards.
    void remove(Voice* voice) {
        Lock lock(device_);
        voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
    }

    SDL_AudioDeviceID device() const { return device_; }

    // Keeps the callback out for as long as the object lives. In a getter the return value is
    // computed before the lock is released.
    class Lock {
      public:
        explicit Lock(SDL_AudioDeviceID device) : device_(device) {
            sound().SDL_LockAudioDevice(device_);
        }
        ~Lock() { sound().SDL_UnlockAudioDevice(device_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        SDL_AudioDeviceID device_;
    };

  private:
    // Each failure leaves device_ at 0, which available() reports as no output.
    void start() {
        QString error;
        if (!soundLibraries(&error)) {
            qWarning("No sound: %s", qPrintable(error));
            return;
        }
        // Qt owns the signals; the audio device is known to the system by our name.
        sound().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        sound().SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tavolin");
        if (sound().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            qWarning("No sound: the audio subsystem cannot start (%s)", sound().SDL_GetError());
            return;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = kOutputRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = kOutputChannels;
        wanted.samples = kOutputSamples;
        wanted.callback = &Mixer::callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // The last argument allows no changes to the format, so SDL converts for the hardware if
        // needed and the callback still gets stereo floats at kOutputRate, as the frame arithmetic
        // assumes.
        device_ = sound().SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            qWarning("No sound: the audio output cannot be opened (%s)", sound().SDL_GetError());
            return;
        }
        // SDL opens a device paused; callbacks begin only after this call.
        sound().SDL_PauseAudioDevice(device_, 0);
    }

    static void SDLCALL callback(void* userdata, Uint8* stream, int bytes) {
        auto* self = static_cast<Mixer*>(userdata);
        auto* out = reinterpret_cast<float*>(stream);
        const int frames = bytes / (kOutputChannels * static_cast<int>(sizeof(float)));
        // Voices add to the buffer, so it must start at zero; with no voice playing it stays
        // silent.
        std::fill(out, out + static_cast<ptrdiff_t>(frames) * kOutputChannels, 0.0f);
        // A request of 2500 frames is mixed as 1024, 1024 and 452, so no part exceeds a voice's
        // mixBuffer.
        for (int done = 0; done < frames; done += kOutputSamples) {
            const int chunk = std::min(kOutputSamples, frames - done);
            for (Voice* voice : self->voices_) {
                voice->mixInto(out + static_cast<ptrdiff_t>(done) * kOutputChannels, chunk);
            }
        }
    }

    bool tried_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::vector<Voice*> voices_;
};

using State = SoundDevice::State;

// Passes each control to its voice under the device lock, so a change takes effect between
// callbacks and not in the middle of one.
class MixerTransport : public SoundDevice::Transport {
  public:
    MixerTransport(std::unique_ptr<Voice> voice, const SF_INFO& info)
        : Transport(info), voice_(std::move(voice)) {
        Mixer::instance().add(voice_.get());
    }
    // This body runs before the members are destroyed, so the voice leaves the mixer before it is
    // freed.
    ~MixerTransport() override { Mixer::instance().remove(voice_.get()); }

    void play() override {
        Mixer::Lock lock(Mixer::instance().device());
        voice_->state = State::Playing;
    }
    void halt(State state) override {
        Mixer::Lock lock(Mixer::instance().device());
        voice_->state = state;
    }
    void seekFrame(sf_count_t frame) override {
        Mixer::Lock lock(Mixer::instance().device());
        voice_->seek(frame);
    }
    sf_count_t frame() const override {
        Mixer::Lock lock(Mixer::instance().device());
        return voice_->frame();
    }
    State state() const override {
        Mixer::Lock lock(Mixer::instance().device());
        return voice_->state;
    }
    void setGain(float gain) override {
        Mixer::Lock lock(Mixer::instance().device());
        voice_->gain = gain;
    }
    bool silent() const override { return false; }

  private:
    std::unique_ptr<Voice> voice_;
};

// Plays nothing; the position runs with the wall clock.
class ClockTransport : public SoundDevice::Transport {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ClockTransport(const SF_INFO& info) : Transport(info) {}

    void play() override {
        // Taken before started_ is renewed; in the other order, a clock already running would lose
        // the time played so far.
        base_ = frame();
        started_ = Clock::now();
        state_ = State::Playing;
    }
    void halt(State state) override {
        // Taken while state_ is still Playing, since frame() otherwise returns the old base_ and
        // the elapsed time is lost.
        base_ = frame();
        state_ = state;
    }
    void seekFrame(sf_count_t frame) override {
        base_ = frame;
        state_ = State::Stopped;
    }
    sf_count_t frame() const override {
        if (state_ != State::Playing) return base_;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_);
        // At 44100 Hz, half a second adds 500000 * 44100 / 1000000 = 22050 frames.
        return std::min(total_, base_ + elapsed.count() * rate_ / 1'000'000);
    }
    State state() const override {
        // No callback notices the end here, so it is derived from the position; state_ itself
        // stays Playing until the next halt or seek.
        if (state_ == State::Playing && frame() >= total_) return State::Stopped;
        return state_;
    }
    void setGain(float) override {}
    bool silent() const override { return true; }

  private:
    State state_ = State::Stopped;
    sf_count_t base_ = 0;
    Clock::time_point started_;
};

// The file behind a course path or an absolute path; empty with `error` set.
QString locate(const QString& path, QString* error) {
    // The program folder is asked first, and a path it does not yield may still be an absolute
    // one. Success is told by the returned path, not by `error`.
    if (auto resolved = ContentPaths::current().resolve(path, error)) {
        if (QFileInfo(*resolved).isFile()) return *resolved;
    }
    const QFileInfo info(path);
    if (info.isAbsolute() && info.isFile()) return info.absoluteFilePath();
    *error = QStringLiteral("The sound file %1 was not found.").arg(path);
    return {};
}

// Takes over `file` in either case: it is closed here on failure and by the voice otherwise, so
// open() must not close it again.
std::unique_ptr<SoundDevice::Transport> mixerTransport(SNDFILE* file, const SF_INFO& info,
                                                       QString* error) {
    SDL_AudioStream* stream =
        sound().SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(info.channels), info.samplerate,
                                   AUDIO_F32SYS, kOutputChannels, kOutputRate);
    if (!stream) {
        *error = QString::fromUtf8(sound().SDL_GetError());
        sound().sf_close(file);
        return nullptr;
    }
    return std::make_unique<MixerTransport>(std::make_unique<Voice>(file, info, stream), info);
}

}  // namespace

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice() {
    close();
}

bool SoundDevice::open(const QString& path) {
    // The old sound goes first, so a failed open leaves the device with nothing open.
    close();
    lastError_.clear();
    QString error;
    const QString file = locate(path, &error);
    if (file.isEmpty()) return fail(error);

    if (!soundLibraries(&error)) return fail(error);
    SF_INFO info{};
    SNDFILE* handle = sound().sf_open(QFile::encodeName(file).constData(), SFM_READ, &info);
    if (!handle) {
        // There is no handle to ask after a failed open, so a null one fetches the library's last
        // error.
        return fail(QStringLiteral("The sound file %1 cannot be read as a WAV or MP3 sound (%2).")
                        .arg(path, QString::fromUtf8(sound().sf_strerror(nullptr))));
    }
    // The rate is a divisor, and the channel count sizes the read buffer and is narrowed to a
    // Uint8 for the converter, so both are checked before a transport is made.
    if (info.samplerate <= 0 || info.channels <= 0 || info.channels > 8 || info.frames < 0 ||
        info.frames == SF_COUNT_MAX) {
        sound().sf_close(handle);
        return fail(QStringLiteral("The sound file %1 has no length that can be read.").arg(path));
    }

    // The switch is tested first, so a silent run does not start the audio output.
    if (!silentSwitch.load() && Mixer::instance().available()) {
        transport_ = mixerTransport(handle, info, &error);
        if (!transport_) {
            return fail(
                QStringLiteral("The sound file %1 cannot be played (%2).").arg(path, error));
        }
    } else {
        // The clock needs only the rate and length already read from the header.
        sound().sf_close(handle);
        transport_ = std::make_unique<ClockTransport>(info);
    }
    // A new transport starts at full gain, so the device's own volume has to be applied again.
    transport_->setGain(static_cast<float>(volume_) / kMaxVolume);
    fileName_ = path;
    return true;
}

void SoundDevice::close() {
    transport_.reset();
    fileName_.clear();
}

bool SoundDevice::play() {
    if (!requireOpen("play")) return false;
    if (transport_->state() == State::Playing) return true;
    // At the end, a media device starts again from the beginning.
    if (transport_->frame() >= transport_->total()) transport_->seekFrame(0);
    transport_->play();
    return true;
}

bool SoundDevice::pause() {
    if (!requireOpen("pause")) return false;
    if (transport_->state() == State::Playing) transport_->halt(State::Paused);
    return true;
}

bool SoundDevice::resume() {
    if (!requireOpen("resume")) return false;
    if (transport_->state() == State::Paused) transport_->play();
    return true;
}

bool SoundDevice::togglePause() {
    if (!requireOpen("pause")) return false;
    // A stopped sound goes to pause(), which leaves it stopped.
    return transport_->state() == State::Paused ? resume() : pause();
}

bool SoundDevice::stop() {
    if (!requireOpen("stop")) return false;
    if (transport_->state() != State::Stopped) transport_->halt(State::Stopped);
    return true;
}

bool SoundDevice::seek(qint64 ms) {
    if (!requireOpen("seek")) return false;
    const qint64 target = std::clamp<qint64>(ms, 0, lengthMs());
    // At 44100 Hz, 1500 ms becomes 1500 * 44100 / 1000 = frame 66150.
    transport_->seekFrame(
        std::min<sf_count_t>(transport_->total(), target * transport_->rate() / 1000));
    return true;
}

qint64 SoundDevice::lengthMs() const {
    if (!transport_) return 0;
    return transport_->total() * 1000 / transport_->rate();
}

qint64 SoundDevice::positionMs() const {
    if (!transport_) return 0;
    return std::min<qint64>(lengthMs(), transport_->frame() * 1000 / transport_->rate());
}

void SoundDevice::setVolume(int level) {
    volume_ = clampVolume(level);
    if (transport_) transport_->setGain(static_cast<float>(volume_) / kMaxVolume);
}

bool SoundDevice::isOpen() const {
    return transport_ != nullptr;
}

SoundDevice::State SoundDevice::state() const {
    return transport_ ? transport_->state() : State::Stopped;
}

bool SoundDevice::isSilentlyPlaying() const {
    return transport_ && transport_->silent();
}

void SoundDevice::setSilent(bool silent) {
    silentSwitch.store(silent);
}

bool SoundDevice::isSilent() {
    return silentSwitch.load();
}

void SoundDevice::setOutputVolume(int level) {
    outputVolumeLevel.store(clampVolume(level));
}

int SoundDevice::outputVolume() {
    return outputVolumeLevel.load();
}

// Returns false so that callers can record the reason and leave in one statement. The text stays
// until the next failure or open().
bool SoundDevice::fail(const QString& error) {
    lastError_ = error;
    return false;
}

bool SoundDevice::requireOpen(const char* operation) {
    if (transport_) return true;
    return fail(QStringLiteral("Cannot %1: no sound is open.").arg(QLatin1String(operation)));
}

}  // namespace tavolin
