// The family section's stages 2 and 4 driven for real from the greetings
// menu: who is who with its terms under the persons, and twenty questions
// answered through with known answers, and with its question file gone.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"
#include "platform/textcodec.h"

using tavolin::e2e::ScriptedRun;

namespace {

// From the chooser: the greetings part, its games panel, "Угай бэшэг"; the
// family menu's stage buttons open on the press.
const char* kGreetingsPart = "click 668 325";
const char* kGamesButton = "click 130 210";
const char* kFamilyItem = "click 120 292";
const char* kWhoIsWhoStage = "press 425 139\nrelease 425 139";
const char* kTwentyQuestionsStage = "press 585 295\nrelease 585 295";

// Names on the family picture.
const char* kBaras = "click 250 270";  // person 10
const char* kSodnom = "click 35 352";  // person 13

// The three answers of twenty questions, one under the other.
QString answer(int k) {
    return QStringLiteral("click 230 %1").arg(158 + 50 * k);
}

QString toFamilyMenu(const QString& login) {
    return tavolin::e2e::registerAndSignIn(login, "nuusa-7") +
           QStringLiteral("%1\nwaitfor n\n%2\nwaitfor item1\n%3\nwaitfor FamilyStage5\nidle\n")
               .arg(kGreetingsPart, kGamesButton, kFamilyItem);
}

QString textOf(const QJsonArray& widgets, const QString& name) {
    return ScriptedRun::find(widgets, name)["text"].toString();
}

// The run's own question file (the sample's is a link, left alone).
void writeQuestions(const ScriptedRun& run, const QStringList& lines) {
    QDir folder(run.programFolder());
    const QString path = folder.filePath("data/DB/Quests.txt");
    QFile::remove(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*tavolin::text::encode(lines.join("\r\n") + "\r\n"));
}

}  // namespace

TEST(FamilyStagesE2E, WhoIsWhoWritesTheTermsUnderTheOtherPersons) {
    ScriptedRun run;
    QString script = toFamilyMenu("sesegma");
    script += QStringLiteral(
                  "%1\nwaitfor Portrait\nidle\n%2\nidle\ndump baras.json\n%3\nidle\n"
                  "dump sodnom.json\nquit\n")
                  .arg(kWhoIsWhoStage, kBaras, kSodnom);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray baras = run.dump("baras.json");
    EXPECT_EQ(textOf(baras, "Term9_1"), "аха");      // Балдан-Доржо
    EXPECT_EQ(textOf(baras, "Term11_1"), "һамган");  // Балжад
    EXPECT_EQ(textOf(baras, "Term13_1"), "хүбүүн");  // Содном
    EXPECT_EQ(textOf(baras, "Term6_1"), "эжы");      // Ханда
    EXPECT_TRUE(ScriptedRun::find(baras, "Portrait")["picture"].toString().endsWith("baras1.gif"));
    const QJsonArray sodnom = run.dump("sodnom.json");
    EXPECT_EQ(textOf(sodnom, "Term12_1"), "нагаса");  // Должод, two lines
    EXPECT_EQ(textOf(sodnom, "Term12_2"), "эгэшэ");
    EXPECT_EQ(textOf(sodnom, "Term10_1"), "эсэгэ");
}

TEST(FamilyStagesE2E, TwentyQuestionsAnsweredThroughShowTheGrade) {
    ScriptedRun run;
    QStringList lines{"20", "Шалгалта"};
    for (int k = 0; k < 20; ++k)
        lines << QStringLiteral("Асуудал %1?").arg(k) << "нэгэ"
              << "хоёр"
              << "гурба"
              << "2"
              << ""
              << "";
    writeQuestions(run, lines);
    QString script =
        toFamilyMenu("dashima") + kTwentyQuestionsStage + "\nwaitfor QuestionCounter\n";
    script += "dump first.json\n";
    // Each answer brings the next question, the last one the result.
    for (int n = 1; n < 20; ++n) {
        script += answer(n <= 15 ? 2 : 1) +
                  QStringLiteral("\nwaitfor QuestionCounter text=Асүүдал %1 10000\n").arg(n + 1);
    }
    script += answer(1) + "\nwaitfor Question text=Танай дүн\n";
    script += "dump result.json\nquit\n";
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray first = run.dump("first.json");
    EXPECT_TRUE(textOf(first, "Question").startsWith("1. Асуудал "));
    EXPECT_EQ(textOf(first, "Answer2"), "хоёр");
    EXPECT_EQ(textOf(first, "QuestionCounter"), "Асүүдал 1");
    const QJsonArray result = run.dump("result.json");
    EXPECT_EQ(textOf(result, "Question"), "Танай дүн");
    EXPECT_EQ(textOf(result, "Answer1"), "20 асуудал\\ 15 зүб харюу");
    EXPECT_EQ(textOf(result, "Answer2"), "Зүб харюугай хуби:    75%");
    EXPECT_EQ(textOf(result, "Answer3"), "Сэгнэлтэ:    4");
}

TEST(FamilyStagesE2E, WithoutTheQuestionFileTwentyQuestionsSaysSoAndLeadsOn) {
    ScriptedRun run;
    QFile::remove(QDir(run.programFolder()).filePath("data/DB/Quests.txt"));
    QString script = toFamilyMenu("bolor") + kTwentyQuestionsStage + "\nwaitfor MessageWindow\n";
    script += QStringLiteral(
                  "dump told.json\n%1\nwaitfor MessageWindow hidden\nidle\npress 615 236\n"
                  "release 615 236\nwaitfor Portrait\nidle\n%2\nidle\ndump whoiswho.json\nquit\n")
                  .arg(tavolin::e2e::kMessageOk, kBaras);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    EXPECT_EQ(textOf(run.dump("told.json"), "Memo1"), "Quests.txt is not found");
    EXPECT_EQ(textOf(run.dump("whoiswho.json"), "Term9_1"), "аха");
}
