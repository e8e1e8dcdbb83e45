/*
 * Checks how ContentPaths turns the paths a course writes into real files below one folder,
 * whatever their letter case and slashes. The fixture writes three files into a fresh temporary
 * folder, and each test builds a ContentPaths on it and compares the answers with those files.
 * resolve() accepts only what exists, while resolveForWriting() also takes a file still to be
 * created. Both must refuse a path that leaves the folder, whether by dots, a drive letter or a
 * link. A refusal is an empty optional, and resolve() also fills in the error text.
 */
#include "platform/contentpaths.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/coursewords.h"
#include "support/testfiles.h"

using namespace tavolin;

class ContentPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The names on disk mix upper and lower case, so on a case-sensitive file system
        // "./images/wnd/btn0_1.bmp" is found only if the case is ignored at each level.
        button = folder.write("images/Wnd/btn0_1.BMP", "x");
        dictList = folder.write("sound/dict/1.txt", "x");
        store = folder.write("data/usr", "x");
    }
    testutil::TempFolder folder;
    QString button, dictList, store;
};

TEST_F(ContentPathsTest, ResolvesEveryWayTheCourseSpellsAPath) {
    ContentPaths paths(folder.path());
    struct Case {
        const char* given;
        QString* expected;
    };
    // The last case must lead to data/usr although the fixture creates no data/theory: the folder
    // and the ".." after it cancel out.
    const Case cases[] = {
        {"./images/wnd/btn0_1.bmp", &button},
        {".\\images\\wnd\\btn0_1.bmp", &button},
        {"\\images\\WND\\btn0_1.bmp", &button},
        {"/IMAGES/wnd/BTN0_1.bmp", &button},
        {"images/wnd\\btn0_1.bmp", &button},
        {".\\Sound\\Dict\\1.TXT", &dictList},
        {"./data/./usr", &store},
        {"./data/theory/../usr", &store},
    };
    for (const Case& c : cases) {
        QString error;
        auto resolved = paths.resolve(QString::fromUtf8(c.given), &error);
        // Fatal, because the next line reads the value, and an empty optional has none.
        ASSERT_TRUE(resolved.has_value()) << c.given << ": " << error.toStdString();
        EXPECT_EQ(*resolved, *c.expected) << c.given;
    }
}

TEST_F(ContentPathsTest, AcceptsThePathWithTheProgramFolderInFront) {
    ContentPaths paths(folder.path());
    EXPECT_EQ(paths.resolve(folder.path() + "\\data\\USR"), store);
    EXPECT_EQ(paths.resolve(folder.path() + "/data/usr"), store);
}

TEST_F(ContentPathsTest, RefusesPathsLeavingTheFolder) {
    ContentPaths paths(folder.path());
    struct Case {
        const char* given;
        const char* shown;  // as the pupil reads it in the message
    };
    // "./data/../../x" goes one folder down and two up, so it ends above the root. The message
    // drops the leading "./" and turns backslashes round but keeps the dots as written.
    const Case cases[] = {
        {"../secret", "../secret"},
        {"./data/../../x", "data/../../x"},
        {"..\\..\\etc\\passwd", "../../etc/passwd"},
        {"C:\\x.txt", "C:/x.txt"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(paths.resolve(QString::fromUtf8(c.given), &error).has_value()) << c.given;
        EXPECT_TRUE(error.contains("вне папки программы")) << c.given;
        EXPECT_TRUE(testutil::inCourseWords(error, QString::fromUtf8(c.shown)));
        EXPECT_FALSE(paths.resolveForWriting(QString::fromUtf8(c.given)).has_value()) << c.given;
    }
}

TEST_F(ContentPathsTest, SymbolicLinksLeadingOutOfTheFolderAreRefused) {
    testutil::TempFolder elsewhere;
    const QString secret = elsewhere.write("secret.htm", "x");
    elsewhere.mkdir("sub");
    ASSERT_TRUE(QFile::link(secret, folder.path() + "/data/theory.htm"));
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/sub", folder.path() + "/data/outside"));
    // The target lies inside the folder but doesn't exist; such a link is refused as well, for
    // writing too.
    ASSERT_TRUE(QFile::link(folder.path() + "/none", folder.path() + "/data/dangling"));
    // A link that stays inside the folder is fine.
    ASSERT_TRUE(QFile::link(store, folder.path() + "/data/usr-link"));
    ContentPaths paths(folder.path());
    // "./data/outside/new.txt" names no existing file. Its folder is the link, so accepting it for
    // writing would create the file elsewhere.
    for (const char* given :
         {"./data/theory.htm", "./DATA/Outside", "./data/outside/new.txt", "./data/dangling"}) {
        QString error;
        EXPECT_FALSE(paths.resolve(QString::fromUtf8(given), &error).has_value()) << given;
        EXPECT_FALSE(paths.resolveForWriting(QString::fromUtf8(given)).has_value()) << given;
    }
    EXPECT_TRUE(paths.resolve("./data/usr-link").has_value());
}

TEST_F(ContentPathsTest, MissingFileIsAClearError) {
    ContentPaths paths(folder.path());
    QString error;
    EXPECT_FALSE(paths.resolve("./images/wnd/none.bmp", &error).has_value());
    EXPECT_TRUE(testutil::inCourseWords(error, "images/wnd/none.bmp"));
    EXPECT_FALSE(paths.resolve("", &error).has_value());
}

TEST_F(ContentPathsTest, WritingKeepsTheExistingSpellingAndAppendsTheRest) {
    ContentPaths paths(folder.path());
    // "IMAGES/wnd" takes the spelling found on disk, images/Wnd, and "new/pic.bmp" is added as
    // given, although the folder "new" doesn't exist yet.
    EXPECT_EQ(paths.resolveForWriting("./IMAGES/wnd/new/pic.bmp"),
              folder.path() + "/images/Wnd/new/pic.bmp");
    EXPECT_EQ(paths.resolveForWriting("./images/wnd/BTN0_1.bmp"), button);
}
