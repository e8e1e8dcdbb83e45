// The picture quiz's result table "res.sav" and its scoring.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "greetings/quiz/quizscoring.h"
#include "greetings/quiz/resulttable.h"
#include "platform/sharedfileupdate.h"
#include "support/testfiles.h"

using namespace tavolin::greetings;

namespace {

// One line of "res.sav" and what it must parse to; login and scores are compared only when the
// line is valid.
struct LineCase {
    const char* line;
    bool valid;
    const char* login;
    int stage2;
    int stage3;
};

class ResultLineText : public ::testing::TestWithParam<LineCase> {};

TEST_P(ResultLineText, ParsesOrRefuses) {
    const LineCase& c = GetParam();
    const auto line = parseResultLine(QString::fromUtf8(c.line));
    // An ASSERT, because the checks below read through the optional, which is empty for a refused
    // line.
    ASSERT_EQ(line.has_value(), c.valid) << c.line;
    if (!c.valid) return;
    EXPECT_EQ(line->login, QString::fromUtf8(c.login));
    EXPECT_EQ(line->stage2, c.stage2);
    EXPECT_EQ(line->stage3, c.stage3);
}

// The separators are found from the end of the line, so "a/b/12#3" gives the login "a/b" with 12
// and 3. Both separators and both numbers must be there, otherwise the whole line is refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, ResultLineText,
    ::testing::Values(LineCase{"Доржо/30#150", true, "Доржо", 30, 150},
                      LineCase{"a/b/12#3", true, "a/b", 12, 3},  // "/" in a login
                      LineCase{"c#d/0#0", true, "c#d", 0, 0},    // "#" in a login
                      LineCase{"Сэсэг/30", false, "", 0, 0},     // no "#"
                      LineCase{"Сэсэг30#5", false, "", 0, 0},    // no "/"
                      LineCase{"Сэсэг/x#5", false, "", 0, 0},
                      LineCase{"Сэсэг/5#", false, "", 0, 0}));

TEST(ResultLine, ALoginWithSlashOrHashKeepsItsLine) {
    // Logins that contain the separators themselves, one even ending in "/", so that its line
    // reads "x/#//25#140".
    for (const QString& login :
         {QStringLiteral("a/b"), QStringLiteral("#1"), QStringLiteral("x/#/")}) {
        const ResultLine line{login, 25, 140};
        EXPECT_EQ(parseResultLine(line.text()), line) << login.toStdString();
    }
    // A line break in a login is written as a space; otherwise one result would spread over two
    // lines of the file.
    EXPECT_EQ((ResultLine{QStringLiteral("a\nb"), 1, 2}).text(), QStringLiteral("a b/1#2"));
}

// Builds the expected or stored lines from UTF-8 literals, so that they compare directly with what
// lines() returns.
QStringList table(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* line : lines)
        out.append(QString::fromUtf8(line));
    return out;
}

TEST(ResultTable, FirstResultIsStoredUnmarked) {
    ResultTable results;
    // The return value is the row to mark, not a sign of success: -1 comes back here although the
    // result is stored.
    EXPECT_EQ(results.enter({QStringLiteral("Доржо"), 0, 0}), -1);
    EXPECT_EQ(results.lines(), table({"Доржо/0#0"}));
}

TEST(ResultTable, GoesInAboveTheFirstSumNotGreaterAndIsMarked) {
    ResultTable results = ResultTable::fromLines(table({"a/50#100", "b/20#40", "c/10#10"}));
    // The rank goes by the sum of both stages: 30+30 = 60 equals b's 20+40, and an equal sum goes
    // above the older row, so d takes row 1.
    EXPECT_EQ(results.enter({QStringLiteral("d"), 30, 30}), 1);
    EXPECT_EQ(results.lines(), table({"a/50#100", "d/30#30", "b/20#40", "c/10#10"}));
}

TEST(ResultTable, ScoresOfADamagedLineAreAddedWithoutWrappingRound) {
    // The two scores add up to 4294967294. In a 32-bit int that would wrap round to -2, and the
    // new sum of 180 would wrongly go above this row.
    ResultTable results = ResultTable::fromLines(table({"big/2147483647#2147483647", "c/1#1"}));
    EXPECT_EQ(results.enter({QStringLiteral("d"), 30, 150}), 1);
    EXPECT_EQ(results.lines(), table({"big/2147483647#2147483647", "d/30#150", "c/1#1"}));
}

TEST(ResultTable, AnIdenticalLineIsNotStoredTwice) {
    ResultTable results = ResultTable::fromLines(table({"a/50#100", "d/30#30", "c/10#10"}));
    // The row already there is the one marked, so a pupil who repeats a result still sees where it
    // stands.
    EXPECT_EQ(results.enter({QStringLiteral("d"), 30, 30}), 1);
    EXPECT_EQ(results.lines(), table({"a/50#100", "d/30#30", "c/10#10"}));
}

TEST(ResultTable, ALowerResultThanEveryStoredOneIsNotAdded) {
    ResultTable results = ResultTable::fromLines(table({"a/50#100", "b/20#40"}));
    // The sum of 10 is below b's 60. The table has room left, but a result is not appended below
    // the last row; only the empty table takes any result.
    EXPECT_EQ(results.enter({QStringLiteral("z"), 5, 5}), -1);
    EXPECT_EQ(results.rows().size(), 2);
}

TEST(ResultTable, KeepsTenRows) {
    QStringList lines;
    // Ten rows with sums from 100 down to 10, best first, so the table starts out full.
    for (int i = 10; i >= 1; --i)
        lines.append(QStringLiteral("p%1/%1#0").arg(i * 10));
    ResultTable results = ResultTable::fromLines(lines);
    // 55 goes in below 100, 90, 80, 70 and 60, which is row 5. The table stays at ten rows, so p10
    // drops out and p20 becomes the last.
    EXPECT_EQ(results.enter({QStringLiteral("new"), 55, 0}), 5);
    ASSERT_EQ(results.rows().size(), 10);
    EXPECT_EQ(results.rows()[5].login, QStringLiteral("new"));
    EXPECT_EQ(results.rows().last().login, QStringLiteral("p20"));
}

TEST(ResultTable, UnreadableLinesAreKeptNotLost) {
    ResultTable results =
        ResultTable::fromLines(table({"a/50#100", "broken line", "b/x#1", "c/1#1"}));
    EXPECT_EQ(results.rows().size(), 2);
    results.enter({QStringLiteral("d"), 10, 10});
    // Lines that do not parse have no sum to rank by, so they are written after all results, in
    // the order they were read.
    EXPECT_EQ(results.lines(), table({"a/50#100", "d/10#10", "c/1#1", "broken line", "b/x#1"}));
}

TEST(ResultFile, MissingFileIsAnEmptyTableAndWritingRoundTrips) {
    tavolin::testutil::TempFolder folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("res.sav"));
    auto results = readResultFile(file);
    ASSERT_TRUE(results.has_value());
    EXPECT_TRUE(results->rows().isEmpty());
    // This changes only the table in memory; the file comes into being with the update below.
    results->enter({QStringLiteral("Сэсэг"), 35, 180});
    ASSERT_EQ(tavolin::SharedFileUpdate(file).apply(
                  [&](const auto&) { return std::optional(resultFileBytes(*results)); }),
              tavolin::SharedFileUpdate::Result::Stored);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // code page 1251, the Buryat letters on their bytes
    EXPECT_EQ(in.readAll(), QByteArray("\xd1\xfd\xf1\xfd\xe3/35#180\r\n"));
    EXPECT_EQ(readResultFile(file)->rows(), results->rows());
    // nothing left beside the table, the lock neither
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("res.sav")});
}

TEST(ResultFile, AFolderThatCannotBeWrittenKeepsTheOldTable) {
    tavolin::testutil::TempFolder folder;
    const QString file = folder.write(QStringLiteral("q/res.sav"), "a/1#1\r\n");
    // Only the folder loses its write permission, so no new file can be created in it, while the
    // table can still be read.
    QFile::setPermissions(QDir(folder.path()).filePath(QStringLiteral("q")),
                          QFile::ReadOwner | QFile::ExeOwner);
    ResultTable results = *readResultFile(file);
    results.enter({QStringLiteral("b"), 5, 5});
    tavolin::SharedFileUpdate update(file);
    const bool written = update.apply([&](const auto&) {
        return std::optional(resultFileBytes(results));
    }) == tavolin::SharedFileUpdate::Result::Stored;
    const QString error = update.lastError();
    // The permission is given back before any check can end the test, so that the temporary folder
    // can be cleaned up.
    QFile::setPermissions(QDir(folder.path()).filePath(QStringLiteral("q")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Some accounts, such as root, are not held back by folder permissions; the write then
    // succeeds and there is no failure to look at.
    if (written) GTEST_SKIP() << "running as a user who may write anywhere";
    EXPECT_FALSE(error.isEmpty());
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("a/1#1\r\n"));
}

struct PointsCase {
    int attempt;
    int points;
};

class Points : public ::testing::TestWithParam<PointsCase> {};

// Each step halves the points already rounded: 10, 5, 2.5 to 2, 1, 0.5 to 0. Halving without
// rounding in between would reach 0.625 at the fifth attempt, which rounds to 1 and not to 0.
TEST_P(Points, HalvedPerWrongAttemptWithHalvesToEven) {
    EXPECT_EQ(pointsForAttempt(GetParam().attempt), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Attempts, Points,
                         ::testing::Values(PointsCase{1, 10}, PointsCase{2, 5}, PointsCase{3, 2},
                                           PointsCase{4, 1}, PointsCase{5, 0}, PointsCase{9, 0}));

TEST(QuizScore, FirstQuestionLineReadsZero) {
    QuizScore score;
    score.startQuestion();
    EXPECT_EQ(score.line(), QStringLiteral("Асуудал  1\r\nТанай дүн - 0 (0.00 %)"));
    EXPECT_EQ(score.answeredRight(3), 2);
    score.startQuestion();
    EXPECT_EQ(score.answeredRight(1), 10);
    score.startQuestion();
    // A question counts toward the possible points as soon as it starts: 2+10 = 12 out of 3 × 10
    // is 40 %, although the third is not yet answered.
    EXPECT_EQ(score.line(), QStringLiteral("Асуудал  3\r\nТанай дүн - 12 (40.00 %)"));
}

}  // namespace
