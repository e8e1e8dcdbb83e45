#pragma once

#include <QLabel>
#include <array>
#include <memory>

#include "family/stages/familypictureview.h"
#include "shell/screen.h"

namespace tavolin::family {

class StageBar;

// Stage 2 of the family section ("ХЭНИИНЬ ХЭН БЭ?"): a press on a person's
// name highlights the person and writes under every other person of the
// family picture the term by which the pressed person calls him or her.
class WhoIsWhoScreen : public ScreenObject {
    Q_OBJECT

  public:
    explicit WhoIsWhoScreen(MainWindow* form);
    ~WhoIsWhoScreen() override;

    // What a press on `person`'s name shows.
    void ShowRelations(int person);

  private:
    void PlaceTermLines(int person);

    Picture* background = nullptr;
    Picture* portrait = nullptr;
    std::unique_ptr<StageBar> stageBar_;
    std::unique_ptr<FamilyPictureView> family_;
    std::array<std::array<QLabel*, 3>, 34> termLines_{};
};

}  // namespace tavolin::family
