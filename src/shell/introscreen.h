#pragma once

#include <array>

#include "shell/screen.h"

namespace tavolin {

class IntroAreaPicture;
class PictureButton;

// The first screen: four picture areas (sign-in and the three sets of
// information pages) and the vocabulary, help and exit buttons.
class IntroScreen : public ScreenObject {
    Q_OBJECT

  public:
    explicit IntroScreen(MainWindow* form);
    ~IntroScreen() override;

    // The screen an area leads to: information set 2, 1, 3, or the sign-in.
    static ScreenObject* nextScreen(MainWindow* form, int areaTag);
    static QString helpAddress();

  private:
    void AreaMouseUp(int tag);

    std::array<IntroAreaPicture*, 4> areas_{};
    PictureButton* vocabButton_ = nullptr;
    PictureButton* exitButton_ = nullptr;
    PictureButton* helpButton_ = nullptr;
};

}  // namespace tavolin
