#pragma once

#include <QFrame>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QTextEdit;

namespace tavolin {

class ActivePicture;
struct MarkedText;

// Shows the places of a marked text in the instruction panel in the mark
// colour.
void colourPlaces(QTextEdit* panel, const MarkedText& text);

// The character of the panel under `point` (viewport coordinates): the one
// whose cell holds the point, not the nearest caret position; -1 off text.
int characterAt(QTextEdit* panel, QPoint point);

// Reports left presses on the places of the instruction panel: the place
// number and the pointer in the coordinates of the panel's parent (the
// canvas). Presses elsewhere do nothing.
class PlaceClicks : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<void(int place, QPoint pointer)>;

    void attach(QTextEdit* panel, const MarkedText* text, Handler handler);
    void detach();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QTextEdit> panel_;
    QPointer<QWidget> viewport_;
    const MarkedText* text_ = nullptr;
    Handler handler_;
};

// The small pop-up of the marked-place exercises: a flat framed box in the
// panel colour with an OK picture at its bottom centre. It opens at the
// mouse pointer, stays inside the 800 x 600 canvas and follows the mouse
// while dragged; a click on the OK picture closes it.
class PlacePopup : public QFrame {
    Q_OBJECT

  public:
    explicit PlacePopup(QWidget* canvas);

    // Sizes the pop-up and puts the OK picture 5 pixels above its bottom.
    void setPopupSize(int width, int height);
    // Shows the pop-up with its top left corner at `pointer` (canvas
    // coordinates), moved in as far as needed to be fully visible.
    void openAt(QPoint pointer);
    ActivePicture* okPicture() const { return ok_; }

  signals:
    void okClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    ActivePicture* ok_;
    QPoint grab_;
    bool dragging_ = false;
};

}  // namespace tavolin
