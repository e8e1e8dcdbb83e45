// Storing a checked item's grade in the pupil's record, and the grades of a run.

#include "course/courseruns.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include "exercises/controlsummary.h"

#include "platform/tabledataset.h"
#include "shell/pendingwrites.h"
#include "support/testfiles.h"

using tavolin::ResultEntry;
using tavolin::RunGrades;
using tavolin::StoreOutcome;
using tavolin::storeResult;
using tavolin::TableDataset;

namespace {

// Gives each test a fresh register file with two pupils, tuyana and bair, and leaves usr filtered
// to bair as if he had signed in. A result field holds topics in the form "t2^/1;3^": topic 2,
// item 1, grade 3. More items of a topic follow before the closing mark, as in "t2^/1;5/12;4^".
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
        // The filter must leave exactly one record, since that is where storeResult writes. The
        // other pupil stays in the file to show that her record is not touched.
        ASSERT_TRUE(usr.setFilter("login", "bair"));
        ASSERT_EQ(usr.recordCount(), 1);
        // The queue of waiting writes is shared by the whole program. A grade left there by one
        // test would otherwise be stored or counted in the next.
        tavolin::pendingWrites().clear();
    }
    void TearDown() override { tavolin::pendingWrites().clear(); }

    // What another reader of the store file sees.
    QString storedField(const QString& login, const QString& field) {
        // A dataset of its own reads from the file, so a value that exists only in the memory of
        // usr does not pass for stored.
        TableDataset other;
        EXPECT_TRUE(other.open(file, "usr1"));
        other.setFilter("login", login);
        return other.asString(field);
    }

    // The subpart is fixed at 1, so grades go to e1, or to c1 for control items, unless a test
    // changes it.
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
    // The control field starts empty, so the topic is created there, while e1 keeps its old value.
    ASSERT_TRUE(storeResult(usr, true, entry(8, true, 3, 4)).stored());
    EXPECT_EQ(storedField("bair", "c1"), "t8^/3;4^");
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;3^");
}

TEST_F(StoreResultTest, RecheckingReplacesOnlyThatEntry) {
    // Item 12 is stored first so that replacing item 1 can be seen not to hit the number that
    // merely begins with 1.
    ASSERT_TRUE(storeResult(usr, true, entry(2, false, 12, 4)).stored());
    ASSERT_TRUE(storeResult(usr, true, entry(2, false, 1, 5)).stored());
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;5/12;4^");
}

TEST_F(StoreResultTest, NobodySignedInStoresNothing) {
    // Three cases count as no pupil: the signed-in flag is false although a record is selected,
    // the filter finds no record, or the dataset is not open.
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
    // A failed store must not leave the record in editing, or the next one would start from a
    // half-made change.
    EXPECT_EQ(usr.state(), TableDataset::State::Browse);
}

// Another program that holds the register's write lock until it is released.
class RegisterLock {
  public:
    explicit RegisterLock(const QString& file) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would hold nothing until its
        // first write, and the grade under test would go through.
        EXPECT_TRUE(QSqlQuery(db).exec("BEGIN IMMEDIATE"));
    }
    ~RegisterLock() { release(); }
    void release() {
        // Tests may release the lock early, and the destructor then calls this again.
        if (released_) return;
        released_ = true;
        {
            // The handle and the query live in an inner block because Qt requires them gone before
            // removeDatabase. The false keeps a closed connection from being opened again.
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            QSqlQuery(db).exec("ROLLBACK");
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

  private:
    QString name_ = "test.registerlock";
    bool released_ = false;
};

TEST_F(StoreResultTest, AGradeStoredElsewhereSinceSignInIsKept) {
    // Computer B signs in to the same record and stores exercise 2 after
    // computer A read the record; A's grade of exercise 1 must not undo it.
    TableDataset otherComputer;
    ASSERT_TRUE(otherComputer.open(file, "usr1"));
    ASSERT_TRUE(otherComputer.setFilter("login", "bair"));
    ASSERT_TRUE(storeResult(otherComputer, true, entry(5, false, 2, 4)).stored());
    // At this point usr still holds the field as it was before the other computer's store. The
    // grade has to be merged into what the file holds now, which is why item 2 stands before item
    // 1: new items go at the end.
    ASSERT_TRUE(storeResult(usr, true, entry(5, false, 1, 5)).stored());
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;3^t5^/2;4/1;5^");
    EXPECT_EQ(usr.asString("e1"), "t2^/1;3^t5^/2;4/1;5^");  // A now shows what is stored
    // The same in the other direction: this dataset has not seen item 1, and its store must keep
    // it.
    ASSERT_TRUE(storeResult(otherComputer, true, entry(7, false, 1, 3)).stored());
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;3^t5^/2;4/1;5^t7^/1;3^");
}

TEST_F(StoreResultTest, AGradeHeldBackByALockWaitsAndIsStoredAtTheNextCheck) {
    RegisterLock lock(file);
    const StoreOutcome held = storeResult(usr, true, entry(5, false, 1, 5));
    EXPECT_EQ(held.kind, StoreOutcome::Kind::Waiting);
    // The outcome tells a busy file, which is worth another try, from a failure that waiting does
    // not cure.
    EXPECT_EQ(held.failure, TableDataset::Failure::Busy);
    // A second check while still locked queues behind the first.
    EXPECT_EQ(storeResult(usr, true, entry(5, false, 1, 2)).kind, StoreOutcome::Kind::Waiting);
    EXPECT_EQ(tavolin::pendingWrites().waiting(), 2);
    lock.release();

    // This store first writes the two waiting grades, then its own. Item 1 gets 5, then 2 replaces
    // it, and item 2 is added with 4.
    ASSERT_TRUE(storeResult(usr, true, entry(5, false, 2, 4)).stored());
    // In order: exercise 1 ends with its later grade 2.
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;3^t5^/1;2/2;4^");
    EXPECT_EQ(tavolin::pendingWrites().waiting(), 0);
}

TEST_F(StoreResultTest, AGradeHeldBackIsStoredWhenThePupilLeaves) {
    {
        RegisterLock lock(file);
        ASSERT_EQ(storeResult(usr, true, entry(5, false, 1, 5)).kind, StoreOutcome::Kind::Waiting);
        // With the lock still held the retry returns a text for the user and keeps the grade in
        // the queue. After the block has released the lock, the next retry stores it and returns
        // an empty text.
        const QString message = tavolin::retryBeforeLeaving(usr);
        EXPECT_TRUE(message.contains("занят")) << message.toStdString();
    }
    EXPECT_EQ(tavolin::retryBeforeLeaving(usr), "");
    EXPECT_EQ(storedField("bair", "e1"), "t2^/1;3^t5^/1;5^");
}

TEST_F(StoreResultTest, MessagesOnStoreTroubleAreTheCoursesWordsWithoutAPath) {
    {
        RegisterLock lock(file);
        const StoreOutcome held = storeResult(usr, true, entry(5, false, 1, 5));
        const QString message = tavolin::notStoredMessage(held);
        EXPECT_TRUE(message.contains("занят другой программой")) << message.toStdString();
        EXPECT_FALSE(message.contains(folder.path())) << message.toStdString();
    }
    // Drops the grade held back by the lock, so the second half deals with the read-only file
    // alone.
    tavolin::pendingWrites().clear();
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
    const StoreOutcome refused = storeResult(usr, true, entry(5, false, 1, 5));
    // Write access is given back before the checks, so the file can be removed with its folder
    // whatever they find.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(refused.kind, StoreOutcome::Kind::Failed);
    const QString message = tavolin::notStoredMessage(refused);
    EXPECT_TRUE(message.contains("только для чтения")) << message.toStdString();
    EXPECT_FALSE(message.contains(folder.path())) << message.toStdString();
    EXPECT_FALSE(message.contains("store")) << message.toStdString();
}

TEST(ResultFieldName, ExercisesAndControlTests) {
    // The letter tells exercises from control tests and the number is the subpart.
    EXPECT_EQ(tavolin::resultFieldName(false, 3), "e3");
    EXPECT_EQ(tavolin::resultFieldName(true, 1), "c1");
}

TEST(RunGrades, ItemsWithoutAGradeDoNotCountInTheSummary) {
    RunGrades grades;
    grades.set(0, 5);
    grades.set(2, 4);
    grades.set(3, 4);
    // The limit is included and item 1 has no grade, so three grades come back for indexes 0 to 3.
    // Their average is 13 / 3, which gives 4; counting the gap as zero would give 13 / 4, about 3.
    EXPECT_EQ(grades.upTo(3), (QList<int>{5, 4, 4}));
    EXPECT_EQ(grades.upTo(0), (QList<int>{5}));
    EXPECT_EQ(tavolin::controlAverage(grades.upTo(3)), 4);
    grades.set(0, 3);
    // Removing a grade makes the item a gap again, leaving items 0 and 3.
    grades.unset(2);
    EXPECT_EQ(grades.upTo(3), (QList<int>{3, 4}));
}

TEST(RunGrades, KeepsMoreThanTwentyOneItems) {
    RunGrades grades;
    // Grades run through 2 to 5 over indexes 0 to 29, and all thirty must come back.
    for (int i = 0; i < 30; ++i)
        grades.set(i, 2 + i % 4);
    EXPECT_EQ(grades.upTo(29).size(), 30);
}

}  // namespace
