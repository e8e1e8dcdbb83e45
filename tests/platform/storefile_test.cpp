#include "platform/storefile.h"

#include <gtest/gtest.h>

#include "platform/contentpaths.h"
#include "platform/tabledataset.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

std::string str(const QString& text) {
    return text.toStdString();
}

// The first page of a Jet file as far as its kind shows: the engine's name
// at offset 4, then the version byte.
QByteArray jetHeader(const char* engine, char version) {
    QByteArray bytes(2048, '\0');
    bytes[0] = '\0';
    bytes[1] = '\1';
    bytes.replace(4, 15, engine);
    bytes[0x14] = version;
    return bytes;
}

TEST(StoreFileKind, ToldFromTheFirstBytes) {
    testutil::TempFolder folder;
    struct Case {
        const char* name;
        QByteArray bytes;
        StoreFileKind kind;
    };
    const Case cases[] = {
        {"jet3", jetHeader("Standard Jet DB", 0), StoreFileKind::Jet},
        {"jet4", jetHeader("Standard Jet DB", 1), StoreFileKind::Jet},
        {"ace", jetHeader("Standard ACE DB", 2), StoreFileKind::Jet},
        {"sqlite", QByteArray("SQLite format 3\0rest", 20), StoreFileKind::Sqlite},
        {"short", QByteArray("\0\1\0\0Standard", 12), StoreFileKind::Other},
        {"empty", QByteArray(), StoreFileKind::Other},
        {"text", QByteArray("Standard Jet DB at the start"), StoreFileKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storeFileKind(folder.write(QLatin1String(c.name), c.bytes)), c.kind) << c.name;
    EXPECT_EQ(storeFileKind(folder.path() + "/none"), StoreFileKind::Missing);
    EXPECT_EQ(storeFileKind(folder.mkdir("folder")), StoreFileKind::Unreadable);
}

// The course meets the old course's register where its own should be: it
// says so in its own words and names the program that converts it, instead
// of calling the file damaged.
TEST(StoreFileKind, TheCourseNamesTavolinImportForAnOldStore) {
    testutil::TempFolder folder;
    folder.write("data/usr", jetHeader("Standard Jet DB", 1));
    ContentPaths::setCurrent(folder.path());
    TableDataset usr;
    EXPECT_FALSE(usr.open(QStringLiteral("./data/usr"), QStringLiteral("usr1")));
    EXPECT_EQ(usr.lastFailure(), TableDataset::Failure::OldFormat);
    EXPECT_TRUE(usr.lastError().contains(QStringLiteral("tavolin-import"))) << str(usr.lastError());
    EXPECT_EQ(usr.lastError().count(QStringLiteral("data/usr")), 1) << str(usr.lastError());
    EXPECT_FALSE(usr.lastError().contains(QStringLiteral("./"))) << str(usr.lastError());
}

}  // namespace
