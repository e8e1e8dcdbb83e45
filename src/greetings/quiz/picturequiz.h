#pragma once

#include <QStringList>
#include <array>
#include <memory>

#include "greetings/frame/sectionframe.h"
#include "greetings/quiz/quizdraws.h"
#include "greetings/quiz/quizscoring.h"
#include "greetings/quiz/resulttable.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTableWidget;

namespace tavolin {
class ActivePicture;
class Picture;
}  // namespace tavolin

namespace tavolin::greetings {

// The picture quiz of a folder ("./images/amar/x/1/" .. "x/5/", "n/4/"):
// a stage chooser and three stages. Stage 1 shows the pictures by name,
// stage 2 asks the name of a shown picture (10 questions), stage 3 the
// picture of a given name (20 questions). Stages 2 and 3 are scored and the
// visit's best scores go into the folder's result table "res.sav".
class PictureQuiz : public SectionFrame {
    Q_OBJECT

  public:
    enum Stage { kChooser = 0, kLook = 1, kName = 2, kFind = 3, kResults = 4 };
    static constexpr int kNameQuestions = 10;
    static constexpr int kFindQuestions = 20;

    // Reads the folder's "id.txt" and "id2.txt" and builds the quiz. When
    // either cannot be read (or names no picture) it beeps, says so and
    // returns nullptr: the caller stays where it is.
    static PictureQuiz* open(MainWindow* form, QChar letter, int number, const QString& caption);

    PictureQuiz(MainWindow* form, QChar letter, int number, QStringList titles,
                QList<QuizEntry> entries);

    void Check() override;
    void GoHome() override;
    void Next() override;

    int stage() const { return stage_; }
    int bestStage2() const { return bestStage2_; }
    int bestStage3() const { return bestStage3_; }

  private:
    void createControls();
    void createStageButtons();
    void createStage1Controls();
    void createStage2Controls();
    void createStage3Controls();
    QLabel* label(const QString& name, int pixelSize, bool bold);

    void showChooser();
    void startStage(int k);
    void hideStageControls();
    void setTexts(int k);

    void setUpStage1();
    void fiveByFiveClicked();
    void drawFiveNames();
    void showAllTitles();
    void nameChosen(int row);
    void sayName(int picture);

    void setUpStage2();
    void askStage2();
    void answerStage2();

    void setUpStage3();
    void placeStage3Score();
    void askStage3();
    void answerStage3(int slot);
    void placePromptLabel();

    void noteBest();
    void rightAnswer(const QString& message);
    void wrongAnswer(const QString& message);
    void playSound(const QString& folder);
    void showResults();
    // Enters the visit's best into "res.sav"; returns the marked row or -1,
    // and the table's rows for showing.
    int storeVisit(QList<ResultLine>* rows, QString* note);
    void closeResults();

    Stage stage_ = kChooser;
    QStringList titles_;
    QuizDraws draws_;
    QuizScore score_;
    int bestStage2_ = 0;
    int bestStage3_ = 0;
    int attempts_ = 0;
    int questionNumber_ = 0;
    int answerSlot_ = 0;
    int soundNumber_ = 1;
    int shownIndex_ = -1;
    QList<int> rememberedPictures_;

    std::array<PictureButton*, 3> stageButtons_{};
    Picture* bigPicture_ = nullptr;
    std::array<ActivePicture*, 4> answerPictures_{};
    QCheckBox* fiveByFive_ = nullptr;
    QListWidget* nameList_ = nullptr;
    QGroupBox* answerGroup_ = nullptr;
    std::array<QRadioButton*, 4> options_{};
    QLabel* scoreLabel_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* hintLabel_ = nullptr;
    QLabel* promptLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QTableWidget* resultGrid_ = nullptr;
};

}  // namespace tavolin::greetings
