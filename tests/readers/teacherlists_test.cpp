// The teacher materials' files: title lists and the headings of sections 2 and 3.

#include "readers/teacherlists.h"

#include <gtest/gtest.h>

namespace tf = tavolin::teacherfiles;

namespace {

// Mixes numbered headings with lines that must be passed over: an opening line and a remark
// without a number, and one that has a dot after a letter. The last heading has a blank before its
// number and nothing after it.
const char* kHeadings =
    "Методическа заабаринууд\n"
    "1. Эхин класс\n"
    "5-6 классуд\n"
    "комментарий без номера\n"
    "2. Уран зохёол\n"
    "7-9 классуд\n"
    "x. не номер\n"
    "12. Дүгнэлтэ\n"
    "Һүүлшын хуудаһан\n"
    " 3. Шүлэг\n";

// One page number and what headingOf should give for it. The two texts are compared only when
// found is true, so they stay empty in the other cases.
struct HeadingCase {
    int page;
    bool found;
    const char* title;
    const char* subtitle;
};

class Headings : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(Headings, TitleFromTheFourthCharacterAndTheLineAfter) {
    const HeadingCase& c = GetParam();
    const auto heading = tf::headingOf(QString::fromUtf8(kHeadings), c.page);
    ASSERT_EQ(heading.has_value(), c.found);
    // For a page that should have no heading the test is over here; reading through the empty
    // optional would be undefined.
    if (!heading) return;
    EXPECT_EQ(heading->title, QString::fromUtf8(c.title));
    EXPECT_EQ(heading->subtitle, QString::fromUtf8(c.subtitle));
}

// The first three characters are dropped whatever they are: "1. Эхин класс" loses "1. ", while "
// 3. Шүлэг" loses " 3." and keeps the blank. Page 0 is asked for because QString::toInt gives 0 on
// failure, and a line without a number must not be taken for that page.
INSTANTIATE_TEST_SUITE_P(
    Pages, Headings,
    ::testing::Values(HeadingCase{1, true, "Эхин класс", "5-6 классуд"},
                      HeadingCase{2, true, "Уран зохёол", "7-9 классуд"},
                      // "12. " is four characters: the title keeps the blank.
                      HeadingCase{12, true, " Дүгнэлтэ", "Һүүлшын хуудаһан"},
                      // A number after blanks still names the page; no line follows it.
                      HeadingCase{3, true, " Шүлэг", ""}, HeadingCase{4, false, "", ""},
                      HeadingCase{0, false, "", ""}));

TEST(TeacherFiles, FirstMatchingLineWins) {
    const auto heading = tf::headingOf(QStringLiteral("1. first\na\n1. second\nb\n"), 1);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->title, "first");
    EXPECT_EQ(heading->subtitle, "a");
}

TEST(TeacherFiles, SectionOneHeadsItsFirstTitleApart) {
    EXPECT_EQ(tf::firstSectionTitle(1), QString::fromUtf8("Буряад хэлэн (5-9 классуд)"));
    EXPECT_EQ(tf::firstSectionTitle(2), QString::fromUtf8("Буряад литература (5-11 классуд)"));
    // Any section but 1 is expected to get the second title, shown here with the out-of-range 7.
    EXPECT_EQ(tf::firstSectionTitle(7), tf::firstSectionTitle(2));
}

TEST(TeacherFiles, TitlesOneALineWithoutATrailingEmptyOne) {
    EXPECT_EQ(tf::parseTitles("One\r\nTwo\r\n"), QStringList({"One", "Two"}));
    // An empty line in the middle must stay in the list, because a title's position gives its page
    // number: dropping it would turn "Three" from page 3 into page 2.
    EXPECT_EQ(tf::parseTitles("One\n\nThree"), QStringList({"One", "", "Three"}));
    EXPECT_TRUE(tf::parseTitles("").isEmpty());
}

TEST(TeacherFiles, PathsBySection) {
    EXPECT_EQ(tf::listPath(1), "./data/teach/prog.sav");
    EXPECT_EQ(tf::headingsPath(3), "./data/teach/inf/hash.sav");
    EXPECT_EQ(tf::pageAddress("/p", 2, 4), "file:///p/data/teach/sygl/4.htm");
    // A section outside 1 to 3 has an empty name and not a fallback one.
    EXPECT_TRUE(tf::sectionName(4).isEmpty());
}

}  // namespace
