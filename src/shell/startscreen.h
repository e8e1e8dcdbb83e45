#pragma once

#include <QPointer>

#include "shell/screen.h"

namespace tavolin {

class PictureButton;
class TForm1;

// The first screen: the course's start picture with the exit button.
class StartScreen : public ScreenObject {
    Q_OBJECT

  public:
    explicit StartScreen(TForm1* form);
    ~StartScreen() override;

  private:
    TForm1* form_;
    QPointer<PictureButton> exitButton_;
};

}  // namespace tavolin
