/*
 * Checks the parsing of a feature list, the ticks kept for each place in a text, and the grading
 * of those ticks against a key. Features are numbered from 1 across all groups, and ticks and key
 * lines both refer to these numbers. A PlaceFeatures object is reset to its size first, then a
 * place is picked and ticks are set for it; grade turns the result into a mark and two panes.
 */
#include "exercises/features/featureplaces.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// Numbers run on past the group border: оршон 1, зааха 2, гансаа тоо 3, олоной тоо 4.
const QString kVars =
    QStringLiteral("#Падеж\r\n&оршон\r\n&зааха\r\n#Тоо\r\n&гансаа тоо\r\n&олоной тоо\r\n");

// ticks[0] belongs to place 1. pick must come before setTick, which has no place argument and acts
// on the current one. The 4 is the number of features in kVars and has to change with it.
PlaceFeatures ticked(int places, const QList<QList<int>>& ticks) {
    PlaceFeatures features;
    features.reset(places, 4);
    for (int n = 1; n <= ticks.size(); ++n) {
        features.pick(n);
        for (int f : ticks[n - 1])
            features.setTick(f, true);
    }
    return features;
}

// The green lines of a pane that are features (indented), not group captions.
QList<QString> missingFeatures(const PaneText& pane) {
    // One green run can hold a caption and several features, so it is split into lines first. The
    // eight spaces stay in the result, and expected values must include them.
    QList<QString> lines;
    for (const QString& run : pane.textsIn(RunStyle::Missing))
        for (const QString& line : run.split('\n'))
            if (line.startsWith("        ")) lines.append(line);
    return lines;
}

}  // namespace

TEST(FeatureList, FeaturesGoToTheGroupBeforeThemAndAreNumberedAcrossGroups) {
    const FeatureList list = FeatureList::parse(kVars);
    ASSERT_EQ(list.groups.size(), 2);
    EXPECT_EQ(list.groups[0].caption, "Падеж");
    EXPECT_EQ(list.groups[0].features, (QList<int>{1, 2}));
    EXPECT_EQ(list.groups[1].caption, "Тоо");
    EXPECT_EQ(list.groups[1].features, (QList<int>{3, 4}));
    EXPECT_EQ(list.captions, (QStringList{"оршон", "зааха", "гансаа тоо", "олоной тоо"}));
    // groupOf also counts from 1, so feature 3 is in the second group. 0 is the answer for a
    // number beyond the last feature.
    EXPECT_EQ(list.groupOf(3), 2);
    EXPECT_EQ(list.groupOf(5), 0);
}

TEST(FeatureList, FeaturesBeforeAnyGroupAreKeptInAGroupWithoutCaption) {
    const FeatureList list = FeatureList::parse(QStringLiteral("&нэгэ\r\n#Тоо\r\n&хоёр"));
    ASSERT_EQ(list.groups.size(), 2);
    EXPECT_EQ(list.groups[0].caption, "");
    EXPECT_EQ(list.groups[0].features, QList<int>{1});
    EXPECT_EQ(list.groups[1].features, QList<int>{2});
}

TEST(PlaceFeatures, TicksBelongToTheCurrentPlace) {
    PlaceFeatures features;
    features.reset(2, 4);
    EXPECT_EQ(features.current(), 1);
    features.setTick(2, true);
    features.pick(2);
    features.setTick(3, true);
    // 9 lies beyond the four features given to reset; the ticks checked below must come through
    // this call unchanged.
    features.setTick(9, true);
    EXPECT_TRUE(features.ticked(1, 2));
    EXPECT_FALSE(features.ticked(2, 2));
    EXPECT_TRUE(features.ticked(2, 3));
    features.setTick(3, false);
    EXPECT_FALSE(features.ticked(2, 3));
}

TEST(PlaceFeatures, KeyMarksReadTheNumbersOfEachLineBeforeItsSemicolon) {
    // In "2 4 ; 1" the 1 stands after the semicolon and is ignored. A line without a semicolon is
    // read to its end. In "12,3;" the 12 is one number above the limit of 4 and is dropped, not
    // split into 1 and 2.
    const auto marks =
        PlaceFeatures::keyMarks(QStringLiteral("1,3;\r\n;\r\n2 4 ; 1\r\n4\r\n12,3;"), 5, 4);
    const QList<QList<bool>> expected{{true, false, true, false},
                                      {false, false, false, false},
                                      {false, true, false, true},
                                      {false, false, false, true},
                                      {false, false, true, false}};
    EXPECT_EQ(marks, expected);
}

TEST(PlaceFeatures, GradeComparesEveryFeatureOfEveryPlace) {
    const FeatureList list = FeatureList::parse(kVars);
    const QString key = QStringLiteral("1,3;\r\n2,4;");
    struct Case {
        QList<QList<int>> ticks;
        int grade;
        QList<QString> struck;
        QList<QString> missingFeatures;
    };
    // One wrong tick anywhere drops the grade from 5 to 2. A tick too many is struck out, a tick
    // too few appears as missing, and ticking 2 instead of 1 gives both at once. Missing features
    // come place by place, so зааха of place 2 follows гансаа тоо of place 1.
    const Case cases[] = {
        {{{1, 3}, {2, 4}}, 5, {}, {}},
        {{{1, 3}, {2, 3, 4}}, 2, {"гансаа тоо"}, {}},
        {{{1}, {2, 4}}, 2, {}, {"        гансаа тоо"}},
        {{{2, 3}, {2, 4}}, 2, {"зааха"}, {"        оршон"}},
        {{{}, {}},
         2,
         {},
         {"        оршон", "        гансаа тоо", "        зааха", "        олоной тоо"}},
    };
    for (const Case& c : cases) {
        const PlaceFeatures features = ticked(2, c.ticks);
        const PlaceFeatures::Result result =
            features.grade(list, QStringList{"гэртэ", "номые"}, key);
        EXPECT_EQ(result.grade, c.grade);
        EXPECT_EQ(result.pupil.textsIn(RunStyle::StruckOut), c.struck);
        EXPECT_EQ(missingFeatures(result.pupil), c.missingFeatures);
    }
}

TEST(PlaceFeatures, PanesShowPlacesGroupsAndFeatures) {
    const FeatureList list = FeatureList::parse(kVars);
    const PlaceFeatures features = ticked(2, {{1, 4}, {}});
    const PlaceFeatures::Result result =
        features.grade(list, QStringList{"гэртэ", "номые"}, QStringLiteral("1;\r\n;"));
    EXPECT_EQ(result.grade, 2);
    // A group with features ends with an extra blank line, a group showing --- does not, and a
    // place adds one more. That is why олоной тоо is followed by three line breaks here, but ---
    // in the key by two.
    EXPECT_EQ(result.pupil.plainText(),
              "гэртэ\nПадеж\n        оршон\n\nТоо\n        олоной тоо\n\n\n"
              "номые\nПадеж\n        ---\nТоо\n        ---\n\n");
    EXPECT_EQ(result.key.plainText(),
              "гэртэ\nПадеж\n        оршон\n\nТоо\n        ---\n\n"
              "номые\nПадеж\n        ---\nТоо\n        ---\n\n");
    EXPECT_EQ(result.pupil.textsIn(RunStyle::StruckOut), QList<QString>{"олоной тоо"});
    EXPECT_EQ(result.pupil.textsIn(RunStyle::Heading), QList<QString>({"гэртэ", "номые"}));
    EXPECT_EQ(result.key.textsIn(RunStyle::Heading), QList<QString>({"гэртэ", "номые"}));
    // Group captions are green in both panes.
    EXPECT_TRUE(result.key.textsIn(RunStyle::Missing).contains("Тоо\n"));
}

TEST(PlaceFeatures, APlaceWithoutTicksAndAnEmptyKeyLineIsRight) {
    const FeatureList list = FeatureList::parse(kVars);
    const PlaceFeatures features = ticked(1, {{}});
    // The lone semicolon is a key line without numbers: the place expects no features, and leaving
    // it unticked earns the full grade.
    const PlaceFeatures::Result result = features.grade(list, {"гэр"}, QStringLiteral(";"));
    EXPECT_EQ(result.grade, 5);
    EXPECT_EQ(result.pupil.plainText(), "гэр\nПадеж\n        ---\nТоо\n        ---\n\n");
}
