/*
 * Checks how a tick list's text is cut into statements and how the ticked numbers are graded.
 * Grading turns the numbers into one text in ascending order, joined by commas, and compares it
 * whole with the key. One table of cases feeds the single parameterised test for that.
 */
#include "exercises/ticklist/ticklist.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// The second statement has brackets of its own, so just the first closing bracket may end the
// number.
const QString kVars = QStringLiteral(
    "1)Буряад алфавит ү, һ, ө үсэгүүдтэй.#\r\n2)Һ — эгшэг (абяан).#\r\n3)Ү ба ө — эгшэгүүд.#");

struct GradeCase {
    const char* name;
    QList<int> ticked;
    QString key;
    QString answer;
    int grade;
};

class TickListGrade : public ::testing::TestWithParam<GradeCase> {};

}  // namespace

TEST(TickListStatementsTest, StatementsAreTheTextsBetweenBracketAndHash) {
    EXPECT_EQ(
        TickList::statements(kVars),
        (QStringList{QStringLiteral("Буряад алфавит ү, һ, ө үсэгүүдтэй."),
                     QStringLiteral("Һ — эгшэг (абяан)."), QStringLiteral("Ү ба ө — эгшэгүүд.")}));
}

// Text without a # gives no statement, while 2)# gives an empty one that still counts.
TEST(TickListStatementsTest, StatementsCountTheHashesUpToThirty) {
    EXPECT_TRUE(TickList::statements(QStringLiteral("1)без конца")).isEmpty());
    EXPECT_EQ(TickList::statements(QStringLiteral("1)а#2)#")),
              (QStringList{QStringLiteral("а"), QString()}));
    QString many;
    for (int k = 1; k <= 32; ++k)
        many += QStringLiteral("%1)x%1#\r\n").arg(k);
    const QStringList texts = TickList::statements(many);
    ASSERT_EQ(texts.size(), TickList::kCapacity);
    EXPECT_EQ(texts.last(), "x30");
}

TEST(TickListStatementsTest, APieceWithoutBracketIsTakenWhole) {
    EXPECT_EQ(TickList::statements(QStringLiteral("Һара#\r\n2)ном#")),
              (QStringList{QStringLiteral("Һара"), QStringLiteral("ном")}));
}

TEST_P(TickListGrade, ComparesTheAscendingNumbersWithTheKeyWhole) {
    const GradeCase& c = GetParam();
    const TickList::Result result = TickList::grade(c.ticked, c.key);
    EXPECT_EQ(result.grade, c.grade);
    EXPECT_EQ(result.pupil.plainText(), c.answer);
    EXPECT_EQ(result.key.plainText(), c.key);
}

// The order is by number: 10, 9, 2 gives 2,9,10, where sorting as text would put 10 first. The key
// is not tidied, so a space after its comma makes the comparison fail. Ticking nothing is right
// when the key is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TickListGrade,
    ::testing::Values(GradeCase{"Exact", {1, 3}, "1,3", "1,3", 5},
                      GradeCase{"TickedInReverseOrder", {3, 1}, "1,3", "1,3", 5},
                      GradeCase{"SpaceInKeyNeverMatches", {1, 3}, "1, 3", "1,3", 2},
                      GradeCase{"NothingTickedNonEmptyKey", {}, "2", "", 2},
                      GradeCase{"NothingTickedEmptyKey", {}, "", "", 5},
                      GradeCase{"OneMissing", {1}, "1,3", "1", 2},
                      GradeCase{"OneTooMany", {1, 2, 3}, "1,3", "1,2,3", 2},
                      GradeCase{"TenAfterNine", {10, 9, 2}, "2,9,10", "2,9,10", 5},
                      GradeCase{"NotTakenInsideLongerNumber", {1}, "11", "1", 2}),
    [](const ::testing::TestParamInfo<GradeCase>& each) { return std::string(each.param.name); });
