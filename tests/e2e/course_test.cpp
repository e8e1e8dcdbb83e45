// The grammar course driven through the real program: a pupil signs in,
// opens the phonetics sub-part and a topic, reads its theory page and runs
// its first gap-text exercise; the grade ends up in the user register.

#include <gtest/gtest.h>

#include <QFile>

#include "e2e/scriptedrun.h"

using tavolin::e2e::ScriptedRun;

namespace {

// Places on the canvas.
const char* kSignInArea = "click 600 450";
const char* kRegisterButton = "click 449 328";
const char* kLoginEdit = "click 460 260";
const char* kPasswordEdit = "click 460 293";
const char* kConfirmationEdit = "click 460 329";
const char* kOkRegistering = "click 341 373";
const char* kOkSigningIn = "click 341 326";
const char* kMessageOk = "click 400 332";  // the one button of a notice
const char* kGrammarPart = "click 668 175";
const char* kPhonetics = "click 335 145";
const char* kFirstSection = "dclick 200 99";    // the first row of the collapsed tree
const char* kFirstTopic = "dclick 220 116";     // its first topic, once expanded
const char* kFirstExercise = "dclick 300 385";  // "Даабари 1" under the theory page
const char* kFirstGap = "click 75 146";
const char* kCheckButton = "click 654 70";
const char* kNextButton = "click 449 575";
const char* kResultOk = "click 537 436";

// Registers a pupil, signs in and opens the first topic of sub-part 1.
QString openFirstTopic() {
    return QStringLiteral(
               "%1\nwait 100\n%2\n%3\ntype dulma\n%4\ntype pw-7\n%5\ntype pw-7\n%6\nwait 200\n"
               "%7\nwait 100\n%8\nwait 300\n%9\nwait 200\n%10\nwait 300\n%11\nwait 200\n"
               "%12\nwait 300\n")
        .arg(kSignInArea, kRegisterButton, kLoginEdit, kPasswordEdit, kConfirmationEdit,
             kOkRegistering, kMessageOk, kOkSigningIn, kGrammarPart, kPhonetics, kFirstSection)
        .arg(kFirstTopic);
}

QJsonObject firstOfClass(const QJsonArray& widgets, const QString& className) {
    for (const QJsonValue& w : widgets) {
        if (w["class"].toString() == className) return w.toObject();
    }
    return {};
}

QByteArray registerBytes(const ScriptedRun& run) {
    QByteArray bytes;
    for (const char* name : {"/data/usr", "/data/usr-wal"}) {
        QFile file(run.programFolder() + QString::fromLatin1(name));
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    return bytes;
}

TEST(CourseE2E, TopicShowsItsTheoryPageAndExerciseList) {
    ScriptedRun run;
    const QString script = openFirstTopic() + QStringLiteral("dump topic.json\nquit\n");
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray topic = run.dump("topic.json");
    EXPECT_EQ(ScriptedRun::find(topic, "TopicLabel")["text"].toString(),
              QString::fromUtf8("Буряад үсэгүүд"));
    EXPECT_EQ(ScriptedRun::find(topic, "SectionLabel")["text"].toString(),
              QString::fromUtf8("Абяанууд ба үсэгүүд"));
    EXPECT_TRUE(firstOfClass(topic, "QTextBrowser")["text"].toString().contains(
        QString::fromUtf8("Буряад алфавит")));
    const QJsonObject browser = ScriptedRun::find(topic, "webBrowser");
    EXPECT_EQ(browser["height"].toInt(), 270);  // room for the exercise list below
    const QJsonObject list = ScriptedRun::find(topic, "ItemList");
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list["x"].toInt(), 270);
    EXPECT_EQ(list["y"].toInt(), 375);
    EXPECT_TRUE(ScriptedRun::find(topic, "TreeView1").isEmpty());
    EXPECT_EQ(ScriptedRun::find(topic, "Image1")["picture"].toString(),
              "./images/1part/grammar/start1.bmp");
}

TEST(CourseE2E, GapExerciseSolvedRightIsGradedAndStored) {
    ScriptedRun run;
    const QByteArray entry("t1^/1;5^");
    const QString script =
        openFirstTopic() +
        QStringLiteral(
            "%1\nwait 300\ndump started.json\n%2\nwait 100\ntype Ү\nkey Space\ntype һ\nkey Space\n"
            "type ү\nkey Space\ntype ө\nwait 100\n%3\nwait 300\ndump result.json\n%4\nwait 300\n"
            "dump next.json\nquit\n")
            .arg(kFirstExercise, kFirstGap, kCheckButton, kResultOk);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray started = run.dump("started.json");
    EXPECT_EQ(ScriptedRun::find(started, "Image1")["picture"].toString(),
              "./images/1part/grammar/pract0_1_2.bmp");
    EXPECT_EQ(ScriptedRun::find(started, "ExercisesTab")["picture"].toString(),
              "./images/1part/grammar/ex_header1_1.bmp");
    EXPECT_FALSE(ScriptedRun::find(started, "CheckButton").isEmpty());
    EXPECT_TRUE(ScriptedRun::find(started, "RichEdit1")["text"].toString().startsWith(
        QString::fromUtf8("Алдагдаһан үсэгүүдые")));

    // The result dialog is up with praise for the 5.
    const QJsonArray result = run.dump("result.json");
    const QString verdict = ScriptedRun::find(result, "StaticText1")["text"].toString();
    EXPECT_FALSE(verdict.isEmpty());
    EXPECT_NE(verdict, QString::fromUtf8("Бодожо һураха шухала!"));

    // Once it is closed the next exercise of the topic starts.
    EXPECT_TRUE(ScriptedRun::find(run.dump("next.json"), "RichEdit1")["text"].toString().startsWith(
        QString::fromUtf8("Һ гү, али Ү")));

    EXPECT_TRUE(registerBytes(run).contains(entry))
        << "the register holds no e1 entry for topic 1, exercise 1";
}

TEST(CourseE2E, NextOnAnUncheckedExerciseSaysSo) {
    ScriptedRun run;
    const QString script =
        openFirstTopic() + QStringLiteral(
                               "%1\nwait 300\n%2\nwait 200\ndump told.json\n%3\nwait 100\n"
                               "dump after.json\nquit\n")
                               .arg(kFirstExercise, kNextButton, kMessageOk);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray told = run.dump("told.json");
    EXPECT_EQ(ScriptedRun::find(told, "Memo1")["text"].toString(),
              QString::fromUtf8("Тус даабари шалгагдаагүй байна!"));
    EXPECT_TRUE(
        ScriptedRun::find(run.dump("after.json"), "RichEdit1")["text"].toString().startsWith(
            QString::fromUtf8("Алдагдаһан үсэгүүдые")));
    EXPECT_FALSE(registerBytes(run).contains("t1^/"));
}

}  // namespace
