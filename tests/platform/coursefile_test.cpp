// Course files are read with a limit for their kind: a file beyond it is
// refused at once with a message naming it, however large it is.
#include "platform/coursefile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "platform/contentpaths.h"
#include "platform/pictures.h"
#include "platform/treetext.h"
#include "support/coursewords.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

class CourseFileTest : public ::testing::Test {
  protected:
    // The current folder is one setting for the whole process. TearDown() puts it back, or later
    // tests would look in a temporary folder that has been deleted.
    void SetUp() override { ContentPaths::setCurrent(folder.path()); }
    void TearDown() override { ContentPaths::setCurrent(QDir::currentPath()); }
    testutil::TempFolder folder;
};

TEST_F(CourseFileTest, AFileUpToTheLimitIsReadAndOneByteMoreIsRefused) {
    // The limit itself is still allowed: 1000 bytes pass with a limit of 1000, and 1001 don't.
    const QString fits = folder.write("data/uran/1.sav", QByteArray(1000, 'a'));
    const QString over = folder.write("data/uran/2.sav", QByteArray(1001, 'a'));
    EXPECT_EQ(coursefile::read(fits, 1000), QByteArray(1000, 'a'));
    QString error;
    EXPECT_FALSE(coursefile::read(over, 1000, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("слишком большой"))) << error.toStdString();
    EXPECT_TRUE(testutil::inCourseWords(error, "data/uran/2.sav"));
}

TEST_F(CourseFileTest, AHugeTreeFileIsRefusedAtOnceWithoutReadingIt) {
    const QString file = folder.path() + "/data/uran/1.sav";
    QDir().mkpath(folder.path() + "/data/uran");
    QFile huge(file);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // The size is 5368709120 bytes, more than an int holds, so Q_INT64_C makes the whole product
    // 64 bits wide.
    ASSERT_TRUE(huge.resize(Q_INT64_C(5) * 1024 * 1024 * 1024));  // sparse: 5 GB, one line
    huge.close();
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(readCourseText("./data/uran/1.sav", &error));
    EXPECT_TRUE(testutil::inCourseWords(error, "data/uran/1.sav")) << error.toStdString();
    // The time is recorded but not checked, so a slow computer can't fail the test.
    RecordProperty("refusedAfterMs", static_cast<int>(clock.elapsed()));
}

TEST_F(CourseFileTest, UnreadableAndMissingFilesAreNamedInTheCoursesWords) {
    QString error;
    EXPECT_FALSE(coursefile::read(folder.path() + "/data/none.sav", 10, &error));
    EXPECT_TRUE(testutil::inCourseWords(error, "data/none.sav")) << error.toStdString();
    EXPECT_FALSE(readCourseText("./data/none.sav", &error));
    EXPECT_TRUE(testutil::inCourseWords(error, "data/none.sav")) << error.toStdString();
}

TEST_F(CourseFileTest, ATreeFileSavedAsUtf8ShowsItsTitles) {
    // The tab puts the second title one level below the first. The parsed text must come without
    // the tab and the line end.
    folder.write("data/uran/1.sav",
                 QStringLiteral("Үльгэрнүүд\r\n\tҮнэгэн ба тогоруу\r\n").toUtf8());
    const auto text = readCourseText("./data/uran/1.sav");
    ASSERT_TRUE(text);
    const TreeText tree = TreeText::parse(*text, TreeText::DeepJumps::EndTree);
    // Fatal, since the next line reads the second node.
    ASSERT_EQ(tree.nodes.size(), 2);
    EXPECT_EQ(tree.nodes[1].text, QStringLiteral("Үнэгэн ба тогоруу"));
}

TEST_F(CourseFileTest, APictureFileBeyondItsLimitIsRefusedWithItsName) {
    QDir().mkpath(folder.path() + "/images");
    QFile huge(folder.path() + "/images/start.bmp");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.write("BM"));
    // One byte over the limit, behind the "BM" that a BMP file starts with. The error has to name
    // the file although the picture is never shown.
    ASSERT_TRUE(huge.resize(coursefile::kPictureLimit + 1));
    huge.close();
    QString error;
    EXPECT_TRUE(loadPicture("./images/start.bmp", &error).isNull());
    EXPECT_TRUE(testutil::inCourseWords(error, "images/start.bmp")) << error.toStdString();
    folder.write("images/text.bmp", "not a picture");
    // This file is small enough but no picture, so the refusal comes from decoding. `error` still
    // holds the previous message and has to be replaced by one with the new name.
    EXPECT_TRUE(loadPicture("./images/text.bmp", &error).isNull());
    EXPECT_TRUE(testutil::inCourseWords(error, "images/text.bmp")) << error.toStdString();
}

}  // namespace
