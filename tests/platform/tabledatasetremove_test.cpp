// Deleting records: TableDataset::remove.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "platform/contentpaths.h"
#include "platform/tabledataset.h"
#include "support/testfiles.h"

namespace tavolin {
namespace {

// Each test starts with the committed records a, b and c. stored() reads them through a new
// dataset, so it shows what the file holds and not what the tested dataset remembers.
class TableDatasetRemoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ContentPaths::setCurrent(folder.path());
        store = folder.path() + "/data/usr";
        QString error;
        ASSERT_TRUE(TableDataset::createTable(store, "usr1", {{"login", "TEXT"}}, &error));
        TableDataset data;
        ASSERT_TRUE(data.open(store, "usr1"));
        for (const char* login : {"a", "b", "c"}) {
            ASSERT_TRUE(data.insert() && data.setValue("login", QString::fromUtf8(login)) &&
                        data.post());
        }
    }

    QStringList stored() {
        TableDataset data;
        QStringList logins;
        // This marker is no login used here, so a store that cannot be opened is not mistaken for
        // an empty one.
        if (!data.open(store, "usr1")) return {"<unreadable>"};
        for (bool more = data.first(); more; more = data.next())
            logins << data.asString("login");
        return logins;
    }

    testutil::TempFolder folder;
    QString store;
};

TEST_F(TableDatasetRemoveTest, DeletesTheCurrentRecordAndStandsOnTheNext) {
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    ASSERT_TRUE(data.next());
    // Removing b from a, b, c makes c current. Removing c then leaves no next record, so the
    // cursor falls back to a.
    ASSERT_TRUE(data.remove()) << data.lastError().toStdString();
    EXPECT_EQ(data.recordCount(), 2);
    EXPECT_EQ(data.asString("login"), QStringLiteral("c"));
    ASSERT_TRUE(data.remove());
    EXPECT_EQ(data.asString("login"), QStringLiteral("a"));  // the new last one
    EXPECT_EQ(stored(), QStringList{"a"});
    ASSERT_TRUE(data.remove());
    EXPECT_TRUE(data.isEmpty());
    // With no current record, removing fails and sets an error.
    EXPECT_FALSE(data.remove());
    EXPECT_FALSE(data.lastError().isEmpty());
}

TEST_F(TableDatasetRemoveTest, ALockedStoreDeletesNothingAndKeepsTheRows) {
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    {
        // The block ends the handle and the query before removeDatabase(), as Qt warns about a
        // connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "remove.lock");
        db.setDatabaseName(store);
        ASSERT_TRUE(db.open());
        QSqlQuery lock(db);
        ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
        EXPECT_FALSE(data.remove());
        EXPECT_FALSE(data.lastError().isEmpty());
        EXPECT_EQ(data.recordCount(), 3);
        EXPECT_EQ(data.asString("login"), QStringLiteral("a"));
        // The lock has to go before stored() opens the store, which would otherwise fail.
        lock.exec("ROLLBACK");
        db.close();
    }
    QSqlDatabase::removeDatabase("remove.lock");
    EXPECT_EQ(stored(), (QStringList{"a", "b", "c"}));
}

}  // namespace
}  // namespace tavolin
