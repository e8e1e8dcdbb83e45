// Every tick list and matching exercise of the sample course, built from the store the
// build writes, must be solvable: ticking exactly its key's numbers gives
// grade 5, and so does choosing exactly the key's options for each
// question; doing nothing does not.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>

#include "exercises/exerciserecord.h"
#include "exercises/fakehost.h"
#include "exercises/matching/matching.h"
#include "exercises/matching/matchingtask.h"
#include "exercises/samplestore.h"
#include "exercises/ticklist/ticklisttask.h"
#include "platform/tabledataset.h"

using namespace tavolin;
using namespace tavolin::testutil;
using testutil::FakeHost;

namespace {

using SampleCourseTickAndMatch = SampleCourseTest;

}  // namespace

TEST_F(SampleCourseTickAndMatch, EveryTickListIsSolvedByItsKey) {
    const QList<ExerciseRecord> records = recordsOfType(9);
    ASSERT_GE(records.size(), 2);
    TickListTask task(host_);
    for (const ExerciseRecord& record : records) {
        SCOPED_TRACE(describe(record).toStdString());
        EXPECT_TRUE(record.unreadable.isEmpty());
        task.Build(record);
        ASSERT_GT(task.statementCount(), 0);
        ASSERT_LE(task.statementCount(), 30);
        // An empty key means that no statement is right, so leaving the list untouched already
        // earns 5; with a key, doing nothing gives 2.
        EXPECT_EQ(task.GetScore(), record.Answear.isEmpty() ? 5 : 2);
        // The key is a list of statement numbers such as "2,5". Skipping empty parts makes an
        // empty key give no clicks instead of one unreadable number.
        for (const QString& number : record.Answear.split(',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int k = number.toInt(&ok);
            ASSERT_TRUE(ok) << number.toStdString();
            // A number beyond the statements shown has no box, which means the key and the list
            // disagree.
            ASSERT_NE(task.tickBox(k), nullptr) << k;
            task.clickStatement(k);
        }
        EXPECT_EQ(task.GetScore(), 5);
        task.Release();
    }
    EXPECT_TRUE(host_.messages.isEmpty()) << host_.messages.join('\n').toStdString();
}

// A key line names a question and its options, so the test picks the question once and then clicks
// its options one by one.
TEST_F(SampleCourseTickAndMatch, EveryMatchingIsSolvedByItsKey) {
    const QList<ExerciseRecord> records = recordsOfType(4);
    ASSERT_GE(records.size(), 2);
    MatchingTask task(host_);
    for (const ExerciseRecord& record : records) {
        SCOPED_TRACE(describe(record).toStdString());
        EXPECT_TRUE(record.unreadable.isEmpty());
        task.Build(record);
        const int questions = task.matching().questionCount();
        ASSERT_GT(questions, 0);
        ASSERT_GT(task.matching().optionCount(), 0);
        // Scored before any option is chosen, so the 5 below can only come from the key's answers.
        EXPECT_EQ(task.GetScore(), 2);
        for (const QString& line : Matching::keyLines(record.Answear)) {
            // The question number stands before the first dash and the option letters after it; a
            // line that starts with a dash has no number and fails.
            const qsizetype dash = line.indexOf('-');
            ASSERT_GT(dash, 0) << line.toStdString();
            const int q = line.left(dash).toInt();
            ASSERT_NE(task.question(q), nullptr) << line.toStdString();
            // Options are clicked without naming a question, so the right one must be current
            // first.
            task.pickQuestion(q);
            for (QChar c : line.mid(dash + 1)) {
                // Commas and semicolons only separate the letters and stand for no option.
                if (c == ',' || c == ';') continue;
                // The option number is the letter's distance from the first option letter, plus 1:
                // the first letter gives 1 and the one two code points further gives 3. A
                // character outside the options fails on the next check.
                const int j = c.unicode() - Matching::letter(1).unicode() + 1;
                ASSERT_NE(task.option(j), nullptr) << line.toStdString();
                task.clickOption(j);
            }
        }
        EXPECT_EQ(task.GetScore(), 5);
        task.Release();
    }
    EXPECT_TRUE(host_.messages.isEmpty()) << host_.messages.join('\n').toStdString();
}
