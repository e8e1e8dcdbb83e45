#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QSlider>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/sounddevice.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

namespace tavolin {

// A horizontal track bar that reports every mouse press and release on it
// (on the groove as well as on the handle). With `jumpToClick` a click puts
// the value at the clicked point instead of paging towards it.
class TrackBar : public QSlider {
    Q_OBJECT

  public:
    TrackBar(QWidget* parent, bool jumpToClick);

  signals:
    void mousePressed();
    void mouseReleased();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The one sound player of the program: a media device with a position bar,
// a volume bar, play/pause/stop buttons, time labels and the Ctrl shortcuts.
// It builds its panel on the window given to it, which must outlive it.
class SoundPlayerPanel {
  public:
    SoundPlayerPanel(QWidget* owner, int left, int top);
    ~SoundPlayerPanel();
    SoundPlayerPanel(const SoundPlayerPanel&) = delete;
    SoundPlayerPanel& operator=(const SoundPlayerPanel&) = delete;

    // Loads a sound and plays it from the start, replacing the sound before.
    // False when the sound cannot be opened (the length label and the
    // position bar then keep their values) or cannot be played.
    bool PlayFile(const QString& fileName);

    // The main window's key handler: Ctrl+Space, Ctrl+Page Up and
    // Ctrl+Page Down while the player's window is visible. True when the key
    // was used; every other key is left to the caller.
    bool handleKey(QKeyEvent* event);

    SoundDevice& device() { return MediaPlayer; }

    // Handlers of the controls, public for the main window and the tests.
    void PlayButtonClick();
    void PauseButtonClick();
    void StopButtonClick();
    void PositionBarMouseDown();
    void PositionBarMouseUp();
    void VolumeBarChange(int value);
    void PositionTimerTimer();

    QPushButton* PlayButton = nullptr;
    QPushButton* PauseButton = nullptr;
    QPushButton* StopButton = nullptr;
    TrackBar* PositionBar = nullptr;  // whole seconds
    TrackBar* VolumeBar = nullptr;    // 0..250
    SoundDevice MediaPlayer;
    QLabel* PositionLabel = nullptr;
    QLabel* LengthLabel = nullptr;
    QLabel* TitleLabel = nullptr;
    QTimer* PositionTimer = nullptr;  // every second while a sound is shown
    QPointer<QFrame> Panel;
    bool Loaded = false;  // a sound was given to the player

  private:
    void createBars();
    void createLabels();
    void createButtons();
    QPushButton* createButton(const QString& glyphPath, const QString& fallback, QRect geometry);
    void stepBySeconds(int seconds);
    void showSoundError();
};

// Moves a window's top-left `target` so that an edge within `distance`
// pixels of an edge of `area` lies on it.
QPoint snapToEdges(QPoint target, QSize window, QRect area, int distance);

class CaptionStrip;

// The small always-on-top window "Диктор" holding the sound player. It is
// placed at 420, 450 of the 800 x 600 canvas when first shown; the pupil can
// drag it by its caption strip. Closing it closes the sound device.
class SoundPlayerWindow : public QWidget {
    Q_OBJECT

  public:
    explicit SoundPlayerWindow(QWidget* canvas = nullptr);
    ~SoundPlayerWindow() override;

    // Moves the window to its place on the canvas (screen coordinates when
    // there is no canvas).
    void placeOnCanvas();

    std::unique_ptr<SoundPlayerPanel> SoundPlayer;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointer<QWidget> canvas_;
    CaptionStrip* caption_;
    QWidget* client_;
    bool placed_ = false;
};

// The player window of the run; screens that play a sound find it here. The
// program gives a factory at start and the window is built when first asked
// for. Null when there is none (tests of single screens).
void setSoundPlayerWindow(SoundPlayerWindow* window);
void setSoundPlayerWindowFactory(std::function<SoundPlayerWindow*()> factory);
SoundPlayerWindow* soundPlayerWindow();
// The player window if it has been built (to hide it, or ask whether it
// shows), without building it.
SoundPlayerWindow* builtSoundPlayerWindow();

}  // namespace tavolin
