// Reading the statistics of a sub-part from the pupil's register fields, and
// the statistics topic list.

#include "course/statisticsmodel.h"

#include <gtest/gtest.h>

#include "exercises/resultfield.h"
#include "platform/contentpaths.h"
#include "platform/textcodec.h"
#include "support/testfiles.h"

using tavolin::DictationField;
using tavolin::ResultField;
using tavolin::StatisticsModel;
using tavolin::StatisticsTopics;
using tavolin::StatTopic;
using tavolin::TopicDetail;

namespace {

// One checked item: the grade given to one exercise of one topic.
struct Stored {
    int topic, exercise, grade;
};

// A field as the runs write it: one store per checked item, in order.
QString written(std::initializer_list<Stored> grades) {
    // Each result is stored into the field produced by the previous one, so order matters: storing
    // {3, 1, 2} and then {3, 1, 5} leaves grade 5 for that exercise.
    QString field;
    for (const Stored& s : grades)
        field = ResultField::store(field, s.topic, s.exercise, s.grade);
    return field;
}

// Builds the dictation field in the same way, from the numbers of the dictations done.
QString dictationsWritten(std::initializer_list<int> numbers) {
    QString field;
    for (int n : numbers)
        field = DictationField::add(field, n);
    return field;
}

// One input for StatisticsModel::detail and the result expected from it; the name becomes part of
// the test's name.
struct DetailCase {
    const char* name;
    // The register fields for exercises, control items and dictations, in that order.
    QString e, c, d;
    // The topic to show, then how many exercises, control items and dictations exist. These
    // counts, not the stored results, decide how many bars and marks appear.
    int topic, exercises, controls, dictations;
    // Listed as exercise bars, control bars, average and dictation marks. A bar of 0 means not
    // done.
    TopicDetail shown;
};

class TopicDetailTest : public ::testing::TestWithParam<DetailCase> {};

TEST_P(TopicDetailTest, FieldsGiveTheBarsAverageAndMarks) {
    const DetailCase& k = GetParam();
    EXPECT_EQ(
        StatisticsModel::detail(k.e, k.c, k.d, k.topic, k.exercises, k.controls, k.dictations),
        k.shown);
}

// Bars of 0 stay out of the average: grades 5 and 4 with a third exercise not done give 4.5, which
// rounds to 4. The hand-written field adds up to 21 over six exercises, so 3.5 becomes 4. In the
// last case 18 exercises are cut to 15, 9 control items to 6 and 25 dictations to 20. The grade 2
// of exercise 16 is then neither drawn nor averaged; counting it would give 3.5, hence 4 instead
// of 5.
INSTANTIATE_TEST_SUITE_P(
    Statistics, TopicDetailTest,
    ::testing::Values(
        DetailCase{"FiveFourAndNotDoneAverageFour",
                   written({{5, 1, 5}, {5, 2, 4}, {7, 1, 3}}),
                   "",
                   "",
                   5,
                   3,
                   0,
                   0,
                   {{5, 4, 0}, {}, 4, {}}},
        DetailCase{"HalfRoundsToTheEvenNeighbourUpwards",
                   "t2^/1;4/2;3/3;4/4;3/5;3/6;4^",
                   "",
                   "",
                   2,
                   6,
                   0,
                   0,
                   {{4, 3, 4, 3, 3, 4}, {}, 4, {}}},
        DetailCase{"OtherTopicsResultsAreNotShown",
                   written({{12, 1, 5}, {1, 2, 3}}),
                   written({{12, 1, 4}}),
                   "",
                   1,
                   2,
                   1,
                   0,
                   {{0, 3}, {0}, 3, {}}},
        DetailCase{"RecheckedExerciseShowsItsLastGrade",
                   written({{3, 1, 2}, {3, 1, 5}}),
                   "",
                   "",
                   3,
                   1,
                   0,
                   0,
                   {{5}, {}, 5, {}}},
        DetailCase{"ControlItemsHaveBarsButNoAverage",
                   "",
                   written({{4, 2, 5}, {4, 1, 2}}),
                   "",
                   4,
                   0,
                   3,
                   0,
                   {{}, {2, 5, 0}, 0, {}}},
        DetailCase{"NoResultsAllNotDone", "", "", "", 6, 2, 1, 2, {{0, 0}, {0}, 0, {false, false}}},
        DetailCase{"UncheckableExerciseCountsAsNotDone",
                   written({{8, 1, 0}, {8, 2, 1}, {8, 3, 4}}),
                   "",
                   "",
                   8,
                   3,
                   0,
                   0,
                   {{0, 0, 4}, {}, 4, {}}},
        DetailCase{"DictationThreeMarksOnlyTheThird",
                   "",
                   "",
                   dictationsWritten({3}),
                   1,
                   0,
                   0,
                   4,
                   {{}, {}, 0, {false, false, true, false}}},
        DetailCase{"DictationNumbersBeyondTheStoreAreIgnored",
                   "",
                   "",
                   dictationsWritten({5, 1, 9}),
                   1,
                   0,
                   0,
                   5,
                   {{}, {}, 0, {true, false, false, false, true}}},
        DetailCase{"NegativeTopicIsItsOwnRecord",
                   written({{-1, 1, 5}, {1, 1, 2}}),
                   "",
                   "",
                   -1,
                   1,
                   0,
                   0,
                   {{5}, {}, 5, {}}},
        DetailCase{"CapsFifteenSixTwenty",
                   written({{2, 15, 5}, {2, 16, 2}}),
                   written({{2, 7, 3}}),
                   dictationsWritten({20, 21}),
                   2,
                   18,
                   9,
                   25,
                   {QList<int>(14, 0) << 5, QList<int>(6, 0), 5, QList<bool>(19, false) << true}}),
    [](const auto& detailCase) { return std::string(detailCase.param.name); });

// Rounding halves upwards would turn 4.5 into 5 and 2.5 into 3, so the first and third checks pin
// down the even rule; 3.5 gives 4 either way. A list of zeros has nothing to average and yields 0.
TEST(StatisticsAverage, RoundsHalvesToEven) {
    EXPECT_EQ(StatisticsModel::average({5, 4}), 4);     // 4.5
    EXPECT_EQ(StatisticsModel::average({3, 4}), 4);     // 3.5
    EXPECT_EQ(StatisticsModel::average({2, 3}), 2);     // 2.5
    EXPECT_EQ(StatisticsModel::average({5, 5, 4}), 5);  // 4.67
    EXPECT_EQ(StatisticsModel::average({2, 2, 3}), 2);  // 2.33
    EXPECT_EQ(StatisticsModel::average({0, 0}), 0);
}

TEST(StatisticsWorkedOn, ExactTopicNumberInEitherField) {
    // The field holds topic 12, whose digits include both 1 and 2. Searching for the bare digits
    // would wrongly report those topics as worked on.
    const QString e = written({{12, 1, 5}});
    EXPECT_FALSE(StatisticsModel::workedOn(e, "", 1));
    EXPECT_FALSE(StatisticsModel::workedOn(e, "", 2));
    EXPECT_TRUE(StatisticsModel::workedOn(e, "", 12));
    EXPECT_TRUE(StatisticsModel::workedOn("", written({{1, 2, 3}}), 1));
    // Empty fields must not be taken for a record of topic 0.
    EXPECT_FALSE(StatisticsModel::workedOn("", "", 0));
}

TEST(StatisticsPictures, NamesFollowTheGrade) {
    EXPECT_EQ(StatisticsModel::barPicture(4), "./images/stat/col4.bmp");
    EXPECT_EQ(StatisticsModel::barPicture(0), "./images/stat/col0.bmp");
    // Grade 1 shares the picture of grade 0, in line with the detail case where a stored 1 counts
    // as not done.
    EXPECT_EQ(StatisticsModel::barPicture(1), "./images/stat/col0.bmp");
    EXPECT_EQ(StatisticsModel::averagePicture(3), "./images/stat/s3.bmp");
    EXPECT_EQ(StatisticsModel::dictationPicture(true), "./images/stat/c2.bmp");
    EXPECT_EQ(StatisticsModel::dictationPicture(false), "./images/stat/c0.bmp");
    // Here the number is the sub-part, not a grade. The list and the detail view have separate
    // backgrounds, start2 and start1.
    EXPECT_EQ(StatisticsModel::listBackground(2), "./images/stat/start2_2.bmp");
    EXPECT_EQ(StatisticsModel::detailBackground(3), "./images/stat/start1_3.bmp");
}

TEST(StatisticsCaption, CutAfterThirtySevenCharacters) {
    // The limit counts characters, not bytes: this letter takes two bytes in UTF-8. A 38th
    // character is replaced by three dots, so a shortened caption is 40 characters long.
    const QString exact(37, QChar(u'ү'));
    EXPECT_EQ(StatisticsModel::shortCaption(exact), exact);
    EXPECT_EQ(StatisticsModel::shortCaption(exact + "x"), exact + "...");
}

// ---------------------------------------------------------------- topic list

TEST(StatisticsTopics, NumberThenCaptionAfterTheFirstSlash) {
    // Only the first slash separates, so the second line keeps "А/Б: 3" as its caption. Negative
    // numbers are accepted, and the blank line at the end does not make the list fail.
    const auto list = StatisticsTopics::parse("1/Буряад үсэгүүд\r\n12/А/Б: 3\r\n-1/Оролто\r\n\r\n");
    EXPECT_TRUE(list.ok);
    const QList<StatTopic> expected{{1, "Буряад үсэгүүд"}, {12, "А/Б: 3"}, {-1, "Оролто"}};
    EXPECT_EQ(list.topics, expected);
}

TEST(StatisticsTopics, AMalformedLineStopsTheListKeepingEarlierLines) {
    // The three ways a line can fail: text where the number belongs, no slash at all, and nothing
    // before the slash.
    for (const char* bad : {"нэгэ/Topic", "Topic without number", "/No number"}) {
        const auto list = StatisticsTopics::parse(QString("3/Three\n") + bad + "\n4/Four\n");
        EXPECT_FALSE(list.ok) << bad;
        // Stops here if the size is wrong, since the next line indexes the list. Topic 4 must be
        // absent although its own line is well formed.
        ASSERT_EQ(list.topics.size(), 1) << bad;
        EXPECT_EQ(list.topics[0], (StatTopic{3, "Three"}));
    }
}

TEST(StatisticsTopics, ReadsTheSubPartsFileInCodePage1251) {
    tavolin::testutil::TempFolder folder;
    tavolin::ContentPaths::setCurrent(folder.path());
    // The sub-part number picks the file, so read(2) looks for TREE2. Letters such as ү, ө and һ
    // are not in standard code page 1251, so the round trip also relies on the codec's own mapping
    // for them.
    folder.write("Data/st/TREE2.sav", *tavolin::text::encode("7/Үгын һөөр\r\n9/Өөр\r\n"));
    const auto list = StatisticsTopics::read(2);
    EXPECT_TRUE(list.ok);
    const QList<StatTopic> expected{{7, "Үгын һөөр"}, {9, "Өөр"}};
    EXPECT_EQ(list.topics, expected);

    // There is no file for sub-part 3: the result is a failed, empty list rather than topics left
    // from the previous read.
    const auto missing = StatisticsTopics::read(3);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.topics.isEmpty());
}

}  // namespace
