#pragma once

#include <QVector>

#include "greetings/games/gamesrandom.h"
#include "greetings/games/wordgamescreen.h"

namespace tavolin {

// The clothes game "Минии хубсаһан": everyday clothes, winter clothes with a
// sledge and a festive costume. Every word's part lights up under the
// pointer in every stage; the test asks every word once, 45 in all. The
// frame's previous and next buttons stay unused; `gameMode` is 3 throughout.
class ClothesGameScreen : public WordGameScreen {
    Q_OBJECT

  public:
    static constexpr const char* kFolder = "./images/games/o/";

    ClothesGameScreen(MainWindow* form, GameFrame* frame, RandomSource random = gamesRandom());

    void Check();
    // True when the pupil leaves the game for the menu.
    bool GoHome();
    void chooseThumb(int number);
    bool thumbsShown() const;

  protected:
    QString stagePicture(int stage) const override;
    QString wordSound(int stage, int number) const override;
    QString shownQuestion(int stage, int number, const QString& word) const override;
    void createOwnControls() override;
    void placeOwnControls() override;
    void wordHovered(int number, bool entered) override;
    void testStarted() override;
    void stageChanged() override;
    void setOwnControlsVisible(bool visible) override;
    QPoint stageLabelPlace(int stage) const override;

  private:
    void backToLearning();
    void setThumbsVisible(bool visible);
    void markThumb(int stage);

    QVector<ActivePicture*> thumbs_;
};

}  // namespace tavolin
