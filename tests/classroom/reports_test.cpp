/*
 * Pins down the exact texts that pupils' reports carry: elapsed times, the grade line and the
 * names of screens. The functions under test are called with plain values and need no setup, so a
 * failure points straight at a changed format.
 */
#include "classroom/reports.h"

#include <gtest/gtest.h>

namespace tavolin::classroom {
namespace {

// Parts of a second are dropped, hours have no leading zero, and negative times count as zero. For
// example, 187,000 ms is 187 s, or 3 minutes and 7 seconds.
TEST(Reports, ElapsedTimeIsHoursMinutesSeconds) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "0:00:00"},         {999, "0:00:00"},         {1'000, "0:00:01"}, {187'000, "0:03:07"},
        {3'723'000, "1:02:03"}, {36'000'000, "10:00:00"}, {-5'000, "0:00:00"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(elapsedText(ms), QString::fromLatin1(text)) << ms;
}

// The flag in second place is written as 1 or 0, a negative number keeps its sign, and the last
// value is milliseconds: 65,000 becomes 0:01:05.
TEST(Reports, GradeTextListsItsFieldsWithATrailingSlash) {
    EXPECT_EQ(gradeReportText({1, false, 1, 0, 5, 65'000}), QStringLiteral("1/0/1/0/5/0:01:05/"));
    EXPECT_EQ(gradeReportText({21, true, 4, -3, 2, 0}), QStringLiteral("21/1/4/-3/2/0:00:00/"));
}

TEST(Reports, ScreenNames) {
    const std::pair<QString, QString> cases[] = {
        {subPartScreen(1), QStringLiteral("Һалбаринууд::фонетикэ")},
        {subPartScreen(2, SubPartPage::Dictations),
         QStringLiteral("Һалбаринууд::лексикэ::Диктантнууд")},
        {subPartScreen(3, SubPartPage::Control),
         QStringLiteral("Һалбаринууд::морфологи::Шалгалта")},
        {subPartScreen(4, SubPartPage::Statistics),
         QStringLiteral("Һалбаринууд::синтаксис::хусэнэгтэ")},
        {greetingsScreen(), QStringLiteral("Амар Сайн")},
        {readerScreen(), QStringLiteral("Уран үгын абдарһаа")},
        {teacherMaterialsScreen(), QStringLiteral("Багшын дүршэлһөө")}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(name, expected);
}

}  // namespace
}  // namespace tavolin::classroom
