/*
 * Drives GapEditor without a widget: each call takes a caret offset and returns the caret after
 * the edit, or -1 when the edit is refused. The tests check the text and the gap ranges together,
 * because an edit in one gap must also shift the gaps behind it. The two tasks below are constant
 * and shared, while each test builds its own editor, so no edit leaks into another test.
 */
#include "exercises/gaptext/gapeditor.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// Ranges are half-open: {0, 1} is the one character at offset 0, and {0, 0} is an emptied gap.
QList<QPair<int, int>> ranges(const GapEditor& editor) {
    QList<QPair<int, int>> out;
    for (const GapText::Gap& gap : editor.gaps())
        out.append({gap.start, gap.end});
    return out;
}

// The stars stand at offsets 0 and 13.
const GapText kLetters(QStringLiteral("*дэр бүри би *ургуулида"),
                       QStringLiteral("Үдэр бүри би һургуулида"), 2);
// The gaps are {3, 6} and {15, 18}, and the whole text has 25 characters.
const GapText kWords(QStringLiteral("Би ... ошоноб, ... эдинэ."),
                     QStringLiteral("Би гэртээ ошоноб, хилээмэн эдинэ."), 2);

}  // namespace

TEST(GapEditor, TypingIntoALetterGapReplacesTheStarThenWidensTheGap) {
    GapEditor e(kLetters);
    EXPECT_EQ(e.firstCaret(), 0);
    EXPECT_EQ(e.type(0, QChar(u'ү')), 1);
    EXPECT_EQ(e.text(), QStringLiteral("үдэр бүри би *ургуулида"));
    EXPECT_EQ(ranges(e), (QList<QPair<int, int>>{{0, 1}, {13, 14}}));
    EXPECT_EQ(e.type(1, QChar(u'ү')), 2);  // a second letter widens the gap
    EXPECT_EQ(e.text(), QStringLiteral("үүдэр бүри би *ургуулида"));
    EXPECT_EQ(ranges(e), (QList<QPair<int, int>>{{0, 2}, {14, 15}}));
}

TEST(GapEditor, TypingRightAfterAStarReplacesIt) {
    GapEditor e(kLetters);
    // Offset 14 is behind the star at 13. Star and letter are equally wide, so the caret stays.
    EXPECT_EQ(e.type(14, QChar(u'һ')), 14);
    EXPECT_EQ(e.text(), QStringLiteral("*дэр бүри би һургуулида"));
    EXPECT_EQ(ranges(e), (QList<QPair<int, int>>{{0, 1}, {13, 14}}));
}

TEST(GapEditor, NothingOutsideTheGapsChanges) {
    GapEditor e(kLetters);
    const QString before = e.text();
    EXPECT_EQ(e.type(3, QLatin1Char('x')), -1);
    EXPECT_EQ(e.deleteForward(2), -1);
    EXPECT_EQ(e.backspace(5), -1);
    // At the start of a gap, backspace has nothing of the gap before it.
    EXPECT_EQ(e.backspace(0), -1);
    EXPECT_EQ(e.deleteForward(1), -1);  // the gap ends before offset 1
    EXPECT_EQ(e.text(), before);
}

TEST(GapEditor, AnEmptiedGapStillTakesTyping) {
    GapEditor e(kLetters);
    e.type(0, QChar(u'ү'));
    EXPECT_EQ(e.backspace(1), 0);
    EXPECT_EQ(e.text(), QStringLiteral("дэр бүри би *ургуулида"));
    EXPECT_EQ(ranges(e), (QList<QPair<int, int>>{{0, 0}, {12, 13}}));
    EXPECT_EQ(e.deleteForward(0), -1);  // a gap of width 0 holds nothing to delete
    EXPECT_EQ(e.type(0, QChar(u'Ү')), 1);
    EXPECT_EQ(e.text(), QStringLiteral("Үдэр бүри би *ургуулида"));
    EXPECT_EQ(ranges(e), (QList<QPair<int, int>>{{0, 1}, {13, 14}}));
}

TEST(GapEditor, SpaceJumpsFromGapToGapAndWraps) {
    GapEditor e(kWords);
    EXPECT_EQ(e.firstCaret(), 3);
    EXPECT_EQ(e.space(0), 3);
    EXPECT_EQ(e.space(3), 15);
    EXPECT_EQ(e.space(15), 3);  // from the last gap back to the first
    // A caret beyond the end of the text also wraps to the first gap.
    EXPECT_EQ(e.space(30), 3);
}

TEST(GapEditor, TypingIntoAWordGapReplacesTheStopsAndMovesLaterGaps) {
    GapEditor e(kWords);
    // Three stops go and one letter comes, so the text shrinks by 2 and the second gap moves from
    // 15 to 13. The five letters typed next push it on to 18.
    EXPECT_EQ(e.type(6, QChar(u'г')), 4);  // the stops may stand before the caret
    EXPECT_EQ(e.text(), QStringLiteral("Би г ошоноб, ... эдинэ."));
    EXPECT_EQ(ranges(e), (QList<QPair<int, int>>{{3, 4}, {13, 16}}));
    int caret = 4;
    for (QChar c : QStringLiteral("эртээ"))
        caret = e.type(caret, c);
    EXPECT_EQ(caret, 9);
    EXPECT_EQ(ranges(e), (QList<QPair<int, int>>{{3, 9}, {18, 21}}));
    caret = e.space(caret);
    for (QChar c : QStringLiteral("хилээмэн"))
        caret = e.type(caret, c);
    EXPECT_EQ(e.text(), QStringLiteral("Би гэртээ ошоноб, хилээмэн эдинэ."));
    const GapResult r = e.grade(kWords);
    EXPECT_EQ(r.grade, 5);
    EXPECT_EQ(r.gapRight, (QList<bool>{true, true}));
}

TEST(GapEditor, DeletingInsideAGapShrinksIt) {
    GapEditor e(kWords);
    EXPECT_EQ(e.deleteForward(4), 4);
    EXPECT_EQ(e.text(), QStringLiteral("Би .. ошоноб, ... эдинэ."));
    EXPECT_EQ(ranges(e), (QList<QPair<int, int>>{{3, 5}, {14, 17}}));
    const GapResult r = e.grade(kWords);
    // A half-deleted mark and an untouched one both count as wrong.
    EXPECT_EQ(r.gapRight, (QList<bool>{false, false}));
}
