#pragma once

#include <QString>
#include <array>

#include "family/kinshipnaming.h"
#include "family/quiz/quizrandom.h"
#include "family/quiz/quizresult.h"

namespace tavolin::family {

// The kinship quiz on the family picture, without its screen: ten questions,
// each a pair of persons (x, y) with a term in the table, asking what x calls
// y, with the right term and three other terms of the table offered.
class KinshipQuiz {
  public:
    static constexpr int kLength = 10;
    static constexpr int kOffered = 4;

    // `persons` of `terms` take part (positions 1 to persons).
    KinshipQuiz(const TermTable& terms, int persons, QuizDraw draw);

    // Draws the next pair not asked before and the four offered terms.
    void nextQuestion();

    int asking() const { return x_; }  // the person who calls
    int asked() const { return y_; }   // the person marked with "?"
    QString rightTerm() const { return termText(terms_.at(x_, y_)); }
    // Offered term of slot 1 to 4, and its text as the slot shows it ("2. аха").
    QString offered(int slot) const { return offered_[static_cast<std::size_t>(slot - 1)]; }
    QString slotText(int slot) const;
    int rightSlot() const { return rightSlot_; }

    // A press on slot 1 to 4 counts when it holds the right term.
    void press(int slot);

    int questionNumber() const { return questionNumber_; }
    int rightCount() const { return rightCount_; }
    QuizResult result() const { return quizResult(questionNumber_, rightCount_); }
    bool wasAsked(int x, int y) const { return pairsAsked_[index(x, y)]; }

  private:
    static std::size_t index(int x, int y) { return static_cast<std::size_t>(x * 51 + y); }
    int drawPerson() { return draw_(persons_) + 1; }

    const TermTable& terms_;
    int persons_;
    QuizDraw draw_;
    std::array<bool, 51 * 51> pairsAsked_{};
    std::array<QString, kOffered> offered_;
    int x_ = 0;
    int y_ = 0;
    int rightSlot_ = 1;
    int questionNumber_ = 0;
    int rightCount_ = 0;
};

}  // namespace tavolin::family
