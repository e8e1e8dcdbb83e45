#pragma once

#include <QSize>
#include <QWidget>

namespace tavolin {

// Every screen of the course is drawn on a fixed 800 x 600 canvas.
constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

// The largest uniform scale at which the canvas fits on a screen of `screen`
// pixels (never below a tenth, so a broken screen report cannot hide it).
double stageScaleFactor(QSize screen);

// Before the QApplication exists: sets QT_SCALE_FACTOR so the canvas fills
// the primary screen. The size is asked of X11 or Wayland directly, or read
// with a short-lived QGuiApplication on other platforms or when they cannot
// be asked. Widgets keep their 800 x 600 coordinates. Does nothing when
// QT_SCALE_FACTOR is already set, on the offscreen and minimal platforms, or
// when no screen is found.
void prepareFullScreenScaling(int argc, char** argv);

// The program's one top-level window: black, with the canvas centred in it
// (letterbox), full screen or as a plain 800 x 600 window. The display mode
// and the system's panels are never changed.
class Stage : public QWidget {
    Q_OBJECT

  public:
    explicit Stage(QWidget* parent = nullptr);

    QWidget* canvas() const { return canvas_; }
    // Global screen position of a point given in canvas coordinates.
    QPoint canvasToGlobal(QPoint canvasPoint) const;

    void showOnScreen(bool windowed);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* canvas_;
};

}  // namespace tavolin
