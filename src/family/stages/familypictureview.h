#pragma once

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <array>
#include <functional>
#include <optional>

#include "platform/picturebutton.h"

namespace tavolin::family {

// A label of the family picture that answers the mouse like the course's
// pictures: presses, releases, the pointer entering and leaving. Its
// background is transparent or a plain colour.
class FamilyLabel : public QLabel {
    Q_OBJECT

  public:
    explicit FamilyLabel(QWidget* parent);
    void setBackground(std::optional<QColor> colour);

  signals:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);
    void entered();
    void left();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A picture that reports a double click (the family picture's background).
class BackgroundPicture : public Picture {
    Q_OBJECT

  public:
    using Picture::Picture;

  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The colours the family stages give a name under the pointer and while pressed.
inline const QColor kHoverColour(0, 255, 255);
inline const QColor kPressColour(255, 0, 0);

// The built-in family drawn on a stage: a 40 x 40 picture and a name for
// each of the 34 persons at their places. The controls are made on `parent`
// and handed to `own`, the screen that frees them.
class FamilyPictureView {
  public:
    FamilyPictureView(QWidget* parent, const std::function<void(QWidget*)>& own);

    // Every person at rest: black-and-white picture at its place, the name
    // with a transparent background and a plain font.
    void showFamily();
    // The colour picture of `person` (at `at` when given), or the
    // black-and-white one again.
    void setColoured(int person, bool coloured, std::optional<QPoint> at = {});
    void setUnderlined(int person, bool underlined);
    void setVisible(bool visible);

    ActivePicture* picture(int person) const { return pictures_[index(person)]; }
    FamilyLabel* name(int person) const { return names_[index(person)]; }

  private:
    static std::size_t index(int person) { return static_cast<std::size_t>(person - 1); }

    std::array<ActivePicture*, 34> pictures_{};
    std::array<FamilyLabel*, 34> names_{};
};

}  // namespace tavolin::family
