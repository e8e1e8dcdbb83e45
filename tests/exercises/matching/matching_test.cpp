/*
 * Checks how a matching exercise's text is cut into questions and options, how clicks build up the
 * choices, and how these are marked against the key. Plain tests call the parser and the choice
 * methods directly. The graded cases replay their clicks on a fresh Matching and compare its
 * result run by run.
 */
#include "exercises/matching/matching.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// {2, 3} stands for a click on question 2 and then on option 3, the letter в.
struct Choice {
    int question;
    int option;
};

struct GradeCase {
    const char* name;
    int questions;
    int options;
    QList<Choice> choices;
    QString key;
    int grade;
    QString pupil;        // the left pane's plain text
    QStringList wrong;    // runs marked wrong
    QStringList missing;  // runs added in green
};

// Calls reset first to set the counts, then pick before each toggle, because toggle works on the
// current question only.
Matching matchingWith(int questions, int options, const QList<Choice>& choices) {
    Matching matching;
    matching.reset(questions, options);
    for (const Choice& c : choices) {
        matching.pick(c.question);
        matching.toggle(c.option);
    }
    return matching;
}

class MatchingGrade : public ::testing::TestWithParam<GradeCase> {};

}  // namespace

// A line without a mark continues the item above it, and the blank line adds nothing. With a space
// before its # the line still opens an option, but the # stays in the text.
TEST(MatchingItemsTest, LinesWithAmpersandAndHashStartQuestionsAndOptions) {
    const MatchingItems items = MatchingItems::parse(
        QStringLiteral("&гэр\r\n&һургуули\r\nолон үетэй\r\n\r\n#Нэгэ үе\r\n #Хоёр\r\nүе\r\n"));
    EXPECT_EQ(items.questions,
              (QStringList{QStringLiteral("гэр"), QStringLiteral("һургуули\nолон үетэй")}));
    EXPECT_EQ(items.options, (QStringList{QStringLiteral("Нэгэ үе"), QStringLiteral("#Хоёр\nүе")}));
}

TEST(MatchingItemsTest, TextBeforeTheFirstItemIsIgnoredAndCountsStopAtThirty) {
    QString vars = QStringLiteral("вводная строка\r\n");
    for (int k = 1; k <= 32; ++k)
        vars += QStringLiteral("&q%1\r\n#o%1\r\n").arg(k);
    const MatchingItems items = MatchingItems::parse(vars);
    ASSERT_EQ(items.questions.size(), 30);
    ASSERT_EQ(items.options.size(), 30);
    EXPECT_EQ(items.questions.first(), "q1");
    EXPECT_EQ(items.options.last(), "o30");
}

TEST(MatchingChoicesTest, LettersFollowTheAlphabet) {
    EXPECT_EQ(Matching::letter(1), QChar(0x0430));  // а
    EXPECT_EQ(Matching::letter(2), QChar(0x0431));  // б
    EXPECT_EQ(Matching::letter(3), QChar(0x0432));  // в
}

// reset makes question 1 current, so toggle needs no pick before it.
TEST(MatchingChoicesTest, AnOptionClickedFirstGoesToQuestionOne) {
    Matching matching;
    matching.reset(3, 3);
    EXPECT_EQ(matching.current(), 1);
    EXPECT_TRUE(matching.toggle(2));
    EXPECT_TRUE(matching.chosen(1, 2));
    EXPECT_EQ(matching.label(1), "(б)");
}

// toggle returns the option's new state, true when chosen and false when taken back. Without
// choices the label is empty, not a pair of brackets.
TEST(MatchingChoicesTest, TheSameOptionTwiceIsTakenBackAndTheBracketsGo) {
    Matching matching;
    matching.reset(2, 3);
    matching.toggle(1);
    EXPECT_FALSE(matching.toggle(1));
    EXPECT_FALSE(matching.chosen(1, 1));
    EXPECT_EQ(matching.label(1), "");
}

TEST(MatchingChoicesTest, LabelListsLettersInOptionOrder) {
    Matching matching;
    matching.reset(2, 3);
    matching.pick(2);
    matching.toggle(3);
    matching.toggle(1);
    EXPECT_EQ(matching.label(2), "(а, в)");
    EXPECT_EQ(matching.letters(2), "ав");
    EXPECT_EQ(matching.label(1), "");
}

// Current question 0 means none, so toggle has nowhere to store the option.
TEST(MatchingChoicesTest, WithoutQuestionsNothingIsChosen) {
    Matching matching;
    matching.reset(0, 3);
    EXPECT_EQ(matching.current(), 0);
    EXPECT_FALSE(matching.toggle(1));
}

// The line breaks between entries are dropped, and the one after the last semicolon makes no empty
// entry.
TEST(MatchingChoicesTest, KeyIsCutAfterEverySemicolon) {
    EXPECT_EQ(Matching::keyLines(QStringLiteral("1-а;2-б,в;\r\n3-г;\r\n")),
              (QStringList{"1-а;", "2-б,в;", "3-г;"}));
}

// The pupil pane's text holds the struck-out and the added runs together, so both count in the
// expected text.
TEST_P(MatchingGrade, MarksEveryDifference) {
    const GradeCase& c = GetParam();
    const Matching::Result result = matchingWith(c.questions, c.options, c.choices).grade(c.key);
    EXPECT_EQ(result.grade, c.grade);
    EXPECT_EQ(result.pupil.plainText(), c.pupil);
    EXPECT_EQ(result.pupil.textsIn(RunStyle::StruckOut), c.wrong);
    EXPECT_EQ(result.pupil.textsIn(RunStyle::Missing), c.missing);
}

// The grade is 5 without a difference and 2 with one. For the pupil's 2-а against the key's 2-б
// the line becomes 2-а,б; with а struck out and б added. Entries the pupil left out follow his own
// lines, so 1-б; comes after 11-а;. Case names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchingGrade,
    ::testing::Values(
        GradeCase{"AllRight",
                  3,
                  3,
                  {{1, 1}, {2, 2}, {2, 3}, {3, 1}},
                  "1-а;2-б,в;\r\n3-а;",
                  5,
                  "1-а;\n2-б,в;\n3-а;\n",
                  {},
                  {}},
        GradeCase{"WrongLetterAndMissedLetter",
                  2,
                  3,
                  {{1, 1}, {2, 1}},
                  "1-а;2-б;",
                  2,
                  "1-а;\n2-а,б;\n",
                  {"а"},
                  {"б"}},
        GradeCase{"QuestionElevenNotTakenForOne",
                  11,
                  2,
                  {{11, 1}},
                  "1-б;11-а;",
                  2,
                  "11-а;\n1-б;\n",
                  {},
                  {"1-б;\n"}},
        GradeCase{"QuestionAbsentFromKeyIsWrongWhole",
                  2,
                  3,
                  {{1, 1}, {2, 2}, {2, 3}},
                  "1-а;",
                  2,
                  "1-а;\n2-б,в;\n",
                  {"2-б,в;"},
                  {}},
        GradeCase{"NothingChosen", 2, 2, {}, "1-а;2-б;", 2, "1-а;\n2-б;\n", {}, {"1-а;\n2-б;\n"}},
        GradeCase{"KeyEntriesBeyondTheQuestionsAreNotAsked",
                  1,
                  2,
                  {{1, 2}},
                  "1-б;2-а;",
                  5,
                  "1-б;\n",
                  {},
                  {}}),
    [](const ::testing::TestParamInfo<GradeCase>& each) { return std::string(each.param.name); });
