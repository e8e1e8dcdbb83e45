/*
 * Checks the body-game result table: reading rows of "#"-separated fields, placing a new result,
 * and turning the table back into text and code page bytes. Text enters through parse or load,
 * insert ranks a result and moves the rows below it down, and format or bytes give the text back,
 * so most tests compare text or totals before and after one step. Two parameterized suites carry
 * the reading and the ranking cases; the ranking suite builds its tables with tableOf, the reading
 * suite sums them up with totalsOf. Only the link test goes through the shared file update, and it
 * also changes the process-wide content folder.
 */
#include "greetings/games/resulttable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/contentpaths.h"
#include "platform/sharedfileupdate.h"
#include "platform/textcodec.h"
#include "support/coursewords.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// A body-game table (seven stages) whose totals are given best first; the
// rows not given are empty.
ResultTable tableOf(const QVector<int>& totals) {
    ResultTable table(7);
    QString text;
    for (int i = 0; i < totals.size(); ++i) {
        QVector<int> stages(7, 0);
        // The total is dealt out over the stages, at most 4 to each, so that the counts add up to
        // it: 10 becomes 4, 4, 2, 0, 0, 0, 0. That holds up to 28, the most seven stages can take.
        int left = totals[i];
        for (int s = 0; s < 7 && left > 0; ++s) {
            stages[s] = qMin(4, left);
            left -= stages[s];
        }
        // The login carries the row's position, so rows with equal totals can still be told apart
        // after an insert has moved them.
        text += QStringLiteral("%1#pupil%2#").arg(totals[i]).arg(i + 1);
        for (int right : stages)
            text += QString::number(right) + QLatin1Char('#');
        text += QStringLiteral("\r\n");
    }
    table.parse(text);
    return table;
}

// Reduces a table to one number per row, -1 for an empty row. A stored total of -1 would look the
// same, so the negative case below uses -3.
QVector<int> totalsOf(const ResultTable& table) {
    QVector<int> totals;
    for (int i = 0; i < ResultTable::kRows; ++i)
        totals.append(table.row(i).empty ? -1 : table.row(i).total);
    return totals;
}

}  // namespace

TEST(ResultTableTest, ReadsAWholeTableFieldByField) {
    ResultTable table(7);
    QString text = QStringLiteral("28#Сэсэг#4#4#4#4#4#4#4#\r\n");
    // Nineteen rows after the first fill the table to its 20, so format has no blank rows to add
    // and must give back exactly the text that was read.
    for (int i = 1; i < 20; ++i)
        text += QStringLiteral("3#Баир#1#0#0#2#0#0#0#\r\n");
    EXPECT_TRUE(table.parse(text));
    EXPECT_EQ(table.row(0).login, QStringLiteral("Сэсэг"));
    EXPECT_EQ(table.row(0).total, 28);
    EXPECT_EQ(table.row(19).stages, (QVector<int>{1, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(table.format(), text);
}

struct ReadCase {
    const char* name;
    QString text;
    QVector<int> totals;  // -1: a row holding no result
};

class ResultTableRead : public ::testing::TestWithParam<ReadCase> {};

// Every row is kept as it reads, the total being the text before its first
// "#"; a table written back unchanged is the same text, short files
// completed with blank rows.
TEST_P(ResultTableRead, EveryRowIsKeptAsItReads) {
    ResultTable table(3);
    table.parse(GetParam().text);
    QVector<int> expected = GetParam().totals;
    while (expected.size() < ResultTable::kRows)
        expected.append(-1);
    EXPECT_EQ(totalsOf(table), expected);
    const QString formatted = table.format();
    // The last row ends with a line break too, so the count equals the number of rows. In the
    // "missing" case this is the check that matters, since every text starts with an empty one.
    EXPECT_EQ(formatted.count(QStringLiteral("\r\n")), ResultTable::kRows);
    EXPECT_TRUE(formatted.startsWith(GetParam().text)) << formatted.toStdString();
}

// The total comes from the first field and not from the stages: 1+1+1 still reads as 9, and stages
// whose sum passes the int range still read as 5. A total that is no number makes the row count as
// empty, though its text is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultTableRead,
    ::testing::Values(
        ReadCase{"missing", QString(), {}},
        ReadCase{"short", QStringLiteral("9#a#3#3#3#\r\n5#b#1#2#2#\r\n"), {9, 5}},
        ReadCase{"non_numeric_total", QStringLiteral("x#a#3#3#3#\r\n5#b#1#2#2#\r\n"), {-1, 5}},
        ReadCase{"too_few_fields", QStringLiteral("9#a#3#\r\n5#b#1#2#2#\r\n"), {9, 5}},
        ReadCase{"stages_not_adding_up", QStringLiteral("9#a#1#1#1#\r\n"), {9}},
        ReadCase{"negative", QStringLiteral("-3#a#-1#-1#-1#\r\n4#b#4#0#0#\r\n"), {-3, 4}},
        ReadCase{
            "blank_between", QStringLiteral("9#a#3#3#3#\r\n#####\r\n5#b#1#2#2#\r\n"), {9, -1, 5}},
        ReadCase{"sum_past_int",
                 QStringLiteral("5#a#2147483647#2147483647#7#\r\n4#b#4#0#0#\r\n"),
                 {5, 4}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The row the course stored, whose total differs from its stage counts,
// shows and stays as it was when another result is entered.
TEST(ResultTableTest, ARowWhoseStagesDoNotAddUpStaysAsItWas) {
    // The stages add up to 24 while the stored total says 25; a table that recomputed totals would
    // change this row.
    ResultTable table(7);
    table.parse(QStringLiteral("25#Баир#4#4#4#4#4#4#0#\r\n"));
    EXPECT_EQ(table.row(0).totalText, QStringLiteral("25"));
    EXPECT_EQ(table.row(0).login, QStringLiteral("Баир"));
    EXPECT_EQ(table.row(0).stageTexts.last(), QStringLiteral("0"));
    // The new total is the sum of the stages, 5 × 4 + 1 + 0 = 21, which ranks below 25 and so
    // lands in row 1.
    EXPECT_EQ(table.insert(QStringLiteral("Сэсэг"), {4, 4, 4, 4, 4, 1, 0}), 1);
    const QStringList lines = table.format().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("25#Баир#4#4#4#4#4#4#0#"));
    EXPECT_EQ(lines[1], QStringLiteral("21#Сэсэг#4#4#4#4#4#1#0#"));
}

// Rows without a result sort below every result: a new result never stands
// above a higher total because blank rows were read above it.
TEST(ResultTableTest, BlankRowsSortBelowEveryResult) {
    ResultTable table(3);
    table.parse(QStringLiteral("#####\r\n20#a#8#8#4#\r\nxx#b#1#1#1#\r\n10#c#4#4#2#\r\n"));
    // 5+5+5 = 15 belongs between 20 and 10. The blank first row does not count as a place, and
    // both rows without a result end up after the 10, in the order they were read.
    EXPECT_EQ(table.insert(QStringLiteral("d"), {5, 5, 5}), 1);
    EXPECT_EQ(totalsOf(table).mid(0, 4), (QVector<int>{20, 15, 10, -1}));
    EXPECT_EQ(table.row(3).line, QStringLiteral("#####"));
    EXPECT_EQ(table.row(4).line, QStringLiteral("xx#b#1#1#1#"));
}

TEST(ResultTableTest, EmptyRowsAreWrittenAsEmptyFieldsAndReadBack) {
    ResultTable table(3);
    table.parse(QStringLiteral("9#a#3#3#3#\r\n"));
    const QStringList lines = table.format().split(QStringLiteral("\r\n"));
    // Three stages make five fields with the total and the login, each closed by its own "#".
    EXPECT_EQ(lines[1], QStringLiteral("#####"));
    ResultTable again(3);
    EXPECT_TRUE(again.parse(table.format()));
    EXPECT_EQ(totalsOf(again), totalsOf(table));
}

// One ranking case: the totals already stored, best first, the new total, and the row where it
// must land.
struct InsertCase {
    const char* name;
    QVector<int> stored;
    int result;
    int place;  // -1: not entered
};

class ResultTableInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(ResultTableInsert, AResultGoesAboveTheFirstTotalNotLargerThanIt) {
    const InsertCase& c = GetParam();
    ResultTable table = tableOf(c.stored);
    // Taken before the insert, because a result that does not get in must leave the text of the
    // table unchanged.
    const QString before = table.format();
    QVector<int> stages(7, 0);
    int left = c.result;
    // The same dealing out as in tableOf, so the stages add up to the wanted result for totals up
    // to 28.
    for (int s = 0; s < 7; ++s) {
        stages[s] = qMin(4, left);
        left -= stages[s];
    }
    EXPECT_EQ(table.insert(QStringLiteral("Дулма"), stages), c.place);
    if (c.place < 0) {
        EXPECT_EQ(table.format(), before);
        return;
    }
    EXPECT_EQ(table.row(c.place).login, QStringLiteral("Дулма"));
    EXPECT_EQ(table.row(c.place).total, c.result);
    EXPECT_EQ(table.row(c.place).stages, stages);
    // The rows below moved down by one; the last one dropped out.
    const ResultTable old = tableOf(c.stored);
    // Each row below the new one must hold the login that stood one row higher before. The old row
    // 19 is never compared, as it has no place left.
    for (int i = c.place + 1; i < ResultTable::kRows; ++i)
        EXPECT_EQ(table.row(i).login, old.row(i - 1).login) << "row " << i;
}

// An equal total goes above the older one, so a 6 entered into twenty rows of 6 takes row 0. In a
// full table 8 stays out below a lowest total of 9, while another 9 takes row 19 and pushes the
// old one out. Empty rows rank below even a result of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultTableInsert,
    ::testing::Values(
        InsertCase{"best", {20, 10, 5}, 28, 0}, InsertCase{"equal_goes_above", {20, 10, 5}, 10, 1},
        InsertCase{"between", {20, 10, 5}, 7, 2},
        InsertCase{"into_first_empty_row", {20, 10, 5}, 1, 3},
        InsertCase{"zero_into_empty_row", {20, 10, 5}, 0, 3}, InsertCase{"empty_table", {}, 4, 0},
        InsertCase{"full_equal_to_last", QVector<int>(20, 6), 6, 0},
        InsertCase{"full_lower_than_all",
                   {28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9},
                   8,
                   -1},
        InsertCase{"full_equal_to_the_lowest",
                   {28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9},
                   9,
                   19}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ResultTableTest, BytesAreTheCoursePageAndLoadReadsThemBack) {
    testutil::TempFolder folder;
    ResultTable table(3);
    table.insert(QStringLiteral("Һэсэг"), {9, 16, 20});
    const QByteArray bytes = table.bytes();
    // The bytes are spelled out, one for each letter of the login, because a round trip alone
    // would also pass if writing and reading shared the same mistake. The total is 9+16+20 = 45.
    EXPECT_TRUE(bytes.startsWith(QByteArray("45#\x8e\xfd\xf1\xfd\xe3#9#16#20#\r\n")));
    const QString file = folder.write(QStringLiteral("res.txt"), bytes);
    ResultTable again(3);
    EXPECT_TRUE(again.load(file));
    EXPECT_EQ(again.row(0).login, QStringLiteral("Һэсэг"));
    EXPECT_EQ(again.row(0).total, 45);
}

// A login registered before the register refused letters outside the code
// page is stored as the quizzes store it: each such letter a "?".
TEST(ResultTableTest, ALetterOutsideTheCodePageIsStoredAsAQuestionMark) {
    ResultTable table(3);
    table.insert(QStringLiteral("Әли"), {1, 2, 3});
    EXPECT_TRUE(table.bytes().startsWith(QByteArray("6#?\xeb\xe8#1#2#3#\r\n")));
}

TEST(ResultTableTest, AResultsFileThatIsALinkToTheRegisterIsRefusedAndTheRegisterKept) {
    testutil::TempFolder folder;
    // The content folder is shared by the whole process; the last line of the test points it at
    // the working directory, so that later tests do not look in this folder.
    ContentPaths::setCurrent(folder.path());
    const QString store = folder.write("data/usr", "SQLite format 3 and every pupil");
    const QString file = folder.mkdir("images/amar/body") + "/res.txt";
    ASSERT_TRUE(QFile::link(store, file));
    ResultTable table(7);
    table.insert(QStringLiteral("Һэсэг"), {4, 4, 4, 4, 4, 4, 4});
    SharedFileUpdate update(file);
    EXPECT_EQ(update.apply([&](const auto&) { return std::optional(table.bytes()); }),
              SharedFileUpdate::Result::Refused);
    EXPECT_TRUE(testutil::inCourseWords(update.lastError(), "images/amar/body/res.txt"));
    // The link must still be a link: replacing it with an ordinary file would also count as having
    // written there.
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    QFile raw(store);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), "SQLite format 3 and every pupil");
    ContentPaths::setCurrent(QDir::currentPath());
}

TEST(ResultTableTest, MissingFileLoadsAsAnEmptyTable) {
    ResultTable table(7);
    // A missing file counts as a successful load, so a first result can be entered without
    // creating the file beforehand.
    EXPECT_TRUE(table.load(QStringLiteral("/nonexistent/res.txt")));
    EXPECT_TRUE(table.row(0).empty);
    EXPECT_EQ(table.insert(QStringLiteral("a"), {1, 1, 1, 1, 0, 0, 0}), 0);
}

TEST(ResultTableTest, ALoginCannotBreakTheFields) {
    ResultTable table(3);
    table.insert(QStringLiteral("a#b"), {1, 2, 3});
    ResultTable again(3);
    EXPECT_TRUE(again.parse(table.format()));
    // The "#" is stored as a space. Written as it is, it would split the login in two and shift
    // every stage count by one field.
    EXPECT_EQ(again.row(0).login, QStringLiteral("a b"));
    EXPECT_EQ(again.row(0).total, 6);
}
