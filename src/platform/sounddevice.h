#pragma once

#include <QString>
#include <memory>

namespace tavolin {

// One media device: a WAV or MP3 sound that can be played, paused, resumed,
// stopped, moved and closed, with its length and position in milliseconds.
//
// All devices share one SDL audio output. The output is opened the first time
// a device opens a file; each device is a voice mixed into it, streamed from
// its file in the audio callback, so a long dictation never sits decoded in
// memory. When there is no sound output (the audio subsystem or the output
// cannot be started, or setSilent(true) was called before open()), a device
// still reads the file's length and "plays" silently with its position
// advancing by the wall clock, so everything above behaves the same.
//
// Semantics follow a media-control device: seek() leaves the device stopped
// at the new place; play() continues from the current position and starts
// again from the beginning when the position is at the end; a sound that
// plays to its end stops there with the position equal to the length.
//
// Main thread only; the audio thread is internal.
class SoundDevice {
  public:
    enum class State { Stopped, Playing, Paused };

    static constexpr int kMaxVolume = 65535;

    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens a sound file (closing the sound open before). Course paths are
    // resolved in the program folder (ContentPaths::current()); an absolute
    // path of an existing file is taken as it is. False with lastError() when
    // the file is missing or not a readable WAV or MP3 sound.
    bool open(const QString& path);
    void close();

    // Each returns false (and sets lastError()) when no sound is open.
    bool play();
    bool pause();          // a playing sound pauses; otherwise nothing changes
    bool resume();         // a paused sound plays on; otherwise nothing changes
    bool togglePause();    // pause() when playing, resume() when paused
    bool stop();           // stops where it is; play() continues from there
    bool seek(qint64 ms);  // clamped to 0..lengthMs(); leaves the device stopped

    qint64 lengthMs() const;    // 0 when nothing is open
    qint64 positionMs() const;  // sound consumed by the output so far

    // Volume of this device on both channels, 0..kMaxVolume; kept across
    // open() and close().
    void setVolume(int level);
    int volume() const { return volume_; }

    bool isOpen() const;
    State state() const;
    bool isPlaying() const { return state() == State::Playing; }
    bool isPaused() const { return state() == State::Paused; }
    // True when the open sound plays silently by the clock.
    bool isSilentlyPlaying() const;
    QString fileName() const { return fileName_; }
    QString lastError() const { return lastError_; }

    // The program's --no-sound switch: devices opened afterwards never touch
    // the sound output.
    static void setSilent(bool silent);
    static bool isSilent();

    // Volume of the shared wave output, applied on top of every device's own
    // volume; 0..kMaxVolume on both channels.
    static void setOutputVolume(int level);
    static int outputVolume();

    // How the open sound is played: through the output or by the clock.
    class Transport;

  private:
    bool fail(const QString& error);
    bool requireOpen(const char* operation);

    std::unique_ptr<Transport> transport_;
    QString fileName_;
    QString lastError_;
    int volume_ = kMaxVolume;
};

}  // namespace tavolin
