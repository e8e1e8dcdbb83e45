/*
 * Writes records into a real table on disk and reads them back as an ExerciseRecord, to fix how
 * stored values become fields. The fixture creates and opens the table, add posts one record, and
 * read then takes the record the table stands on. The central distinction is between a field that
 * is merely empty, which reads as a default, and one that is absent or has the wrong kind of
 * value, which is also listed as unreadable.
 */
#include "exercises/exerciserecord.h"

#include <gtest/gtest.h>

#include "platform/tabledataset.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

// An exercise table as the store holds it, in a throw-away program folder.
class ExerciseStore : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = folder_.path() + QStringLiteral("/data/ex");
        QString error;
        ASSERT_TRUE(TableDataset::createTable(file_, QStringLiteral("ex1"),
                                              {{"Num", "INTEGER"},
                                               {"theme", "INTEGER"},
                                               {"control", "INTEGER"},
                                               {"exType", "INTEGER"},
                                               {"Task", "TEXT"},
                                               {"Vars", "TEXT"},
                                               {"Answear", "TEXT"},
                                               {"Score", "INTEGER"}},
                                              &error))
            << error.toStdString();
        ASSERT_TRUE(table_.open(file_, QStringLiteral("ex1"))) << table_.lastError().toStdString();
    }

    // Leaves the table on the record just posted, which is what read relies on in the tests. A
    // failed ASSERT here ends only this helper, not the calling test, which goes on and reports
    // its own failures.
    void add(const QList<QPair<QString, QVariant>>& values) {
        ASSERT_TRUE(table_.insert());
        for (const auto& [name, value] : values)
            ASSERT_TRUE(table_.setValue(name, value));
        ASSERT_TRUE(table_.post()) << table_.lastError().toStdString();
    }

    // The folder is declared first and so destroyed last, after table_ has let go of the files
    // inside it.
    testutil::TempFolder folder_;
    QString file_;
    TableDataset table_;
};

}  // namespace

TEST_F(ExerciseStore, ReadsEveryFieldOfTheCurrentRecord) {
    add({{"Num", 3},
         {"theme", 7},
         {"control", 255},
         {"exType", 2},
         {"Task", QStringLiteral("Үсэгүүдые табиха.\r\n")},
         {"Vars", QStringLiteral("*дэр")},
         {"Answear", QStringLiteral("Үдэр")},
         {"Score", 1}});
    const ExerciseRecord r = ExerciseRecord::read(table_);
    EXPECT_EQ(r.Num, 3);
    // The column holds an integer, but the record keeps the theme as text.
    EXPECT_EQ(r.theme, QStringLiteral("7"));
    EXPECT_EQ(r.control, 255);
    EXPECT_TRUE(r.isControl());
    EXPECT_EQ(r.exType, 2);
    EXPECT_EQ(r.Task, QStringLiteral("Үсэгүүдые табиха.\r\n"));
    EXPECT_EQ(r.Vars, QStringLiteral("*дэр"));
    EXPECT_EQ(r.Answear, QStringLiteral("Үдэр"));
    EXPECT_EQ(r.Score, 1);
    EXPECT_TRUE(r.unreadable.isEmpty()) << r.unreadable.join(',').toStdString();
}

TEST_F(ExerciseStore, AnEmptyScoreGivesNoPoints) {
    // Score, Vars and Answear are left unset. An empty field is still readable: the number becomes
    // 0, the text becomes empty, and unreadable stays empty.
    add({{"Num", 1}, {"theme", 0}, {"control", 0}, {"exType", 15}, {"Task", "x"}});
    const ExerciseRecord r = ExerciseRecord::read(table_);
    EXPECT_FALSE(r.isControl());
    EXPECT_EQ(r.Score, 0);  // so the ratio grade fails to 2 (gradeByRatio)
    EXPECT_TRUE(r.Vars.isEmpty());
    EXPECT_TRUE(r.unreadable.isEmpty());
}

TEST_F(ExerciseStore, AScoreThatIsNotANumberIsUnreadable) {
    // The value is 0 as with an empty score, so the number alone cannot tell the two cases apart;
    // callers have to ask canRead.
    add({{"Num", 1}, {"exType", 2}, {"Score", QStringLiteral("many")}});
    const ExerciseRecord r = ExerciseRecord::read(table_);
    EXPECT_EQ(r.Score, 0);
    EXPECT_FALSE(r.canRead(QStringLiteral("Score")));
    // canRead ignores case as well, so a caller's spelling need not match the column's.
    EXPECT_FALSE(r.canRead(QStringLiteral("score")));
    EXPECT_TRUE(r.canRead(QStringLiteral("exType")));
}

TEST(ExerciseRecordRead, AStoreWithoutAFieldReadsTheOthers) {
    testutil::TempFolder folder;
    const QString file = folder.path() + QStringLiteral("/data/ex");
    QString error;
    // This table has just two columns, which is why the test makes its own instead of using the
    // fixture. The names are spelt in three ways: exType here, extype when writing, and again
    // exType in the record.
    ASSERT_TRUE(TableDataset::createTable(file, QStringLiteral("ex2"),
                                          {{"exType", "INTEGER"}, {"task", "TEXT"}}, &error));
    TableDataset table;
    ASSERT_TRUE(table.open(file, QStringLiteral("ex2")));
    ASSERT_TRUE(table.insert());
    table.setValue(QStringLiteral("extype"), 9);
    table.setValue(QStringLiteral("TASK"), QStringLiteral("Зүб мэдүүлэлнүүдые тэмдэглэхэ"));
    ASSERT_TRUE(table.post());
    const ExerciseRecord r = ExerciseRecord::read(table);
    EXPECT_EQ(r.exType, 9);  // field names are matched without regard to case
    EXPECT_EQ(r.Task, QStringLiteral("Зүб мэдүүлэлнүүдые тэмдэглэхэ"));
    // A missing column does not stop the reading. It is recorded by name, while the two fields
    // that exist keep their values.
    for (const char* missing : {"Vars", "Answear", "Score", "Num", "theme", "control"})
        EXPECT_FALSE(r.canRead(QLatin1String(missing))) << missing;
}
