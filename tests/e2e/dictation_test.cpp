// A dictation written through the real program: a pupil signs in, opens the
// dictations tab of the phonetics, plays the first dictation (letters into
// gaps), fills both gaps wrongly, checks, reads the grade in the message,
// and finds the dictation marked written in the statistics.

#include <gtest/gtest.h>

#include <QJsonObject>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

namespace {

const char* kPracticeButton = "click 615 577";
const char* kFirstDictation = "dclick 640 108";

QString signInAndOpenDictations() {
    return registerAndSignIn(QStringLiteral("aryuna"), QStringLiteral("pw-3")) + openPhonetics() +
           openFirstTopicOfTheTree() +
           QStringLiteral("%1\nwaitfor PlayButton\nidle\n").arg(kPracticeButton);
}

// "Манай нютаг *айхан. *дэр бүри наран гэрэлтэнэ.": Space goes to a gap
// and the letter replaces it (also before the gap timer has selected it);
// both letters wrong.
QString writeWithTwoErrors() {
    return QStringLiteral(
               "%1\nwaitfor SoundPanel\nidle\ndump playing.json\nkey Space\nidle\ntype х\n"
               "key Space\nidle\ntype Ө\nidle\n"
               // Letters outside the gaps are not taken.
               "click 700 400\ntype абв\nidle\ndump written.json\n")
        .arg(kFirstDictation);
}

QString text(const QJsonArray& widgets, const QString& name) {
    return ScriptedRun::find(widgets, name)["text"].toString();
}

bool shows(const QJsonArray& widgets, const QString& text) {
    for (const QJsonValue& w : widgets)
        if (w["text"].toString() == text) return true;
    return false;
}

TEST(DictationE2E, AWrittenDictationIsGradedAndMarkedWrittenInTheStatistics) {
    ScriptedRun run;
    const QString script =
        signInAndOpenDictations() + QStringLiteral("dump list.json\n") + writeWithTwoErrors() +
        QStringLiteral(
            "%1\nwaitfor MessageWindow\ndump result.json\n%2\nwaitfor MessageWindow hidden\n"
            "waitfor SoundPanel hidden\nidle\ndump checked.json\n%3\nwaitfor ItemList\nidle\n"
            "dump back.json\n%4\nwaitfor TopicList\n%5\nwaitfor DictationMark1\nidle\n"
            "dump statistics.json\nquit\n")
            .arg(kCheckButton, kMessageOk, kContentsButton, kStatisticsButton, kFirstListLine);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray list = run.dump("list.json");
    const QJsonObject items = ScriptedRun::find(list, "ItemList");
    EXPECT_EQ(items["x"].toInt(), 550);
    EXPECT_EQ(items["y"].toInt(), 100);
    EXPECT_FALSE(ScriptedRun::find(list, "PlayButton").isEmpty());

    const QJsonArray playing = run.dump("playing.json");
    EXPECT_EQ(text(playing, "Header"),
              QString::fromUtf8("Диктант 1.  Алдагдаһан үсэгүүдые бэшэгты."));
    EXPECT_EQ(text(playing, "RichEdit1"),
              QString::fromUtf8("Манай нютаг *айхан. *дэр бүри наран гэрэлтэнэ."));
    EXPECT_TRUE(ScriptedRun::find(playing, "ItemList").isEmpty());
    EXPECT_TRUE(ScriptedRun::find(playing, "PlayButton").isEmpty());
    EXPECT_TRUE(shows(playing, QString::fromUtf8("Диктор")));  // the player window
    // The player is titled with the chosen item's caption.
    EXPECT_TRUE(shows(playing, QString::fromUtf8("1. Манай нютаг")));

    const QJsonArray written = run.dump("written.json");
    EXPECT_EQ(text(written, "RichEdit1"),
              QString::fromUtf8("Манай нютаг хайхан. Өдэр бүри наран гэрэлтэнэ."));

    // Seven words, two errors: grade 4.
    const QJsonArray result = run.dump("result.json");
    EXPECT_EQ(text(result, "Memo1"),
              QString::fromUtf8("                      Үгэ: 7      Алдуу: 2\n"
                                "                              Сэгнэлтэ: 4"));
    EXPECT_TRUE(text(result, "Label1").isEmpty());  // no caption

    const QJsonArray checked = run.dump("checked.json");
    EXPECT_TRUE(text(checked, "RichEdit1").contains(QString::fromUtf8("Зүб харюу:")));
    EXPECT_FALSE(shows(checked, QString::fromUtf8("Диктор")));  // the player closed

    const QJsonArray back = run.dump("back.json");
    EXPECT_TRUE(ScriptedRun::find(back, "RichEdit1").isEmpty());
    EXPECT_TRUE(ScriptedRun::find(back, "Header").isEmpty());
    EXPECT_FALSE(ScriptedRun::find(back, "ItemList").isEmpty());
    EXPECT_FALSE(ScriptedRun::find(back, "PlayButton").isEmpty());

    const QJsonArray statistics = run.dump("statistics.json");
    EXPECT_EQ(ScriptedRun::find(statistics, "DictationMark1")["picture"].toString(),
              "./images/stat/c2.bmp");
    EXPECT_EQ(ScriptedRun::find(statistics, "DictationMark2")["picture"].toString(),
              "./images/stat/c0.bmp");
}

}  // namespace
