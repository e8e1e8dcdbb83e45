#pragma once

#include <QVector>

#include "greetings/games/gamesrandom.h"
#include "greetings/games/wordgamescreen.h"

namespace tavolin {

// The body-parts game "Минии бэе": seven stages, the whole body with its six
// regions as thumbnails first, then each region. In learning mode the pupil
// hovers the first stage's words to see the part and double-clicks a word to
// hear it; the test asks four words of each stage, 28 in all. The section
// frame's buttons act through Check, GoHome, Prev and Next, by `gameMode`:
// 5 on the first stage of learning and for the whole test, 15 on stages 2..7
// of learning.
class BodyGameScreen : public WordGameScreen {
    Q_OBJECT

  public:
    static constexpr const char* kFolder = "./images/games/body/";

    BodyGameScreen(MainWindow* form, GameFrame* frame, RandomSource random = gamesRandom());

    void Check();
    // True when the pupil leaves the game for the menu.
    bool GoHome();
    void Prev();
    void Next();
    void chooseThumb(int number);

    bool thumbsShown() const;

  protected:
    QString stagePicture(int stage) const override;
    QString wordSound(int stage, int number) const override;
    int wordFontSize(int stage, int number) const override;
    void createOwnControls() override;
    void wordHovered(int number, bool entered) override;
    void testStarted() override;
    void testFinished(int row) override;
    void setOwnControlsVisible(bool visible) override;
    QPoint stageLabelPlace(int stage) const override;

  private:
    void goToStage(int stage);
    void backToFirstStage();
    void setThumbsVisible(bool visible);

    QVector<ActivePicture*> thumbs_;
    // The hovered word's part, over the region thumbnails and under the words.
    QLabel* partPicture_ = nullptr;
};

}  // namespace tavolin
