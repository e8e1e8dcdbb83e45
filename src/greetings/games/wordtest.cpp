/*
 * Keeps the state of a test that moves through its stages one answer at a time. start() clears the
 * counters and beginStage() draws a fresh random order. askedNumber() then reads that order at
 * questionIndex_, and answer() scores against it before advancing, so a wrong answer also uses up
 * its question.
 */
#include "greetings/games/wordtest.h"

#include "greetings/games/questionorder.h"

namespace tavolin {

WordTest::WordTest(QVector<QStringList> stages, int questionsPerStage, RandomSource random)
    : stages_(std::move(stages)),
      questionsPerStage_(questionsPerStage),
      random_(std::move(random)) {
    stageRight_.fill(0, stageCount());
}

int WordTest::questionsOf(int stage) const {
    const int words = static_cast<int>(stages_[stage].size());
    // With 10 questions per stage, stages of 12 and 7 words ask 10 and 7, so totalQuestions()
    // gives 17.
    return questionsPerStage_ > 0 ? qMin(questionsPerStage_, words) : words;
}

int WordTest::totalQuestions() const {
    int total = 0;
    for (int s = 0; s < stageCount(); ++s)
        total += questionsOf(s);
    return total;
}

void WordTest::start() {
    running_ = true;
    finished_ = false;
    asked_ = 0;
    right_ = 0;
    stageRight_.fill(0, stageCount());
    beginStage(0);
}

void WordTest::beginStage(int stage) {
    stage_ = stage;
    questionIndex_ = 1;
    order_ = questionOrder(static_cast<int>(stages_[stage].size()), random_);
}

int WordTest::askedNumber() const {
    if (!running_ || finished_) return 0;
    return order_[questionIndex_ - 1];
}

QString WordTest::askedWord() const {
    const int number = askedNumber();
    return number > 0 ? stages_[stage_][number - 1] : QString();
}

WordTest::Answer WordTest::answer(int number) {
    Answer result;
    // A label number out of range, or an answer outside a running test, returns all false and
    // counts nothing.
    if (!running_ || finished_ || number < 1 || number > stages_[stage_].size()) return result;
    result.right = stages_[stage_][number - 1] == askedWord();
    ++asked_;
    if (result.right) {
        ++right_;
        ++stageRight_[stage_];
    }
    ++questionIndex_;
    if (questionIndex_ > questionsOf(stage_)) {
        result.stageChanged = true;
        if (stage_ + 1 < stageCount()) {
            beginStage(stage_ + 1);
        } else {
            // The stage index now lies past the last stage; finished_ keeps askedNumber() and
            // answer() from using it.
            stage_ = stageCount();
            finished_ = true;
            running_ = false;
            result.finished = true;
        }
    }
    return result;
}

}  // namespace tavolin
