#pragma once

#include <QList>
#include <array>
#include <functional>

#include "greetings/quiz/quizentries.h"

namespace tavolin::greetings {

// A whole number from lo to hi, both included.
using QuizRandom = std::function<int(int lo, int hi)>;

// A generator seeded from `seed`; the same seed gives the same draws.
QuizRandom seededQuizRandom(quint32 seed);
// The quiz's generator: seeded from the clock, or from the whole number in
// the environment variable TAVOLIN_QUIZ_SEED when it is set (scripted runs
// that must know the questions in advance).
QuizRandom quizRandom();

// Every random choice of the picture quiz, made in the order the screen asks
// for them, so that a run with a known seed can be replayed step by step.
class QuizDraws {
  public:
    QuizDraws(QList<QuizEntry> entries, QuizRandom random);

    const QList<QuizEntry>& entries() const { return entries_; }
    int size() const { return static_cast<int>(entries_.size()); }

    // One of the entry's picture numbers, drawn uniformly (see quizPictureFile).
    int pictureOf(int entry);

    struct NamedPicture {
        QString name;
        int picture = 0;
    };
    // Stage 1: five names from a random start, stepping on by 0, 2, 4, 6, 8
    // (modulo the number of entries), each with a picture of its entry.
    QList<NamedPicture> fiveNames();

    struct Stage2Question {
        int entry = -1;                              // the entry shown
        int picture = 0;                             // its picture number
        int answerSlot = 0;                          // 0..3: the option holding its name
        std::array<int, 4> options{-1, -1, -1, -1};  // entry of each option; -1 none left
    };
    // Stage 2: an entry not asked since startStage2() (all asked: the round
    // starts over), its right option and three different wrong ones.
    Stage2Question stage2Question();
    void startStage2() { used_.clear(); }

    struct Stage3Question {
        std::array<int, 4> entries{};   // entry of answer picture 1..4
        std::array<int, 4> pictures{};  // its picture number
        int answerSlot = 0;             // 0..3: the picture whose name is asked
    };
    // Stage 3: four pictures from a random start stepping on by 2, 4, 6, 8.
    Stage3Question stage3Question();

    // The praise or blame sound of an answer: 1..6.
    int soundNumber() { return random_(1, 6); }

  private:
    int randomEntry() { return random_(0, size() - 1); }

    QList<QuizEntry> entries_;
    QuizRandom random_;
    QList<int> used_;
};

}  // namespace tavolin::greetings
