#include "courseimport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "shell/userregister.h"

namespace tavolin::import {
namespace {

std::string str(const QString& text) {
    return text.toStdString();
}

const QString kFixtures = QStringLiteral(TAVOLIN_JET_FIXTURES);

QJsonObject expectedOf(const QString& set) {
    QFile in(kFixtures + QLatin1Char('/') + set + QStringLiteral("/expected.json"));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(in.readAll()).object();
}

// Copies a folder, every file writable, so a test may damage its copy.
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(info.filePath());
        if (info.isDir()) {
            QDir().mkpath(target);
        } else {
            QFile::copy(info.filePath(), target);
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

QMap<QString, QByteArray> checksums(const QString& folder) {
    QMap<QString, QByteArray> sums;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        sums[QDir(folder).relativeFilePath(file.fileName())] =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return sums;
}

// The records of one table of a new store, in store order, by field name.
QVector<QVariantMap> rowsOf(const QString& file, const QString& table, QStringList* columns) {
    QVector<QVariantMap> rows;
    const QString name = QStringLiteral("test.") + file + table;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
            << str(table);
        const QSqlRecord shape = query.record();
        if (columns) {
            columns->clear();
            for (int i = 0; i < shape.count(); ++i)
                *columns << shape.fieldName(i);
        }
        while (query.next()) {
            QVariantMap row;
            for (int i = 0; i < shape.count(); ++i)
                row[shape.fieldName(i)] = query.value(i);
            rows << row;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// A stored value against expected.json's: numbers as whole numbers, null as
// an empty (NULL) field, texts exactly.
void expectSame(const QVariant& stored, const QJsonValue& expected, const std::string& where) {
    if (expected.isNull()) {
        EXPECT_TRUE(stored.isNull()) << where << ": " << str(stored.toString());
    } else if (expected.isDouble()) {
        bool whole = false;
        EXPECT_FALSE(stored.isNull()) << where;
        EXPECT_EQ(stored.toLongLong(&whole), expected.toInteger()) << where;
        EXPECT_TRUE(whole) << where;
    } else {
        EXPECT_FALSE(stored.isNull()) << where;
        EXPECT_EQ(str(stored.toString()), str(expected.toString())) << where;
    }
}

void expectRecord(const QVariantMap& row, const QJsonObject& expected, const std::string& where) {
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (it.key() == QLatin1String("table") || it.key() == QLatin1String("password")) continue;
        ASSERT_TRUE(row.contains(it.key())) << where << " has no field " << str(it.key());
        expectSame(row.value(it.key()), it.value(), where + " " + str(it.key()));
    }
}

QJsonArray exercisesOf(const QJsonObject& expected, const QString& table) {
    QJsonArray records;
    for (const QJsonValue& record : expected.value("ex").toArray())
        if (record.toObject().value("table").toString() == table) records << record;
    return records;
}

class CourseImportTest : public ::testing::Test {
  protected:
    // OLD: a copy of a fixture set; NEW: a name beside it, not made yet.
    void prepare(const QString& set, const QString& place = QStringLiteral("курсы")) {
        base = dir.path() + QLatin1Char('/') + place;
        QDir().mkpath(base);
        old = base + QStringLiteral("/старый курс");
        target = base + QStringLiteral("/новый курс");
        copyFolder(kFixtures + QLatin1Char('/') + set, old);
        before = checksums(old);
    }

    int runImport() {
        CourseImport import(old, target);
        const int status = import.run();
        failure = import.failure();
        summary = import.summary();
        return status;
    }

    QString store(const QString& name) const { return target + QStringLiteral("/data/") + name; }

    // Neither NEW nor anything else beside OLD is left, and OLD is as it was.
    void expectNothingLeftBehind() {
        EXPECT_FALSE(QFileInfo::exists(target)) << str(failure.message);
        EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("старый курс")});
        EXPECT_EQ(checksums(old), before);
    }

    // Every record of the small set as expected.json lists it.
    void expectSmallCourse() {
        const QJsonObject expected = expectedOf(QStringLiteral("small"));
        for (int part = 1; part <= 4; ++part) {
            const QString table = QStringLiteral("ex%1").arg(part);
            QStringList columns;
            const auto rows = rowsOf(store("ex"), table, &columns);
            EXPECT_EQ(columns, (QStringList{"Num", "theme", "control", "exType", "Task", "Vars",
                                            "Answear", "Score"}));
            const QJsonArray records = exercisesOf(expected, table);
            ASSERT_EQ(rows.size(), records.size()) << str(table);
            for (int i = 0; i < rows.size(); ++i)
                expectRecord(rows[i], records[i].toObject(), str(table) + " #" + std::to_string(i));
        }
        const auto dictations = rowsOf(store("dict"), QStringLiteral("dict"), nullptr);
        const QJsonArray expectedDictations = expected.value("dict").toArray();
        ASSERT_EQ(dictations.size(), expectedDictations.size());
        for (int i = 0; i < dictations.size(); ++i)
            expectRecord(dictations[i], expectedDictations[i].toObject(),
                         "dict #" + std::to_string(i));
        QStringList columns;
        const auto pupils = rowsOf(store("usr"), QStringLiteral("usr1"), &columns);
        EXPECT_EQ(columns.size(), 14);
        const QJsonArray expectedPupils = expected.value("usr1").toArray();
        ASSERT_EQ(pupils.size(), expectedPupils.size());
        for (int i = 0; i < pupils.size(); ++i) {
            const QJsonObject pupil = expectedPupils[i].toObject();
            expectRecord(pupils[i], pupil, "usr1 #" + std::to_string(i));
            const QString stored = pupils[i].value("password").toString();
            EXPECT_TRUE(UserRegister::isHashed(stored)) << str(stored);
            EXPECT_FALSE(UserRegister::needsRehash(stored)) << str(stored);
            EXPECT_TRUE(UserRegister::verifyPassword(stored, pupil.value("password").toString()));
        }
    }

    QTemporaryDir dir;
    QString base;
    QString old;
    QString target;
    QMap<QString, QByteArray> before;
    ImportFailure failure;
    ImportSummary summary;
};

TEST_F(CourseImportTest, SmallCourseHoldsEveryRecordAsExpected) {
    prepare(QStringLiteral("small"));
    ASSERT_EQ(runImport(), kImported) << str(failure.message);
    expectSmallCourse();
    const QJsonArray expectedPupils = expectedOf(QStringLiteral("small")).value("usr1").toArray();
    // No password in the clear anywhere in the new register file.
    QFile usr(store("usr"));
    ASSERT_TRUE(usr.open(QIODevice::ReadOnly));
    const QByteArray bytes = usr.readAll();
    for (const QJsonValue& pupil : expectedPupils)
        EXPECT_FALSE(bytes.contains(pupil.toObject().value("password").toString().toUtf8()));

    EXPECT_EQ(checksums(old), before);
    EXPECT_EQ(summary.exercises, 6);
    EXPECT_EQ(summary.dictations, 2);
    EXPECT_EQ(summary.pupils, 3);
    EXPECT_EQ(summary.files, 1);  // expected.json
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/expected.json")));
}

TEST_F(CourseImportTest, LargeCourseHoldsEveryRecordCountedAndASampleExact) {
    prepare(QStringLiteral("large"));
    ASSERT_EQ(runImport(), kImported) << str(failure.message);
    const QJsonObject expected = expectedOf(QStringLiteral("large"));
    int exercises = 0;
    for (int part = 1; part <= 4; ++part) {
        const QString table = QStringLiteral("ex%1").arg(part);
        const auto rows = rowsOf(store("ex"), table, nullptr);
        const QJsonArray records = exercisesOf(expected, table);
        ASSERT_EQ(rows.size(), records.size());
        exercises += rows.size();
        for (int i = 0; i < rows.size(); i += 97)
            expectRecord(rows[i], records[i].toObject(), str(table) + " #" + std::to_string(i));
        expectRecord(rows.last(), records.last().toObject(), str(table) + " last");
    }
    EXPECT_EQ(exercises, 5000);
    const auto dictations = rowsOf(store("dict"), QStringLiteral("dict"), nullptr);
    const QJsonArray expectedDictations = expected.value("dict").toArray();
    ASSERT_EQ(dictations.size(), 48);
    for (int i = 0; i < dictations.size(); ++i)
        expectRecord(dictations[i], expectedDictations[i].toObject(), "dict #" + std::to_string(i));
    const auto pupils = rowsOf(store("usr"), QStringLiteral("usr1"), nullptr);
    const QJsonArray expectedPupils = expected.value("usr1").toArray();
    ASSERT_EQ(pupils.size(), 600);
    for (int i = 0; i < pupils.size(); ++i) {
        expectRecord(pupils[i], expectedPupils[i].toObject(), "usr1 #" + std::to_string(i));
        EXPECT_TRUE(UserRegister::isHashed(pupils[i].value("password").toString()));
    }
    for (int i : {0, 299, 599})
        EXPECT_TRUE(UserRegister::verifyPassword(
            pupils[i].value("password").toString(),
            expectedPupils[i].toObject().value("password").toString()));
    EXPECT_EQ(checksums(old), before);
}

TEST_F(CourseImportTest, AnEmptyNewFolderIsFilled) {
    prepare(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_EQ(runImport(), kImported) << str(failure.message);
    EXPECT_EQ(rowsOf(store("dict"), QStringLiteral("dict"), nullptr).size(), 2);
}

TEST_F(CourseImportTest, RefusesANewFolderThatHoldsSomething) {
    prepare(QStringLiteral("small"));
    QDir().mkpath(target);
    QFile keep(target + QStringLiteral("/уже здесь.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    EXPECT_EQ(runImport(), kRefused);
    EXPECT_TRUE(failure.message.contains(target)) << str(failure.message);
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{QStringLiteral("уже здесь.txt")});
}

TEST_F(CourseImportTest, RefusesAMissingOldFolderOrOneWithoutStores) {
    old = dir.path() + QStringLiteral("/нет такой");
    target = dir.path() + QStringLiteral("/новый");
    EXPECT_EQ(runImport(), kRefused);
    EXPECT_FALSE(QFileInfo::exists(target));

    QDir().mkpath(old + QStringLiteral("/data"));
    EXPECT_EQ(runImport(), kRefused);
    EXPECT_TRUE(failure.message.contains(QStringLiteral("data/ex"))) << str(failure.message);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(CourseImportTest, RefusesANewFolderInsideTheOldOne) {
    prepare(QStringLiteral("small"));
    target = old + QStringLiteral("/новый");
    EXPECT_EQ(runImport(), kRefused);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(checksums(old), before);
}

TEST_F(CourseImportTest, AStoreThatIsNeitherJetNorSqliteIsDamaged) {
    prepare(QStringLiteral("small"));
    QFile dict(old + QStringLiteral("/data/dict"));
    ASSERT_TRUE(dict.open(QIODevice::WriteOnly));
    dict.write("<html>not a store</html>");
    dict.close();
    before = checksums(old);
    EXPECT_EQ(runImport(), kDamaged);
    EXPECT_TRUE(failure.message.contains(QStringLiteral("data/dict"))) << str(failure.message);
    expectNothingLeftBehind();
}

TEST_F(CourseImportTest, AStoreAlreadySqliteIsCopiedAsItIs) {
    prepare(QStringLiteral("small"));
    const QString usr = old + QStringLiteral("/data/usr");
    QFile::remove(usr);
    ASSERT_TRUE(UserRegister::createRegister(usr));
    before = checksums(old);
    ASSERT_EQ(runImport(), kImported) << str(failure.message);
    EXPECT_EQ(checksums(target).value("data/usr"), before.value("data/usr"));
    EXPECT_EQ(summary.copiedStores, QStringList{QStringLiteral("data/usr")});
    EXPECT_EQ(rowsOf(store("ex"), QStringLiteral("ex1"), nullptr).size(), 4);
}

// A damaged store: the import stops naming it, NEW is not made, OLD stays.
// Every cut loses pages the stores cannot do without.
TEST_F(CourseImportTest, ATruncatedStoreStopsTheImport) {
    struct Case {
        const char* store;
        qint64 length;
    };
    const Case cases[] = {{"ex", 0},       {"ex", 10},      {"ex", 2048},     {"ex", 8192},
                          {"ex", 60000},   {"ex", 163841},  {"ex", 167935},   {"usr", 4096},
                          {"usr", 110592}, {"usr", 114687}, {"dict", 100000}, {"dict", 114000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + " cut at " + std::to_string(c.length));
        prepare(QStringLiteral("small"),
                QStringLiteral("%1-%2").arg(QLatin1String(c.store)).arg(c.length));
        QFile file(old + QStringLiteral("/data/") + QLatin1String(c.store));
        ASSERT_TRUE(file.resize(c.length));
        before = checksums(old);
        EXPECT_EQ(runImport(), kDamaged);
        EXPECT_TRUE(failure.message.contains(QStringLiteral("data/") + QLatin1String(c.store)))
            << str(failure.message);
        expectNothingLeftBehind();
    }
}

// Bytes overwritten at the start of each page of a store: a page the
// program's records depend on stops the import as damaged; any other leaves
// every record exact. Never a wrong record reported as imported.
TEST_F(CourseImportTest, OverwrittenPagesStopTheImportOrLeaveEveryRecordExact) {
    constexpr int kPage = 4096;
    int damaged = 0;
    for (const char* name : {"ex", "usr"}) {
        QFile original(kFixtures + QStringLiteral("/small/data/") + QLatin1String(name));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        for (int page = 1; page < bytes.size() / kPage; ++page) {
            const char kind = bytes[page * kPage];
            if (kind != 1 && kind != 2) continue;  // data and table definition pages
            SCOPED_TRACE(std::string(name) + " page " + std::to_string(page));
            prepare(QStringLiteral("small"),
                    QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(page));
            QByteArray changed = bytes;
            changed.replace(page * kPage, 64, QByteArray(64, '\xff'));
            QFile store(old + QStringLiteral("/data/") + QLatin1String(name));
            ASSERT_TRUE(store.open(QIODevice::WriteOnly));
            store.write(changed);
            store.close();
            before = checksums(old);
            const int status = runImport();
            if (status == kImported) {
                expectSmallCourse();
            } else {
                ++damaged;
                EXPECT_EQ(status, kDamaged);
                EXPECT_TRUE(failure.message.contains(QStringLiteral("data/") + QLatin1String(name)))
                    << str(failure.message);
                expectNothingLeftBehind();
            }
        }
    }
    EXPECT_GT(damaged, 10);
}

}  // namespace
}  // namespace tavolin::import

namespace tavolin::import {
namespace {

// Names in a store's table definitions changed in place (the same length):
// another letter case is the same field; another name is a field missing.
TEST_F(CourseImportTest, FieldNamesMatchWhateverTheirCaseAndAMissingOneIsNamed) {
    struct Case {
        const char* store;
        const char* from;
        const char* to;
        QStringList named;  // empty: imported with every record exact
    };
    const Case cases[] = {
        {"ex", "exType", "EXTYPE", {}},
        {"ex", "Answear", "answear", {}},
        {"usr", "password", "PassWord", {}},
        {"ex", "Answear", "Answxar", {"data/ex", "ex1", "Answear"}},
        {"ex", "ex4", "ex9", {"data/ex", "ex4"}},
        {"dict", "answer2", "answerX", {"data/dict", "answer2"}},
        {"usr", "password", "passwxrd", {"data/usr", "password"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + " " + c.from + " -> " + c.to);
        prepare(QStringLiteral("small"),
                QStringLiteral("%1-%2").arg(QLatin1String(c.store), QLatin1String(c.to)));
        QFile store(old + QStringLiteral("/data/") + QLatin1String(c.store));
        ASSERT_TRUE(store.open(QIODevice::ReadWrite));
        QByteArray bytes = store.readAll();
        const auto utf16 = [](const char* name) {
            const QString text = QLatin1String(name);
            return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        };
        ASSERT_TRUE(bytes.contains(utf16(c.from)));
        bytes.replace(utf16(c.from), utf16(c.to));
        store.seek(0);
        store.write(bytes);
        store.close();
        before = checksums(old);
        const int status = runImport();
        if (c.named.isEmpty()) {
            ASSERT_EQ(status, kImported) << str(failure.message);
            expectSmallCourse();
            continue;
        }
        EXPECT_EQ(status, kDamaged);
        for (const QString& part : c.named)
            EXPECT_TRUE(failure.message.contains(part)) << str(failure.message);
        expectNothingLeftBehind();
    }
}

}  // namespace
}  // namespace tavolin::import

namespace tavolin::import {
namespace {

// A folder of the old course that is a link (a school that keeps its pictures
// elsewhere) arrives with its files; the link's own target is not touched.
TEST_F(CourseImportTest, ALinkedFolderIsCopiedWithItsFiles) {
    prepare(QStringLiteral("small"));
    const QString pictures = base + QStringLiteral("/pictures");
    QDir().mkpath(pictures + QStringLiteral("/account"));
    QFile picture(pictures + QStringLiteral("/account/fon.bmp"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("BM picture");
    picture.close();
    ASSERT_TRUE(QFile::link(pictures, old + QStringLiteral("/images")));
    ASSERT_EQ(runImport(), kImported) << str(failure.message);
    const QFileInfo copied(target + QStringLiteral("/images/account/fon.bmp"));
    EXPECT_TRUE(copied.isFile());
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("/images")).isSymLink());
    EXPECT_EQ(summary.files, 2);
}

}  // namespace
}  // namespace tavolin::import
