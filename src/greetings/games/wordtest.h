#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "exercises/randomsource.h"

namespace tavolin {

// The test of a word game, without a screen: stage after stage a word of the
// stage is asked and the pupil answers with the number of a word label. Each
// stage asks its first `questionsPerStage` words of a random order of all its
// words (every word when the stage has fewer), so no word is asked twice.
class WordTest {
  public:
    struct Answer {
        bool right = false;
        bool stageChanged = false;
        bool finished = false;
    };

    // `stages[s]` holds the words of stage s, label 1 first; `questionsPerStage`
    // 0 asks every word of each stage.
    WordTest(QVector<QStringList> stages, int questionsPerStage, RandomSource random);

    // Clears every counter and asks the first question of the first stage.
    void start();
    bool running() const { return running_; }
    bool finished() const { return finished_; }

    int stage() const { return stage_; }  // 0-based; the stage count once finished
    int stageCount() const { return static_cast<int>(stages_.size()); }
    int questionsOf(int stage) const;
    int totalQuestions() const;

    // The label number (1-based) of the word asked now, and the word.
    int askedNumber() const;
    QString askedWord() const;
    // The order of this stage's words (label numbers).
    const QVector<int>& order() const { return order_; }
    int questionIndex() const { return questionIndex_; }  // 1-based within the stage

    // Label `number` of the current stage was clicked. A label whose word is
    // the asked word is right, so a word on two labels is right on either.
    Answer answer(int number);

    int asked() const { return asked_; }
    int right() const { return right_; }
    const QVector<int>& stageRight() const { return stageRight_; }

  private:
    void beginStage(int stage);

    QVector<QStringList> stages_;
    int questionsPerStage_;
    RandomSource random_;
    bool running_ = false;
    bool finished_ = false;
    int stage_ = 0;
    int questionIndex_ = 1;
    QVector<int> order_;
    int asked_ = 0;
    int right_ = 0;
    QVector<int> stageRight_;
};

}  // namespace tavolin
