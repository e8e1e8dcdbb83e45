// Every classified selection and pair selection exercise of the sample
// course, built from the store the build writes, must be solvable:
// selecting and classifying, or pairing, exactly its key gives grade 5.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "exercises/classified/classifiedselection.h"
#include "exercises/classified/classifiedtask.h"
#include "exercises/comparison.h"
#include "exercises/exerciserecord.h"
#include "exercises/fakehost.h"
#include "exercises/pairs/pairselection.h"
#include "exercises/pairs/pairstask.h"
#include "exercises/samplestore.h"
#include "exercises/selection/selectiontext.h"
#include "platform/tabledataset.h"

using namespace tavolin;
using namespace tavolin::testutil;
using testutil::FakeHost;

namespace {

// The first whole word or phrase equal to `fragment` but for case, from
// `from` on.
int wholeFragmentStart(const QString& text, const QString& fragment, int from) {
    // Positions found in the folded text are used to index `text` itself, so this relies on
    // folding keeping the length unchanged.
    const QString folded = FoldCase(text);
    const QString wanted = FoldCase(fragment);
    // After a rejected match the search moves on by one character, not by the fragment's length,
    // so overlapping matches are tried as well.
    for (qsizetype at = folded.indexOf(wanted, from); at >= 0;
         at = folded.indexOf(wanted, at + 1)) {
        // A match counts only if each side is an edge of the text or a character that is not part
        // of a word. In "номой ном" the fragment "ном" is rejected at 0, where a letter follows,
        // and accepted at 6.
        const qsizetype end = at + wanted.size();
        if ((at == 0 || !isSelectionWordChar(text[at - 1])) &&
            (end >= text.size() || !isSelectionWordChar(text[end])))
            return int(at);
    }
    return -1;
}

using SampleCourseSelections = SampleCourseTest;

}  // namespace

// Each key entry takes two steps, a selection and then a category, and the text is located by
// occurrence number as in the plain selection exercises.
TEST_F(SampleCourseSelections, EveryClassificationIsSolvedByItsKey) {
    const QList<ExerciseRecord> records = recordsOfType(8);
    ASSERT_GE(records.size(), 2);
    ClassifiedTask task(host_);
    for (const ExerciseRecord& record : records) {
        SCOPED_TRACE(describe(record).toStdString());
        EXPECT_TRUE(record.unreadable.isEmpty());
        task.Build(record);
        const int categories = int(task.categoryButtons().size());
        ASSERT_GE(categories, 2);
        const QString text = host_.instructionPanel()->toPlainText();
        const QList<ClassifiedKey> entries = ClassifiedSelection::keyEntries(record.Answear);
        ASSERT_FALSE(entries.isEmpty());
        ASSERT_LE(entries.size(), ClassifiedSelection::kCapacity);
        for (const ClassifiedKey& entry : entries) {
            // Categories count from 1, so a number outside the buttons shown is caught before it
            // is chosen.
            ASSERT_GE(entry.category, 1) << entry.text.toStdString();
            ASSERT_LE(entry.category, categories) << entry.text.toStdString();
            const qsizetype star = entry.text.indexOf('*');
            // Unlike in a plain selection key, the occurrence number is required here, and the
            // fragment before the star may not be empty.
            ASSERT_GT(star, 0) << entry.text.toStdString();
            const QString fragment = entry.text.left(star);
            const int start = occurrenceStart(text, fragment, entry.text.mid(star + 1).toInt());
            ASSERT_GE(start, task.selectableStart()) << entry.text.toStdString();
            task.selectRange(start, start + int(fragment.size()) - 1);
            // The category goes to the selection just made, so this has to follow selectRange
            // directly.
            task.chooseCategory(entry.category);
        }
        EXPECT_EQ(task.selections().size(), entries.size());
        EXPECT_EQ(task.GetScore(), 5);
        task.Release();
    }
    EXPECT_TRUE(host_.messages.isEmpty()) << host_.messages.join('\n').toStdString();
}

// Pairs carry no occurrence number in the key, so each member is looked up as the first whole word
// or phrase in the selectable text, whatever its case.
TEST_F(SampleCourseSelections, EveryPairingIsSolvedByItsKey) {
    const QList<ExerciseRecord> records = recordsOfType(12);
    ASSERT_GE(records.size(), 2);
    PairsTask task(host_);
    for (const ExerciseRecord& record : records) {
        SCOPED_TRACE(describe(record).toStdString());
        EXPECT_TRUE(record.unreadable.isEmpty());
        task.Build(record);
        const QString text = host_.instructionPanel()->toPlainText();
        const QList<WordPair> key = PairSelection::keyPairs(record.Answear);
        ASSERT_FALSE(key.isEmpty());
        ASSERT_LE(key.size(), PairSelection::kCapacity);
        for (const WordPair& pair : key) {
            // Two selections in a row form one pair. Both searches start at the beginning of the
            // text, so the second member may stand before the first.
            for (const QString& member : {pair.first, pair.second}) {
                const int start = wholeFragmentStart(text, member, task.selectableStart());
                ASSERT_GE(start, 0) << member.toStdString();
                task.selectRange(start, start + int(member.size()) - 1);
            }
        }
        // Half as many pairs as selections must result; a member that was refused would leave a
        // pair open and the count short.
        EXPECT_EQ(task.pairs().size(), key.size());
        EXPECT_EQ(task.GetScore(), 5);
        task.Release();
    }
    EXPECT_TRUE(host_.messages.isEmpty()) << host_.messages.join('\n').toStdString();
}
