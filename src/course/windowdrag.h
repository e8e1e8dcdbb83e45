#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace tavolin {

// Lets a borderless window be moved by pressing anywhere on it that is not
// a control answering the mouse itself: its background, its labels and its
// disabled controls (whose mouse events reach the window). Only the left
// button drags.
class WindowDragger : public QObject {
    Q_OBJECT

  public:
    explicit WindowDragger(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    QPoint offset_;
    bool dragging_ = false;
};

}  // namespace tavolin
