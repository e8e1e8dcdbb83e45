// A pupil's first minutes: the intro screen, registering, signing in, the
// section chooser and the information pages, driven through the real program.

#include <gtest/gtest.h>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

namespace {

// The intro screen's area that leads to information set 3.
const char* kInfoSet3Area = "click 600 150";

// Registers a pupil; the notice that says so stays up.
QString registration(const QString& login, const QString& password) {
    // All eight values go into one arg call, which fills the markers in a single pass, so a
    // percent sign in the login or password is never taken for a marker. %6 appears twice because
    // the confirmation field gets the same password.
    return QStringLiteral(
               "%1\nwaitfor Register\n%2\nwaitfor Confirmation\n%3\ntype %4\n%5\ntype %6\n%7\n"
               "type %6\n%8\nwaitfor MessageWindow\n")
        .arg(kSignInArea, kRegisterButton, kLoginEdit, login, kPasswordEdit, password,
             kConfirmationEdit, kOkRegistering);
}

// Closes the notice: the sign-in screen alone is up again.
const char* kNoticeClosed = "waitfor MessageWindow hidden\nwaitfor Confirmation hidden";

// Gives an empty string when the dump has no Memo1, so a missing notice shows up as a text
// mismatch.
QString memoText(const QJsonArray& widgets) {
    return ScriptedRun::find(widgets, "Memo1")["text"].toString();
}

// Being listed in the dump counts as being shown; the negative checks below hold only while dumps
// leave hidden widgets out.
bool isShown(const QJsonArray& widgets, const QString& name) {
    return !ScriptedRun::find(widgets, name).isEmpty();
}

}  // namespace

TEST(EntryE2E, RegisterThenSignInWithEnterReachesTheChooser) {
    ScriptedRun run;
    // The notice is dumped before it is closed, since its text is checked later. Nothing is typed
    // after that: Enter in the password field signs in with what registration left in the fields.
    const QString script = registration(QString::fromUtf8("Сэсэг"), "nuusa-1") +
                           QStringLiteral(
                               "dump registered.json\n%1\n%2\n%3\nkey Enter\nwaitfor Part1\n"
                               "dump chooser.json\nquit\n")
                               .arg(kMessageOk, kNoticeClosed, kPasswordEdit);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    // The comparison is exact, so the six leading spaces belong to the expected text.
    EXPECT_EQ(memoText(run.dump("registered.json")), QString::fromUtf8("      Та бүридхүүлбэт!"));
    const QJsonArray chooser = run.dump("chooser.json");
    for (const char* name : {"Part1", "Part2", "Part3", "Part4", "SubPart1", "Home", "Exit"}) {
        EXPECT_TRUE(isShown(chooser, name)) << name;
    }
    EXPECT_FALSE(isShown(chooser, "Login"));
}

TEST(EntryE2E, WrongPasswordIsToldAndTheScreenStays) {
    ScriptedRun run;
    // Ctrl+A selects the password left from registering, so that "wrong" replaces it; without it
    // the typed text would join "right". %1 serves twice, closing first the registration notice
    // and then the refusal.
    const QString script =
        registration("aryuna", "right") +
        QStringLiteral(
            "%1\n%2\n%3\nkey Ctrl+A\ntype wrong\n%4\nwaitfor MessageWindow\ndump told.json\n%1\n"
            "waitfor MessageWindow hidden\nidle\ndump after.json\nquit\n")
            .arg(kMessageOk, kNoticeClosed, kPasswordEdit, kOkSigningIn);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray told = run.dump("told.json");
    EXPECT_EQ(memoText(told),
              QString::fromUtf8("Хэрэглэгшын нэрэ гү, али нюуса үгэтнай алдуутай байна"));
    EXPECT_EQ(ScriptedRun::find(told, "Label1")["text"].toString(), QString::fromUtf8("Буруу!"));
    const QJsonArray after = run.dump("after.json");
    EXPECT_TRUE(isShown(after, "Login"));
    EXPECT_EQ(ScriptedRun::find(after, "Login")["text"].toString(), "aryuna");
    EXPECT_FALSE(isShown(after, "Part1"));
}

TEST(EntryE2E, LoginWithAQuoteSignsIn) {
    ScriptedRun run;
    // The quote ends a string in SQL, while %, _, * and ? act as wildcards in patterns; login and
    // password must pass through registering and signing in as plain text.
    const QString script = registration("O'Dorzho %_*?", "pa'ss") +
                           QStringLiteral("%1\n%2\n%3\nwaitfor Part1\ndump chooser.json\nquit\n")
                               .arg(kMessageOk, kNoticeClosed, kOkSigningIn);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    EXPECT_TRUE(isShown(run.dump("chooser.json"), "Part1"));
}

TEST(EntryE2E, PartThreeHidesTheFourthSubPart) {
    ScriptedRun run;
    // The part buttons stand 50 pixels apart, so part 3 is at 175 + 2 * 50 = 275. Going back to
    // part 1 shows that the hiding is undone.
    const QString script =
        registration("bair", "x") +
        QStringLiteral(
            "%1\n%2\n%3\nwaitfor Part1\nclick 668 275\nwaitfor SubPart4 hidden\ndump part3.json\n"
            "click 668 175\nwaitfor SubPart4\ndump part1.json\nquit\n")
            .arg(kMessageOk, kNoticeClosed, kOkSigningIn);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QJsonArray part3 = run.dump("part3.json");
    EXPECT_TRUE(isShown(part3, "SubPart3"));
    EXPECT_FALSE(isShown(part3, "SubPart4"));
    EXPECT_TRUE(isShown(run.dump("part1.json"), "SubPart4"));
}

TEST(EntryE2E, InformationSetThreeShowsTenItems) {
    ScriptedRun run;
    // No pupil is registered here: the information set opens straight from the intro screen.
    ASSERT_EQ(run.run(QStringLiteral(
                          "%1\nwaitfor Item10\nwaitfor webBrowser\nidle\ndump info.json\nquit\n")
                          .arg(kInfoSet3Area)),
              0)
        << run.errorOutput().toStdString();
    int items = 0;
    for (const QJsonValue& w : run.dump("info.json")) {
        // Counting by class also catches a surplus item, which waiting for Item10 alone would let
        // through.
        if (w["class"].toString() == "tavolin::InfoItemPicture") ++items;
    }
    EXPECT_EQ(items, 10);
    EXPECT_EQ(ScriptedRun::find(run.dump("info.json"), "Item10")["y"].toInt(), 494);
    EXPECT_TRUE(isShown(run.dump("info.json"), "webBrowser"));
}
