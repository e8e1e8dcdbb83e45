/*
 * Plays WordTest from start to finished with known right and wrong labels and compares its
 * counters with the word lists of the two games. The loop is the same throughout: askedWord names
 * the current question, a helper looks up a label for it in the current stage, and answer judges
 * the label and moves on. Stages count from 0, labels from 1. Fixed seeds make each run repeat.
 */
#include "greetings/games/wordtest.h"

#include <gtest/gtest.h>

#include <QSet>
#include <random>

#include "greetings/bodygame/bodygamedata.h"
#include "greetings/clothesgame/clothesgamedata.h"

using namespace tavolin;

namespace {

RandomSource seeded(unsigned seed) {
    // The engine is shared by pointer so that it outlives this function and copies of the source
    // continue one sequence instead of each starting it again.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*engine); };
}

// The first label of the current stage that holds the asked word.
int rightLabel(const WordTest& test, const QVector<QStringList>& words) {
    // Must not be called once the test is finished: stage() then stands one past the last list. A
    // word not in the stage would give 0, since indexOf returns -1.
    return static_cast<int>(words[test.stage()].indexOf(test.askedWord())) + 1;
}

// Compares words, not numbers, because a second label with the asked word would be judged right.
// Gives 0 when no label differs.
int wrongLabel(const WordTest& test, const QVector<QStringList>& words) {
    const QStringList& stage = words[test.stage()];
    for (int n = 1; n <= stage.size(); ++n)
        if (stage[n - 1] != test.askedWord()) return n;
    return 0;
}

}  // namespace

TEST(WordTestTest, TheBodyTestAsksFourWordsOfEachStageTwentyEightInAll) {
    const QVector<QStringList> words = bodygame::words();
    ASSERT_EQ(words.size(), 7);
    const QVector<int> sizes{5, 24, 11, 26, 20, 14, 13};
    for (int s = 0; s < 7; ++s)
        EXPECT_EQ(words[s].size(), sizes[s]) << "stage " << s + 1;
    WordTest test(words, bodygame::kQuestionsPerStage, seeded(3));
    EXPECT_EQ(test.totalQuestions(), 28);
    test.start();
    int questions = 0;
    QVector<int> perStage(7, 0);
    while (!test.finished()) {
        // Taken before the answer, because the fourth answer of a stage already moves stage() on.
        const int stage = test.stage();
        // the order covers every word of the stage exactly once
        QSet<int> order(test.order().begin(), test.order().end());
        EXPECT_EQ(order.size(), words[stage].size());
        EXPECT_EQ(test.order().size(), words[stage].size());
        ++perStage[stage];
        ++questions;
        const WordTest::Answer answer = test.answer(rightLabel(test, words));
        EXPECT_TRUE(answer.right);
        // Ends the loop if finished() never becomes true.
        ASSERT_LE(questions, 28);
    }
    EXPECT_EQ(questions, 28);
    EXPECT_EQ(perStage, QVector<int>(7, 4));
    EXPECT_EQ(test.right(), 28);
    EXPECT_EQ(test.stageRight(), QVector<int>(7, 4));
    EXPECT_EQ(test.stage(), 7);
}

TEST(WordTestTest, TheClothesTestAsksEveryWordOnceFortyFiveInAll) {
    const QVector<QStringList> words = clothesgame::words();
    // A question count of 0 asks the whole stage, here 9 + 16 + 20 = 45 words.
    WordTest test(words, 0, seeded(5));
    EXPECT_EQ(test.totalQuestions(), 45);
    test.start();
    QVector<QSet<int>> askedNumbers(3);
    int questions = 0;
    while (!test.finished()) {
        askedNumbers[test.stage()].insert(test.askedNumber());
        // A wrong answer also moves on to the next question; otherwise this loop would not end.
        test.answer(wrongLabel(test, words));
        ++questions;
    }
    EXPECT_EQ(questions, 45);
    // The sets drop repeats. Their sizes add up to the 45 questions counted, so no number was
    // asked twice.
    EXPECT_EQ(askedNumbers[0].size(), 9);
    EXPECT_EQ(askedNumbers[1].size(), 16);
    EXPECT_EQ(askedNumbers[2].size(), 20);
    EXPECT_EQ(test.right(), 0);
    EXPECT_EQ(test.asked(), 45);
}

TEST(WordTestTest, AWordOnTwoLabelsIsRightOnEither) {
    // "Сарбуу" stands on labels 10 and 23 of the fourth body stage.
    const QVector<QStringList> words = bodygame::words();
    ASSERT_EQ(words[3][9], words[3][22]);
    for (int label : {10, 23}) {
        // A stage asks four of its words, so a seed may pass over the one needed here. Seeds are
        // tried in turn until one asks it.
        for (unsigned seed = 0;; ++seed) {
            WordTest test(words, bodygame::kQuestionsPerStage, seeded(seed));
            test.start();
            while (test.stage() < 3)
                test.answer(rightLabel(test, words));
            // Stops either at the wanted word or when the fourth stage has been left without it.
            while (test.stage() == 3 && test.askedWord() != QStringLiteral("Сарбуу"))
                test.answer(rightLabel(test, words));
            if (test.stage() != 3) continue;  // not asked with this seed
            EXPECT_TRUE(test.answer(label).right) << "label " << label;
            break;
        }
    }
}

TEST(WordTestTest, RestartingClearsEveryCounterAndBeginsAtTheFirstStage) {
    const QVector<QStringList> words = bodygame::words();
    WordTest test(words, bodygame::kQuestionsPerStage, seeded(9));
    test.start();
    // Four answers finish the first stage and two fall in the second, so each counter checked
    // below stands above zero before the restart.
    for (int i = 0; i < 6; ++i)
        test.answer(rightLabel(test, words));
    EXPECT_EQ(test.stage(), 1);
    test.start();
    EXPECT_EQ(test.stage(), 0);
    EXPECT_EQ(test.questionIndex(), 1);
    EXPECT_EQ(test.asked(), 0);
    EXPECT_EQ(test.right(), 0);
    EXPECT_EQ(test.stageRight(), QVector<int>(7, 0));
}

TEST(WordTestTest, StageResultsCountOnlyRightAnswers) {
    const QVector<QStringList> words = bodygame::words();
    WordTest test(words, bodygame::kQuestionsPerStage, seeded(1));
    test.start();
    // first stage: right, wrong, right, right
    test.answer(rightLabel(test, words));
    test.answer(wrongLabel(test, words));
    test.answer(rightLabel(test, words));
    const WordTest::Answer last = test.answer(rightLabel(test, words));
    // The stage changes with its fourth answer, whether or not the earlier ones were right.
    EXPECT_TRUE(last.stageChanged);
    EXPECT_EQ(test.stageRight()[0], 3);
    EXPECT_EQ(test.asked(), 4);
    EXPECT_EQ(test.right(), 3);
    EXPECT_FALSE(test.answer(0).right);  // no such label: not counted
    EXPECT_EQ(test.asked(), 4);
}

TEST(WordTestTest, SledgePartsAreAskedAsPhrasesButJudgedAsWords) {
    // Both stage and number decide: number 9 of the third stage gets "Шаргын" in front and a small
    // first letter, while number 11 there and number 9 of the second stage stay as they are.
    EXPECT_EQ(clothesgame::shownQuestion(2, 9, QStringLiteral("Түшэлгэ")),
              QStringLiteral("Шаргын түшэлгэ"));
    EXPECT_EQ(clothesgame::shownQuestion(2, 11, QStringLiteral("Шарга")), QStringLiteral("Шарга"));
    EXPECT_EQ(clothesgame::shownQuestion(1, 9, QStringLiteral("Гутал")), QStringLiteral("Гутал"));
    const QVector<QStringList> words = clothesgame::words();
    // The word stands on two labels, so looking it up by text finds only the first of them.
    EXPECT_EQ(words[2].count(QStringLiteral("Заха")), 2);
}
