// Every choice and features exercise of the sample course, built from the
// store the build writes, must be solvable: choosing each place's key option
// gives grade 5, and so does ticking exactly each place's key features;
// doing nothing does not.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QRadioButton>

#include "exercises/choice/choicetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/fakehost.h"
#include "exercises/features/featureplaces.h"
#include "exercises/features/featurestask.h"
#include "exercises/markedplaces.h"
#include "exercises/samplestore.h"

using namespace tavolin;
using namespace tavolin::testutil;

namespace {

using SampleCourseMarkedPlaces = SampleCourseTest;

}  // namespace

// The key is read place by place as one letter, which is turned into an option number and clicked
// like a pupil would.
TEST_F(SampleCourseMarkedPlaces, EveryChoiceIsSolvedByItsKey) {
    const QList<ExerciseRecord> records = recordsOfType(5);
    ASSERT_GE(records.size(), 2);
    ChoiceTask task(host_);
    for (const ExerciseRecord& record : records) {
        SCOPED_TRACE(describe(record).toStdString());
        EXPECT_TRUE(record.unreadable.isEmpty());
        task.Build(record);
        const int places = task.markedText().placeCount();
        ASSERT_GT(places, 0);
        for (const MarkedPlace& place : task.markedText().places)
            EXPECT_FALSE(place.text.isEmpty());
        // The untouched exercise must fail first, or the 5 below would prove nothing. Scoring here
        // also must not end the exercise, because the same build is answered and scored again.
        EXPECT_EQ(task.GetScore(), 2);
        for (int n = 1; n <= places; ++n) {
            const QChar letter = PlaceChoices::keyLetter(record.Answear, n);
            ASSERT_FALSE(letter.isNull()) << n;
            // A dash in the key means that the place is to be left alone, and the grade of 5 has
            // to come out with it unanswered.
            if (letter == '-') continue;
            const int k = ChoiceOptions::optionOf(letter);
            ASSERT_NE(task.optionButton(k), nullptr) << n;
            // The place is clicked first because the option button carries no place number: it
            // answers for the place that is current.
            task.clickPlace(n, QPoint(100, 100));
            task.optionButton(k)->click();
        }
        EXPECT_EQ(task.GetScore(), 5);
        task.Release();
    }
    EXPECT_TRUE(host_.messages.isEmpty()) << host_.messages.join('\n').toStdString();
}

TEST_F(SampleCourseMarkedPlaces, EveryFeaturesExerciseIsSolvedByItsKey) {
    const QList<ExerciseRecord> records = recordsOfType(16);
    ASSERT_GE(records.size(), 2);
    FeaturesTask task(host_);
    for (const ExerciseRecord& record : records) {
        SCOPED_TRACE(describe(record).toStdString());
        EXPECT_TRUE(record.unreadable.isEmpty());
        task.Build(record);
        const int places = task.markedText().placeCount();
        const int features = task.features().featureCount();
        ASSERT_GT(places, 0);
        ASSERT_GT(features, 0);
        // With nothing ticked the grade is 2, so a record whose key asks for no feature at all
        // would fail here.
        EXPECT_EQ(task.GetScore(), 2);
        // The marks are indexed from 0 while places and features count from 1: feature 3 of place
        // 2 is key[1][2].
        const auto key = PlaceFeatures::keyMarks(record.Answear, places, features);
        for (int n = 1; n <= places; ++n) {
            // The tick boxes are shared by the places, so the place has to be made current before
            // its features are ticked.
            task.clickPlace(n, QPoint(100, 100));
            for (int f = 1; f <= features; ++f)
                if (key[n - 1][f - 1]) task.tickBox(f)->click();
        }
        EXPECT_EQ(task.GetScore(), 5);
        task.Release();
    }
    EXPECT_TRUE(host_.messages.isEmpty()) << host_.messages.join('\n').toStdString();
}
