#pragma once

#include <QPoint>
#include <QStringList>
#include <QVector>

#include "greetings/games/resulttable.h"
#include "greetings/games/wordtest.h"
#include "platform/sharedfileupdate.h"
#include "shell/screen.h"

class QLabel;

namespace tavolin {

class ActivePicture;
class GameFrame;
class GameSurface;
class WordLabel;

// Where a word game keeps its things and how its screen is laid out.
struct WordGameSetup {
    QString folder;  // course path ending in "/"
    QVector<QStringList> words;
    QVector<QVector<QPoint>> places;
    int questionsPerStage = 0;  // 0: every word of a stage
    QString resultsPicture;     // background of the result table, in `folder`
    // result table: row i (1..20) at rowTop + rowStep * i
    int rowTop = 0, rowStep = 19, loginLeft = 0, stageLeft = 0, stageStep = 0, totalLeft = 0;
    QPoint questionPlace, scorePlace, closePlace;
};

// What the body and the clothes games share: a drawing with word labels, a
// learning mode in which the pupil looks and listens, a test in which words
// are asked and the pupil clicks their labels, and the table of the 20 best
// results in the game's "res.txt".
class WordGameScreen : public ScreenObject {
    Q_OBJECT

  public:
    WordGameScreen(MainWindow* form, GameFrame* frame, WordGameSetup setup, RandomSource random);
    ~WordGameScreen() override;

    bool learning() const { return learning_; }
    bool resultsShown() const { return resultsShown_; }
    int stage() const { return stage_; }  // 0-based
    const WordTest& test() const { return test_; }
    const ResultTable& results() const { return table_; }
    WordLabel* wordLabel(int number) const { return wordLabels_.value(number - 1); }

    void startTest();
    // Label `number` of the stage shown was clicked.
    void answer(int number);
    // The result table, read again so that other pupils' new results show;
    // a result still waiting for its table is stored first.
    void showResults();
    void closeResults();
    // Results that another program's lock held back, stored at the next try.
    int waitingResults() const { return static_cast<int>(waiting_.size()); }

  protected:
    // Builds the controls; the derived game calls it from its constructor,
    // after which redraw() can use its own hooks.
    void build();

    // The game's own look and behaviour.
    virtual QString stagePicture(int stage) const = 0;
    virtual QString wordSound(int stage, int number) const = 0;
    virtual QString shownQuestion(int stage, int number, const QString& word) const;
    virtual int wordFontSize(int stage, int number) const;
    virtual void createOwnControls() {}
    virtual void placeOwnControls() {}
    // The pointer entered (or left) word label `number`.
    virtual void wordHovered(int number, bool entered);
    virtual void testStarted() {}
    virtual void stageChanged() {}
    virtual void testFinished(int row) { (void)row; }
    virtual void setOwnControlsVisible(bool visible) { (void)visible; }
    virtual QString stageCaption(int stage) const;
    virtual QPoint stageLabelPlace(int stage) const = 0;

    void setStage(int stage);
    void redraw();
    void showQuestion();
    void pronounce(int number);
    void setStageColours();
    void showTestLabels(bool shown);

    GameFrame* frame_;
    WordGameSetup setup_;
    WordTest test_;
    ResultTable table_;
    GameSurface* surface_ = nullptr;
    QVector<WordLabel*> wordLabels_;
    QVector<QLabel*> stageLabels_;
    QVector<QVector<QLabel*>> resultRows_;
    QLabel* questionLabel_ = nullptr;
    QLabel* scoreLabel_ = nullptr;
    ActivePicture* playButton_ = nullptr;
    ActivePicture* closeButton_ = nullptr;
    int stage_ = 0;
    bool learning_ = true;
    bool resultsShown_ = false;
    bool markNewRow_ = true;  // the new result's row turns red

  private:
    struct WaitingResult {
        QString login;
        QVector<int> stages;
    };

    void createResultRows();
    void fillResultRows(int newRow);
    void updateScore();
    void finishTest();
    void showResultTable();
    // Stores the waiting results into the table as it stands now; returns
    // the row of the last one (-1: none), `message` what the pupil is told.
    int storeWaiting(QString* message);
    int showWaitingLocally();
    SharedFileUpdate::Merge mergeWaiting(ResultTable* merged, int* row) const;
    std::optional<QString> resultFile(QString* error = nullptr) const;

    QList<WaitingResult> waiting_;
};

}  // namespace tavolin
