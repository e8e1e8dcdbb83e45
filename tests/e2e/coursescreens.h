#pragma once

#include <QString>

// Where a script clicks on the screens a pupil passes on the way into the
// grammar course, and the script that registers and signs a pupil in.
namespace tavolin::e2e {

// The intro screen: the area that leads to signing in.
inline constexpr const char* kSignInArea = "click 600 450";

// The sign-in screen and, behind its register button, the registration form.
inline constexpr const char* kRegisterButton = "click 449 328";
inline constexpr const char* kLoginEdit = "click 460 260";
inline constexpr const char* kPasswordEdit = "click 460 293";
inline constexpr const char* kConfirmationEdit = "click 460 329";
inline constexpr const char* kOkRegistering = "click 341 373";
inline constexpr const char* kOkSigningIn = "click 341 326";

// A notice: its one button.
inline constexpr const char* kMessageOk = "click 400 332";

// The chooser: the grammar part and its phonetics sub-part.
inline constexpr const char* kGrammarPart = "click 668 175";
inline constexpr const char* kPhonetics = "click 335 145";

// The sub-part's topic tree, collapsed: the first section's row, and once
// it is expanded, its first topic.
inline constexpr const char* kFirstSection = "dclick 200 99";
inline constexpr const char* kFirstTopic = "dclick 220 116";

// A topic's page: "Даабари 1" in the exercise list under the theory page.
inline constexpr const char* kFirstExercise = "dclick 300 385";

// A running exercise: the first letter gap of its text, and the check button.
inline constexpr const char* kFirstGap = "click 75 146";
inline constexpr const char* kCheckButton = "click 654 70";

// The result dialog of a checked exercise: its OK button.
inline constexpr const char* kResultOk = "click 537 436";

// The course window's buttons along the bottom edge.
inline constexpr const char* kContentsButton = "click 489 576";
inline constexpr const char* kStatisticsButton = "click 739 572";

// The statistics: the first line of its topic list.
inline constexpr const char* kFirstListLine = "dclick 300 110";

// From the intro screen: registers a new pupil, closes the notice that says
// so and signs in with the same login and password; the chooser is up then.
// Each step waits for the screen the next one needs.
inline QString registerAndSignIn(const QString& login, const QString& password) {
    return QStringLiteral(
               "%1\nwaitfor Register\n%2\nwaitfor Confirmation\n%3\ntype %4\n%5\ntype %6\n"
               "%7\ntype %6\n%8\nwaitfor MessageWindow\n%9\nwaitfor MessageWindow hidden\n"
               "waitfor Confirmation hidden\n%10\nwaitfor Part1\n")
        .arg(kSignInArea, kRegisterButton, kLoginEdit, login, kPasswordEdit, password,
             kConfirmationEdit, kOkRegistering, kMessageOk, kOkSigningIn);
}

// From the chooser into the phonetics sub-part: its topic tree, collapsed.
inline QString openPhonetics() {
    return QStringLiteral("%1\nidle\n%2\nwaitfor TreeView1\n").arg(kGrammarPart, kPhonetics);
}

// From the phonetics' tree, collapsed, to its first topic's page: the theory
// page with the exercise list under it.
inline QString openFirstTopicOfTheTree() {
    return QStringLiteral("%1\nidle\n%2\nwaitfor ItemList\n").arg(kFirstSection, kFirstTopic);
}

// From a topic's page into its first exercise, running.
inline QString startFirstExercise() {
    return QStringLiteral("%1\nwaitfor GapTextEditor\nidle\n").arg(kFirstExercise);
}

// Checks the running exercise: the result dialog is up then.
inline QString checkExercise() {
    return QStringLiteral("%1\nwaitfor ResultDialog\n").arg(kCheckButton);
}

// Closes the result dialog and lets the window go on (to the next exercise,
// or the summary after a control test's last item).
inline QString closeResult() {
    return QStringLiteral("%1\nwaitfor ResultDialog hidden\nidle\n").arg(kResultOk);
}

}  // namespace tavolin::e2e
