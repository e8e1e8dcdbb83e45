#pragma once

#include <array>
#include <memory>

#include "family/quiz/kinshipquiz.h"
#include "family/stages/familypictureview.h"
#include "shell/screen.h"

class QLabel;

namespace tavolin::family {

class StageBar;

// Stage 3 of the family section ("МЭДЭЛГЭЕЭ ШАЛГА!"): ten questions on the
// family picture. Two persons are coloured, one marked with a red "?", and
// the pupil picks the term by which the other calls the marked one from four
// offered terms; the result shows the count, the percentage and the grade.
class KinshipQuizScreen : public ScreenObject {
    Q_OBJECT

  public:
    explicit KinshipQuizScreen(MainWindow* form, QuizDraw draw = clockSeededDraw());
    ~KinshipQuizScreen() override;

    const KinshipQuiz& quiz() const { return quiz_; }

    // Places the four offered terms in their column at the right, at their
    // left 685 while the longest fits on the screen; a longer one moves the
    // column left as far as the stage buttons allow, then is set smaller.
    static void placeAnswers(const std::array<FamilyLabel*, 4>& labels);

  private:
    void NextQuestion();
    void PressAnswer(int slot);
    void ReleaseAnswer(bool onSlot);
    void goHome();
    void ShowResult();

    Picture* background = nullptr;
    Picture* portrait = nullptr;
    std::unique_ptr<StageBar> stageBar_;
    std::unique_ptr<FamilyPictureView> family_;
    std::array<QLabel*, 34> marks_{};
    std::array<FamilyLabel*, 4> answerLabels{};
    QLabel* questionCounter = nullptr;
    QLabel* rightCounter = nullptr;
    KinshipQuiz quiz_;
    int exitState = 0;
    bool resultShown_ = false;
};

}  // namespace tavolin::family
