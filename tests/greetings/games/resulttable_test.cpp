#include "greetings/games/resulttable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/contentpaths.h"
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
        int left = totals[i];
        for (int s = 0; s < 7 && left > 0; ++s) {
            stages[s] = qMin(4, left);
            left -= stages[s];
        }
        text += QStringLiteral("%1#pupil%2#").arg(totals[i]).arg(i + 1);
        for (int right : stages)
            text += QString::number(right) + QLatin1Char('#');
        text += QStringLiteral("\r\n");
    }
    table.parse(text);
    return table;
}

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
    for (int i = 1; i < 20; ++i)
        text += QStringLiteral("3#Баир#1#0#0#2#0#0#0#\r\n");
    EXPECT_TRUE(table.parse(text));
    EXPECT_EQ(table.row(0).login, QStringLiteral("Сэсэг"));
    EXPECT_EQ(table.row(0).total, 28);
    EXPECT_EQ(table.row(19).stages, (QVector<int>{1, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(table.format(), text);
}

struct DamageCase {
    const char* name;
    QString text;
    QVector<int> totals;  // -1: an empty row
};

class ResultTableDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ResultTableDamage, DamagedRowsBecomeEmptyAndTheTableStillWorks) {
    ResultTable table(3);
    EXPECT_FALSE(table.parse(GetParam().text));
    QVector<int> expected = GetParam().totals;
    while (expected.size() < ResultTable::kRows)
        expected.append(-1);
    EXPECT_EQ(totalsOf(table), expected);
    EXPECT_EQ(table.format().count(QStringLiteral("\r\n")), ResultTable::kRows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultTableDamage,
    ::testing::Values(
        DamageCase{"missing", QString(), {}},
        DamageCase{"short", QStringLiteral("9#a#3#3#3#\r\n5#b#1#2#2#\r\n"), {9, 5}},
        DamageCase{"non_numeric_total", QStringLiteral("x#a#3#3#3#\r\n5#b#1#2#2#\r\n"), {-1, 5}},
        DamageCase{"too_few_fields", QStringLiteral("9#a#3#\r\n5#b#1#2#2#\r\n"), {-1, 5}},
        DamageCase{"stages_not_adding_up", QStringLiteral("9#a#1#1#1#\r\n"), {-1}},
        DamageCase{"negative", QStringLiteral("-3#a#-1#-1#-1#\r\n4#b#4#0#0#"), {-1, 4}},
        // stage counts past the largest whole number, which would wrap
        // round to the total if added in int
        DamageCase{
            "sum_past_int", QStringLiteral("5#a#2147483647#2147483647#7#\r\n4#b#4#0#0#"), {-1, 4}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ResultTableTest, EmptyRowsAreWrittenAsEmptyFieldsAndReadBack) {
    ResultTable table(3);
    table.parse(QStringLiteral("9#a#3#3#3#\r\n"));
    const QStringList lines = table.format().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[1], QStringLiteral("#####"));
    ResultTable again(3);
    EXPECT_TRUE(again.parse(table.format()));
    EXPECT_EQ(totalsOf(again), totalsOf(table));
}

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
    const QString before = table.format();
    QVector<int> stages(7, 0);
    int left = c.result;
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
    for (int i = c.place + 1; i < ResultTable::kRows; ++i)
        EXPECT_EQ(table.row(i).login, old.row(i - 1).login) << "row " << i;
}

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

TEST(ResultTableTest, SaveWritesTheCoursePageAndLoadReadsItBack) {
    testutil::TempFolder folder;
    const QString file = folder.path() + QStringLiteral("/res.txt");
    ResultTable table(3);
    table.insert(QStringLiteral("Һэсэг"), {9, 16, 20});
    ASSERT_TRUE(table.save(file));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray("45#\x8e\xfd\xf1\xfd\xe3#9#16#20#\r\n")));
    ResultTable again(3);
    EXPECT_TRUE(again.load(file));
    EXPECT_EQ(again.row(0).login, QStringLiteral("Һэсэг"));
    EXPECT_EQ(again.row(0).total, 45);
}

TEST(ResultTableTest, AResultsFileThatIsALinkToTheRegisterIsRefusedAndTheRegisterKept) {
    testutil::TempFolder folder;
    ContentPaths::setCurrent(folder.path());
    const QString store = folder.write("data/usr", "SQLite format 3 and every pupil");
    const QString file = folder.mkdir("images/amar/body") + "/res.txt";
    ASSERT_TRUE(QFile::link(store, file));
    ResultTable table(7);
    EXPECT_FALSE(table.load(file));
    table.insert(QStringLiteral("Һэсэг"), {4, 4, 4, 4, 4, 4, 4});
    QString error;
    EXPECT_FALSE(table.save(file, &error));
    EXPECT_TRUE(testutil::inCourseWords(error, "images/amar/body/res.txt"));
    QFile raw(store);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), "SQLite format 3 and every pupil");
    ContentPaths::setCurrent(QDir::currentPath());
}

TEST(ResultTableTest, MissingFileLoadsAsAnEmptyTable) {
    ResultTable table(7);
    QString error;
    EXPECT_FALSE(table.load(QStringLiteral("/nonexistent/res.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(table.row(0).empty);
    EXPECT_EQ(table.insert(QStringLiteral("a"), {1, 1, 1, 1, 0, 0, 0}), 0);
}

TEST(ResultTableTest, ALoginCannotBreakTheFields) {
    ResultTable table(3);
    table.insert(QStringLiteral("a#b"), {1, 2, 3});
    ResultTable again(3);
    EXPECT_TRUE(again.parse(table.format()));
    EXPECT_EQ(again.row(0).login, QStringLiteral("a b"));
    EXPECT_EQ(again.row(0).total, 6);
}
