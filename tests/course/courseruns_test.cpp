// Storing a checked item's grade in the pupil's record, and the grades of a run.

#include "course/courseruns.h"

#include <gtest/gtest.h>

#include "exercises/controlsummary.h"
#include "platform/tabledataset.h"
#include "support/testfiles.h"

using tavolin::ResultEntry;
using tavolin::RunGrades;
using tavolin::StoreOutcome;
using tavolin::storeResult;
using tavolin::TableDataset;

namespace {

class StoreResultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = folder.path() + "/usr";
        QString error;
        ASSERT_TRUE(TableDataset::createTable(
            file, "usr1", {{"login", "TEXT"}, {"e1", "TEXT"}, {"c1", "TEXT"}, {"e2", "TEXT"}},
            &error))
            << error.toStdString();
        ASSERT_TRUE(usr.open(file, "usr1"));
        for (const char* login : {"tuyana", "bair"}) {
            ASSERT_TRUE(usr.insert());
            usr.setValue("login", QString::fromLatin1(login));
            usr.setValue("e1", "t2^/1;3^");
            ASSERT_TRUE(usr.post());
        }
        ASSERT_TRUE(usr.setFilter("login", "bair"));
        ASSERT_EQ(usr.recordCount(), 1);
    }

    // What another reader of the store file sees.
    QString storedField(const QString& login, const QString& field) {
        TableDataset other;
        EXPECT_TRUE(other.open(file, "usr1"));
        other.setFilter("login", login);
        return other.asString(field);
    }

    static ResultEntry entry(int topic, bool control, int number, int grade) {
        ResultEntry e;
        e.subPart = 1;
        e.topic = topic;
        e.control = control;
        e.number = number;
        e.grade = grade;
        return e;
    }

    tavolin::testutil::TempFolder folder;
    QString file;
    TableDataset usr;
};

TEST_F(StoreResultTest, ExerciseGradeIsCommittedIntoThePupilsField) {
    const StoreOutcome outcome = storeResult(usr, true, entry(5, false, 1, 5));
    ASSERT_TRUE(outcome.stored()) << outcome.error.toStdString();
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;3^t5^/1;5^");
    EXPECT_EQ(storedField("tuyana", "e1"), "t2^/1;3^");  // nobody else's record
}

TEST_F(StoreResultTest, ControlItemGoesIntoTheControlField) {
    ASSERT_TRUE(storeResult(usr, true, entry(8, true, 3, 4)).stored());
    EXPECT_EQ(storedField("bair", "c1"), "t8^/3;4^");
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;3^");
}

TEST_F(StoreResultTest, RecheckingReplacesOnlyThatEntry) {
    ASSERT_TRUE(storeResult(usr, true, entry(2, false, 12, 4)).stored());
    ASSERT_TRUE(storeResult(usr, true, entry(2, false, 1, 5)).stored());
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;5/12;4^");
}

TEST_F(StoreResultTest, NobodySignedInStoresNothing) {
    EXPECT_EQ(storeResult(usr, false, entry(5, false, 1, 5)).kind, StoreOutcome::Kind::NoPupil);
    ASSERT_TRUE(usr.setFilter("login", "nobody"));
    EXPECT_EQ(storeResult(usr, true, entry(5, false, 1, 5)).kind, StoreOutcome::Kind::NoPupil);
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;3^");
    TableDataset closed;
    EXPECT_EQ(storeResult(closed, true, entry(5, false, 1, 5)).kind, StoreOutcome::Kind::NoPupil);
}

TEST_F(StoreResultTest, AFieldTheRegisterLacksFailsAndSaysSo) {
    ResultEntry e = entry(5, false, 1, 5);
    e.subPart = 3;  // no e3 in this register
    const StoreOutcome outcome = storeResult(usr, true, e);
    EXPECT_EQ(outcome.kind, StoreOutcome::Kind::Failed);
    EXPECT_FALSE(tavolin::notStoredMessage(outcome).isEmpty());
    EXPECT_EQ(usr.state(), TableDataset::State::Browse);
}

TEST(ResultFieldName, ExercisesAndControlTests) {
    EXPECT_EQ(tavolin::resultFieldName(false, 3), "e3");
    EXPECT_EQ(tavolin::resultFieldName(true, 1), "c1");
}

TEST(RunGrades, ItemsWithoutAGradeDoNotCountInTheSummary) {
    RunGrades grades;
    grades.set(0, 5);
    grades.set(2, 4);
    grades.set(3, 4);
    EXPECT_EQ(grades.upTo(3), (QList<int>{5, 4, 4}));
    EXPECT_EQ(grades.upTo(0), (QList<int>{5}));
    EXPECT_EQ(tavolin::controlAverage(grades.upTo(3)), 4);
    grades.set(0, 3);
    grades.unset(2);
    EXPECT_EQ(grades.upTo(3), (QList<int>{3, 4}));
}

TEST(RunGrades, KeepsMoreThanTwentyOneItems) {
    RunGrades grades;
    for (int i = 0; i < 30; ++i)
        grades.set(i, 2 + i % 4);
    EXPECT_EQ(grades.upTo(29).size(), 30);
}

}  // namespace
