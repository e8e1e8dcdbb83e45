/*
 * Checks the rules of selecting and grading on plain strings, with no widgets involved. A range of
 * positions is first snapped to whole words and given the number of its occurrence; such
 * selections are then collected in a list of limited size without duplicates, and finally compared
 * with the lines of a key. The tests follow that order. Grading is driven by a table of cases that
 * state the grade and the exact contents of both result panes.
 */
#include "exercises/selection/selectiontext.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// The panel text: the instruction line, then the text to select in.
const QString kText = QStringLiteral(
    "Һара гэжэ үгэ шэлэхэ.\nТэнгэридэ һара гараба. Нэгэ һара үнгэрбэ, һарада - “Һара”.");

// Finds the first match at or after `from`, matching case, so "һара" passes over the capital
// "Һара" that opens the instruction.
int at(const QString& part, int from = 0) {
    return int(kText.indexOf(part, from));
}

WordInf word(const QString& text, int start, int occurrence) {
    return WordInf{text, start, occurrence};
}

}  // namespace

TEST(SelectionText, DragFromMidWordToMidWordSnapsToBothWords) {
    // Both ends lie inside words, and the word between them has to come along with its spaces.
    const int from = at("Тэнгэридэ") + 3;
    const int to = at("гараба") + 2;
    const auto selection = SelectionText::select(kText, from, to);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->text, "Тэнгэридэ һара гараба");
    EXPECT_EQ(selection->start, at("Тэнгэридэ"));
    EXPECT_EQ(selection->occurrence, 1);
}

TEST(SelectionText, SpacesAndPunctuationAtTheEdgesShrink) {
    // The range starts on the full stop and ends on a space, so it has to shrink at both ends; it
    // must not grow into the words beyond.
    const int from = at(". Нэгэ");
    const int to = at("Нэгэ") + 4;  // the space after the word
    const auto selection = SelectionText::select(kText, from, to);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->text, "Нэгэ");
}

TEST(SelectionText, HyphenAndQuotesBelongToWords) {
    const int quote = at("“Һара”");
    // A range of one character is enough to take the whole word, and the quotation marks around it
    // are taken too.
    const auto selection = SelectionText::select(kText, quote + 2, quote + 2);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->text, "“Һара”");
    const auto hyphen = SelectionText::snap(QStringLiteral("аа ха-ха бб"), 3, 3);
    ASSERT_TRUE(hyphen);
    EXPECT_EQ(hyphen->text, "ха-ха");
}

TEST(SelectionText, OneLetterWordsAndBlanksCannotBeSelected) {
    // Position 3 is the single letter "а", which is a whole word but too short to select.
    EXPECT_FALSE(SelectionText::select(QStringLiteral("би а ном"), 3, 3));
    // Positions 2 to 4 hold a space, a comma and a space. Nothing is left after shrinking, and the
    // neighbouring words are not taken instead.
    EXPECT_FALSE(SelectionText::select(QStringLiteral("би , ном"), 2, 4));
}

TEST(SelectionText, OccurrencesCountOnlyFreeStandingWords) {
    // "һара" stands free in the text at its 2nd and 3rd places (the first is
    // the instruction's capital "Һара"); "һарада" holds it glued.
    const int second = at("һара гараба");
    const int third = at("һара үнгэрбэ");
    // Counting respects case, so the instruction's capital word does not count and this one is
    // number 1.
    EXPECT_EQ(SelectionText::occurrence(kText, "һара", second), 1);
    EXPECT_EQ(SelectionText::occurrence(kText, "һара", third), 2);
    // A position where the fragment is only part of a longer word gives 0, which no key number can
    // match by counting from 1.
    EXPECT_EQ(SelectionText::occurrence(kText, "һара", at("һарада")), 0);
    // The quotation marks do not glue the word here, although snapping takes them into it. The
    // instruction's "Һара" is number 1 and the quoted one number 2.
    EXPECT_EQ(SelectionText::occurrence(kText, "Һара", at("Һара”")), 2);
    // In "11 1 1" the digits at 0 and 1 are glued to each other and not counted; the one at 3 is
    // first and the one at 5 second.
    EXPECT_EQ(SelectionText::occurrence(QStringLiteral("11 1 1"), "1", 5), 2);
}

TEST(SelectionText, AFragmentAcrossALineBreakIsNotSelected) {
    // The range runs from the instruction into the text, and a selection may not span the line
    // break between them.
    EXPECT_FALSE(SelectionText::select(kText, at("шэлэхэ"), at("Тэнгэридэ") + 2));
}

TEST(SelectionText, DuplicatesAreAddedOnceAndTheListHoldsThirty) {
    SelectionText list;
    EXPECT_EQ(list.add(word("аха", 0, 1)), SelectionText::Added::Added);
    EXPECT_EQ(list.add(word("аха", 0, 1)), SelectionText::Added::Duplicate);
    // The first word is already in, so 29 more fill the list. The last has i = 29, which gives
    // start 116 and occurrence 30.
    for (int i = 1; i < SelectionText::kCapacity; ++i)
        ASSERT_EQ(list.add(word("аха", i * 4, i + 1)), SelectionText::Added::Added);
    // A new word is turned away without pushing out an older one, as the first and last entries
    // show.
    EXPECT_EQ(list.add(word("эжы", 200, 1)), SelectionText::Added::Full);
    ASSERT_EQ(list.count(), 30);
    EXPECT_EQ(list.selections().first(), word("аха", 0, 1));
    EXPECT_EQ(list.selections().last(), word("аха", 116, 30));
}

TEST(SelectionText, RemovingTheFirstKeepsTheOthersWhole) {
    // Entries stay in the order they were added, not in text order: after the removal, start 30
    // still comes before start 25.
    SelectionText list;
    list.add(word("һара", 10, 1));
    list.add(word("һара", 30, 2));
    list.add(word("Нэгэ", 25, 1));
    list.remove(0);
    EXPECT_EQ(list.selections(), QList<WordInf>({word("һара", 30, 2), word("Нэгэ", 25, 1)}));
}

TEST(SelectionText, KeyEntriesAreTheLinesWithAHash) {
    // An entry is what follows the first hash of its line, so text before it is dropped and a
    // later hash is kept. Lines without one are passed over, and no line break remains in an
    // entry.
    EXPECT_EQ(SelectionText::keyEntries(QStringLiteral("#һара*2\r\nтайлбари\r\nx#ном#2\r\n")),
              QStringList({"һара*2", "ном#2"}));
}

namespace {

// One grading case. `pupil` is the full text of the pupil's pane, with missing entries included,
// while `wrong` and `missing` pick out its marked parts.
struct SelectionCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    QList<WordInf> selections;
    QString key;
    int grade;
    QString pupil;
    QString wrong;    // red lines of the pupil's pane, joined by |
    QString missing;  // green text of the pupil's pane
    QString keyPane;
};

class SelectionGrading : public ::testing::TestWithParam<SelectionCase> {};

}  // namespace

// The panes are compared both as plain text and by style, because a wrong and a right line read
// the same without their colours.
TEST_P(SelectionGrading, WantsExactlyTheKey) {
    const SelectionCase& c = GetParam();
    const SelectionText::Result result = SelectionText::grade(c.selections, c.key);
    EXPECT_EQ(result.grade, c.grade);
    EXPECT_EQ(result.pupil.plainText(), c.pupil);
    EXPECT_EQ(result.pupil.textsIn(RunStyle::StruckOut).join('|'), c.wrong);
    EXPECT_EQ(result.pupil.textsIn(RunStyle::Missing).join('|'), c.missing);
    EXPECT_EQ(result.key.plainText(), c.keyPane);
}

// The grade is 5 only when selections and key match one to one; order and case do not matter. A
// key line without a number means occurrence 1, so "#нэгэ" accepts "Нэгэ" with occurrence 1, and
// the number is not shown in the panes. Selecting occurrence 1 for "#һара*2" counts twice against
// the pupil: the selection is struck out and the key entry added as missing. Each key entry is
// used up by one selection, so a repeat is wrong. Missing entries form a single run, which starts
// with a line break only if lines stand before it.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionGrading,
                         ::testing::Values(SelectionCase{"AllRightInAnyOrderAndCase",
                                                         {word("Һара", 40, 2), word("Нэгэ", 30, 1)},
                                                         "#нэгэ\r\n#һара*2",
                                                         5,
                                                         "-- Һара\n-- Нэгэ",
                                                         "",
                                                         "",
                                                         "-- нэгэ\n-- һара"},
                                           SelectionCase{"WrongOccurrence",
                                                         {word("һара", 10, 1)},
                                                         "#һара*2",
                                                         2,
                                                         "-- һара\n-- һара",
                                                         "һара",
                                                         "\n-- һара",
                                                         "-- һара"},
                                           SelectionCase{"OneWrongOthersRight",
                                                         {word("аха", 0, 1), word("гэр", 5, 1),
                                                          word("ном", 9, 1)},
                                                         "#аха\r\n#ном",
                                                         2,
                                                         "-- аха\n-- гэр\n-- ном",
                                                         "гэр",
                                                         "",
                                                         "-- аха\n-- ном"},
                                           SelectionCase{"NothingSelected",
                                                         {},
                                                         "#аха\r\n#ном*1",
                                                         2,
                                                         "-- аха\n-- ном",
                                                         "",
                                                         "-- аха\n-- ном",
                                                         "-- аха\n-- ном"},
                                           SelectionCase{"SameFragmentTwiceMatchesOnce",
                                                         {word("аха", 0, 1), word("аха", 0, 1)},
                                                         "#аха",
                                                         2,
                                                         "-- аха\n-- аха",
                                                         "аха",
                                                         "",
                                                         "-- аха"}),
                         [](const auto& param) { return std::string(param.param.name); });
