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

// Before the QApplication exists: reads the primary screen's size with a
// short-lived QGuiApplication and sets QT_SCALE_FACTOR so the canvas fills
// the screen. Widgets keep their 800 x 600 coordinates. Does nothing when
// QT_SCALE_FACTOR is already set or no screen is found.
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
