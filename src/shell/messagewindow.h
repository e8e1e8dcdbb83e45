#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QTextEdit;

namespace tavolin {

class Picture;
class PictureButton;

// The course's own message window: a 384 x 127 picture with a caption, the
// text and one or two picture buttons. Created once and reused; ShowMsgWnd
// fills, places and shows it.
class MessageWindow : public QDialog {
    Q_OBJECT

  public:
    // `canvas` is the 800 x 600 area the window is centred on.
    explicit MessageWindow(QWidget* canvas);

    // kind 1: OK; 2: OK and a second choice; 3: yes and no. Returns 1 for the
    // first button (OK or yes), 2 for the second, or when closed otherwise.
    int showMessage(const QString& text, const QString& caption, int kind);

    PictureButton* firstButton() const { return first_; }
    PictureButton* secondButton() const { return second_; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void arrangeButtons(int kind);
    void setButtonLooks(PictureButton* button, int tag);
    void centreOnCanvas();
    bool inDragStrip(QPoint pos) const;

    QWidget* canvas_;
    Picture* Image1;
    QLabel* Label1;
    QTextEdit* Memo1;
    PictureButton* first_;
    PictureButton* second_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

// The one message window of the run, built from the factory the program gives
// at start when first needed.
void setMessageWindow(MessageWindow* window);
void setMessageWindowFactory(std::function<MessageWindow*()> factory);
MessageWindow* messageWindow();

// Shows a course message (see MessageWindow::showMessage). Without a message window
// (tests of single screens) it answers 2 without showing anything.
int ShowMsgWnd(const QString& text, const QString& caption, int kind);

}  // namespace tavolin
