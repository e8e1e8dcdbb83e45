#include "platform/datafolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/contentpaths.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

QByteArray contents(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(missing)");
}

}  // namespace

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shippedTable = course.write("images/games/Body/res.txt", "shipped");
        shippedStore = course.write("data/usr", "register");
        course.write("Data/DB/Saves/sample1.chr", "tree");
    }
    testutil::TempFolder course, data;
    QString shippedTable, shippedStore;
};

TEST_F(DataFolderTest, AShippedFileIsReadFromTheCourseUntilItIsWritten) {
    const DataFolder folder(course.path(), data.path());
    ASSERT_TRUE(folder.apart());
    const QString table = "./images/games/body/res.txt";
    EXPECT_EQ(folder.forReading(table), shippedTable);

    const auto place = folder.forWriting(table);
    ASSERT_TRUE(place.has_value());
    // Laid out as the course is, with the course's spelling of the folders
    // that exist there only as they are made.
    EXPECT_TRUE(place->startsWith(data.path() + "/"));
    EXPECT_TRUE(QFileInfo(QFileInfo(*place).absolutePath()).isDir());
    EXPECT_EQ(contents(shippedTable), "shipped");

    data.write(place->mid(data.path().size() + 1), "written");
    EXPECT_EQ(folder.forReading(table), *place);
    // Every spelling the course uses leads to the same written file.
    EXPECT_EQ(folder.forReading(".\\IMAGES\\games\\BODY\\RES.TXT"), *place);
    EXPECT_EQ(folder.forReading(course.path() + "\\images\\games\\body\\res.txt"), *place);
    EXPECT_EQ(folder.forWriting(table), *place);
    EXPECT_EQ(contents(shippedTable), "shipped");
}

TEST_F(DataFolderTest, APortableFolderIsItsOwnDataFolder) {
    const DataFolder folder(course.path(), QString());
    EXPECT_FALSE(folder.apart());
    EXPECT_EQ(folder.forReading("./images/games/body/res.txt"), shippedTable);
    EXPECT_EQ(folder.forWriting("./images/games/body/res.txt"), shippedTable);
    EXPECT_EQ(folder.forStore("./data/usr"), shippedStore);
}

TEST_F(DataFolderTest, TheRegisterIsCopiedIntoTheDataFolderOnce) {
    const DataFolder folder(course.path(), data.path() + "/new/place");
    QString error;
    const auto store = folder.forStore("./data/usr", &error);
    ASSERT_TRUE(store.has_value()) << error.toStdString();
    EXPECT_EQ(*store, data.path() + "/new/place/data/usr");
    EXPECT_EQ(contents(*store), "register");

    QFile changed(*store);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write("grades");
    changed.close();
    EXPECT_EQ(folder.forStore("./data/usr"), *store);
    EXPECT_EQ(contents(*store), "grades");
    EXPECT_EQ(contents(shippedStore), "register");
    EXPECT_FALSE(QFileInfo::exists(*store + ".copying"));
}

TEST_F(DataFolderTest, NoPathLeavesTheDataFolder) {
    const DataFolder folder(course.path(), data.path());
    for (const char* given : {"../elsewhere/res.txt", "./images/../../x", "C:\\x.txt"}) {
        EXPECT_FALSE(folder.forWriting(QString::fromUtf8(given)).has_value()) << given;
        EXPECT_FALSE(folder.forReading(QString::fromUtf8(given)).has_value()) << given;
    }
}

TEST_F(DataFolderTest, AnUnwritableDataFolderIsNamedAsItWasSet) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const QString locked = data.mkdir("locked");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const DataFolder folder(course.path(), locked + "/../locked");
    QString error;
    EXPECT_FALSE(folder.forWriting("./images/games/body/res.txt", &error).has_value());
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(locked + "/../locked")))
        << error.toStdString();
    EXPECT_TRUE(error.contains("TAVOLIN_DATA")) << error.toStdString();
    // The register still opens, read-only, from the course.
    EXPECT_EQ(folder.forStore("./data/usr"), shippedStore);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DataFolderTest, AnUnreadableDataFolderIsNotHiddenBehindTheCourse) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any folder";
    const QString locked = data.mkdir("locked");
    QFile::setPermissions(locked, QFile::WriteOwner);
    const DataFolder folder(course.path(), locked);
    QString error;
    EXPECT_TRUE(folder.unreadable());
    EXPECT_FALSE(folder.forReading("./images/games/body/res.txt", &error).has_value());
    EXPECT_TRUE(error.contains(locked)) << error.toStdString();
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DataFolderTest, AFolderThatIsAFileIsNamedAsItWasSet) {
    // The same fault as an unwritable folder, which root meets as well.
    const QString file = data.write("taken", "x");
    const DataFolder folder(course.path(), file);
    QString error;
    EXPECT_FALSE(folder.forWriting("./images/games/body/res.txt", &error).has_value());
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(file))) << error.toStdString();
    EXPECT_FALSE(folder.folderForWriting("\\Data\\DB\\Saves", &error).has_value());
    EXPECT_EQ(folder.forStore("./data/usr"), shippedStore);
}

TEST_F(DataFolderTest, TheCurrentDataFolderBelongsToTheCurrentCourse) {
    ContentPaths::setCurrent(course.path());
    DataFolder::setCurrent(DataFolder(course.path(), data.path()));
    EXPECT_TRUE(DataFolder::current().apart());
    testutil::TempFolder other;
    ContentPaths::setCurrent(other.path());
    EXPECT_FALSE(DataFolder::current().apart());
    EXPECT_EQ(DataFolder::current().folder(), ContentPaths::current().folder());
}

TEST(DataFolderChoice, AnOptionBeatsTheEnvironmentWhichBeatsTheDefault) {
    testutil::TempFolder course;
    qunsetenv("TAVOLIN_DATA");
    EXPECT_EQ(chooseDataFolder("/given", course.path(), "/shared"), "/given");
    EXPECT_EQ(chooseDataFolder(QString(), course.path(), "/shared"), course.path());
    qputenv("TAVOLIN_DATA", "/from/environment");
    EXPECT_EQ(chooseDataFolder("/given", course.path(), "/shared"), "/given");
    EXPECT_EQ(chooseDataFolder(QString(), course.path(), "/shared"), "/from/environment");
    qunsetenv("TAVOLIN_DATA");
    EXPECT_EQ(chooseDataFolder(QString(), course.path() + "/missing", "/shared"), "/shared");
}

TEST(DataFolderChoice, AnInstalledCourseIsFoundBesideThePrograms) {
    testutil::TempFolder root;
    root.mkdir("usr/lib/tavolin");
    root.mkdir("usr/share/tavolin/data");
    root.mkdir("portable/data");
    EXPECT_EQ(courseFolderBeside(root.path() + "/usr/lib/tavolin"),
              root.path() + "/usr/share/tavolin");
    EXPECT_EQ(courseFolderBeside(root.path() + "/portable"), root.path() + "/portable");
    EXPECT_EQ(courseFolderBeside(root.path() + "/usr/lib/tavolin", "vocdata"), QString());
}

TEST(DataFolderChoice, AReadOnlyCourseWritesIntoTheSharedFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    testutil::TempFolder course;
    course.mkdir("data");
    qunsetenv("TAVOLIN_DATA");
    QFile::setPermissions(course.path() + "/data", QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(chooseDataFolder(QString(), course.path(), "/shared"), "/shared");
    QFile::setPermissions(course.path() + "/data",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(chooseDataFolder(QString(), course.path(), "/shared"), course.path());
}
