// The readers' sources of the content builder: trees numbered as the program
// reads them, headings files, and the faults that stop the build.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/textcodec.h"
#include "readerwriter.h"
#include "support/testfiles.h"

using namespace tavolin::contentbuild;

namespace {

// Puts `text` under content/readers in the temporary folder and returns the content folder above
// it, since that is the path readReaderCourse() takes.
QString sourceWith(tavolin::testutil::TempFolder& folder, const char* file, const char* text) {
    folder.write(QStringLiteral("content/readers/%1").arg(file), QByteArray(text));
    return folder.path() + "/content";
}

// A file that cannot be opened gives an empty string, so a page that was not written fails the
// comparison in the test instead of ending the run.
QString readCp1251(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? tavolin::text::decode(in.readAll()) : QString();
}

TEST(ReaderContent, PagesAreNumberedByTheirLineInTheTreeGroupsIncluded) {
    tavolin::testutil::TempFolder folder;
    // Counting the tree's lines from 0 gives the group Эрдэм 0, Ном 1, Һурагша 2 and Ажал 3. The
    // group uses up a number but has no page, so the pages start at 1. Ажал has no `level` and so
    // stands outside the group.
    const QString source = sourceWith(folder, "literature.txt",
                                      "section 2\n    name Оньһон\n"
                                      "group Эрдэм\ntext Ном\n    level 1\n    q Ном\n    a Книга\n"
                                      "text Һурагша\n    level 1\n    p Һурана.\n"
                                      "text Ажал\n    p Ажал.\n");
    const ReaderCourse course = readReaderCourse(source);
    ASSERT_EQ(course.literature.size(), 1);
    EXPECT_EQ(literatureTreeText(course.literature.first()),
              QString("Эрдэм\r\n\tНом\r\n\tҺурагша\r\nАжал\r\n"));
    writeReaderCourse(course, folder.path() + "/out");
    for (const char* page : {"1", "2", "3"})
        EXPECT_TRUE(QFile::exists(folder.path() + "/out/data/uran/2/" + page + ".htm")) << page;
    EXPECT_FALSE(QFile::exists(folder.path() + "/out/data/uran/2/0.htm"));
    // Page 2 must hold the paragraph of Һурагша, which proves that the numbers belong to the right
    // texts and not only that the files exist.
    EXPECT_TRUE(readCp1251(folder.path() + "/out/data/uran/2/2.htm").contains("Һурана."));
}

TEST(ReaderContent, HeadingsFileNamesEveryPageAndItsSecondLine) {
    tavolin::testutil::TempFolder folder;
    const QString source =
        sourceWith(folder, "teacher.txt",
                   "section 3\n    name Заабари\n    about Гаршаг\n"
                   "page Нэгэ\n    heading Эхин\n    subheading Хоёрдохи\n    p а\n"
                   "page Хоёр\n    heading Дунда\n    subheading Дүнгэ\n    li б\n");
    writeReaderCourse(readReaderCourse(source), folder.path() + "/out");
    // The `about` line comes first, then two lines for each page: its heading with the page's
    // number in front, and its subheading bare.
    EXPECT_EQ(readCp1251(folder.path() + "/out/data/teach/inf/hash.sav"),
              QString("Гаршаг\r\n1. Эхин\r\nХоёрдохи\r\n2. Дунда\r\nДүнгэ\r\n"));
    EXPECT_EQ(readCp1251(folder.path() + "/out/data/teach/hash.sav"), QString("Нэгэ\r\nХоёр\r\n"));
}

// One faulty source and the line, counted from 1, at which reading it must stop. `name` becomes
// part of the test's name, so it has to be unique and made of letters and digits.
struct Fault {
    const char* name;
    const char* file;
    const char* text;
    int line;
};

class ReaderContentFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(ReaderContentFaults, StopTheBuildAtTheirLine) {
    tavolin::testutil::TempFolder folder;
    const Fault& fault = GetParam();
    try {
        readReaderCourse(sourceWith(folder, fault.file, fault.text));
        FAIL() << "no error";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.line(), fault.line) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ReaderContentFaults,
    ::testing::Values(
        Fault{"TitleTwoLevelsDeeper", "literature.txt",
              "section 1\ngroup A\ntext B\n    level 2\n    p b\n", 3},
        Fault{"EmptyGroup", "literature.txt", "section 1\ngroup A\ntext B\n    p b\n", 3},
        Fault{"EmptyText", "literature.txt", "section 1\ntext B\n", 2},
        Fault{"SectionOutOfRange", "literature.txt", "section 5\n", 1},
        Fault{"SubheadingReadAsAPage", "teacher.txt",
              "section 2\npage A\n    heading H\n    subheading 3. Три\n", 2},
        Fault{"LessonPlanWithoutHeading", "teacher.txt", "section 2\npage A\n    p a\n", 2}),
    [](const ::testing::TestParamInfo<Fault>& param) { return param.param.name; });

}  // namespace
