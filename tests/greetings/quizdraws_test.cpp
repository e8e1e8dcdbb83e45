// The picture quiz's random draws: what a pupil can be asked.

#include <gtest/gtest.h>

#include <QSet>

#include "greetings/quiz/quizdraws.h"

using namespace tavolin::greetings;

namespace {

// Entry i has the pictures i and i + 100, so for lists of up to a hundred entries a picture number
// shows which entry it came from.
QList<QuizEntry> entries(int count) {
    QList<QuizEntry> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("n%1").arg(i), {i, i + 100}});
    return list;
}

TEST(QuizDraws, StageTwoAsksTenDifferentEntriesWithThreeDifferentWrongOptions) {
    QuizDraws draws(entries(12), seededQuizRandom(7));
    draws.startStage2();
    QSet<int> asked;
    // Ten questions from twelve entries leave two unasked, so no entry has to come twice.
    for (int question = 0; question < 10; ++question) {
        const auto q = draws.stage2Question();
        EXPECT_FALSE(asked.contains(q.entry));
        asked.insert(q.entry);
        EXPECT_EQ(q.options[q.answerSlot], q.entry);
        EXPECT_TRUE(q.picture == q.entry || q.picture == q.entry + 100);
        // Four different options mean that the answer fills one slot and the other three hold
        // three other entries.
        EXPECT_EQ(QSet<int>(q.options.begin(), q.options.end()).size(), 4);
    }
}

TEST(QuizDraws, SmallListsNeverHang) {
    QuizDraws draws(entries(2), seededQuizRandom(1));
    for (int question = 0; question < 10; ++question) {
        // Ten questions from two entries must repeat them. Slots that no entry is left for hold a
        // negative number.
        const auto q = draws.stage2Question();
        EXPECT_EQ(q.options[q.answerSlot], q.entry);
        int empty = 0;
        for (int option : q.options)
            empty += option < 0 ? 1 : 0;
        EXPECT_EQ(empty, 2);  // the entry and one other
    }
    const auto five = draws.fiveNames();
    // Five names come back even from two entries, so some are repeated.
    EXPECT_EQ(five.size(), 5);
    const auto find = draws.stage3Question();
    EXPECT_GE(find.answerSlot, 0);
    EXPECT_LE(find.answerSlot, 3);
}

TEST(QuizDraws, TheSameSeedGivesTheSameQuestions) {
    QuizDraws a(entries(12), seededQuizRandom(42)), b(entries(12), seededQuizRandom(42));
    // Both objects must make the same calls in the same order, as each draw moves its own random
    // source on.
    for (int i = 0; i < 5; ++i) {
        const auto qa = a.stage2Question(), qb = b.stage2Question();
        EXPECT_EQ(qa.entry, qb.entry);
        EXPECT_EQ(qa.options, qb.options);
        EXPECT_EQ(a.soundNumber(), b.soundNumber());
    }
}

TEST(QuizDraws, FiveNamesStepOnByTwoMoreEachTime) {
    // With one picture an entry, the names show the steps 0, 2, 4, 6, 8.
    QuizDraws draws(entries(20), [](int lo, int) { return lo; });
    QStringList names;
    for (const auto& named : draws.fiveNames())
        names.append(named.name);
    // With the lowest number drawn each time, the positions are 0, 2, 6, 12 and 20; the last one
    // wraps round the twenty entries to 0.
    EXPECT_EQ(names, (QStringList{"n0", "n2", "n6", "n12", "n0"}));
}

}  // namespace
