// The grammar course driven through the real program: a pupil signs in,
// opens the phonetics sub-part and a topic, reads its theory page, runs its
// gap-text exercises and its control test; the grades end up in the user
// register.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <ostream>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

namespace {

// The pupil every test registers.
const QString kLogin = QStringLiteral("dulma");

// Places on the course window.
const char* kNextButton = "click 449 575";
const char* kControlTab = "click 458 70";

// Registers a pupil, signs in and opens the first topic of sub-part 1.
QString openFirstTopic() {
    // Has to run from the intro screen of a fresh program, since the login is registered anew. The
    // chain ends waiting for ItemList, so what follows can click in the exercise list at once.
    return registerAndSignIn(kLogin, QStringLiteral("pw-7")) + openPhonetics() +
           openFirstTopicOfTheTree();
}

// Finds a widget by class where its name is not used, as with the theory page's text browser. The
// first match in dump order wins. With no match the empty object's "text" reads as an empty
// string, so the caller's check fails without a crash.
QJsonObject firstOfClass(const QJsonArray& widgets, const QString& className) {
    for (const QJsonValue& w : widgets) {
        if (w["class"].toString() == className) return w.toObject();
    }
    return {};
}

// Returns the register's raw bytes, to be searched for an entry as it is stored. SQLite in
// write-ahead mode can keep committed rows in the -wal file until a checkpoint moves them, so both
// files are read. One that does not open adds nothing.
QByteArray registerBytes(const ScriptedRun& run) {
    QByteArray bytes;
    for (const char* name : {"/data/usr", "/data/usr-wal"}) {
        QFile file(run.programFolder() + QString::fromLatin1(name));
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    return bytes;
}

// Fills the letter gaps of the running exercise in order (Space goes on to
// the next gap) and presses the check button.
QString fillAndCheck(const QStringList& letters) {
    // For the letters Ү and һ the script becomes: click the first gap, idle, type Ү, key Space,
    // type һ, idle, then the check. The result dialog is up at the end, so a caller can dump it
    // directly and then has to close it.
    QString script = QStringLiteral("%1\nidle\n").arg(kFirstGap);
    for (const QString& letter : letters) {
        // Addresses are compared, not letters, to leave out the Space before the first entry only.
        // Comparing the letters would also drop the Space before a later gap that takes the same
        // letter as the first.
        if (&letter != &letters.first()) script += QStringLiteral("key Space\n");
        script += QStringLiteral("type %1\n").arg(letter);
    }
    return script + QStringLiteral("idle\n") + checkExercise();
}

// The praise and blame phrases the result dialog picks from for a grade.
QStringList phrasesFor(int grade) {
    // The lists overlap: all phrases for 3 also serve 2, and "Бэрхэш!" serves both 4 and 5. A
    // matching phrase therefore does not prove the grade by itself; the tests read the register
    // for that. The default branch stands for grade 5.
    switch (grade) {
        case 2:
            return {QString::fromUtf8("Бодожо һураха шухала!"),
                    QString::fromUtf8("Абьяас байбал, арга олдохо."),
                    QString::fromUtf8("Түргэн түүхэй, удаан даамай."),
                    QString::fromUtf8("Бодолоо хурсадха!"),
                    QString::fromUtf8("Анхаралтайгаар хэжэ үзэ!")};
        case 3:
            return {QString::fromUtf8("Түргэн түүхэй, удаан даамай."),
                    QString::fromUtf8("Бодолоо хурсадха!"),
                    QString::fromUtf8("Анхаралтайгаар хэжэ үзэ!")};
        case 4:
            return {QString::fromUtf8("Бэрхэш!"),
                    QString::fromUtf8("Эрмэлзэлбэл, эсэстэнь\n\rхүрэхые оролдо!"),
                    QString::fromUtf8("Ажалай ашаар\n\rалдар соло олдодог.")};
        default:
            return {QString::fromUtf8("Тон һайн!"), QString::fromUtf8("Онсо һайн!"),
                    QString::fromUtf8("Эрхим!"), QString::fromUtf8("Бэрхэш!")};
    }
}

TEST(CourseE2E, TopicShowsItsTheoryPageAndExerciseList) {
    ScriptedRun run;
    const QString script = openFirstTopic() + QStringLiteral("dump topic.json\nquit\n");
    // A non-zero status ends the test here, before any dump is read, and prints the program's
    // error output.
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray topic = run.dump("topic.json");
    EXPECT_EQ(ScriptedRun::find(topic, "TopicLabel")["text"].toString(),
              QString::fromUtf8("Буряад үсэгүүд"));
    EXPECT_EQ(ScriptedRun::find(topic, "SectionLabel")["text"].toString(),
              QString::fromUtf8("Абяанууд ба үсэгүүд"));
    // The page text is looked up by class, while its frame below is looked up by the name
    // webBrowser.
    EXPECT_TRUE(firstOfClass(topic, "QTextBrowser")["text"].toString().contains(
        QString::fromUtf8("Буряад алфавит")));
    const QJsonObject browser = ScriptedRun::find(topic, "webBrowser");
    EXPECT_EQ(browser["height"].toInt(), 270);  // room for the exercise list below
    const QJsonObject list = ScriptedRun::find(topic, "ItemList");
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list["x"].toInt(), 270);
    EXPECT_EQ(list["y"].toInt(), 375);
    // An empty object means the dump has no such widget: the topic tree has given way to the page.
    EXPECT_TRUE(ScriptedRun::find(topic, "TreeView1").isEmpty());
    EXPECT_EQ(ScriptedRun::find(topic, "Image1")["picture"].toString(),
              "./images/1part/grammar/start1.bmp");
}

TEST(CourseE2E, DumpTellsTheTreeItemsAndThePageAddressAndText) {
    ScriptedRun run;
    // The steps of openFirstTopicOfTheTree are spelled out here because the tree has to be dumped
    // between them, after the section is expanded and before the topic's page takes its place.
    const QString script =
        registerAndSignIn(kLogin, QStringLiteral("pw-7")) + openPhonetics() +
        QStringLiteral("%1\nidle\ndump tree.json\n").arg(kFirstSection) +
        QStringLiteral("%1\nwaitfor ItemList\ndump page.json\nquit\n").arg(kFirstTopic);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray items =
        ScriptedRun::find(run.dump("tree.json"), "TreeView1")["items"].toArray();
    // Stops the test before rows 0 and 1 are indexed. The rows come in tree order: the section at
    // depth 0, then its first topic at depth 1.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0]["caption"].toString(), QString::fromUtf8("Абяанууд ба үсэгүүд"));
    EXPECT_EQ(items[0]["depth"].toInt(), 0);
    EXPECT_TRUE(items[0]["expanded"].toBool());
    // The double click has both expanded the section and made it current, so the topic under it
    // must not be current yet.
    EXPECT_TRUE(items[0]["current"].toBool());
    EXPECT_EQ(items[1]["caption"].toString(), QString::fromUtf8("Буряад үсэгүүд"));
    EXPECT_EQ(items[1]["depth"].toInt(), 1);
    EXPECT_FALSE(items[1]["current"].toBool());

    const QJsonArray page = run.dump("page.json");
    const QJsonObject browser = ScriptedRun::find(page, "webBrowser");
    // Only the scheme and the extension are compared, so the folder in between may differ from run
    // to run.
    EXPECT_TRUE(browser["address"].toString().startsWith("file://"))
        << browser["address"].toString().toStdString();
    EXPECT_TRUE(browser["address"].toString().endsWith(".htm"))
        << browser["address"].toString().toStdString();
    EXPECT_TRUE(browser["text"].toString().contains(QString::fromUtf8("Буряад алфавит")));
    const QJsonObject list = ScriptedRun::find(page, "ItemList");
    ASSERT_FALSE(list["items"].toArray().isEmpty());
    // Trimmed, so that spaces around the caption do not matter.
    EXPECT_EQ(list["items"].toArray()[0].toString().trimmed(), QString::fromUtf8("Даабари 1"));
}

TEST(CourseE2E, GapExerciseSolvedRightIsGradedAndStored) {
    ScriptedRun run;
    // The form is topic, then exercise;grade: topic 1, exercise 1, grade 5.
    const QByteArray entry("t1^/1;5^");
    // The last wait is for the next exercise's own text. RichEdit1 is there for the first exercise
    // too, so waiting for its name alone could let next.json catch the old text.
    const QString script =
        openFirstTopic() + startFirstExercise() + QStringLiteral("dump started.json\n") +
        fillAndCheck({"Ү", "һ", "ү", "ө"}) + QStringLiteral("dump result.json\n") + closeResult() +
        QStringLiteral("waitfor RichEdit1 contains=Һ гү, али Ү\ndump next.json\nquit\n");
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
    // The phrase varies, so it only has to be present and differ from one that phrasesFor lists
    // for grade 2 alone. The exact grade is checked in the register at the end.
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
    // The next button is clicked with nothing typed or checked. The script confirms the notice and
    // waits until it is gone before it dumps the window again.
    const QString script =
        openFirstTopic() + startFirstExercise() +
        QStringLiteral(
            "%1\nwaitfor MessageWindow\ndump told.json\n%2\nwaitfor MessageWindow hidden\nidle\n"
            "dump after.json\nquit\n")
            .arg(kNextButton, kMessageOk);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray told = run.dump("told.json");
    EXPECT_EQ(ScriptedRun::find(told, "Memo1")["text"].toString(),
              QString::fromUtf8("Тус даабари шалгагдаагүй байна!"));
    // The same exercise is still up, so the button did not move on.
    EXPECT_TRUE(
        ScriptedRun::find(run.dump("after.json"), "RichEdit1")["text"].toString().startsWith(
            QString::fromUtf8("Алдагдаһан үсэгүүдые")));
    // Every entry for topic 1 begins with this prefix, so a stored grade of whatever value would
    // be found.
    EXPECT_FALSE(registerBytes(run).contains("t1^/"));
}

// The first exercise of topic 1 has four letter gaps (Ү, һ, ү, ө), one a
// word: r = (4 - wrong) / 4 gives 0.75 → 4, 0.5 → 3, 0.25 → 2.
struct WrongFill {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    // One letter for each gap, in the order of the text. Ү, һ, ү, ө is the right filling;
    // TwoWrong, for example, puts ө in the second gap and ү in the fourth.
    QStringList letters;
    const char* pupilText;  // what the pupil's pane of the dialog shows
    // Selects both the phrases allowed in the dialog and the entry expected in the register.
    int grade;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WrongFill. Without it a failing case would be printed as raw bytes.
void PrintTo(const WrongFill& fill, std::ostream* out) {
    *out << fill.name;
}

class WrongLettersE2E : public ::testing::TestWithParam<WrongFill> {};

TEST_P(WrongLettersE2E, GradeFollowsTheRatioOfWrongWords) {
    const WrongFill& fill = GetParam();
    ScriptedRun run;
    const QString script = openFirstTopic() + startFirstExercise() + fillAndCheck(fill.letters) +
                           QStringLiteral("dump result.json\n") + closeResult() +
                           QStringLiteral("quit\n");
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray result = run.dump("result.json");
    // The pupil's pane keeps the wrong letters as typed, while the second pane holds the right
    // text, the same in all three cases.
    EXPECT_EQ(ScriptedRun::find(result, "TntRichEdit1")["text"].toString(),
              QString::fromUtf8(fill.pupilText));
    EXPECT_EQ(ScriptedRun::find(result, "TntRichEdit2")["text"].toString(),
              QString::fromUtf8("Үдэр бүри би һургуулида ошоноб. Хүбүүн зөөлэн хилээмэн эдинэ."));
    // The two long phrases break their line; how the label keeps the break
    // does not matter here.
    const auto oneLine = [](QString text) { return text.remove('\r').remove('\n'); };
    const QString verdict = oneLine(ScriptedRun::find(result, "StaticText1")["text"].toString());
    // A copy, because the phrases are changed in place. Both sides lose their breaks with no space
    // put in, so "эсэстэнь" and "хүрэхые" run together alike in the phrase and in the verdict.
    QStringList phrases = phrasesFor(fill.grade);
    for (QString& phrase : phrases)
        phrase = oneLine(phrase);
    EXPECT_TRUE(phrases.contains(verdict))
        << "a grade " << fill.grade << " with the verdict " << verdict.toStdString();

    // This pins the exact grade, which the phrase cannot: OneWrong must leave "t1^/1;4^". The
    // control test's field c1 stays empty, since only an exercise was checked.
    EXPECT_EQ(run.registerField(kLogin, "e1"), QStringLiteral("t1^/1;%1^").arg(fill.grade));
    EXPECT_EQ(run.registerField(kLogin, "c1"), QString());
}

// The filling without errors is left to the test of the exercise solved right. The lambda names
// the cases, so that one can be picked by a name such as OneWrong instead of an index.
INSTANTIATE_TEST_SUITE_P(
    CourseE2E, WrongLettersE2E,
    ::testing::Values(WrongFill{"OneWrong",
                                {"Ү", "һ", "ү", "ү"},
                                "Үдэр бүри би һургуулида ошоноб. Хүбүүн зүөлэн хилээмэн эдинэ.",
                                4},
                      WrongFill{"TwoWrong",
                                {"Ү", "ө", "ү", "ү"},
                                "Үдэр бүри би өургуулида ошоноб. Хүбүүн зүөлэн хилээмэн эдинэ.",
                                3},
                      WrongFill{"ThreeWrong",
                                {"Ү", "ө", "ө", "ү"},
                                "Үдэр бүри би өургуулида ошоноб. Хөбүүн зүөлэн хилээмэн эдинэ.",
                                2}),
    [](const ::testing::TestParamInfo<WrongFill>& param) { return std::string(param.param.name); });

// Topic 1's control test: three gap-text items of five one-letter gaps. The
// first filled right (5), the others with one wrong word each (4/5 = 0.8 →
// 4); the average 13/3 rounds to 4, "Һайн".
TEST(CourseE2E, ControlTestOfFiveFourFourSumsUpToFour) {
    ScriptedRun run;
    // The exercise already shows a GapTextEditor, so each wait names a piece of the coming item's
    // text; the editor's name alone would match at once. The third result is not closed with
    // closeResult, which would wait for the dialog to hide, while here it stays up for the
    // summary. The wait is for gradePicture instead.
    const QString script =
        openFirstTopic() + startFirstExercise() +
        QStringLiteral("%1\nwaitfor GapTextEditor contains=*ара\n").arg(kControlTab) +
        QStringLiteral("dump first.json\n") + fillAndCheck({"Һ", "ү", "һ", "ө", "һ"}) +
        QStringLiteral("dump item1.json\n") + closeResult() +
        QStringLiteral("waitfor GapTextEditor contains=*хэр\n") +
        fillAndCheck({"Ү", "ү", "һ", "ө", "ө"}) + QStringLiteral("dump item2.json\n") +
        closeResult() + QStringLiteral("waitfor GapTextEditor contains=*онин\n") +
        fillAndCheck({"Һ", "ө", "һ", "ү", "ө"}) +
        // The last item's result gives way to the test's summary, in the same dialog.
        QStringLiteral("dump item3.json\n%1\nwaitfor gradePicture\nidle\ndump summary.json\nquit\n")
            .arg(kResultOk);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray first = run.dump("first.json");
    EXPECT_EQ(ScriptedRun::find(first, "ControlTab")["picture"].toString(),
              "./images/1part/grammar/ctrl_header1_1.bmp");
    EXPECT_EQ(ScriptedRun::find(first, "GapTextEditor")["text"].toString(),
              QString::fromUtf8("*ара, *дэр, *үн, з*өлэн, *айн."));

    // Control items are judged only right ("Зүб", grades 4 and 5) or wrong.
    for (const char* item : {"item1.json", "item2.json", "item3.json"}) {
        // Items 2 and 3 got a 4 and still read "Зүб", so this verdict does not tell 4 from 5. The
        // register entry below does.
        EXPECT_EQ(ScriptedRun::find(run.dump(item), "StaticText1")["text"].toString(),
                  QString::fromUtf8("Зүб"))
            << item;
    }
    EXPECT_EQ(ScriptedRun::find(run.dump("item2.json"), "TntRichEdit1")["text"].toString(),
              QString::fromUtf8("Үхэр, дүү, һургуули, мөнгэн, өгэ."));

    const QJsonArray summary = run.dump("summary.json");
    EXPECT_EQ(ScriptedRun::find(summary, "StaticText1")["text"].toString(),
              QString::fromUtf8("Һайн"));
    EXPECT_EQ(ScriptedRun::find(summary, "gradePicture")["picture"].toString(),
              "./images/viewres/4.bmp");
    // The dialog has just shown the third item, so the pupil's text must have been cleared for the
    // summary.
    EXPECT_EQ(ScriptedRun::find(summary, "TntRichEdit1")["text"].toString(), QString());

    // Items are joined by slashes as number;grade: 5, 4 and 4. The exercise started on the way was
    // never checked, so e1 stays empty.
    EXPECT_EQ(run.registerField(kLogin, "c1"), QStringLiteral("t1^/1;5/2;4/3;4^"));
    EXPECT_EQ(run.registerField(kLogin, "e1"), QString());
}

// The practice button rolls a rolled-up page down again, as the roll button
// does: the roll button then shows its "rolled down" look in its lower place.
TEST(CourseE2E, ThePracticeButtonRollsThePageDownWithTheRollButtonsLook) {
    ScriptedRun run;
    const char* practiceButton = "click 615 577";
    const char* exercisesTab = "click 133 70";
    const char* rollButton = "click 715 81";
    // The practice button is used twice. First it opens the practice page, known by its
    // PlayButton, and the exercises tab leads back. Then the roll button rolls the page up, which
    // brings out the topic tree, and the second practice click must hide that tree again.
    const QString script =
        openFirstTopic() +
        QStringLiteral(
            "%1\nwaitfor PlayButton\n%2\nwaitfor PlayButton hidden\n%3\nwaitfor TreeView1\nidle\n"
            "dump up.json\n%1\nwaitfor TreeView1 hidden\nidle\ndump down.json\nquit\n")
            .arg(practiceButton, exercisesTab, rollButton);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonObject up = ScriptedRun::find(run.dump("up.json"), "RollButton");
    // Checked first, because a missing button would otherwise show up only as a wrong position and
    // picture.
    ASSERT_FALSE(up.isEmpty());
    EXPECT_EQ(up["y"].toInt(), 58);
    EXPECT_TRUE(up["picture"].toString().endsWith("roll1_1_2.bmp"))
        << up["picture"].toString().toStdString();
    const QJsonObject down = ScriptedRun::find(run.dump("down.json"), "RollButton");
    ASSERT_FALSE(down.isEmpty());
    // Rolled down, the button sits 12 pixels lower than the 58 it had when rolled up.
    EXPECT_EQ(down["y"].toInt(), 70);
    // The comparison is case-sensitive: this picture's name begins with a capital R, the rolled-up
    // one's with a small r.
    EXPECT_TRUE(down["picture"].toString().endsWith("Roll0_1_2.bmp"))
        << down["picture"].toString().toStdString();
}

}  // namespace
