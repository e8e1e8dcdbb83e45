/*
 * Checks how a table exercise is read from its record text, sized in pixels and graded, with no
 * widget involved. A TableExercise is built from a text where # opens a row label and & a column
 * header; grade() then takes rows of cell texts, a numbered key and a point count. The result
 * holds an error count, a grade, two failure flags and two panes of styled text, one for the
 * pupil's answers and one for the key. The helpers centredHeader and keyEntry are also called
 * directly, because their rounding and number matching have edge cases that a whole grading would
 * not single out.
 */
#include "exercises/table/tableexercise.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// Word forms by case: two nouns, three case columns.
const QString kVars =
    QStringLiteral("Хүснэгтэ дүүргэхэ\r\n#гэр\r\n# морин\r\n&Түрэлгэ\r\n&Хамта\r\n&Зэбсэгэй\r\n");
// Entries run along the rows of the 2 x 3 table, so 4 is the first cell of the second row. The
// number stands before the bracket and the semicolon ends the entry.
const QString kKey = QStringLiteral("1)гэрэй;2)гэртэй;3)гэрээр;4)мориной;5)моринтой;6)мориноор;");

// One joined string lets a case state both which cells carry the style and their order, as in
// "а|б|в".
QString runsIn(const PaneText& pane, RunStyle style) {
    return pane.textsIn(style).join(QLatin1Char('|'));
}

}  // namespace

TEST(TableExercise, ReadsLabelsWithOneLeadingSpaceAndHeadersInOrder) {
    const TableExercise table(kVars);
    // The source has "#гэр" without a space and "# морин" with one, yet both labels come out with
    // exactly one. The title line carries neither mark and lands in neither list.
    EXPECT_EQ(table.rowLabels(), QStringList({" гэр", " морин"}));
    EXPECT_EQ(table.headers(), QStringList({"Түрэлгэ", "Хамта", "Зэбсэгэй"}));
    EXPECT_EQ(table.labelColumnWidth(), 9 * 6 + 10);  // " морин"
    // With the label column at 64, 660 - 64 - 20 leaves 576, which is 192 for each of the three
    // headers.
    EXPECT_EQ(table.headerColumnWidth(660), (660 - 64 - 20) / 3);
}

// The one-letter label would give 19 by the usual 9 * length + 10; with or without its leading
// space counted, the column must not fall below 28.
TEST(TableExercise, ShortLabelsKeepTheLeastLabelWidth) {
    const TableExercise table(QStringLiteral("#а\r\n&б"));
    EXPECT_EQ(table.labelColumnWidth(), 9 * 2 + 10);
}

TEST(TableExercise, CentresHeadersNarrowerThanTheColumn) {
    // 8.5 * 4 = 34 < 100; p = round(66 / 5) = 13 -> 13 div 2 + 1 = 7 spaces.
    EXPECT_EQ(TableExercise::centredHeader(QStringLiteral("абвг"), 100), QString(7, ' ') + "абвг");
    // p = round(12.5) = 12 (ties to even) -> 7 spaces; 8.5 * 2 = 17, 17 + 62.5 = 79.5
    EXPECT_EQ(TableExercise::centredHeader(QStringLiteral("аб"), 79), QString(7, ' ') + "аб");
    // A header as wide as the column stays as it is.
    EXPECT_EQ(TableExercise::centredHeader(QStringLiteral("абвгдежзий"), 85), "абвгдежзий");
}

// Entry 11 stands ahead of entry 1 on purpose: a plain search for "1)" would stop inside "11)" and
// return the wrong word.
TEST(TableExercise, KeyEntriesAreFoundByTheirWholeNumber) {
    const QString key = QStringLiteral("11)арбан нэгэн;1)нэгэн;2);");
    QString entry;
    ASSERT_TRUE(TableExercise::keyEntry(key, 1, &entry));
    EXPECT_EQ(entry, "нэгэн");
    ASSERT_TRUE(TableExercise::keyEntry(key, 11, &entry));
    EXPECT_EQ(entry, "арбан нэгэн");
    // An entry that is present but empty counts as found, while number 3, which is absent, returns
    // false. Grading depends on this difference: the first expects an empty cell, the second is a
    // fault in the key.
    ASSERT_TRUE(TableExercise::keyEntry(key, 2, &entry));
    EXPECT_EQ(entry, "");
    EXPECT_FALSE(TableExercise::keyEntry(key, 3, &entry));
    // Entries that are numbers themselves.
    ASSERT_TRUE(TableExercise::keyEntry(QStringLiteral("1)1;2)12;12)2;"), 2, &entry));
    // Here "2)" also occurs inside "12)", and the value 12 comes right before that number, so the
    // semicolon has to separate value from number.
    EXPECT_EQ(entry, "12");
    ASSERT_TRUE(TableExercise::keyEntry(QStringLiteral("1)1;2)12;12)2;"), 12, &entry));
    EXPECT_EQ(entry, "2");
    ASSERT_TRUE(TableExercise::keyEntry(QStringLiteral("1)аха"), 1, &entry));  // no final ";"
    EXPECT_EQ(entry, "аха");
}

struct GradeCase {
    const char* name;
    QList<QStringList> cells;
    // The grade weighs errors against these points, not against the number of cells. With 6
    // points, one error and two errors both give 4; six errors against 3 points still give 2.
    int points;
    int errors;
    int grade;
    QString wrong;  // the pupil's red values, joined by |
};

class TableGrading : public ::testing::TestWithParam<GradeCase> {};

TEST_P(TableGrading, CountsWrongCellsAndGradesByRatio) {
    const GradeCase& c = GetParam();
    const TableExercise::Result result = TableExercise(kVars).grade(c.cells, kKey, c.points);
    EXPECT_FALSE(result.keyMissing);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.grade, c.grade);
    EXPECT_EQ(runsIn(result.pupil, RunStyle::Wrong), c.wrong);
    // The key pane is the same in each case, since it shows the expected forms whatever the pupil
    // wrote.
    EXPECT_EQ(result.key.plainText(), "1. гэрэй, гэртэй, гэрээр\n2. мориной, моринтой, мориноор");
}

// Letter case is ignored but spaces are not: "гэрэй " with a trailing space is an error and keeps
// that space in the red text. An empty cell where a word is expected is an error too, shown as two
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableGrading,
    ::testing::Values(
        GradeCase{"AllRight",
                  {{"гэрэй", "гэртэй", "гэрээр"}, {"мориной", "моринтой", "мориноор"}},
                  6,
                  0,
                  5,
                  ""},
        GradeCase{"UpperCaseIsRight",
                  {{"ГЭРЭЙ", "Гэртэй", "гэрээр"}, {"мориной", "МОРИНТОЙ", "мориноор"}},
                  6,
                  0,
                  5,
                  ""},
        GradeCase{"OneWrongOfSix",
                  {{"гэрэй", "гэртэй", "гэрээр"}, {"мориной", "моринтай", "мориноор"}},
                  6,
                  1,
                  4,
                  "моринтай"},
        GradeCase{"EmptyCellAndSpaces",
                  {{"гэрэй ", "", "гэрээр"}, {"мориной", "моринтой", "мориноор"}},
                  6,
                  2,
                  4,
                  "гэрэй |--"},
        GradeCase{
            "MoreErrorsThanPoints", {{"а", "б", "в"}, {"г", "д", "е"}}, 3, 6, 2, "а|б|в|г|д|е"}),
    [](const auto& param) { return std::string(param.param.name); });

// The dashes hold the place of the empty middle cell, so the third form still reads as the third
// column.
TEST(TableExercise, PupilPaneShowsRowsCellsAndDashes) {
    const TableExercise::Result result = TableExercise(kVars).grade(
        {{"гэрэй", "", "гэрээр"}, {"мориной", "моринтой", "мориноор"}}, kKey, 6);
    EXPECT_EQ(result.pupil.plainText(), "1. гэрэй, --, гэрээр\n2. мориной, моринтой, мориноор");
}

TEST(TableExercise, EmptyKeyEntryExpectsAnEmptyCell) {
    const TableExercise table(QStringLiteral("#а\r\n&б\r\n&в"));
    EXPECT_EQ(table.grade({{"", "x"}}, QStringLiteral("1);2)x;"), 2).errors, 0);
    EXPECT_EQ(table.grade({{"y", "x"}}, QStringLiteral("1);2)x;"), 2).errors, 1);
}

// (2 - 1) * 3 + 1 = 4 for a table of three columns. The grading below confirms that cells are
// looked up by the same numbering, since a column-by-column order would produce errors.
TEST(TableExercise, RowTwoColumnOneIsEntryFour) {
    const TableExercise table(QStringLiteral("#а\r\n#б\r\n&1\r\n&2\r\n&3"));
    EXPECT_EQ(table.entryNumber(2, 1), 4);
    const QString key = QStringLiteral("1)a;2)b;3)c;4)d;5)e;6)f;");
    const TableExercise::Result result = table.grade({{"a", "b", "c"}, {"d", "e", "f"}}, key, 6);
    EXPECT_EQ(result.errors, 0);
}

// Two of the six entries exist. The missing key outranks the pupil's empty answers and yields 1,
// not the 2 of a failed attempt.
TEST(TableExercise, AMissingKeyEntryIsGradeOne) {
    const TableExercise::Result result =
        TableExercise(kVars).grade({}, QStringLiteral("1)гэрэй;2)гэртэй;"), 6);
    EXPECT_TRUE(result.keyMissing);
    EXPECT_EQ(result.grade, 1);
}

// Zero points leave nothing to divide the errors by, so a flag is raised and the grade falls to 2.
// The empty cell list for a 2 x 3 table must be accepted as well.
TEST(TableExercise, NoPointsFailsTheEstimate) {
    const TableExercise::Result result = TableExercise(kVars).grade({}, kKey, 0);
    EXPECT_TRUE(result.estimateFailed);
    EXPECT_EQ(result.grade, 2);
}

// No columns means no cells to look up, so the empty key is not reported as missing and nothing
// can be wrong. The header width must be 0 here, as there is no column to divide by.
TEST(TableExercise, WithoutColumnsOnlyTheRowNumbersAreShown) {
    const TableExercise table(QStringLiteral("#а\r\n#б"));
    const TableExercise::Result result = table.grade({}, QString(), 2);
    EXPECT_EQ(result.pupil.plainText(), "1. \n2. ");
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.grade, 5);
    EXPECT_EQ(table.headerColumnWidth(660), 0);
}
