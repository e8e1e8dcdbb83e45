// The check of an exercise record when it is opened: too large fields and
// keys that give nothing to grade against.

#include "exercises/recordcheck.h"

#include <gtest/gtest.h>

#include "exercises/samplestore.h"

namespace tavolin {
namespace {

using Problem = RecordCheck::Problem;

// Vars and Score are the same for every record, so a differing outcome can come only from the
// type, the task text or the key.
ExerciseRecord record(int exType, const QString& task, const QString& answear) {
    ExerciseRecord r;
    r.exType = exType;
    r.Task = task;
    r.Vars = QStringLiteral("#а) гэр\r\n#б) ном\r\n&1. нэгэ\r\n&2. хоёр");
    r.Answear = answear;
    r.Score = 2;
    return r;
}

TEST(RecordCheck, KeysThatGiveNothingToCompareWithMakeTheRecordDamaged) {
    // The text has two places, numbered 1 and 2, so the key "7 - а" matches neither and leaves
    // nothing to grade.
    const QString places = QStringLiteral("Би |гэртээ*1 ябаба, |ном*2 уншаба.");
    struct Case {
        int exType;
        QString task;
        QString answear;
        Problem expected;
    };
    // What counts as a usable key depends on the type. For type 4 blanks and line breaks are as
    // good as nothing, type 5 needs a number that occurs in the task text, and type 6 needs a # in
    // the key.
    const Case cases[] = {
        {4, {}, {}, Problem::NoKey},
        {4, {}, QStringLiteral("  \r\n "), Problem::NoKey},
        {4, {}, QStringLiteral("1-а;2-б;"), Problem::None},
        {5, places, {}, Problem::NoKey},
        {5, places, QStringLiteral("7 - а"), Problem::NoKey},  // names no place of the text
        {5, QStringLiteral("Без мест."), QStringLiteral("1 - а"), Problem::NoKey},
        {5, places, QStringLiteral("1 - а\r\n2 - б"), Problem::None},
        {6, QStringLiteral("Текст"), {}, Problem::NoKey},
        {6, QStringLiteral("Текст"), QStringLiteral("без решётки"), Problem::NoKey},
        {6, QStringLiteral("Текст"), QStringLiteral("1#гэр"), Problem::None},
        // Other types deal with their own keys.
        {2, QStringLiteral("x"), {}, Problem::None},
        {16, QStringLiteral("x"), {}, Problem::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordCheck::check(record(c.exType, c.task, c.answear)), c.expected)
            << c.exType << " " << c.answear.toStdString();
    }
}

TEST(RecordCheck, AnUnreadableKeyIsDamagedToo) {
    ExerciseRecord r = record(4, {}, QStringLiteral("1-а;"));
    // The same kind of key passes for type 4 in the table above, so it is the entry in unreadable
    // that makes the record fail, whatever the field holds.
    r.unreadable << QStringLiteral("Answear");
    EXPECT_EQ(RecordCheck::check(r), Problem::NoKey);
}

TEST(RecordCheck, FieldsBeyondTheLimitAreRefusedWithAMessage) {
    // One character over the limit, the smallest size that must be refused.
    const QString huge(RecordCheck::kMaxFieldChars + 1, QLatin1Char('a'));
    for (int field = 0; field < 3; ++field) {
        // A new record in each round keeps the other two fields short. The conditional expression
        // below yields the field itself, so the assignment writes into the record.
        ExerciseRecord r = record(2, QStringLiteral("x"), QStringLiteral("y"));
        (field == 0 ? r.Task : field == 1 ? r.Vars : r.Answear) = huge;
        EXPECT_EQ(RecordCheck::check(r), Problem::TooLarge) << field;
    }
    EXPECT_TRUE(RecordCheck::message(Problem::TooLarge).contains(QStringLiteral("повреждено")));
    EXPECT_TRUE(RecordCheck::message(Problem::NoKey).contains(QStringLiteral("повреждено")));
    EXPECT_TRUE(RecordCheck::message(Problem::None).isEmpty());
}

TEST(RecordCheck, EveryRecordOfTheSampleCourseOpens) {
    // Counts the records seen. With no sample course the loops would run through without checking
    // anything and the test would look passed, so a count of zero is reported as skipped.
    int checked = 0;
    for (int exType = 2; exType <= 16; ++exType) {
        for (const ExerciseRecord& r : testutil::recordsOfType(exType)) {
            EXPECT_EQ(RecordCheck::check(r), Problem::None)
                << exType << " " << r.theme.toStdString() << "/" << r.Num;
            ++checked;
        }
    }
    if (checked == 0) GTEST_SKIP() << "the sample course is not built";
}

}  // namespace
}  // namespace tavolin
