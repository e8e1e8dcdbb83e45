/*
 * Draws questions about pairs of persons and counts the right presses. nextQuestion() has to run
 * before a press can count, since it sets the pair, the offered terms and the right slot that the
 * other methods read.
 */
#include "family/quiz/kinshipquiz.h"

namespace tavolin::family {

KinshipQuiz::KinshipQuiz(const TermTable& terms, int persons, QuizDraw draw)
    : terms_(terms), persons_(persons), draw_(std::move(draw)) {}

// Needs at least one unasked pair with a term, and three more distinct terms, or the draws below
// would not end. Pairs are ordered: (3, 7) has index 160 and (7, 3) has 360, so both may be asked.
void KinshipQuiz::nextQuestion() {
    int x = 0;
    int y = 0;
    do {
        x = drawPerson();
        y = drawPerson();
        while (y == x)
            y = drawPerson();
    } while (pairsAsked_[index(x, y)] || terms_.isEmpty(x, y));
    pairsAsked_[index(x, y)] = true;
    x_ = x;
    y_ = y;

    const QString right = rightTerm();
    rightSlot_ = draw_(kOffered) + 1;
    for (int slot = 1; slot <= kOffered; ++slot) {
        if (slot == rightSlot_) {
            offered_[static_cast<std::size_t>(slot - 1)] = right;
            continue;
        }
        QString other;
        bool fits = false;
        while (!fits) {
            const int u = drawPerson();
            int v = drawPerson();
            while (v == u)
                v = drawPerson();
            other = termText(terms_.at(u, v));
            // A wrong term must differ from the right one and from those in earlier slots. The
            // right term may still lie in a later slot, hence the separate test.
            fits = !other.isEmpty() && other != right;
            for (int earlier = 1; fits && earlier < slot; ++earlier)
                fits = offered_[static_cast<std::size_t>(earlier - 1)] != other;
        }
        offered_[static_cast<std::size_t>(slot - 1)] = other;
    }
    ++questionNumber_;
}

QString KinshipQuiz::slotText(int slot) const {
    return QStringLiteral("%1. %2").arg(slot).arg(offered(slot));
}

void KinshipQuiz::press(int slot) {
    // Before the first question the pair is (0, 0), so a press is ignored.
    if (slot >= 1 && slot <= kOffered && questionNumber_ > 0 &&
        slotText(slot) == QStringLiteral("%1. %2").arg(slot).arg(rightTerm())) {
        ++rightCount_;
    }
}

}  // namespace tavolin::family
