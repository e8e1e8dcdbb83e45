/*
 * Exercises the sound player panel, its window and the edge snapping helper with real WAV files
 * that play in real time. The fixture writes a 65 second and a 2 second tone into a temporary
 * content folder; its tests open one with PlayFile, act through keys, clicks or direct calls, then
 * compare labels, bars and device state. Seeking leaves the device stopped, which allows exact
 * position checks, while a playing device allows only bounds. Actions that may raise a modal
 * message box go through a helper that closes it. The last three tests do without the fixture.
 */
#include "shell/soundplayerwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "platform/contentpaths.h"
#include "support/soundfiles.h"
#include "support/testfiles.h"

using namespace tavolin;
using testutil::writeTone;

namespace {

// Also used as slack in upper bounds on the position, because a playing sound moves on while the
// test runs.
constexpr int kWaitMs = 10000;  // generous: the dummy output runs in real time

// Keeps the event loop running between checks, so the player's timer still ticks while a test
// waits. A timeout gives false rather than a failure, so callers wrap the call in ASSERT_TRUE.
bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kWaitMs);
}

struct SeenMessage {
    // Stays false when no box appeared, which lets a test also check that an action was silent.
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs `action` and closes the modal message box it shows, telling what it showed.
SeenMessage closeMessageShownBy(const std::function<void()>& action) {
    SeenMessage seen;
    // A modal box blocks inside action() but runs an event loop of its own. The timer fires in
    // that loop, so it has to be started before the action.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No modal widget yet, or one that is not a message box: look again at the next tick.
        if (!box) return;
        // Copied before the box is ended, since it may be gone once action() returns.
        seen = {true, box->windowTitle(), box->text(), box->icon()};
        // Ends the box's own event loop, which lets the blocked action() go on.
        box->done(QMessageBox::Ok);
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

// Hands the event straight to the panel, bypassing focus and window delivery. The result tells
// whether the player took the key or let it pass.
bool sendKey(SoundPlayerPanel& player, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return player.handleKey(&event);
}

class SoundPlayerTest : public ::testing::Test {
  protected:
    // The form already exists when this runs, so the content root must be looked up when a sound
    // is opened and not when the player is built.
    void SetUp() override {
        ContentPaths::setCurrent(folder.path());
        // 65 seconds crosses the minute, so minutes and seconds both show up in the labels.
        ASSERT_TRUE(writeTone(folder.path() + "/sound/ex/long.wav", 65.0));
        ASSERT_TRUE(writeTone(folder.path() + "/sound/ex/short.wav", 2.0, 22050));
    }

    SoundPlayerPanel& player() { return *form.SoundPlayer; }
    SoundDevice& device() { return player().device(); }

    // Puts the device at `ms` and lets the timer show it.
    void showPositionAt(qint64 ms) {
        // The seek stops playback, so the position cannot drift before it is shown. Calling the
        // timer's slot directly avoids waiting for a tick.
        device().seek(ms);
        player().PositionTimerTimer();
    }

    // Declared before the form so that it is destroyed after it: the player and its device go
    // first, while their files still exist.
    testutil::TempFolder folder;
    SoundPlayerWindow form;
};

TEST_F(SoundPlayerTest, ShowsA65SecondSoundAtItsStartAndItsEnd) {
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav")) << device().lastError().toStdString();
    EXPECT_EQ(player().TitleLabel->text(), "ex/long");
    // 65 s is 1 minute and 5 seconds. The length is written without padding, unlike the position
    // label, which shows the same time as 01:05.
    EXPECT_EQ(player().LengthLabel->text(), "1:5");
    // The bar counts whole seconds, not milliseconds.
    EXPECT_EQ(player().PositionBar->maximum(), 65);
    EXPECT_EQ(player().PositionBar->value(), 0);
    EXPECT_TRUE(player().Loaded);
    EXPECT_TRUE(player().PositionTimer->isActive());
    EXPECT_TRUE(device().isPlaying());
    // The position label stays empty until the first timer tick. By then some real time has
    // passed, so the prefix accepts any time below ten seconds.
    ASSERT_TRUE(waitFor([&] { return !player().PositionLabel->text().isEmpty(); }));
    EXPECT_TRUE(player().PositionLabel->text().startsWith("00:0"))
        << player().PositionLabel->text().toStdString();

    // Leaves half a second to play, enough to reach the end naturally without sitting through the
    // whole minute. play() is needed because the seek stopped the device.
    device().seek(64500);
    device().play();
    ASSERT_TRUE(waitFor([&] { return !device().isPlaying(); }));
    // A second wait, because the device can stop between two ticks and the label shows the end at
    // a later one.
    ASSERT_TRUE(waitFor([&] { return player().PositionLabel->text() == "01:05"; }))
        << player().PositionLabel->text().toStdString();
    EXPECT_EQ(player().PositionBar->value(), 65);
}

TEST_F(SoundPlayerTest, TimerShowsMinutesAndSecondsWithTwoDigits) {
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    struct Case {
        qint64 ms;
        const char* label;
        int bar;
    };
    // Milliseconds are cut to whole seconds, not rounded: 5999 gives 5, shown as 00:05. 60000 is
    // the first value with a minute, and 65000 is the very end of the sound.
    for (const Case& c : {Case{0, "00:00", 0}, Case{5999, "00:05", 5}, Case{60000, "01:00", 60},
                          Case{65000, "01:05", 65}}) {
        showPositionAt(c.ms);
        EXPECT_EQ(player().PositionLabel->text(), c.label) << c.ms;
        EXPECT_EQ(player().PositionBar->value(), c.bar) << c.ms;
    }
}

TEST_F(SoundPlayerTest, TitleDropsTheFirstEightAndLastFourCharacters) {
    struct Case {
        const char* file;
        const char* title;
    };
    // "./sound/" has 8 characters and ".mp3" has 4, so the 19 characters of "./sound/ex/long.wav"
    // leave the 7 of "ex/long". "./sound/.mp3" has exactly 12 and leaves none; the shorter names
    // must give an empty title too.
    const Case cases[] = {
        {"./sound/ex/long.wav", "ex/long"},
        {"./sound/dict/1/3.mp3", "dict/1/3"},
        {"./sound/missing.mp3", "missing"},
        {"./sound/a.mp3", "a"},
        {"./sound/.mp3", ""},
        {"x.mp3", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The result is ignored on purpose: apart from long.wav these files do not exist, and the
        // title is set even when opening fails.
        player().PlayFile(QString::fromUtf8(c.file));
        EXPECT_EQ(player().TitleLabel->text(), QString::fromUtf8(c.title)) << c.file;
    }
}

TEST_F(SoundPlayerTest, AFileThatCannotBeOpenedKeepsTheEarlierLengthAndPosition) {
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    // Gives the bar and label values other than their starting ones, so a reset by the failed open
    // would be noticed.
    showPositionAt(30000);
    folder.write("sound/ex/broken.mp3", "no sound in here");
    // One file is absent, the other exists but holds text instead of sound. Both must fail alike:
    // old numbers stay on screen while the timer and playback are off.
    for (const char* file : {"./sound/ex/missing.mp3", "./sound/ex/broken.mp3"}) {
        EXPECT_FALSE(player().PlayFile(QString::fromUtf8(file))) << file;
        EXPECT_EQ(player().LengthLabel->text(), "1:5") << file;
        EXPECT_EQ(player().PositionBar->maximum(), 65) << file;
        EXPECT_EQ(player().PositionBar->value(), 30) << file;
        EXPECT_EQ(player().PositionLabel->text(), "00:30") << file;
        EXPECT_FALSE(player().PositionTimer->isActive()) << file;
        EXPECT_FALSE(device().isPlaying()) << file;
        EXPECT_FALSE(device().lastError().isEmpty()) << file;
    }
}

TEST_F(SoundPlayerTest, PlayFileReplacesTheSoundThatPlays) {
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    // 30 s lies beyond the 2 s of the next sound, so a position carried over from the old one
    // would break the check below.
    device().seek(30000);
    device().play();
    ASSERT_TRUE(player().PlayFile("./sound/ex/short.wav"));
    EXPECT_EQ(device().fileName(), "./sound/ex/short.wav");
    EXPECT_EQ(device().lengthMs(), 2000);
    EXPECT_LT(device().positionMs(), 2000);
    EXPECT_TRUE(device().isPlaying());
    EXPECT_EQ(player().LengthLabel->text(), "0:2");
    EXPECT_EQ(player().PositionBar->maximum(), 2);
}

TEST_F(SoundPlayerTest, CtrlKeysMoveByASecondAndTogglePause) {
    // The player takes its keys only while its window is visible.
    form.show();
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    showPositionAt(10000);

    // The step starts from 10 s, so the bar goes to 11. Playback resumes from there at once, so
    // the device position can only be checked from below.
    EXPECT_TRUE(sendKey(player(), Qt::Key_PageDown, Qt::ControlModifier));
    EXPECT_EQ(player().PositionBar->value(), 11);
    EXPECT_GE(device().positionMs(), 11000);
    EXPECT_TRUE(device().isPlaying());

    device().pause();
    // Stepping back from 11 gives 10, and it starts the paused device again.
    EXPECT_TRUE(sendKey(player(), Qt::Key_PageUp, Qt::ControlModifier));
    EXPECT_EQ(player().PositionBar->value(), 10);
    EXPECT_GE(device().positionMs(), 10000);
    // The bound is 21000 ms, loose enough for a slow run but far from the end of the sound.
    EXPECT_LT(device().positionMs(), 11000 + kWaitMs);
    EXPECT_TRUE(device().isPlaying());

    EXPECT_TRUE(sendKey(player(), Qt::Key_Space, Qt::ControlModifier));
    EXPECT_TRUE(device().isPaused());
    // Shift held together with Ctrl does not keep the key from working.
    EXPECT_TRUE(sendKey(player(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_TRUE(device().isPlaying());
}

TEST_F(SoundPlayerTest, CtrlPageUpAtTheStartStaysAtTheStart) {
    form.show();
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    device().stop();
    showPositionAt(0);
    // A step back from 0 is held at the bar's minimum instead of going to -1, and it still starts
    // the stopped device.
    EXPECT_TRUE(sendKey(player(), Qt::Key_PageUp, Qt::ControlModifier));
    EXPECT_EQ(player().PositionBar->value(), player().PositionBar->minimum());
    EXPECT_EQ(player().PositionBar->value(), 0);
    EXPECT_LT(device().positionMs(), 1000 + kWaitMs);
    EXPECT_TRUE(device().isPlaying());
}

TEST_F(SoundPlayerTest, KeysWithoutCtrlOrWithTheWindowHiddenPassThrough) {
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    showPositionAt(10000);
    struct Case {
        bool visible;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // The first five cases have a visible window but lack Ctrl or use a key the player does not
    // know. The last three are valid shortcuts with the window hidden.
    const Case cases[] = {
        {true, Qt::Key_Space, Qt::NoModifier},
        {true, Qt::Key_PageUp, Qt::NoModifier},
        {true, Qt::Key_PageDown, Qt::ShiftModifier},
        {true, Qt::Key_A, Qt::ControlModifier},
        {true, Qt::Key_Home, Qt::ControlModifier},
        {false, Qt::Key_Space, Qt::ControlModifier},
        {false, Qt::Key_PageUp, Qt::ControlModifier},
        {false, Qt::Key_PageDown, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        form.setVisible(c.visible);
        EXPECT_FALSE(sendKey(player(), c.key, c.modifiers)) << c.key << " visible " << c.visible;
        EXPECT_EQ(device().state(), SoundDevice::State::Stopped) << c.key;
        // Exact equality works here because the device is stopped; a key acted on by mistake would
        // move it or start it.
        EXPECT_EQ(device().positionMs(), 10000) << c.key;
        EXPECT_EQ(player().PositionBar->value(), 10) << c.key;
    }
}

TEST_F(SoundPlayerTest, KeysReachThePlayerThroughItsOwnWindowToo) {
    form.show();
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    // Sent to the window rather than to handleKey(), so this covers the forwarding between them.
    // The sound is playing already, so one press pauses it.
    QTest::keyClick(&form, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(device().isPaused());
}

TEST_F(SoundPlayerTest, CtrlSpaceWithNoSoundOpenReportsASoundError) {
    form.show();
    // The key counts as handled although the toggle fails. That check inside the action runs once
    // the box has been closed.
    const SeenMessage seen = closeMessageShownBy(
        [&] { EXPECT_TRUE(sendKey(player(), Qt::Key_Space, Qt::ControlModifier)); });
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Sound Error!");
}

TEST_F(SoundPlayerTest, PlayButtonWithNothingToPlaySaysNoDictationIsChosen) {
    const auto pressPlay = [&] { QTest::mouseClick(player().PlayButton, Qt::LeftButton); };
    SeenMessage seen = closeMessageShownBy(pressPlay);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Диктант не выбран");
    EXPECT_EQ(seen.title, "");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_FALSE(player().Loaded);

    // A sound given and then closed with the window: nothing to play again.
    ASSERT_TRUE(player().PlayFile("./sound/ex/short.wav"));
    // close() sends its event even to a window that was not shown, so the device is closed here as
    // well.
    form.close();
    EXPECT_FALSE(device().isOpen());
    seen = closeMessageShownBy(pressPlay);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, "Диктант не выбран");
}

TEST_F(SoundPlayerTest, ButtonsPlayPauseAndStopTheDevice) {
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    // The whole sequence runs under the helper, so an unexpected message box would be closed and
    // reported instead of blocking the test.
    const SeenMessage seen = closeMessageShownBy([&] {
        QTest::mouseClick(player().PauseButton, Qt::LeftButton);
        EXPECT_TRUE(device().isPaused());
        QTest::mouseClick(player().PauseButton, Qt::LeftButton);
        EXPECT_TRUE(device().isPlaying());
        QTest::mouseClick(player().StopButton, Qt::LeftButton);
        EXPECT_EQ(device().state(), SoundDevice::State::Stopped);
        QTest::mouseClick(player().PlayButton, Qt::LeftButton);
        EXPECT_TRUE(device().isPlaying());
    });
    EXPECT_FALSE(seen.shown);
}

TEST_F(SoundPlayerTest, ClosingTheWindowClosesTheDeviceAndStopsTheTimer) {
    form.show();
    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(device().isOpen());
    // Stands in for a tick that comes after the close: it must not switch the timer on again.
    player().PositionTimerTimer();
    EXPECT_FALSE(player().PositionTimer->isActive());
}

TEST_F(SoundPlayerTest, PositionBarPressHoldsTheTimerAndReleaseMovesThere) {
    TrackBar* bar = player().PositionBar;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(200, 2));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(200, 2));
    EXPECT_FALSE(device().isOpen());  // nothing loaded: the bar does nothing
    EXPECT_FALSE(player().PositionTimer->isActive());

    ASSERT_TRUE(player().PlayFile("./sound/ex/long.wav"));
    device().stop();
    // The sound is stopped first, so the playback seen after the release must come from the
    // release itself.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(200, 2));
    // The timer is held while the button is down, otherwise a tick would pull the bar back to the
    // playing position.
    EXPECT_FALSE(player().PositionTimer->isActive());
    const int target = bar->value();
    EXPECT_GT(target, 0);  // a click on the groove moves the bar
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(200, 2));
    EXPECT_TRUE(player().PositionTimer->isActive());
    EXPECT_TRUE(device().isPlaying());
    // The bar's seconds become milliseconds; playback has already begun, so the position may be
    // past the target.
    EXPECT_GE(device().positionMs(), target * 1000);
}

TEST_F(SoundPlayerTest, VolumeBarStartsHalfWayAndJumpsToTheClick) {
    TrackBar* bar = player().VolumeBar;
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 250);
    EXPECT_EQ(bar->value(), 125);
    // Each bar step is worth 257 units of output volume: 125 gives 32125 and the full 250 gives
    // 64250.
    EXPECT_EQ(SoundDevice::outputVolume(), 125 * 257);

    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, 2));
    EXPECT_GT(bar->value(), 200);  // paging would have gone one step only
    EXPECT_EQ(SoundDevice::outputVolume(), bar->value() * 257);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(0, 2));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(SoundDevice::outputVolume(), 0);
    // A value set from code has to reach the output volume just as a click does.
    bar->setValue(250);
    EXPECT_EQ(SoundDevice::outputVolume(), 64250);
}

TEST_F(SoundPlayerTest, ControlsAreLaidOutOnThePanel) {
    EXPECT_EQ(form.size(), QSize(370, 115));
    EXPECT_EQ(form.windowTitle(), "Диктор");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(player().Panel->size(), QSize(370, 75));
    struct Case {
        QWidget* widget;
        QRect geometry;
        bool autoHeight;
    };
    const Case cases[] = {
        {player().PositionBar, {40, 20, 250, 5}, false},
        {player().LengthLabel, {5, 22, 39, 0}, true},
        {player().PositionLabel, {295, 22, 80, 0}, true},
        {player().TitleLabel, {5, 1, 360, 0}, true},
        {player().PlayButton, {25, 45, 32, 25}, false},
        {player().PauseButton, {57, 45, 35, 25}, false},
        {player().StopButton, {92, 45, 35, 25}, false},
        {player().VolumeBar, {250, 50, 75, 5}, false},
    };
    for (const Case& c : cases) {
        // Geometry is relative to the parent, so the numbers mean something only if the parent is
        // the panel.
        ASSERT_EQ(c.widget->parentWidget(), player().Panel.data());
        QRect expected = c.geometry;
        if (c.autoHeight) {
            EXPECT_GT(c.widget->height(), 0);
            // A label's height depends on the font at hand, so the actual height is taken over and
            // only the other three numbers are compared.
            expected.setHeight(c.widget->height());
        }
        EXPECT_EQ(c.widget->geometry(), expected) << c.widget->metaObject()->className();
    }
    // A focused push button would take the Space key for itself, so the buttons must not gain
    // focus when clicked.
    for (QWidget* button : {player().PlayButton, player().PauseButton, player().StopButton}) {
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(player().TitleLabel->font().family(), "DejaVu Sans");
}

TEST(SoundPlayerGlyphs, ButtonsUseTheirGlyphsOrATextSymbolWhenMissing) {
    testutil::TempFolder folder;
    QImage glyph(20, 16, QImage::Format_RGB32);
    glyph.fill(Qt::green);
    folder.mkdir("images/1part/grammar");
    // Only the play button gets its picture; the other two must fall back to text.
    ASSERT_TRUE(glyph.save(folder.path() + "/images/1part/grammar/Play1.bmp"));
    ContentPaths::setCurrent(folder.path());
    QWidget owner;
    SoundPlayerPanel player(&owner, 0, 0);
    EXPECT_FALSE(player.PlayButton->icon().isNull());
    EXPECT_TRUE(player.PlayButton->text().isEmpty());
    for (QPushButton* button : {player.PauseButton, player.StopButton}) {
        EXPECT_TRUE(button->icon().isNull());
        EXPECT_FALSE(button->text().isEmpty());
    }
}

TEST(SoundPlayerWindow, IsPlacedOnTheCanvasAndDraggedByItsCaption) {
    QWidget stage;
    stage.setGeometry(30, 20, 900, 650);
    QWidget canvas(&stage);
    canvas.setGeometry(50, 25, 800, 600);
    stage.show();
    SoundPlayerWindow form(&canvas);
    form.show();
    // The canvas point is mapped because a top-level window's position is in screen coordinates.
    EXPECT_EQ(form.pos(), canvas.mapToGlobal(QPoint(420, 450)));

    form.move(200, 150);
    auto* caption = form.findChild<QFrame*>("SoundCaption");
    ASSERT_NE(caption, nullptr);
    // Dragging from (60, 10) to (90, 30) moves the pointer by (30, 20), so the window goes from
    // (200, 150) to (230, 170). The release must not add a second move.
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(60, 10));
    QTest::mouseMove(caption, QPoint(90, 30));
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(90, 30));
    EXPECT_EQ(form.pos(), QPoint(230, 170));

    auto* minimise = form.findChild<QToolButton*>("MinimiseButton");
    ASSERT_NE(minimise, nullptr);
    QTest::mouseClick(minimise, Qt::LeftButton);
    EXPECT_TRUE(form.isMinimized());
}

TEST(SoundPlayerWindow, SnapsToEdgesWithinTenPixels) {
    const QRect area(0, 0, 800, 600);
    const QSize window(370, 115);
    struct Case {
        QPoint target;
        QPoint snapped;
    };
    // Touching the right edge means x = 800 - 370 = 430, touching the bottom y = 600 - 115 = 485.
    // A distance of exactly 10 still snaps, as with -10 and 440, while 11 does not, as with -11,
    // 11 and 474. Windows that overshoot an edge are pulled back as well.
    const Case cases[] = {
        {{5, 300}, {0, 300}},     {{-10, 300}, {0, 300}},   {{-11, 300}, {-11, 300}},
        {{11, 300}, {11, 300}},   {{425, 300}, {430, 300}}, {{440, 300}, {430, 300}},
        {{200, 8}, {200, 0}},     {{200, 480}, {200, 485}}, {{200, 474}, {200, 474}},
        {{200, 200}, {200, 200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(snapToEdges(c.target, window, area, 10), c.snapped)
            << c.target.x() << "," << c.target.y();
    }
}

}  // namespace
