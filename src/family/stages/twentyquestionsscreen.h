#pragma once

#include <array>
#include <memory>
#include <optional>

#include "family/quiz/twentyquestions.h"
#include "family/stages/familypictureview.h"
#include "shell/screen.h"

class QLabel;

namespace tavolin::family {

class StageBar;

// Stage 4 of the family section ("ХОРИН АСУУДАЛ"): up to twenty questions on
// family and kinship from "\DB\Quests.txt", three answers each, and the
// result with its grade. A missing or damaged question file is reported and
// the stage stays usable: its bar leads on and home leaves.
class TwentyQuestionsScreen : public ScreenObject {
    Q_OBJECT

  public:
    explicit TwentyQuestionsScreen(MainWindow* form, QuizDraw draw = clockSeededDraw());
    ~TwentyQuestionsScreen() override;

    // None when the question file could not be read.
    const TwentyQuestions* quiz() const { return quiz_ ? &*quiz_ : nullptr; }
    QString fileProblem() const { return fileProblem_; }

  private:
    void NextQuestion();
    void showQuestion();
    void pressAnswer(int answer);
    void releaseAnswer();
    void goHome();
    void ShowResult();
    // an answer (both lines of a split one) in `colour`, or the text colour
    void paintAnswer(int answer, std::optional<QColor> colour);
    void makeBarUsable();

    Picture* background = nullptr;
    std::unique_ptr<StageBar> stageBar_;
    FamilyLabel* questionLabel = nullptr;
    std::array<FamilyLabel*, 3> answerLabels{};
    FamilyLabel* continuationLabel = nullptr;
    QLabel* questionCounter = nullptr;
    QLabel* rightCounter = nullptr;
    int splitAnswer_ = 0;  // answer 1 to 3 with a second line; 0 for none
    int exitState = 0;
    std::optional<TwentyQuestions> quiz_;
    QString fileProblem_;
};

}  // namespace tavolin::family
