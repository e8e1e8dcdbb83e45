/*
 * Tests SoundDevice from opening a file through playing, pausing, seeking and stopping to closing
 * it. The fixture writes its own tones into a temporary content folder and sets the static silent
 * switch before a device is opened, since open() is where a device takes it up. Playback runs in
 * real time, so the tests wait for a condition with a time limit and compare positions with bounds
 * while sound is running. Exact positions are checked only when the device is stopped or paused.
 */
#include "platform/sounddevice.h"

#include <gtest/gtest.h>

#include <QTest>

#include "platform/contentpaths.h"
#include "support/soundfiles.h"
#include "support/testfiles.h"

using namespace tavolin;
using testutil::writeTone;

namespace {

constexpr int kWaitMs = 10000;  // generous: the dummy output runs in real time

bool waitFor(const std::function<bool()>& condition) {
    // Keeps processing events while it waits and returns as soon as the condition holds, so the
    // long limit costs time only when a test fails.
    return QTest::qWaitFor(condition, kWaitMs);
}

// Every behaviour runs twice: through the (dummy) sound output, and silently
// by the clock as with --no-sound; both must look the same to a player.
class SoundDeviceTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        SoundDevice::setSilent(GetParam());
        ContentPaths::setCurrent(folder.path());
        // At 65 seconds this sound outlasts the 10-second wait limit, so a test that plays it from
        // near the start does not run into its end.
        ASSERT_TRUE(writeTone(folder.path() + "/sound/long.wav", 65.0));
        ASSERT_TRUE(writeTone(folder.path() + "/sound/short.wav", 1.5, 44100, 2));
    }
    // The switch is static and would otherwise carry over into tests outside this fixture.
    void TearDown() override { SoundDevice::setSilent(false); }

    // ASSERT_TRUE can only be used in a function returning void. Its failure leaves this helper,
    // not the test that called it.
    void openOrFail(SoundDevice& device, const QString& path) {
        ASSERT_TRUE(device.open(path)) << device.lastError().toStdString();
        // Checks that the device really took the mode this run is meant to cover.
        EXPECT_EQ(device.isSilentlyPlaying(), GetParam());
    }

    testutil::TempFolder folder;
};

TEST_P(SoundDeviceTest, ReadsTheLengthOfLongAndShortSounds) {
    struct Case {
        const char* path;
        qint64 lengthMs;
    };
    for (const Case& c : {Case{"./sound/long.wav", 65000}, Case{"./sound/short.wav", 1500}}) {
        SoundDevice device;
        openOrFail(device, QString::fromUtf8(c.path));
        EXPECT_EQ(device.lengthMs(), c.lengthMs) << c.path;
        EXPECT_EQ(device.positionMs(), 0) << c.path;
        EXPECT_EQ(device.state(), SoundDevice::State::Stopped) << c.path;
    }
}

TEST_P(SoundDeviceTest, PausesResumesAndStopsWhereItIs) {
    SoundDevice device;
    openOrFail(device, "./sound/long.wav");
    ASSERT_TRUE(device.play());
    EXPECT_TRUE(device.isPlaying());
    // Playing must have moved past 0 first, or a position that never advances would pass the pause
    // check below.
    ASSERT_TRUE(waitFor([&] { return device.positionMs() > 0; }));

    ASSERT_TRUE(device.pause());
    EXPECT_TRUE(device.isPaused());
    const qint64 pausedAt = device.positionMs();
    QTest::qWait(300);
    EXPECT_EQ(device.positionMs(), pausedAt);

    ASSERT_TRUE(device.resume());
    EXPECT_TRUE(device.isPlaying());
    ASSERT_TRUE(waitFor([&] { return device.positionMs() > pausedAt; }));

    ASSERT_TRUE(device.stop());
    EXPECT_EQ(device.state(), SoundDevice::State::Stopped);
    // stop() keeps the position instead of rewinding, so this value must lie beyond the pause
    // point and then hold still.
    const qint64 stoppedAt = device.positionMs();
    EXPECT_GT(stoppedAt, pausedAt);
    QTest::qWait(300);
    EXPECT_EQ(device.positionMs(), stoppedAt);
    // resume() only continues a paused sound; play() continues from the stop.
    ASSERT_TRUE(device.resume());
    EXPECT_EQ(device.state(), SoundDevice::State::Stopped);
    ASSERT_TRUE(device.play());
    EXPECT_GE(device.positionMs(), stoppedAt);
    EXPECT_TRUE(device.isPlaying());
}

TEST_P(SoundDeviceTest, TogglePauseAlternatesWhilePlaying) {
    SoundDevice device;
    openOrFail(device, "./sound/long.wav");
    ASSERT_TRUE(device.togglePause());  // stopped: nothing to pause
    EXPECT_EQ(device.state(), SoundDevice::State::Stopped);
    device.play();
    ASSERT_TRUE(device.togglePause());
    EXPECT_TRUE(device.isPaused());
    ASSERT_TRUE(device.togglePause());
    EXPECT_TRUE(device.isPlaying());
}

TEST_P(SoundDeviceTest, SeekMovesThePositionAndLeavesTheDeviceStopped) {
    SoundDevice device;
    openOrFail(device, "./sound/long.wav");
    device.play();
    // Seeking during playback also stops it, so play() has to be called again to go on.
    ASSERT_TRUE(device.seek(2000));
    EXPECT_EQ(device.state(), SoundDevice::State::Stopped);
    EXPECT_GE(device.positionMs(), 2000);
    EXPECT_LT(device.positionMs(), device.lengthMs());

    device.play();
    ASSERT_TRUE(waitFor([&] { return device.positionMs() > 2000; }));
    // Playback must go on from the seek target: even a full 10-second wait from 2000 reaches only
    // about 12000, far below this bound.
    EXPECT_LT(device.positionMs(), 30000);

    struct Case {
        qint64 to;
        qint64 expected;
    };
    // Targets are clamped to the range from 0 to the length: -500 becomes 0 and 99000 becomes
    // 65000, while seek() still reports success. The end itself, 65000, is a valid position.
    for (const Case& c :
         {Case{-500, 0}, Case{0, 0}, Case{64000, 64000}, Case{65000, 65000}, Case{99000, 65000}}) {
        ASSERT_TRUE(device.seek(c.to));
        EXPECT_EQ(device.positionMs(), c.expected) << c.to;
    }
}

TEST_P(SoundDeviceTest, StopsAtTheEndAndPlaysAgainFromTheStart) {
    SoundDevice device;
    openOrFail(device, "./sound/short.wav");
    // Leaves only half a second of the 1.5-second sound to play.
    ASSERT_TRUE(device.seek(1000));
    device.play();
    ASSERT_TRUE(waitFor([&] { return !device.isPlaying(); }));
    EXPECT_EQ(device.state(), SoundDevice::State::Stopped);
    // A sound that runs out stays at its end and does not jump back to 0.
    EXPECT_EQ(device.positionMs(), device.lengthMs());

    ASSERT_TRUE(device.play());
    EXPECT_TRUE(device.isPlaying());
    // play() at the end starts over. A position below 1000 rules out both the end at 1500 and the
    // earlier seek target.
    EXPECT_LT(device.positionMs(), 1000);
}

TEST_P(SoundDeviceTest, TwoDevicesPlayAtOnceAndStopApart) {
    SoundDevice first;
    SoundDevice second;
    openOrFail(first, "./sound/long.wav");
    openOrFail(second, "./sound/long.wav");
    // The 30-second head start keeps the two positions apart, so a position shared between the
    // devices would show in the checks below.
    ASSERT_TRUE(second.seek(30000));
    first.play();
    second.play();
    ASSERT_TRUE(waitFor([&] { return first.positionMs() > 0 && second.positionMs() > 30000; }));
    EXPECT_LT(first.positionMs(), 30000);

    first.stop();
    const qint64 firstStopped = first.positionMs();
    const qint64 secondBefore = second.positionMs();
    // The second device must advance while the first stands still; the same is checked again after
    // close().
    ASSERT_TRUE(waitFor([&] { return second.positionMs() > secondBefore; }));
    EXPECT_EQ(first.positionMs(), firstStopped);

    first.close();
    EXPECT_FALSE(first.isOpen());
    const qint64 secondAfterClose = second.positionMs();
    ASSERT_TRUE(waitFor([&] { return second.positionMs() > secondAfterClose; }));
    EXPECT_TRUE(second.isPlaying());
}

TEST_P(SoundDeviceTest, GarbageAndMissingFilesAreRefusedWithAReason) {
    folder.write("sound/text.wav", "this is not a sound file, only some text\n");
    folder.write("sound/text.mp3", "this is not a sound file, only some text\n");
    folder.write("sound/empty.wav");
    // A folder with a sound file's name: it exists, but is reported as not found because it is not
    // a file.
    folder.mkdir("sound/folder.wav");
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"./sound/text.wav", "cannot be read"},
        {"./sound/text.mp3", "cannot be read"},
        {"./sound/empty.wav", "cannot be read"},
        {"./sound/folder.wav", "not found"},
        {"./sound/missing.mp3", "not found"},
        {"/no/such/folder/x.wav", "not found"},
        {"", "not found"},
    };
    for (const Case& c : cases) {
        SoundDevice device;
        // A good sound is opened first, so the checks below show that a failed open() also closes
        // what was open before: no length is left and play() fails.
        openOrFail(device, "./sound/short.wav");
        EXPECT_FALSE(device.open(QString::fromUtf8(c.path))) << c.path;
        EXPECT_FALSE(device.isOpen()) << c.path;
        // The message names the path as the caller gave it, not the resolved one.
        EXPECT_TRUE(device.lastError().contains(QString::fromUtf8(c.path))) << c.path;
        EXPECT_TRUE(device.lastError().contains(QLatin1String(c.reason)))
            << c.path << ": " << device.lastError().toStdString();
        EXPECT_EQ(device.lengthMs(), 0);
        EXPECT_FALSE(device.play());
    }
}

// Without an open sound the operations return false, and play() also leaves a reason in
// lastError(). The getters return 0 or false, and close() may still be called.
TEST_P(SoundDeviceTest, EveryOperationFailsPoliteWhenNothingIsOpen) {
    SoundDevice device;
    EXPECT_FALSE(device.play());
    EXPECT_FALSE(device.lastError().isEmpty());
    EXPECT_FALSE(device.pause());
    EXPECT_FALSE(device.resume());
    EXPECT_FALSE(device.togglePause());
    EXPECT_FALSE(device.stop());
    EXPECT_FALSE(device.seek(1000));
    EXPECT_EQ(device.positionMs(), 0);
    EXPECT_EQ(device.lengthMs(), 0);
    EXPECT_FALSE(device.isPlaying());
    device.close();
}

TEST_P(SoundDeviceTest, FindsCoursePathsInAnyCaseAndAbsolutePaths) {
    testutil::TempFolder elsewhere;
    ASSERT_TRUE(writeTone(elsewhere.path() + "/outside.wav", 0.5));
    SoundDevice device;
    // Backslashes count as separators, and a path starting with a single one is still looked up in
    // the content folder. The same device is reused, so each open() also replaces the sound before
    // it.
    for (const QString& path : {QString("./SOUND/Long.WAV"), QString(".\\sound\\short.wav"),
                                QString("\\sound\\short.wav"), folder.path() + "/sound/short.wav",
                                elsewhere.path() + "/outside.wav"}) {
        EXPECT_TRUE(device.open(path)) << path.toStdString() << device.lastError().toStdString();
        // fileName() returns the path exactly as given, with its case and backslashes unchanged.
        EXPECT_EQ(device.fileName(), path);
        EXPECT_GT(device.lengthMs(), 0);
    }
}

TEST_P(SoundDeviceTest, OpeningAnotherSoundReplacesThePlayingOne) {
    SoundDevice device;
    openOrFail(device, "./sound/long.wav");
    device.play();
    // Opened without stop() or close() first: the new sound must not inherit the playing state or
    // the position of the old one.
    openOrFail(device, "./sound/short.wav");
    EXPECT_EQ(device.lengthMs(), 1500);
    EXPECT_EQ(device.state(), SoundDevice::State::Stopped);
    EXPECT_EQ(device.positionMs(), 0);
}

TEST_P(SoundDeviceTest, ReadsAndSeeksMp3WhenItCanBeWritten) {
    const QString mp3 = folder.path() + "/mp3/tone.mp3";
    // MP3 encoding is optional in libsndfile, so the test is skipped where the file cannot be
    // made.
    if (!writeTone(mp3, 3.0, 44100, 1, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)) {
        GTEST_SKIP() << "this libsndfile cannot write MP3";
    }
    SoundDevice device;
    openOrFail(device, "./MP3/Tone.mp3");
    // MP3 stores whole frames of 1152 samples, about 26 ms at 44100 Hz, so the length need not be
    // exactly 3000.
    EXPECT_NEAR(device.lengthMs(), 3000, 100);
    ASSERT_TRUE(device.seek(2000));
    EXPECT_GE(device.positionMs(), 2000);
    EXPECT_LT(device.positionMs(), device.lengthMs());
    device.play();
    ASSERT_TRUE(waitFor([&] { return !device.isPlaying(); }));
    EXPECT_EQ(device.positionMs(), device.lengthMs());
}

TEST_P(SoundDeviceTest, VolumeIsClampedAndKeptAcrossSounds) {
    SoundDevice device;
    EXPECT_EQ(device.volume(), SoundDevice::kMaxVolume);
    struct Case {
        int given;
        int kept;
    };
    // Both volumes are clamped to 0 to 65535 in the same way: 125 * 257 = 32125 is kept, -1
    // becomes 0 and 70000 becomes 65535.
    for (const Case& c : {Case{125 * 257, 32125}, Case{-1, 0}, Case{70000, 65535}, Case{0, 0}}) {
        device.setVolume(c.given);
        EXPECT_EQ(device.volume(), c.kept);
        SoundDevice::setOutputVolume(c.given);
        EXPECT_EQ(SoundDevice::outputVolume(), c.kept);
    }
    // The volume belongs to the device, not to the sound, so it is set before anything is open and
    // must survive both open() and close().
    device.setVolume(1000);
    openOrFail(device, "./sound/short.wav");
    EXPECT_EQ(device.volume(), 1000);
    device.close();
    EXPECT_EQ(device.volume(), 1000);
    // The output volume is static and the last case left it at 0, so it is put back for the tests
    // that follow.
    SoundDevice::setOutputVolume(SoundDevice::kMaxVolume);
}

INSTANTIATE_TEST_SUITE_P(OutputAndSilent, SoundDeviceTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Silent" : "Output"; });

// Not parameterised, because it flips the switch itself. The mode is fixed at open(): a device
// opened silently stays silent after the switch goes off, until it opens a file again.
TEST(SoundDeviceSilentSwitch, AppliesToDevicesOpenedAfterIt) {
    testutil::TempFolder folder;
    ASSERT_TRUE(writeTone(folder.path() + "/a.wav", 0.5));
    SoundDevice device;
    SoundDevice::setSilent(true);
    EXPECT_TRUE(SoundDevice::isSilent());
    ASSERT_TRUE(device.open(folder.path() + "/a.wav"));
    EXPECT_TRUE(device.isSilentlyPlaying());
    SoundDevice::setSilent(false);
    EXPECT_FALSE(SoundDevice::isSilent());
    EXPECT_TRUE(device.isSilentlyPlaying());
    ASSERT_TRUE(device.open(folder.path() + "/a.wav"));
    EXPECT_FALSE(device.isSilentlyPlaying());
}

}  // namespace
