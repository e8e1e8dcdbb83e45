// The program started for real on the sample course and driven by scripts.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include "e2e/scriptedrun.h"

using tavolin::e2e::ScriptedRun;

namespace {

const QString kExitQuestion = QString::fromUtf8("         Программа сооһоо гарахашни гү?");

// The message window sits centred on the canvas at (208, 236); its yes
// button at 100,85 (85 x 33) and its no button at 220,83 (83 x 30).
const char* kClickYes = "click 350 337";
const char* kClickNo = "click 469 334";

}  // namespace

TEST(ShellE2E, StartScreenShotIsTheWholeCanvas) {
    ScriptedRun run;
    ASSERT_EQ(run.run("waitfor Image1\nidle\nshot start.png\ndump start.json\nquit\n"), 0)
        << run.errorOutput().toStdString();
    const QImage shot(run.file("start.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(800, 600));

    const QJsonArray widgets = run.dump("start.json");
    const QJsonObject form = ScriptedRun::find(widgets, "Form1");
    EXPECT_EQ(form["text"].toString(), "Tavolin");
    const QJsonObject background = ScriptedRun::find(widgets, "Image1");
    EXPECT_EQ(background["picture"].toString(), "./images/first/start.bmp");
    EXPECT_EQ(background["width"].toInt(), 800);
    // The picture itself is on the shot, not a blank canvas.
    EXPECT_GT(shot.pixelColor(400, 300).lightness() + shot.pixelColor(100, 500).lightness(), 0);
}

TEST(ShellE2E, CloseCommandAnsweredNoThenYes) {
    ScriptedRun run;
    const QString script = QStringLiteral(
                               "close\nwaitfor MessageWindow\ndump asked.json\n%1\n"
                               "waitfor MessageWindow hidden\nidle\ndump kept.json\n"
                               "close\nwaitfor MessageWindow\n%2\nidle\nshot after-yes.png\n")
                               .arg(kClickNo, kClickYes);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray asked = run.dump("asked.json");
    const QJsonObject memo = ScriptedRun::find(asked, "Memo1");
    EXPECT_EQ(memo["text"].toString(), kExitQuestion);
    EXPECT_EQ(ScriptedRun::find(asked, "FirstButton")["picture"].toString(),
              "./images/wnd/btn0_3.bmp");
    EXPECT_EQ(ScriptedRun::find(asked, "SecondButton")["picture"].toString(),
              "./images/wnd/btn0_4.bmp");

    // "No": the question is gone and the program still runs.
    const QJsonArray kept = run.dump("kept.json");
    EXPECT_TRUE(ScriptedRun::find(kept, "MessageWindow").isEmpty());
    EXPECT_FALSE(ScriptedRun::find(kept, "Form1").isEmpty());
    // "Yes": the program ended before the script's last line.
    EXPECT_FALSE(QFileInfo::exists(run.file("after-yes.png")));
}

TEST(ShellE2E, ExitPictureAsksOnceAndEnds) {
    ScriptedRun run;
    const QString script =
        QStringLiteral(
            "click 774 576\nwaitfor MessageWindow\ndump asked.json\n%1\nidle\nshot after.png\n")
            .arg(kClickYes);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    int questions = 0;
    for (const QJsonValue& w : run.dump("asked.json")) {
        if (w["name"].toString() == "MessageWindow") ++questions;
    }
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(QFileInfo::exists(run.file("after.png")));
}

TEST(ShellE2E, BadScriptLineIsNamedAndFails) {
    ScriptedRun run;
    EXPECT_NE(run.run("idle\nfly 1 2\nshot never.png\n"), 0);
    EXPECT_TRUE(run.errorOutput().contains("script line 2")) << run.errorOutput().toStdString();
    EXPECT_FALSE(QFileInfo::exists(run.file("never.png")));
}
