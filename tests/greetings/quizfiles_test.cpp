// The readers of a quiz folder's "id.txt" and "id2.txt".

#include <gtest/gtest.h>

#include "greetings/courselines.h"
#include "greetings/quiz/quizentries.h"
#include "platform/contentpaths.h"
#include "support/testfiles.h"

using namespace tavolin::greetings;

namespace {

// A line of "id2.txt" and what it should give; name and pictures are not looked at when valid is
// false.
struct EntryCase {
    const char* line;
    bool valid;
    const char* name;
    QList<int> pictures;
};

class QuizEntryLine : public ::testing::TestWithParam<EntryCase> {};

TEST_P(QuizEntryLine, ParsesOrRefuses) {
    const EntryCase& c = GetParam();
    const auto entry = parseQuizEntry(QString::fromUtf8(c.line));
    ASSERT_EQ(entry.has_value(), c.valid) << c.line;
    // A refused line has no entry to look into, so the comparisons below must not run.
    if (!c.valid) return;
    EXPECT_EQ(entry->name, QString::fromUtf8(c.name));
    EXPECT_EQ(entry->pictures, c.pictures);
}

// Spaces round a number are dropped, but the name keeps its own: "Ямаан / 1 ; 5 ;" gives "Ямаан "
// with the space. One bad number refuses the whole line. The largest number taken is one below the
// largest int, because the file name uses the number plus one.
INSTANTIATE_TEST_SUITE_P(
    Lines, QuizEntryLine,
    ::testing::Values(EntryCase{"Морин/0;4;7;", true, "Морин", {0, 4, 7}},
                      EntryCase{"Үхэр/2;", true, "Үхэр", {2}},
                      EntryCase{"Хонин/3", true, "Хонин", {3}},  // the last ";" forgotten
                      EntryCase{"Ямаан / 1 ; 5 ;", true, "Ямаан ", {1, 5}},
                      EntryCase{"Тэмээн/8;/9;", false, "", {}},  // a second "/" in the numbers
                      EntryCase{"Баабгай", false, "", {}},       // no "/"
                      EntryCase{"Шоно/", false, "", {}},         // no picture
                      EntryCase{"Үнэгэн/;;", false, "", {}}, EntryCase{"Туулай/a;", false, "", {}},
                      EntryCase{"Хэрмэн/-1;", false, "", {}}, EntryCase{"/3;", false, "", {}},
                      // the last picture with a file "2147483647.jpg", then one past it
                      EntryCase{"Баран/2147483646;", true, "Баран", {2147483646}},
                      EntryCase{"Баран/2147483647;", false, "", {}}));

TEST(QuizEntries, BadLinesAreSkippedAndNamed) {
    QList<int> skipped;
    const QList<QuizEntry> entries =
        parseQuizEntries({QStringLiteral("Морин/0;"), QString(), QStringLiteral("Үхэр"),
                          QStringLiteral("Хонин/1;2;")},
                         &skipped);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].name, QStringLiteral("Хонин"));
    // Line numbers start at 1 and blank lines are counted: "Үхэр" is the third line. The blank
    // second line gives no entry but is not reported as skipped.
    EXPECT_EQ(skipped, QList<int>{3});
}

TEST(QuizEntries, PictureNumberZeroIsTheFirstFile) {
    EXPECT_EQ(quizPictureFile(0), QStringLiteral("1.jpg"));
    EXPECT_EQ(quizPictureFile(11), QStringLiteral("12.jpg"));
}

// The raw bytes of a file and the lines they should be split into.
struct LinesCase {
    QByteArray bytes;
    QStringList lines;
};

class CourseLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(CourseLines, SplitAtLineEnds) {
    EXPECT_EQ(splitCourseLines(GetParam().bytes), GetParam().lines);
}

// A line end closes its line, so the last one adds no empty line, and an empty file has no lines.
// A blank line in the middle is kept, so the lines after it keep their positions.
INSTANTIATE_TEST_SUITE_P(
    Files, CourseLines,
    ::testing::Values(LinesCase{"", {}}, LinesCase{"a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"a\nb", {"a", "b"}}, LinesCase{"a\r\n\r\nc\r\n", {"a", "", "c"}},
                      // the Buryat letters on the bytes of the course code page
                      LinesCase{"\xcc\xee\xf0\xe8\xed\xee\xe9 \xe7\xbf\x9e\xfd\r\n",
                                {QStringLiteral("Мориной зүһэ")}}));

TEST(CourseLinesFile, ReadsThroughTheProgramFolderWithoutRegardToCase) {
    tavolin::testutil::TempFolder folder;
    // The file is written as "ID.TXT" and asked for as "id.txt", which a file system that tells
    // case apart would not match by itself.
    folder.write(QStringLiteral("images/amar/x/1/ID.TXT"), "\xc1\xe0\xe0\xe1\xe3\xe0\xe9\r\n");
    // Must come before the read, since the "./" path is looked up under this folder.
    tavolin::ContentPaths::setCurrent(folder.path());
    const auto lines = readCourseLines(QStringLiteral("./images/amar/x/1/id.txt"));
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, QStringList{QStringLiteral("Баабгай")});
    QString error;
    // No "id2.txt" was written: the reader returns no lines and fills in the error, unlike an
    // empty file, which is read as an empty list.
    EXPECT_FALSE(readCourseLines(QStringLiteral("./images/amar/x/1/id2.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
