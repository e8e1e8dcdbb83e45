/*
 * Checks how the command line becomes Options and how the course folder is chosen from the program
 * folder, with a folder passed in as the last resort.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include "support/testfiles.h"

using namespace tavolin;

TEST(Options, TakeTheDataFolderBesideTheOthers) {
    QString error;
    const auto options =
        parseOptions({"--data", "/srv/pupils", "--content", "/srv/course", "--window"}, &error);
    ASSERT_TRUE(options.has_value()) << error.toStdString();
    EXPECT_EQ(options->dataFolder, "/srv/pupils");
    EXPECT_EQ(options->contentFolder, "/srv/course");
    EXPECT_TRUE(options->windowed);
    // An option whose value is left off is refused, and the error names it.
    EXPECT_FALSE(parseOptions({"--data"}, &error).has_value());
    EXPECT_TRUE(error.contains("--data")) << error.toStdString();
    EXPECT_TRUE(optionsHelp().contains("--data DIR"));
    EXPECT_TRUE(optionsHelp().contains("TAVOLIN_DATA"));
}

TEST(Options, AnInstalledProgramFindsTheCourseInstalledBesideIt) {
    testutil::TempFolder root;
    root.mkdir("usr/lib/tavolin");
    root.mkdir("usr/share/tavolin/data");
    qunsetenv("TAVOLIN_CONTENT");
    const Options none;
    EXPECT_EQ(chooseContentFolder(none, root.path() + "/usr/lib/tavolin", "/built/sample"),
              root.path() + "/usr/share/tavolin");
    // Nothing is installed beside this folder, so the third argument comes back unchanged.
    EXPECT_EQ(chooseContentFolder(none, root.path() + "/elsewhere", "/built/sample"),
              "/built/sample");
}
