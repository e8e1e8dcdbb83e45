// The family section's tree builder driven for real: a family of six built
// through the edit fields, "ready", the terms under everybody, saved, opened
// again and named the same.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using tavolin::e2e::ScriptedRun;

namespace {

// From the chooser: the greetings part, its games panel, "Угай бэшэг" (its
// first label, top 285), and stage 5 of the family menu (it opens on the press).
const char* kGreetingsPart = "click 668 325";
const char* kGamesButton = "click 130 210";
const char* kFamilyItem = "click 120 292";
const char* kTreeStage = "press 590 405\nrelease 590 405";

// The tree screen's fields and buttons.
const char* kNameEdit = "click 700 160";
const char* kBirthEdit = "click 700 186";
const char* kRelationBox = "click 720 236";
const char* kAddButton = "click 690 285";
const char* kReadyButton = "click 690 108";
const char* kBackButton = "click 709 109";
const char* kSaveButton = "click 756 436";
const char* kOpenButton = "click 756 371";

// A new person, the tree's `number`th, appears at the top left of the edit
// area; it is selected with the right button and dragged to its place (a drop
// moves the selected person).
QString addPerson(int number, const QString& name, int birth, int relationIndex, QPoint place) {
    QString script =
        QStringLiteral("%1\ntype %2\n%3\ntype %4\n").arg(kNameEdit, name, kBirthEdit).arg(birth);
    if (relationIndex > 0) {
        script += QString(kRelationBox) + "\n" +
                  QStringLiteral("key Down\n").repeated(relationIndex) + "key Enter\n";
    }
    script +=
        QStringLiteral("%1\nwaitfor Person%2\nrclick 60 60\npress 60 60\nrelease %3 %4\nidle\n")
            .arg(kAddButton)
            .arg(number)
            .arg(place.x() + 50)
            .arg(place.y() + 50);
    return script;
}

QString selectPerson(QPoint place) {
    return QStringLiteral("rclick %1 %2\n").arg(place.x() + 50).arg(place.y() + 50);
}

QString termsUnder(const QJsonArray& widgets, int person) {
    QStringList lines;
    for (int k = 1; k <= 3; ++k) {
        lines << ScriptedRun::find(widgets,
                                   QStringLiteral("PersonTerm%1_%2").arg(k).arg(person))["text"]
                     .toString();
    }
    return lines.join(QString()).trimmed();
}

}  // namespace

TEST(FamilyE2E, AFamilyBuiltNamedSavedAndOpenedAgain) {
    ScriptedRun run;
    const QPoint first(60, 180), wife(210, 180), wifesFather(210, 10), son(60, 360),
        daughter(210, 360), youngest(360, 360);
    QString script = tavolin::e2e::registerAndSignIn("tuyana", "sarana7");
    script += QStringLiteral(
                  "%1\nwaitfor n\n%2\nwaitfor item1\n%3\nwaitfor FamilyStage5\nidle\ndump "
                  "menu.json\n"
                  "%4\nwaitfor AddButton\n")
                  .arg(kGreetingsPart, kGamesButton, kFamilyItem, kTreeStage);
    script += addPerson(1, "Баир", 1950, 0, first);
    script += selectPerson(first) + addPerson(2, "Сэсэг", 1952, 4, wife);
    script += selectPerson(wife) + addPerson(3, "Дамба", 1925, 1, wifesFather);
    script += selectPerson(first) + addPerson(4, "Булат", 1975, 1, son);
    script += selectPerson(first) + addPerson(5, "Дулма", 1978, 2, daughter);
    script += selectPerson(first) + addPerson(6, "Тимур", 1980, 1, youngest);
    script += QStringLiteral(
                  "dump edit.json\n%1\nwaitfor ViewFrame\nidle\nclick 260 410\nidle\n"
                  "dump terms.json\nshot terms.png\n")
                  .arg(kReadyButton);
    script += QStringLiteral(
                  "%1\nwaitfor ViewFrame hidden\n%2\nwaitfor QFileDialog\ntype %3\nkey Enter\n"
                  "waitfor QFileDialog hidden\nidle\n")
                  .arg(kBackButton, kSaveButton, run.file("family"));
    script += QStringLiteral(
                  "%1\nwaitfor QFileDialog\ntype %2\nkey Enter\nwaitfor QFileDialog hidden\nidle\n"
                  "%3\nwaitfor ViewFrame\nidle\nclick 260 410\nidle\ndump again.json\nquit\n")
                  .arg(kOpenButton, run.file("family1.chr"), kReadyButton);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QJsonArray menu = run.dump("menu.json");
    EXPECT_FALSE(ScriptedRun::find(menu, "FamilyStage5").isEmpty());
    EXPECT_TRUE(ScriptedRun::find(menu, "FamilyMenuBackground")["picture"].toString().endsWith(
        "\\Data\\design\\menu\\fon.bmp"));

    const QJsonArray edit = run.dump("edit.json");
    for (int person = 1; person <= 6; ++person) {
        EXPECT_FALSE(ScriptedRun::find(edit, QStringLiteral("Person%1").arg(person)).isEmpty())
            << person;
    }
    // The daughter (person 5) clicked: what everybody is to her.
    const QJsonArray terms = run.dump("terms.json");
    EXPECT_EQ(termsUnder(terms, 1), "эсэгэ");
    EXPECT_EQ(termsUnder(terms, 2), "эхэ");
    EXPECT_EQ(termsUnder(terms, 3), "нагаса үбгэ");
    EXPECT_EQ(termsUnder(terms, 4), "аха");
    EXPECT_EQ(termsUnder(terms, 6), "дүү хүбүүн");
    EXPECT_EQ(termsUnder(terms, 5), "");

    EXPECT_EQ(QFileInfo(run.file("family1.chr")).size(), 6 * 32);
    EXPECT_EQ(QFileInfo(run.file("family2.chp")).size(), 6 * 216);
    const QJsonArray again = run.dump("again.json");
    for (int person = 1; person <= 6; ++person) {
        EXPECT_EQ(termsUnder(again, person), termsUnder(terms, person)) << person;
    }
}
