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

// From the intro screen: registers a new pupil, closes the notice and signs
// in, each step once the program has done the one before.
QString signUp(const QString& login, const QString& password) {
    using namespace tavolin::e2e;
    return QStringLiteral(
               "idle\n%1\nwaitfor Register\nidle\n%2\nidle\n%3\ntype %4\n%5\ntype %6\n%7\n"
               "type %6\n%8\nwaitfor MessageWindow\nidle\n%9\nidle\n%10\nwaitfor Part4\nidle\n")
        .arg(kSignInArea, kRegisterButton, kLoginEdit, login, kPasswordEdit, password,
             kConfirmationEdit, kOkRegistering, kMessageOk, kOkSigningIn);
}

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
    return signUp(login, "nuusa-7") +
           QStringLiteral(
               "waitfor Part4\n%1\nwaitfor n\n%2\nwaitfor nselect\n%3\nwaitfor "
               "FamilyStage5\nidle\n")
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
                  "%1\nidle\n%2\nidle\ndump baras.json\n%3\nidle\n"
                  "dump sodnom.json\nquit\n")
                  .arg(QString(kWhoIsWhoStage) + "\nwaitfor Name10", kBaras, kSodnom);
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
    QString script = toFamilyMenu("dashima") + kTwentyQuestionsStage + "\nidle\n";
    script += "dump first.json\n";
    for (int n = 1; n <= 20; ++n)
        script += answer(n <= 15 ? 2 : 1) + "\nidle\n";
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
    QString script = toFamilyMenu("bolor") + kTwentyQuestionsStage + "\nidle\n";
    script += QStringLiteral(
                  "dump told.json\n%1\nidle\npress 615 236\nrelease 615 236\n"
                  "idle\n%2\nidle\ndump whoiswho.json\nquit\n")
                  .arg(tavolin::e2e::kMessageOk, kBaras);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    EXPECT_EQ(textOf(run.dump("told.json"), "Memo1"), "Quests.txt is not found");
    EXPECT_EQ(textOf(run.dump("whoiswho.json"), "Term9_1"), "аха");
}
