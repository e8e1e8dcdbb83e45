// Every table and text selection exercise of the sample course, built from
// the store the build writes, must be solvable: filling in or selecting
// exactly its key gives grade 5.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTableWidget>

#include "exercises/exerciserecord.h"
#include "exercises/fakehost.h"
#include "exercises/instructionpanel.h"
#include "exercises/samplestore.h"
#include "exercises/selection/selectiontask.h"
#include "exercises/selection/selectiontext.h"
#include "exercises/table/tableexercise.h"
#include "exercises/table/tabletask.h"
#include "platform/tabledataset.h"

using namespace tavolin;
using namespace tavolin::testutil;
using testutil::FakeHost;

namespace {

using SampleCourseExercises = SampleCourseTest;

}  // namespace

// Each table is filled from its own key: a cell's row and column give an entry number, the number
// picks the entry out of the key, and the entry goes into the grid as if typed.
TEST_F(SampleCourseExercises, EveryTableIsSolvedByItsKey) {
    const QList<ExerciseRecord> records = recordsOfType(3);
    ASSERT_GE(records.size(), 2);
    // One task serves the whole run, so each pass must end with Release before the next Build.
    TableTask task(host_);
    for (const ExerciseRecord& record : records) {
        SCOPED_TRACE(describe(record).toStdString());
        EXPECT_TRUE(record.unreadable.isEmpty());
        task.Build(record);
        const TableExercise table(record.Vars);
        ASSERT_GT(table.rowCount(), 0);
        ASSERT_GT(table.columnCount(), 0);
        // The stored score has to equal the number of cells: a table of 3 rows and 4 columns needs
        // a Score of 12.
        EXPECT_EQ(record.Score, table.rowCount() * table.columnCount());
        for (int r = 1; r <= table.rowCount(); ++r) {
            for (int j = 1; j <= table.columnCount(); ++j) {
                QString entry;
                // A key that is too short for the table stops the test here, before a blank cell
                // could be mistaken for a wrong answer.
                ASSERT_TRUE(
                    TableExercise::keyEntry(record.Answear, table.entryNumber(r, j), &entry));
                // The grid takes ownership of the item, so it is not deleted here.
                task.grid()->setItem(r, j, new QTableWidgetItem(entry));
            }
        }
        EXPECT_EQ(task.GetScore(), 5);
        task.Release();
    }
    EXPECT_TRUE(host_.messages.isEmpty()) << host_.messages.join('\n').toStdString();
}

TEST_F(SampleCourseExercises, EverySelectionIsSolvedByItsKey) {
    const QList<ExerciseRecord> records = recordsOfType(6);
    ASSERT_GE(records.size(), 2);
    SelectionTask task(host_);
    for (const ExerciseRecord& record : records) {
        SCOPED_TRACE(describe(record).toStdString());
        EXPECT_TRUE(record.unreadable.isEmpty());
        task.Build(record);
        const QString text = host_.instructionPanel()->toPlainText();
        const QStringList entries = SelectionText::keyEntries(record.Answear);
        ASSERT_FALSE(entries.isEmpty());
        ASSERT_LE(entries.size(), SelectionText::kCapacity);
        for (const QString& entry : entries) {
            // An entry is a fragment with an optional occurrence number: "ном*2" means the second
            // free-standing "ном", and plain "ном" means the first.
            const qsizetype star = entry.indexOf('*');
            const QString fragment = star < 0 ? entry : entry.left(star);
            const int n = star < 0 ? 1 : entry.mid(star + 1).toInt();
            const int start = occurrenceStart(text, fragment, n);
            // A fragment that is not found gives -1 and fails here too, as does one found only in
            // the instruction above the text.
            ASSERT_GE(start, task.selectableStart()) << entry.toStdString();
            task.selectRange(start, start + int(fragment.size()) - 1);
        }
        // Equal counts show that no entry was refused or merged with another as a duplicate.
        EXPECT_EQ(task.selections().size(), entries.size());
        EXPECT_EQ(task.GetScore(), 5);
        task.Release();
    }
    EXPECT_TRUE(host_.messages.isEmpty()) << host_.messages.join('\n').toStdString();
}
