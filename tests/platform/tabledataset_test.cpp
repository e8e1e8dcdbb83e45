/*
 * Tests a cursor over one table of an SQLite store file: opening, filtering, sorting, moving,
 * editing and failing. The fixture builds two real stores in a temporary folder, and the helpers
 * fill them through a dataset of their own, so a test's dataset reads what went through the file.
 * A change runs from insert() or edit() through setValue() to post() or cancel(), and a second
 * dataset often confirms what was committed. Failures are provoked on the real file, by permission
 * bits, by a competing connection or by removing it, and the tests then check that rows and
 * pending edits survive.
 */
#include "platform/tabledataset.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

#include "platform/contentpaths.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

using Columns = QList<QPair<QString, QString>>;

// Pairs of column name and SQL declaration, as createTable() takes them. A user record added with
// just a login has a NULL password, an empty e1 and a control of 0; several tests depend on that
// difference between NULL and empty.
const Columns kUserColumns = {{"login", "TEXT"},
                              {"password", "TEXT"},
                              {"e1", "TEXT DEFAULT ''"},
                              {"control", "INTEGER NOT NULL DEFAULT 0"}};

// theme is TEXT although it holds topic numbers, so filters on it test the conversion between
// numbers and text. No column has a default.
const Columns kExerciseColumns = {
    {"Num", "INTEGER"}, {"theme", "TEXT"}, {"control", "INTEGER"}, {"Task", "TEXT"}};

std::string str(const QString& text) {
    return text.toStdString();
}

// Every value of `field` from the first record to the last.
QStringList column(TableDataset& data, const QString& field) {
    // This moves the dataset's cursor: afterwards it rests on the last record with eof() set,
    // because next() fails there without moving. first() returns false on an empty set, so the
    // list stays empty.
    QStringList values;
    for (bool more = data.first(); more; more = data.next())
        values << data.asString(field);
    return values;
}

// Another program holding the store's write lock until released.
class StoreLock {
  public:
    // An exclusive transaction keeps out readers as well as writers, so tests can make open() and
    // refresh() fail too, not just post(). The result is kept in held_ because a constructor
    // cannot use ASSERT_TRUE; the test must check held() before relying on the lock.
    explicit StoreLock(const QString& file) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kName);
        db.setDatabaseName(file);
        held_ = db.open() && QSqlQuery(db).exec("BEGIN EXCLUSIVE");
    }
    // A test that returns early through a failed assertion still gives up the lock here.
    ~StoreLock() { release(); }
    bool held() const { return held_; }
    void release() {
        // Makes a second call harmless: a test may release early, and the destructor then finds
        // the connection name gone.
        if (!QSqlDatabase::contains(kName))
            return;
        {
            // The handle lives in its own block because Qt requires that no QSqlDatabase copy or
            // query is alive when removeDatabase() runs; otherwise it warns that the connection is
            // still in use. The false argument fetches the connection without trying to open it.
            QSqlDatabase db = QSqlDatabase::database(kName, false);
            QSqlQuery(db).exec("ROLLBACK");
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }

  private:
    // One fixed connection name means one StoreLock at a time; a second would replace the first
    // one's connection.
    static constexpr const char* kName = "test.storelock";
    bool held_ = false;
};

// Gives each test fresh stores with empty usr1 and ex1 tables. The absolute paths in store and
// exercises name the same files as "./data/usr" and "./data/ex", which resolve against the content
// folder.
class TableDatasetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before a test opens a "./data/..." path, since that is looked up under the
        // current content folder.
        ContentPaths::setCurrent(folder.path());
        store = folder.path() + "/data/usr";
        exercises = folder.path() + "/data/ex";
        QString error;
        ASSERT_TRUE(TableDataset::createTable(store, "usr1", kUserColumns, &error)) << str(error);
        ASSERT_TRUE(TableDataset::createTable(exercises, "ex1", kExerciseColumns, &error))
            << str(error);
    }

    // Adds records through a dataset of their own; each post is committed.
    void add(const QString& file, const QString& table, const QList<QVariantMap>& records) {
        TableDataset data;
        // A failed assertion in this helper leaves only the helper, not the calling test; the
        // failure is still recorded. ASSERT_TRUE also needs a function returning void, which is
        // why add() returns nothing.
        ASSERT_TRUE(data.open(file, table)) << str(data.lastError());
        for (const QVariantMap& record : records) {
            ASSERT_TRUE(data.insert());
            // The map iterates by field name, not in the order written. Fields left out are not
            // set at all, so they take the table's default or NULL.
            for (auto it = record.begin(); it != record.end(); ++it) {
                ASSERT_TRUE(data.setValue(it.key(), it.value())) << str(data.lastError());
            }
            ASSERT_TRUE(data.post()) << str(data.lastError());
        }
    }

    // Records are posted in list order, which is the order an unsorted dataset shows them in.
    void addUsers(const QStringList& logins) {
        QList<QVariantMap> records;
        for (const QString& login : logins)
            records << QVariantMap{{"login", login}};
        add(store, "usr1", records);
    }

    // Five records belong to theme 5 and one to theme 7. Two share Num 2 as well, one of them with
    // control 255, so sorting and filtering by control give different results.
    void addExercises() {
        // Num, theme, control, Task; two records share Num 1 in topic 5.
        add(exercises, "ex1",
            {{{"Num", 3}, {"theme", "5"}, {"control", 0}, {"Task", "c"}},
             {{"Num", 1}, {"theme", "5"}, {"control", 0}, {"Task", "a1"}},
             {{"Num", 2}, {"theme", "5"}, {"control", 255}, {"Task", "k"}},
             {{"Num", 2}, {"theme", "5"}, {"control", 0}, {"Task", "b"}},
             {{"Num", 1}, {"theme", "5"}, {"control", 0}, {"Task", "a2"}},
             {{"Num", 1}, {"theme", "7"}, {"control", 0}, {"Task", "other"}}});
    }

    testutil::TempFolder folder;
    QString store;
    QString exercises;
};

// A filter compares whole values literally. The logins hold SQL quotes, LIKE and GLOB wildcards
// and values that a pattern would confuse: "50%" as a pattern would also find "500", and "a_c"
// would find "abc". They are distinct, so each must find exactly one record.
TEST_F(TableDatasetTest, FilterValuesMatchOnlyThemselves) {
    const QStringList logins = {"o'brien", "o''brien", "50%",  "5", "500",         "a_c", "abc",
                                "a*",      "ab",       "a?",   "a", "%",           "_",   "*",
                                "?",       "гүһө",     "ГҮҺӨ", "",  "x' OR '1'='1"};
    addUsers(logins);
    add(store, "usr1", {{{"password", "no login"}}});  // login stays NULL

    struct Case {
        QVariant value;
        QStringList expected;
    };
    QList<Case> cases;
    for (const QString& login : logins)
        cases << Case{login, {login}};
    // Patterns and near misses that must find nothing: "O'BRIEN" differs from "o'brien" only in
    // case, and "a " from "a" only by a trailing space. Values are compared exactly, although
    // field names ignore case.
    cases << Case{QString("a%"), {}} << Case{QString("a_"), {}} << Case{QString("O'BRIEN"), {}}
          << Case{QString("гүһ?"), {}} << Case{QString("ГҮҺ*"), {}} << Case{QString("a "), {}}
          << Case{QString(), {""}};  // a null QString is still text: the empty login

    TableDataset data;
    ASSERT_TRUE(data.open("./data/usr", "usr1")) << str(data.lastError());
    for (const Case& c : cases) {
        const std::string label = "filter value \"" + str(c.value.toString()) + "\"";
        ASSERT_TRUE(data.setFilter("login", c.value)) << label << ": " << str(data.lastError());
        EXPECT_EQ(column(data, "login"), c.expected) << label;
        // asString() alone may not tell a NULL login from an empty one, so the rows are walked
        // again to show that the filter "" did not pick up the record without a login.
        for (bool more = data.first(); more; more = data.next()) {
            EXPECT_FALSE(data.value("login").isNull()) << label;
        }
    }

    // An invalid QVariant asks for NULL, in contrast to the null QString above, which asks for
    // empty text.
    ASSERT_TRUE(data.setFilter("login", QVariant()));
    ASSERT_EQ(data.recordCount(), 1);
    EXPECT_TRUE(data.value("login").isNull());
    EXPECT_EQ(data.asString("password"), "no login");
}

TEST_F(TableDatasetTest, CombinedFiltersMustAllHold) {
    add(store, "usr1",
        {{{"login", "dorzho"}, {"password", "1'2"}},
         {{"login", "dorzho"}, {"password", "x"}},
         {{"login", "seseg"}, {"password", "1'2"}}});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));

    ASSERT_TRUE(data.setFilter({{"login", "dorzho"}, {"password", "1'2"}}));
    ASSERT_EQ(data.recordCount(), 1);
    EXPECT_EQ(data.asString("login"), "dorzho");
    EXPECT_EQ(data.asString("password"), "1'2");
    EXPECT_TRUE(data.isFiltered());

    // Each half of this filter matches a record, but no record has both, so joining the conditions
    // with OR would return two rows here instead of none.
    ASSERT_TRUE(data.setFilter({{"login", "seseg"}, {"password", "x"}}));
    EXPECT_TRUE(data.isEmpty());

    ASSERT_TRUE(data.clearFilter());
    EXPECT_FALSE(data.isFiltered());
    EXPECT_EQ(data.recordCount(), 3);
}

// The value given is brought to the column's type before comparing: the number 5 finds the text
// "5", and the text "0" finds the integer 0. Among the theme 5 records, control 0 leaves c, a1, b
// and a2, which sort by Num into a1, a2, b, c.
TEST_F(TableDatasetTest, NumbersMatchByTheFieldsType) {
    addExercises();
    TableDataset data;
    ASSERT_TRUE(data.open("./data/ex", "ex1"));
    // theme is a text field filtered with the topic number; control is an
    // integer field, here given as text.
    ASSERT_TRUE(data.setFilter({{"theme", 5}, {"control", QString("0")}}));
    ASSERT_TRUE(data.setSort("Num"));
    EXPECT_EQ(column(data, "Task"), QStringList({"a1", "a2", "b", "c"}));
    ASSERT_TRUE(data.setFilter({{"theme", QString("5")}, {"control", 255}}));
    EXPECT_EQ(column(data, "Task"), QStringList({"k"}));
}

// Store path, table and field names are accepted in whatever case the caller uses, while
// tableName() and fieldNames() report the spelling in the store.
TEST_F(TableDatasetTest, FieldNamesIgnoreCase) {
    addExercises();
    TableDataset data;
    ASSERT_TRUE(data.open("./DATA/Ex", "EX1")) << str(data.lastError());
    EXPECT_EQ(data.tableName(), "ex1");
    EXPECT_EQ(data.fieldNames(), QStringList({"Num", "theme", "control", "Task"}));
    ASSERT_TRUE(data.setFilter({{"THEME", "7"}, {"Control", 0}}));
    ASSERT_EQ(data.recordCount(), 1);
    EXPECT_TRUE(data.hasField("num"));
    EXPECT_TRUE(data.hasField("TASK"));
    EXPECT_FALSE(data.hasField("Answear"));
    EXPECT_EQ(data.asString("task"), "other");
    EXPECT_EQ(data.asString("Task"), "other");
    EXPECT_EQ(data.asInt("NUM"), 1);
    EXPECT_EQ(data.value("ConTrol").toInt(), 0);
    ASSERT_TRUE(data.setSort("nUm", Qt::DescendingOrder));
}

// A rejected filter or sort must leave the rows, the cursor and the current filter as they were.
TEST_F(TableDatasetTest, UnknownFieldFailsAndKeepsTheRows) {
    addExercises();
    TableDataset data;
    ASSERT_TRUE(data.open(exercises, "ex1"));
    ASSERT_TRUE(data.setFilter("theme", "5"));
    ASSERT_TRUE(data.next());

    // The valid theme condition must not be applied alone: the filter is refused as a whole, so
    // the five theme 5 records remain instead of the single theme 7 one.
    EXPECT_FALSE(data.setFilter({{"theme", "7"}, {"topic", "7"}}));
    EXPECT_TRUE(data.lastError().contains("topic")) << str(data.lastError());
    EXPECT_FALSE(data.setSort("Answear"));
    EXPECT_TRUE(data.lastError().contains("Answear"));
    EXPECT_EQ(data.recordCount(), 5);
    EXPECT_EQ(data.recNo(), 2);

    // Starts as true so that the check below proves the call cleared it. The typed getters return
    // 0 or "" for an unknown field, so ok is what separates that from a stored 0 or "".
    bool ok = true;
    EXPECT_FALSE(data.value("Score", &ok).isValid());
    EXPECT_FALSE(ok);
    EXPECT_EQ(data.asInt("Score", &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(data.asString("Score", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(data.lastError().contains("Score"));
}

TEST_F(TableDatasetTest, SortsBothWaysWithEqualKeysInTheOrderAdded) {
    addExercises();
    TableDataset data;
    ASSERT_TRUE(data.open(exercises, "ex1"));
    ASSERT_TRUE(data.setFilter({{"theme", "5"}}));
    EXPECT_EQ(column(data, "Task"), QStringList({"c", "a1", "k", "b", "a2"}));
    ASSERT_TRUE(data.setSort("Num", Qt::AscendingOrder));
    EXPECT_EQ(column(data, "Task"), QStringList({"a1", "a2", "k", "b", "c"}));
    ASSERT_TRUE(data.setSort("Num", Qt::DescendingOrder));
    // Ties are not reversed with the direction. The added order is c3, a1, k2, b2, a2 with Num 1
    // for both a records; simply reversing the ascending list would give c, b, k, a2, a1.
    EXPECT_EQ(column(data, "Task"), QStringList({"c", "k", "b", "a1", "a2"}));
    ASSERT_TRUE(data.clearSort());
    EXPECT_EQ(column(data, "Task"), QStringList({"c", "a1", "k", "b", "a2"}));
}

// bof() and eof() are more than positions. Arriving on the last record with next() leaves eof()
// false; it turns true when a further next() fails, or at once through last(). A failed move keeps
// the current record, so its fields stay readable.
TEST_F(TableDatasetTest, NavigationStopsAtTheEnds) {
    addUsers({"a", "b", "c"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    EXPECT_TRUE(data.bof());
    EXPECT_FALSE(data.eof());
    EXPECT_EQ(data.recNo(), 1);

    EXPECT_FALSE(data.prior());
    EXPECT_TRUE(data.bof());
    EXPECT_EQ(data.asString("login"), "a");

    EXPECT_TRUE(data.next());
    EXPECT_FALSE(data.bof());
    EXPECT_FALSE(data.eof());
    EXPECT_EQ(data.recNo(), 2);

    EXPECT_TRUE(data.next());
    EXPECT_FALSE(data.eof());  // on the last record, not past it
    EXPECT_FALSE(data.next());
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.recNo(), 3);
    EXPECT_EQ(data.asString("login"), "c");

    EXPECT_TRUE(data.prior());
    EXPECT_FALSE(data.eof());
    EXPECT_EQ(data.asString("login"), "b");

    EXPECT_TRUE(data.last());
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.asString("login"), "c");
    EXPECT_TRUE(data.first());
    EXPECT_TRUE(data.bof());
    EXPECT_EQ(data.asString("login"), "a");
}

// With no current record recNo() is 0, since record numbers start at 1. Both end flags are true,
// so a loop that tests eof() ends before its first pass.
TEST_F(TableDatasetTest, AnEmptyTableIsAtBothEnds) {
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(data.recordCount(), 0);
    EXPECT_EQ(data.recNo(), 0);
    EXPECT_TRUE(data.bof());
    EXPECT_TRUE(data.eof());
    EXPECT_FALSE(data.first());
    EXPECT_FALSE(data.next());
    EXPECT_FALSE(data.last());
    EXPECT_EQ(data.moveBy(3), 0);
    bool ok = true;
    EXPECT_FALSE(data.value("login", &ok).isValid());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(data.edit());
}

// moveBy() returns the signed distance really moved, not the one asked for. Over five records: 2
// reaches c, 100 then moves just 2 more to e and sets eof(), -1 steps back to d, and -100 moves -3
// to a.
TEST_F(TableDatasetTest, MoveByStopsAtTheEnds) {
    addUsers({"a", "b", "c", "d", "e"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));

    EXPECT_EQ(data.moveBy(2), 2);
    EXPECT_EQ(data.asString("login"), "c");
    EXPECT_FALSE(data.bof() || data.eof());

    EXPECT_EQ(data.moveBy(100), 2);
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.asString("login"), "e");
    EXPECT_EQ(data.moveBy(1), 0);
    EXPECT_TRUE(data.eof());

    EXPECT_EQ(data.moveBy(-1), -1);
    EXPECT_FALSE(data.eof());
    EXPECT_EQ(data.moveBy(-100), -3);
    EXPECT_TRUE(data.bof());
    EXPECT_EQ(data.asString("login"), "a");

    // Stepping exactly onto the last record is not an attempt to go beyond it, so eof() stays
    // false, just as with next().
    EXPECT_EQ(data.moveBy(4), 4);  // reaches the last record exactly
    EXPECT_FALSE(data.eof());
    // The extreme values guard the arithmetic: negating the smallest int, or adding the largest to
    // a record number, would overflow. The results must still be clamped to -4 and 4.
    EXPECT_EQ(data.moveBy(std::numeric_limits<int>::min()), -4);
    EXPECT_EQ(data.moveBy(std::numeric_limits<int>::max()), 4);
    EXPECT_EQ(data.moveBy(0), 0);
    EXPECT_EQ(data.recNo(), 5);
}

// Follows one insert from the pending record, through post(), to what other datasets see. One
// opened earlier needs refresh() to show the new record, while one opened later has it at once.
TEST_F(TableDatasetTest, AnInsertIsCommittedAndCurrent) {
    addUsers({"b", "d"});
    TableDataset other;
    ASSERT_TRUE(other.open(store, "usr1"));

    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    ASSERT_TRUE(data.setSort("login"));
    ASSERT_TRUE(data.insert());
    EXPECT_EQ(data.state(), TableDataset::State::Insert);
    // Before post() an unset field reads as NULL. The defaults come from the store and become
    // visible once the record is written and read back, as checked below for e1 and control.
    EXPECT_TRUE(data.value("login").isNull());
    ASSERT_TRUE(data.setValue("LOGIN", "c"));
    ASSERT_TRUE(data.setValue("password", QString::fromUtf8("нюуса ү")));
    EXPECT_EQ(data.asString("login"), "c");
    ASSERT_TRUE(data.post()) << str(data.lastError());

    EXPECT_EQ(data.state(), TableDataset::State::Browse);
    EXPECT_EQ(data.asString("login"), "c");
    EXPECT_EQ(data.recNo(), 2);  // sorted into place
    EXPECT_EQ(data.recordCount(), 3);
    // Unset fields took the store's defaults.
    EXPECT_FALSE(data.value("e1").isNull());
    EXPECT_EQ(data.asString("e1"), "");
    bool ok = false;
    EXPECT_EQ(data.asInt("control", &ok), 0);
    EXPECT_TRUE(ok);

    ASSERT_TRUE(other.refresh());
    ASSERT_TRUE(other.setFilter("login", "c"));
    ASSERT_EQ(other.recordCount(), 1);
    EXPECT_EQ(other.asString("password"), QString::fromUtf8("нюуса ү"));

    TableDataset later;
    ASSERT_TRUE(later.open(store, "usr1"));
    EXPECT_EQ(later.recordCount(), 3);
}

// Two datasets share the store, with other resting on "d" while data changes that record and adds
// another. refresh() must follow the record itself, not its number: "d" was record 2 of 2 and
// becomes record 3 of 3.
TEST_F(TableDatasetTest, AnEditIsCommittedAndRefreshStaysOnTheRecord) {
    addUsers({"b", "d"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    ASSERT_TRUE(data.setSort("login"));
    TableDataset other;
    ASSERT_TRUE(other.open(store, "usr1"));
    ASSERT_TRUE(other.setSort("login"));
    ASSERT_TRUE(other.last());
    ASSERT_EQ(other.asString("login"), "d");

    ASSERT_TRUE(data.last());
    ASSERT_TRUE(data.edit());
    ASSERT_TRUE(data.setValue("e1", "t5^/1;4/2;5^"));
    EXPECT_EQ(data.asString("e1"), "t5^/1;4/2;5^");
    ASSERT_TRUE(data.post()) << str(data.lastError());
    EXPECT_EQ(data.asString("login"), "d");
    ASSERT_TRUE(data.insert());
    ASSERT_TRUE(data.setValue("login", "a"));
    ASSERT_TRUE(data.post());

    // "a" now sorts before "d"; the refresh keeps "d" current.
    ASSERT_TRUE(other.refresh());
    EXPECT_EQ(other.recordCount(), 3);
    EXPECT_EQ(other.asString("login"), "d");
    EXPECT_EQ(other.recNo(), 3);
    EXPECT_EQ(other.asString("e1"), "t5^/1;4/2;5^");
}

// Posting does not run the filter again, so the user's record does not vanish under the cursor.
// The filter "a" shows one row; the posted "z" is added as row 2, and renaming "a" to "y" keeps it
// as row 1. refresh() then applies the filter and nothing is left.
TEST_F(TableDatasetTest, APostedRecordOutsideTheFilterStaysUntilRefresh) {
    addUsers({"a", "b"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    ASSERT_TRUE(data.setFilter("login", "a"));
    ASSERT_TRUE(data.insert());
    ASSERT_TRUE(data.setValue("login", "z"));
    ASSERT_TRUE(data.post());
    EXPECT_EQ(data.asString("login"), "z");
    EXPECT_EQ(data.recordCount(), 2);
    EXPECT_EQ(data.recNo(), 2);

    ASSERT_TRUE(data.first());
    ASSERT_TRUE(data.edit());
    ASSERT_TRUE(data.setValue("login", "y"));
    ASSERT_TRUE(data.post());
    EXPECT_EQ(data.asString("login"), "y");
    EXPECT_EQ(data.recNo(), 1);

    ASSERT_TRUE(data.refresh());
    EXPECT_TRUE(data.isEmpty());
    ASSERT_TRUE(data.clearFilter());
    EXPECT_EQ(column(data, "login"), QStringList({"y", "b", "z"}));
}

// Moving off a record counts as accepting its edit, so next() posts before it moves. cancel() is
// the way to drop the changes, and it brings the stored values back on the spot.
TEST_F(TableDatasetTest, LeavingAnEditedRecordPostsItAndCancelDropsIt) {
    addUsers({"a", "b"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    ASSERT_TRUE(data.edit());
    ASSERT_TRUE(data.setValue("e1", "t1^/1;5^"));
    ASSERT_TRUE(data.next());
    EXPECT_EQ(data.state(), TableDataset::State::Browse);
    ASSERT_TRUE(data.edit());
    ASSERT_TRUE(data.setValue("e1", "dropped"));
    data.cancel();
    EXPECT_EQ(data.asString("e1"), "");

    TableDataset other;
    ASSERT_TRUE(other.open(store, "usr1"));
    EXPECT_EQ(column(other, "e1"), QStringList({"t1^/1;5^", ""}));
}

// setValue() and post() are refused while browsing. A refused field name does not spoil the edit
// that is open: post() still succeeds, and with nothing changed the record stays as it was.
TEST_F(TableDatasetTest, ValuesNeedAnEditAndFieldsMustExist) {
    addUsers({"a"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    EXPECT_FALSE(data.setValue("login", "x"));
    EXPECT_FALSE(data.post());
    ASSERT_TRUE(data.edit());
    EXPECT_FALSE(data.setValue("nickname", "x"));
    EXPECT_TRUE(data.lastError().contains("nickname"));
    EXPECT_TRUE(data.post());  // nothing changed, nothing to write
    EXPECT_EQ(data.asString("login"), "a");
}

TEST_F(TableDatasetTest, AsIntReadsNumbersAndSaysWhenItCannot) {
    add(store, "usr1", {{{"login", "42"}, {"password", "abc"}}});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    bool ok = false;
    EXPECT_EQ(data.asInt("login", &ok), 42);
    EXPECT_TRUE(ok);
    EXPECT_EQ(data.asInt("password", &ok), 0);
    EXPECT_FALSE(ok);
    // Empty text is not a number, so ok is false, whereas the NULL further down counts as a valid
    // 0 with ok true. The returned 0 is the same in both cases.
    EXPECT_EQ(data.asInt("e1", &ok), 0);  // empty text
    EXPECT_FALSE(ok);
    ASSERT_TRUE(data.edit());
    ASSERT_TRUE(data.setValue("e1", QVariant()));
    ASSERT_TRUE(data.post());
    EXPECT_TRUE(data.value("e1").isNull());
    EXPECT_EQ(data.asInt("e1", &ok), 0);
    EXPECT_TRUE(ok);
}

// Ways a store is read-only. Root writes whatever the mode bits say, so the
// dataset honours the bits itself; these cases hold for any user.
struct ReadOnlyCase {
    // The name becomes part of the test's name, beforeOpen says whether the bits change before or
    // after the dataset opens the store, and folder picks the containing folder instead of the
    // file.
    const char* name;
    bool beforeOpen;
    bool folder;
};

// googletest finds this by argument lookup and uses it to print the parameter in failure messages,
// instead of dumping the struct's bytes.
void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

class TableDatasetReadOnlyTest : public TableDatasetTest,
                                 public ::testing::WithParamInterface<ReadOnlyCase> {
  protected:
    // Taking write permission from the folder matters even when the file stays writable, because
    // SQLite normally creates its journal beside the store.
    QString target() const { return GetParam().folder ? folder.path() + "/data" : store; }
    void makeReadOnly() {
        // Read before the change, so that restore() can put back the very same bits.
        saved = QFile::permissions(target());
        // The execute bits stay on because a folder without them cannot be entered, and these
        // cases need a store that can still be read.
        ASSERT_TRUE(QFile::setPermissions(target(), QFile::ReadOwner | QFile::ReadGroup |
                                                        QFile::ReadOther | QFile::ExeOwner |
                                                        QFile::ExeGroup | QFile::ExeOther));
    }
    void restore() { QFile::setPermissions(target(), saved); }
    // Runs after the test body even when an assertion ended it early, and before the fixture's
    // temporary folder is destroyed. Restoring twice just sets the same bits again.
    void TearDown() override { restore(); }
    QFile::Permissions saved;
};

// A failed post() must lose nothing: the dataset stays in the Edit state with the typed value, the
// store keeps the old one, and the same post() succeeds once writing is possible. Changing the
// bits after open() shows that permission has to be judged when posting, not remembered from
// opening.
TEST_P(TableDatasetReadOnlyTest, PostFailsSaysWhyAndKeepsTheEdit) {
    addUsers({"a"});
    if (GetParam().beforeOpen)
        makeReadOnly();
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1")) << str(data.lastError());
    EXPECT_EQ(data.asString("login"), "a");  // reading still works
    if (!GetParam().beforeOpen)
        makeReadOnly();

    ASSERT_TRUE(data.edit());
    ASSERT_TRUE(data.setValue("e1", "t1^/1;5^"));
    EXPECT_FALSE(data.post());
    EXPECT_TRUE(data.lastError().contains("read-only")) << str(data.lastError());
    EXPECT_TRUE(data.lastError().contains("not stored")) << str(data.lastError());
    EXPECT_EQ(data.state(), TableDataset::State::Edit);
    EXPECT_EQ(data.asString("e1"), "t1^/1;5^");
    EXPECT_FALSE(data.next());  // leaving the record would post it

    // A separate dataset reads the store itself, since data shows its pending value whether or not
    // it was written.
    TableDataset reader;
    ASSERT_TRUE(reader.open(store, "usr1"));
    EXPECT_EQ(reader.asString("e1"), "");

    restore();
    ASSERT_TRUE(data.post()) << str(data.lastError());
    ASSERT_TRUE(reader.refresh());
    EXPECT_EQ(reader.asString("e1"), "t1^/1;5^");
}

// Covers file and folder, each before and after opening. The lambda turns the case name into the
// test's suffix; googletest needs these to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Stores, TableDatasetReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"FileBeforeOpen", true, false},
                                           ReadOnlyCase{"FileAfterOpen", false, false},
                                           ReadOnlyCase{"FolderBeforeOpen", true, true},
                                           ReadOnlyCase{"FolderAfterOpen", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TableDatasetTest, ALockedStoreFailsClearlyAndWorksOnceReleased) {
    addUsers({"a"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    ASSERT_TRUE(data.edit());
    ASSERT_TRUE(data.setValue("e1", "t2^/1;3^"));

    // Taken while an edit is already pending. That held() is true shows that neither an open
    // dataset nor an unposted edit keeps a lock on the store, because an exclusive transaction
    // could not begin otherwise.
    StoreLock lock(store);
    ASSERT_TRUE(lock.held());
    EXPECT_FALSE(data.post());
    EXPECT_TRUE(data.lastError().contains("locked by another program")) << str(data.lastError());
    EXPECT_EQ(data.state(), TableDataset::State::Edit);
    EXPECT_EQ(data.asString("e1"), "t2^/1;3^");

    // Opening reads the table, which the exclusive lock prevents. The failed object must end up
    // closed, yet usable: the same one opens successfully after the release.
    TableDataset blocked;
    EXPECT_FALSE(blocked.open(store, "usr1"));
    EXPECT_TRUE(blocked.lastError().contains("locked")) << str(blocked.lastError());
    EXPECT_FALSE(blocked.isOpen());

    lock.release();
    ASSERT_TRUE(data.post()) << str(data.lastError());
    ASSERT_TRUE(blocked.open(store, "usr1")) << str(blocked.lastError());
    EXPECT_EQ(blocked.asString("e1"), "t2^/1;3^");
}

// A refresh that cannot read must not clear what it already has, so both rows stay and the cursor
// remains on the second.
TEST_F(TableDatasetTest, ARefreshOfALockedStoreKeepsTheRows) {
    addUsers({"a", "b"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    ASSERT_TRUE(data.next());
    StoreLock lock(store);
    ASSERT_TRUE(lock.held());
    EXPECT_FALSE(data.refresh());
    EXPECT_TRUE(data.lastError().contains("locked"));
    EXPECT_EQ(data.recordCount(), 2);
    EXPECT_EQ(data.asString("login"), "b");
}

// SQLite creates a missing database file when it opens one for writing, so a mistyped path could
// leave an empty store behind; hence the check that no file appeared. A folder given as the store
// is refused too.
TEST_F(TableDatasetTest, AMissingStoreIsAClearError) {
    TableDataset data;
    EXPECT_FALSE(data.open("./data/nothere", "usr1"));
    EXPECT_TRUE(data.lastError().contains("not found")) << str(data.lastError());
    EXPECT_FALSE(data.isOpen());
    EXPECT_FALSE(QFile::exists(folder.path() + "/data/nothere"));  // not created either
    EXPECT_FALSE(data.open(folder.path() + "/data/gone", "usr1"));
    EXPECT_FALSE(data.open("./data", "usr1"));
    EXPECT_FALSE(data.open("../usr", "usr1"));
}

// The register removed while the course runs: a grade stored then fails as a
// store that is gone, not as a file that could not be written.
TEST_F(TableDatasetTest, AStoreRemovedWhileOpenFailsAsMissing) {
    addUsers({"b"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    ASSERT_TRUE(QFile::remove(store));
    // Starting the edit and setting a value still succeed with the file gone, so post() is where
    // the loss has to be noticed.
    ASSERT_TRUE(data.edit());
    ASSERT_TRUE(data.setValue("e1", "t1^/1;5^"));
    EXPECT_FALSE(data.post());
    EXPECT_EQ(data.lastFailure(), TableDataset::Failure::Missing) << str(data.lastError());
}

TEST_F(TableDatasetTest, AFileThatIsNoDatabaseIsAClearError) {
    // The bytes follow a fixed formula, beginning 11, 48, 85, so the run is repeatable and the
    // file lacks SQLite's header. It must not be empty, because SQLite accepts an empty file as a
    // new database.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 37 + 11) % 256));
    folder.write("data/dict", garbage);
    TableDataset data;
    EXPECT_FALSE(data.open("./data/dict", "dict"));
    EXPECT_TRUE(data.lastError().contains("not a database")) << str(data.lastError());
    EXPECT_FALSE(data.isOpen());
    // The same object goes on working.
    ASSERT_TRUE(data.open("./data/usr", "usr1")) << str(data.lastError());
}

// Table and field names are matched against what the store holds, never run as SQL. Opening usr1
// afterwards shows that the DROP inside the name had no effect, and SQLite's own sqlite_master is
// not offered as a table.
TEST_F(TableDatasetTest, AMissingTableIsAClearErrorAndNamesAreNotSql) {
    TableDataset data;
    EXPECT_FALSE(data.open(store, "usr2"));
    EXPECT_TRUE(data.lastError().contains("no table \"usr2\"")) << str(data.lastError());
    EXPECT_FALSE(data.open(store, "usr1\"; DROP TABLE usr1; --"));
    EXPECT_FALSE(data.open(store, "sqlite_master"));
    ASSERT_TRUE(data.open(store, "usr1"));
    EXPECT_FALSE(data.setFilter("login\" OR 1=1 --", "x"));
}

TEST_F(TableDatasetTest, CallsOnAClosedDatasetFailWithoutHarm) {
    TableDataset data;
    // Each call is reduced to a bool where false means it failed, so moveBy() is compared with 0
    // and value() is asked whether it is valid.
    const QList<std::pair<const char*, std::function<bool()>>> calls = {
        {"first", [&] { return data.first(); }},
        {"next", [&] { return data.next(); }},
        {"last", [&] { return data.last(); }},
        {"prior", [&] { return data.prior(); }},
        {"moveBy", [&] { return data.moveBy(2) != 0; }},
        {"refresh", [&] { return data.refresh(); }},
        {"setFilter", [&] { return data.setFilter("login", "a"); }},
        {"clearFilter", [&] { return data.clearFilter(); }},
        {"setSort", [&] { return data.setSort("login"); }},
        {"insert", [&] { return data.insert(); }},
        {"edit", [&] { return data.edit(); }},
        {"setValue", [&] { return data.setValue("login", "a"); }},
        {"post", [&] { return data.post(); }},
        {"value", [&] { return data.value("login").isValid(); }},
    };
    // The first round uses a dataset that was never opened, the second one that was opened and
    // closed, which must behave the same.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, call] : calls) {
            EXPECT_FALSE(call()) << name;
            EXPECT_TRUE(data.lastError().contains("not open")) << name;
        }
        ASSERT_TRUE(data.open(store, "usr1"));
        data.close();  // and again once it has been open
    }
    EXPECT_EQ(data.state(), TableDataset::State::Inactive);
    EXPECT_EQ(data.recordCount(), 0);
}

// Unlike moving to another record, close() does not post a pending edit.
TEST_F(TableDatasetTest, CloseDiscardsAnEditThatWasNotPosted) {
    addUsers({"a"});
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    ASSERT_TRUE(data.edit());
    ASSERT_TRUE(data.setValue("login", "b"));
    data.close();
    ASSERT_TRUE(data.open(store, "usr1"));
    EXPECT_EQ(data.asString("login"), "a");
}

// A Qt message handler is a plain function pointer and cannot capture a local list, so the target
// is passed through this variable. Null means nothing is collected.
QStringList* messageSink = nullptr;

// Keeps warnings and worse, which is where Qt reports misuse of connections. Debug and info
// messages are dropped.
void captureMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && messageSink)
        messageSink->append(message);
}

// The checks between installing and removing the handler are EXPECT, not ASSERT: returning early
// would leave the handler installed and messageSink pointing at a destroyed list.
TEST_F(TableDatasetTest, ManyDatasetsOnOneStoreLeaveNoConnectionBehind) {
    addUsers({"a"});
    QStringList messages;
    messageSink = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const QStringList before = QSqlDatabase::connectionNames();
    {
        // The datasets live in an inner block so that their destructors have run before the
        // connection names are compared, and while the handler still catches their warnings.
        TableDataset usr;
        TableDataset ex;
        TableDataset again;
        EXPECT_TRUE(usr.open(store, "usr1"));
        EXPECT_TRUE(ex.open(exercises, "ex1"));
        EXPECT_TRUE(again.open(store, "usr1"));
        EXPECT_TRUE(usr.open(store, "usr1"));  // reopening replaces the connection
        EXPECT_TRUE(again.edit() && again.setValue("e1", "x") && again.post());
        EXPECT_TRUE(usr.refresh());
        EXPECT_EQ(usr.asString("e1"), "x");
        ex.close();
        QString error;
        EXPECT_TRUE(TableDataset::createTable(folder.path() + "/data/dict", "dict",
                                              {{"theme", "TEXT"}}, &error));
    }
    qInstallMessageHandler(previous);
    messageSink = nullptr;
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    EXPECT_TRUE(messages.isEmpty()) << str(messages.join('\n'));
}

// Column declarations go into the SQL statement as text, so createTable() has to check them
// itself. Each refusal must also give a reason in error.
TEST_F(TableDatasetTest, CreateTableRefusesWhatIsNotAPlainColumn) {
    const QString file = folder.path() + "/new/store";
    struct Case {
        const char* why;
        QString table;
        Columns columns;
    };
    const QList<Case> refused = {
        {"statement in the type", "t", {{"a", "TEXT); DROP TABLE usr1; --"}}},
        {"unclosed quote", "t", {{"a", "TEXT DEFAULT 'x"}}},
        {"comment", "t", {{"a", "TEXT -- x"}}},
        {"no columns", "t", {}},
        {"same column twice", "t", {{"a", "TEXT"}, {"A", "TEXT"}}},
        {"no table name", "", {{"a", "TEXT"}}},
        {"table exists", "usr1", {{"a", "TEXT"}}},
    };
    for (const Case& c : refused) {
        QString error;
        // The "table exists" case needs the store that already holds usr1. The others aim at a new
        // file, so an existing table cannot be the reason for their refusal.
        const QString target = c.table == "usr1" ? store : file;
        EXPECT_FALSE(TableDataset::createTable(target, c.table, c.columns, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
    }
    QString error;
    // Legal but awkward input that strict checking must still let through: quotes and spaces in
    // names, a doubled quote inside a default, a type with a comma and a negative default.
    ASSERT_TRUE(TableDataset::createTable(
        file, "odd \"name\"",
        {{"a b", "VARCHAR(255) NOT NULL DEFAULT 'it''s'"}, {"n", "NUMERIC(5, 2) DEFAULT -1.5"}},
        &error))
        << str(error);
    TableDataset data;
    ASSERT_TRUE(data.open(file, "ODD \"NAME\"")) << str(data.lastError());
    // Nothing is set, yet the insert writes a record, so the values read below come from the
    // declared defaults: 'it''s' is stored as it's.
    ASSERT_TRUE(data.insert() && data.post()) << str(data.lastError());
    EXPECT_EQ(data.asString("A B"), "it's");
    EXPECT_DOUBLE_EQ(data.value("n").toDouble(), -1.5);
    // Confirms that the refused attempt to create usr1 again left the existing table in place.
    TableDataset users;
    ASSERT_TRUE(users.open(store, "usr1"));
}

// An absolute path need not lie under the content folder. For one that does, wrong case is still
// resolved, and storeFile() returns the file's real spelling rather than the caller's.
TEST_F(TableDatasetTest, OpensByAbsolutePathOutsideTheProgramFolder) {
    testutil::TempFolder elsewhere;
    const QString file = elsewhere.path() + "/Store";
    QString error;
    ASSERT_TRUE(TableDataset::createTable(file, "t", {{"x", "TEXT"}}, &error)) << str(error);
    TableDataset data;
    ASSERT_TRUE(data.open(file, "t")) << str(data.lastError());
    EXPECT_EQ(data.storeFile(), file);
    ASSERT_TRUE(data.open(folder.path() + "/DATA/USR", "usr1")) << str(data.lastError());
    EXPECT_EQ(data.storeFile(), store);
}

}  // namespace
