#pragma once

#include <QWidget>

class QLabel;

namespace tavolin {
class Picture;
class PictureButton;
}  // namespace tavolin

namespace tavolin::classroom {

// The small window that shows a message from the teacher: 385 x 129 at the
// screen centre, the text in plain letters (never read as markup), closed by
// its button. It does not wait: the pupil's work goes on behind it.
class TeacherMessageWindow : public QWidget {
    Q_OBJECT

  public:
    explicit TeacherMessageWindow(QWidget* parent = nullptr);

    // Shows `text` (a second message replaces the first).
    void showMessage(const QString& text);
    QString text() const;

    PictureButton* closeButton() const { return button_; }

  private:
    void centreOnScreen();

    Picture* background_;
    QLabel* title_;
    QLabel* text_;
    PictureButton* button_;
};

}  // namespace tavolin::classroom
