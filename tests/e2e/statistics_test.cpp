// The statistics of a sub-part driven through the real program: a pupil
// solves the first exercise of the first phonetics topic, opens the
// statistics and finds the topic marked and the exercise's grade on its bar.

#include <gtest/gtest.h>

#include <QStringList>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

namespace {

// Two scripted runs open the first phonetics topic and go from there into the statistics, once
// after solving an exercise and once straight from the tree page. The helpers only build script
// text; nothing is clicked until run() gets the joined string. The dumps are read after the
// program has ended, each keeping the screen of one moment.
const char* kCloseButton = "click 742 68";

// The pieces are joined with nothing between them, so each must end its own last line, and each
// starts on the screen the one before it opened.
QString signInAndOpenFirstTopic() {
    return registerAndSignIn(QStringLiteral("aryuna"), QStringLiteral("pw-3")) + openPhonetics() +
           openFirstTopicOfTheTree();
}

// The first exercise of topic 1 solved right: its four letter gaps.
QString solveFirstExercise() {
    // One click enters the first gap; a Space stands between the letters, so the four land in four
    // gaps without further clicks.
    return startFirstExercise() +
           QStringLiteral(
               "%1\nidle\ntype Ү\nkey Space\ntype һ\nkey Space\ntype ү\n"
               "key Space\ntype ө\nidle\n")
               .arg(kFirstGap) +
           checkExercise() + closeResult();
}

// A widget missing from the dump also gives an empty string, since find() then returns an empty
// object. Comparing with a file name therefore proves the widget is there, while an empty result
// doesn't tell a missing widget from one without a picture.
QString pictureOf(const QJsonArray& widgets, const QString& name) {
    return ScriptedRun::find(widgets, name)["picture"].toString();
}

TEST(StatisticsE2E, SolvedExerciseShowsItsGradeInTheTopicsDetail) {
    ScriptedRun run;
    // The third click goes from the detail back to the list, the fourth leaves the statistics.
    // Waiting for ExerciseBar1 to be hidden keeps back.json from showing the detail.
    const QString script =
        signInAndOpenFirstTopic() + solveFirstExercise() +
        QStringLiteral(
            "%1\nwaitfor TopicList\nidle\ndump list.json\n%2\nwaitfor ExerciseBar1\nidle\n"
            "dump detail.json\n%3\nwaitfor ExerciseBar1 hidden\nwaitfor TopicList\nidle\n"
            "dump back.json\n%4\nwaitfor TopicList hidden\nidle\ndump closed.json\nquit\n")
            .arg(kStatisticsButton, kFirstListLine, kContentsButton, kCloseButton);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray list = run.dump("list.json");
    EXPECT_FALSE(ScriptedRun::find(list, "TopicList").isEmpty());
    EXPECT_EQ(pictureOf(list, "Image1"), "./images/stat/start2_1.bmp");
    EXPECT_TRUE(ScriptedRun::find(list, "RichEdit1").isEmpty());  // the exercise was left
    EXPECT_EQ(pictureOf(list, "NextButton"), "./images/1part/grammar/next3_1_2.bmp");

    const QJsonArray detail = run.dump("detail.json");
    EXPECT_EQ(pictureOf(detail, "Image1"), "./images/stat/start1_1.bmp");
    EXPECT_EQ(pictureOf(detail, "ExerciseBar1"), "./images/stat/col5.bmp");
    EXPECT_EQ(pictureOf(detail, "ExerciseBar2"), "./images/stat/col0.bmp");
    // One exercise with a 5 gives an average of 5: exercises not done are left out, as counting
    // them as zero would pull it down.
    EXPECT_EQ(pictureOf(detail, "AverageImage"), "./images/stat/s5.bmp");
    EXPECT_EQ(ScriptedRun::find(detail, "SectionLabel")["text"].toString(),
              QString::fromUtf8("Буряад үсэгүүд: ү, һ, ө"));
    EXPECT_TRUE(ScriptedRun::find(detail, "TopicList").isEmpty());

    const QJsonArray back = run.dump("back.json");
    EXPECT_FALSE(ScriptedRun::find(back, "TopicList").isEmpty());
    EXPECT_TRUE(ScriptedRun::find(back, "ExerciseBar1").isEmpty());

    const QJsonArray closed = run.dump("closed.json");
    EXPECT_TRUE(ScriptedRun::find(closed, "TopicList").isEmpty());
    EXPECT_EQ(pictureOf(closed, "NextButton"), "./images/1part/grammar/next0_1_1.bmp");
}

TEST(StatisticsE2E, FromTheTreePageWithoutResultsEveryBarIsNotDone) {
    ScriptedRun run;
    // No exercise is started here, and the close click comes straight from the detail, without a
    // return to the list.
    const QString script =
        signInAndOpenFirstTopic() + QStringLiteral(
                                        "%1\nwaitfor TopicList\nidle\ndump list.json\n%2\n"
                                        "waitfor ExerciseBar1\nidle\ndump detail.json\n%3\n"
                                        "waitfor TopicList hidden\nidle\ndump closed.json\nquit\n")
                                        .arg(kStatisticsButton, kFirstListLine, kCloseButton);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray list = run.dump("list.json");
    EXPECT_TRUE(ScriptedRun::find(list, "TreeView1").isEmpty());
    EXPECT_TRUE(ScriptedRun::find(list, "webBrowser").isEmpty());
    EXPECT_TRUE(ScriptedRun::find(list, "TopicLabel")["text"].toString().isEmpty());
    EXPECT_EQ(ScriptedRun::find(list, "spSkinScrollBar1")["x"].toInt(), 650);

    const QJsonArray detail = run.dump("detail.json");
    EXPECT_EQ(pictureOf(detail, "ExerciseBar1"), "./images/stat/col0.bmp");
    // With no grades there is nothing to average, so no picture is expected, unlike the bars,
    // which have one for "not done".
    EXPECT_TRUE(pictureOf(detail, "AverageImage").isEmpty());
    for (const QJsonValue& w : detail) {
        if (w["name"].toString().startsWith("DictationMark")) {
            EXPECT_EQ(w["picture"].toString(), "./images/stat/c0.bmp");
        }
    }

    // Closing goes back to the tree with the topic open, its bar at the tree.
    const QJsonArray closed = run.dump("closed.json");
    // The label was empty in list.json, so its text here shows that closing brought the topic
    // back.
    EXPECT_TRUE(ScriptedRun::find(closed, "TopicList").isEmpty());
    EXPECT_EQ(ScriptedRun::find(closed, "TopicLabel")["text"].toString(),
              QString::fromUtf8("Буряад үсэгүүд"));
}

}  // namespace
