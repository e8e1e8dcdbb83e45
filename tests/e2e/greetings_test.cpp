// The greetings section driven through the real program: its menu, an art
// gallery and a picture quiz answered to the end with known answers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"
#include "greetings/courselines.h"
#include "greetings/quiz/quizdraws.h"
#include "platform/textcodec.h"

using tavolin::e2e::ScriptedRun;
using namespace tavolin::greetings;

namespace {

// The chooser's greetings part; the menu's category buttons and items.
const char* kGreetingsPart = "click 668 325";
// Opens the panel that the scripts know as xselect. They wait for it before they click an item,
// because the item's labels are only there while the panel is open.
const char* kNatureButton = "click 300 450";
const char* kAnimalsItem = "click 420 422";  // nature item 1, "Амитад"
// Opens yselect, the art counterpart of the nature panel; gallery and page items are clicked once
// it is up.
const char* kArtButton = "click 480 200";
const char* kNatureGalleryItem = "click 620 171";  // art item 3, "Байгаали"
// The section frame's next button and the quiz's second stage button.
const char* kNextButton = "click 550 66";
// Clicked only after "waitfor stage2", so the click can't land before the quiz's start screen is
// there.
const char* kStage2Button = "click 700 293";
const char* kFirstTitle = "dclick 300 113";

// Slots count from 0 and lie 42 canvas pixels apart: slot 0 is clicked at y 243, slot 3 at 243 +
// 42 * 3 = 369.
QString optionClick(int slot) {
    return QStringLiteral("click 60 %1").arg(243 + 42 * slot);
}

// The common beginning of a script. It ends with a wait and an idle, so a caller can append a
// click on the menu straight away.
QString signedInMenu(const QString& login) {
    return tavolin::e2e::registerAndSignIn(login, QStringLiteral("pw12345")) +
           QStringLiteral("%1\nwaitfor n\nidle\n").arg(kGreetingsPart);
}

// The run's program folder links the sample course's folders; the folders
// on `path` become real ones (their files still linked), so that what the
// program writes there stays in this run.
void makeWritable(const QString& root, const QString& path) {
    // Walks down one path part at a time: for "images/amar/x/1" it looks at images, then
    // images/amar, and so on, always below a folder that is already real.
    QString current = root;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        const QString next = current + QLatin1Char('/') + part;
        const QFileInfo info(next);
        // A part that is already a real folder is kept as it is, so a second call for a path
        // sharing its first folders keeps what was written there.
        if (info.isSymLink()) {
            // The target has to be read while the link still exists; after the removal there is
            // nothing left to ask.
            const QString target = info.symLinkTarget();
            // Removes the link itself and leaves the sample's folder behind it untouched.
            QFile::remove(next);
            QDir().mkpath(next);
            // Links one level only. Subfolders become links too, which is why the next round finds
            // the next part of the path as a link and opens it up in the same way.
            for (const QFileInfo& entry :
                 QDir(target).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
                QFile::link(entry.absoluteFilePath(), next + QLatin1Char('/') + entry.fileName());
            }
        }
        // The next part is looked up inside the folder just made real, not in the sample.
        current = next;
    }
}

// A widget missing from the dump gives an empty string, so a picture that isn't shown fails the
// comparison with its path instead of passing unnoticed.
QString dumpedPicture(const ScriptedRun& run, const QString& dump, const QString& name) {
    return ScriptedRun::find(run.dump(dump), name)[QStringLiteral("picture")].toString();
}

TEST(GreetingsE2E, MenuPanelAndGalleryWrapAround) {
    ScriptedRun run;
    QString script = signedInMenu(QStringLiteral("gallery1"));
    // The panel follows the pointer, not clicks: the moves go into the box, onto a label inside it
    // and then to the far corner, with a dump after each. The order matters, since the last move
    // closes the panel.
    script += QStringLiteral(
                  "dump menu.json\n%1\nwaitfor xselect\nmove 500 525\nidle\ndump panel.json\n"
                  "move 420 422\nidle\ndump onlabel.json\nmove 10 590\nwaitfor xselect hidden\n"
                  "idle\ndump closed.json\n")
                  .arg(kNatureButton);
    // The list must be up before its first title is double-clicked; that opens picture 1, the
    // starting point for the steps below.
    script +=
        QStringLiteral(
            "%1\nwaitfor yselect\n%2\nwaitfor list\nidle\ndump list.json\n%3\nwaitfor picture\n"
            "idle\n")
            .arg(kArtButton, kNatureGalleryItem, kFirstTitle);
    // Press n leaves picture n + 1 on show and is dumped as next<n>.json; press 6 has to wrap
    // round.
    for (int i = 1; i <= 6; ++i)
        script += QStringLiteral("%1\nidle\ndump next%2.json\n").arg(kNextButton).arg(i);
    script += QStringLiteral(
        "click 740 115\nwaitfor picture hidden\nidle\ndump closedpicture.json\nquit\n");
    // Nothing below makes sense without the dumps, so a failed run ends the test here.
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray menu = run.dump(QStringLiteral("menu.json"));
    EXPECT_EQ(ScriptedRun::find(menu, QStringLiteral("Image1"))["picture"].toString(),
              "./images/amar/start_1.bmp");
    EXPECT_TRUE(ScriptedRun::find(menu, QStringLiteral("xselect")).isEmpty());
    // The panel opens with its five labels and closes with them.
    const QJsonArray panel = run.dump(QStringLiteral("panel.json"));
    EXPECT_FALSE(ScriptedRun::find(panel, QStringLiteral("xselect")).isEmpty());
    EXPECT_EQ(ScriptedRun::find(panel, QStringLiteral("item21"))["text"].toString(), "Амитад");
    EXPECT_EQ(ScriptedRun::find(panel, QStringLiteral("item25"))["text"].toString(), "Ургамалнууд");
    // On a label inside the box the panel stays; outside the box it closes.
    const QJsonArray onLabel = run.dump(QStringLiteral("onlabel.json"));
    EXPECT_FALSE(ScriptedRun::find(onLabel, QStringLiteral("xselect")).isEmpty());
    EXPECT_FALSE(ScriptedRun::find(onLabel, QStringLiteral("item25")).isEmpty());
    const QJsonArray closed = run.dump(QStringLiteral("closed.json"));
    EXPECT_TRUE(ScriptedRun::find(closed, QStringLiteral("xselect")).isEmpty());
    EXPECT_TRUE(ScriptedRun::find(closed, QStringLiteral("item21")).isEmpty());

    const QJsonArray list = run.dump(QStringLiteral("list.json"));
    EXPECT_EQ(ScriptedRun::find(list, QStringLiteral("caption"))["text"].toString(), "Байгаали");
    const QJsonArray items = ScriptedRun::find(list, QStringLiteral("list"))["items"].toArray();
    // The wrap-around checks below rest on this count: with six pictures, five steps from the
    // first reach 6.jpg.
    ASSERT_EQ(items.size(), 6);
    EXPECT_FALSE(ScriptedRun::find(list, QStringLiteral("credit"))["text"].toString().isEmpty());

    // Six pictures: the fifth step shows the last, the sixth the first again.
    EXPECT_EQ(dumpedPicture(run, "next1.json", "picture"), "./images/amar/y/3/2.jpg");
    EXPECT_EQ(dumpedPicture(run, "next5.json", "picture"), "./images/amar/y/3/6.jpg");
    EXPECT_EQ(dumpedPicture(run, "next6.json", "picture"), "./images/amar/y/3/1.jpg");
    // The caption has to wrap together with the picture, so it is compared with the first line of
    // the gallery's own title file.
    const QJsonArray next6 = run.dump(QStringLiteral("next6.json"));
    const QStringList titles =
        *readCourseLinesFrom(run.programFolder() + QStringLiteral("/images/amar/y/3/id.txt"));
    EXPECT_EQ(ScriptedRun::find(next6, QStringLiteral("pictureCaption"))["text"].toString(),
              titles.first());
    // Close brings the list back.
    const QJsonArray back = run.dump(QStringLiteral("closedpicture.json"));
    EXPECT_FALSE(ScriptedRun::find(back, QStringLiteral("list")).isEmpty());
    EXPECT_TRUE(ScriptedRun::find(back, QStringLiteral("picture")).isEmpty());
}

TEST(GreetingsE2E, NatureQuizStageTwoScoredAndStored) {
    constexpr quint32 kSeed = 2024;
    // Set before the program runs, so that it draws from the same seed as the copy in this test.
    qputenv("TAVOLIN_QUIZ_SEED", QByteArray::number(kSeed));
    ScriptedRun run;
    // The quiz stores its result in this folder; it must be real before the run, or res.sav would
    // end up in the sample course.
    makeWritable(run.programFolder(), QStringLiteral("images/amar/x/1"));
    const QString folder = run.programFolder() + QStringLiteral("/images/amar/x/1/");
    const auto lines = readCourseLinesFrom(folder + QStringLiteral("id2.txt"));
    ASSERT_TRUE(lines.has_value());

    // The same draws as the program's: the answers are known in advance.
    QuizDraws draws(parseQuizEntries(*lines), seededQuizRandom(kSeed));
    // From here the draws must be made in the program's own order. One too many or too few would
    // shift the questions that follow, and the clicks would miss the answers.
    draws.startStage2();
    QString script = signedInMenu(QStringLiteral("dorzho"));
    script +=
        QStringLiteral("%1\nwaitfor xselect\n%2\nwaitfor stage2\n%3\nwaitfor quizPicture\nidle\n")
            .arg(kNatureButton, kAnimalsItem, kStage2Button);
    QString firstQuestionPicture;
    // Script and draws advance together: a question is drawn, its clicks are written, and one
    // further draw follows for each answer given.
    for (int question = 1; question <= 10; ++question) {
        const QuizDraws::Stage2Question q = draws.stage2Question();
        if (question == 1) {
            // Pictures are drawn from 0 but their files count from 1: draw 0 is 1.jpg.
            firstQuestionPicture = QStringLiteral("./images/amar/x/1/%1.jpg").arg(q.picture + 1);
            script += QStringLiteral("dump first.json\n");
            // Two wrong answers first: the third attempt gives 2 points.
            int wrong = 0;
            // Takes the first two slots that aren't the answer: with the answer in slot 1 these
            // are 0 and 2, with it in slot 3 they are 0 and 1.
            for (int slot = 0; slot < 4 && wrong < 2; ++slot) {
                if (slot == q.answerSlot) continue;
                script += QStringLiteral(
                              "%1\n%2\nwaitfor MessageWindow\n%3\nwaitfor MessageWindow hidden\n"
                              "idle\n")
                              .arg(optionClick(slot), kNextButton, tavolin::e2e::kMessageOk);
                // The number itself isn't needed; the call keeps the sequence in step with the
                // program after a wrong answer.
                draws.soundNumber();
                ++wrong;
            }
            script += QStringLiteral("dump wrong.json\n");
        }
        // Dumped before the tenth answer, so the label holds the points of nine questions.
        if (question == 10) script += QStringLiteral("dump tenth.json\n");
        script += QStringLiteral("%1\n%2\nwaitfor MessageWindow\n")
                      .arg(optionClick(q.answerSlot), kNextButton);
        // Has to come while the message is still open, as its text is what gets checked.
        if (question == 10) script += QStringLiteral("dump lastpraise.json\n");
        script +=
            QStringLiteral("%1\nwaitfor MessageWindow hidden\n").arg(tavolin::e2e::kMessageOk);
        // The next question, or after the tenth the results.
        if (question < 10) {
            // The new number in the label shows that the next question is up; clicking earlier
            // could still hit the old one. After question 1 the script waits for number 2.
            script += QStringLiteral("waitfor scoreLabel contains=Асуудал  %1 10000\nidle\n")
                          .arg(question + 1);
        }
        // The draw that goes with the right answer, made after the tenth question too.
        draws.soundNumber();
    }
    script += QStringLiteral("waitfor resultGrid\nidle\ndump results.json\nquit\n");
    // The status is kept and checked after the variable is cleared: a failing ASSERT leaves the
    // test at once, and the seed would then stay set for later tests.
    const int status = run.run(script);
    qunsetenv("TAVOLIN_QUIZ_SEED");
    ASSERT_EQ(status, 0) << run.errorOutput().toStdString();

    const QJsonArray first = run.dump(QStringLiteral("first.json"));
    // Taken before any answer, so both points and percentage are still zero.
    EXPECT_EQ(ScriptedRun::find(first, QStringLiteral("scoreLabel"))["text"].toString(),
              "Асуудал  1\r\nТанай дүн - 0 (0.00 %)");
    EXPECT_EQ(ScriptedRun::find(first, QStringLiteral("quizPicture"))["picture"].toString(),
              firstQuestionPicture);
    // Wrong answers keep the question.
    EXPECT_EQ(dumpedPicture(run, "wrong.json", "quizPicture"), firstQuestionPicture);
    // 2 points for the first question, 10 for each of the next eight.
    EXPECT_EQ(ScriptedRun::find(run.dump(QStringLiteral("tenth.json")),
                                QStringLiteral("scoreLabel"))["text"]
                  .toString(),
              "Асуудал  10\r\nТанай дүн - 82 (82.00 %)");
    EXPECT_EQ(ScriptedRun::find(run.dump(QStringLiteral("lastpraise.json")),
                                QStringLiteral("Memo1"))["text"]
                  .toString(),
              "Танай дүн - 10 оноо");

    const QJsonArray results = run.dump(QStringLiteral("results.json"));
    EXPECT_EQ(ScriptedRun::find(results, QStringLiteral("Image1"))["picture"].toString(),
              "./images/amar/games/stat.bmp");
    // The first result of the folder: stored, but no row marked.
    const QJsonObject grid = ScriptedRun::find(results, QStringLiteral("resultGrid"));
    // 92 is 2 for the first question and 9 * 10 for the others: the 82 seen at question ten plus
    // its own 10.
    EXPECT_EQ(grid["cells"].toArray(), (QJsonArray{QJsonArray{"dorzho", "92", "0", "92"}}));
    EXPECT_EQ(grid["currentRow"].toInt(), -1);
    QFile table(folder + QStringLiteral("res.sav"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the separators, the line end and the absence of a second line are
    // all part of the check.
    EXPECT_EQ(table.readAll(), QByteArray("dorzho/92#0\r\n"));
}

TEST(GreetingsE2E, ArtPageInTheWebViewAsksBeforeLeaving) {
    ScriptedRun run;
    QString script = signedInMenu(QStringLiteral("page1"));
    // Art item 6, "Багшын анхаралда"; then home, answered "yes".
    script += QStringLiteral(
                  "%1\nwaitfor yselect\nclick 620 222\nwaitfor webBrowser\nidle\ndump page.json\n"
                  "click 597 66\nwaitfor MessageWindow\ndump asked.json\nclick 350 337\n"
                  "waitfor webBrowser hidden\nwaitfor n\nidle\ndump menu.json\nquit\n")
                  .arg(kArtButton);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonObject page =
        ScriptedRun::find(run.dump(QStringLiteral("page.json")), QStringLiteral("webBrowser"));
    // Only the end is compared, because the program folder in front of it belongs to the run.
    EXPECT_TRUE(page["address"].toString().endsWith("/images/amar/y/6/id.html"))
        << page["address"].toString().toStdString();
    EXPECT_TRUE(page["text"].toString().contains(QStringLiteral("Хэшээлдэ хэрэглэхэ арга")));
    EXPECT_EQ(page["x"].toInt(), 1);
    EXPECT_EQ(page["y"].toInt(), 97);
    EXPECT_EQ(
        ScriptedRun::find(run.dump(QStringLiteral("asked.json")), QStringLiteral("Memo1"))["text"]
            .toString(),
        QStringLiteral("             Тус бүлэг сооһоо гарахашни гү?"));
    const QJsonArray menu = run.dump(QStringLiteral("menu.json"));
    // The answer "yes" must both remove the page and bring back the menu, whose background is
    // checked next.
    EXPECT_TRUE(ScriptedRun::find(menu, QStringLiteral("webBrowser")).isEmpty());
    EXPECT_EQ(ScriptedRun::find(menu, QStringLiteral("Image1"))["picture"].toString(),
              "./images/amar/start_1.bmp");
}

TEST(GreetingsE2E, GrammarPartLeavesNothingBehindAndTheFamilyItemOpensTheFamilyMenu) {
    ScriptedRun run;
    // The grammar part first, then the greetings part: no sub-part button
    // of the grammar part may stay behind.
    QString script =
        tavolin::e2e::registerAndSignIn(QStringLiteral("games1"), QStringLiteral("pw12345")) +
        QStringLiteral("%1\nidle\n%2\nwaitfor n\nidle\ndump menu.json\n")
            .arg(tavolin::e2e::kGrammarPart, kGreetingsPart);
    // Games panel, then "Угай бэшэг" (item 1 at 100, 285): the family section.
    script += QStringLiteral(
        "click 130 210\nwaitfor item1\nclick 120 292\nwaitfor FamilyStage5\nidle\n"
        "dump family.json\nquit\n");
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray menu = run.dump(QStringLiteral("menu.json"));
    // An empty result means that the button isn't in the dump. The background check after the loop
    // shows that the greetings menu really was up, so the buttons aren't missing merely because
    // the screen never changed.
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(ScriptedRun::find(menu, QStringLiteral("SubPart%1").arg(k)).isEmpty()) << k;
    EXPECT_EQ(ScriptedRun::find(menu, QStringLiteral("Image1"))["picture"].toString(),
              "./images/amar/start_1.bmp");
    const QJsonArray family = run.dump(QStringLiteral("family.json"));
    EXPECT_FALSE(ScriptedRun::find(family, QStringLiteral("FamilyMenuBackground")).isEmpty());
    // The script waited for the fifth stage button alone; here all five must be there, on the
    // family section's own background.
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(ScriptedRun::find(family, QStringLiteral("FamilyStage%1").arg(n)).isEmpty())
            << n;
}

}  // namespace
