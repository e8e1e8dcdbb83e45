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
inline QString registerAndSignIn(const QString& login, const QString& password) {
    return QStringLiteral(
               "%1\nwait 100\n%2\n%3\ntype %4\n%5\ntype %6\n%7\ntype %6\n%8\nwait 200\n"
               "%9\nwait 100\n%10\nwait 300\n")
        .arg(kSignInArea, kRegisterButton, kLoginEdit, login, kPasswordEdit, password,
             kConfirmationEdit, kOkRegistering, kMessageOk, kOkSigningIn);
}

// From the chooser into the phonetics sub-part: its topic tree, collapsed.
inline QString openPhonetics() {
    return QStringLiteral("%1\nwait 200\n%2\nwait 300\n").arg(kGrammarPart, kPhonetics);
}

}  // namespace tavolin::e2e
