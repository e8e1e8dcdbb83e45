#pragma once

#include <QString>
#include <functional>

namespace tavolin {
class ScreenObject;
class MainWindow;
class Picture;
}  // namespace tavolin

namespace tavolin::family {

// The family section's content root: the program folder followed by "\Data".
// Every picture, sound and data path of the section is this followed by a
// path that begins with a backslash.
QString familyFolder();
QString familyPath(const QString& tail);

// Loads a picture of the section ("\design\menu\fon.bmp") into `picture`.
bool loadFamilyPicture(Picture* picture, const QString& tail);

// The five stages: their titles (the hints of the stage buttons).
QString stageTitle(int stage);
QString familyHelpAddress();

// What opens stage 1 to 5; the tree builder (5) is registered by this
// section, the other stages by their own code when the program has them.
using FamilyStageFactory = std::function<ScreenObject*(MainWindow* form)>;
void registerFamilyStage(int stage, FamilyStageFactory factory);
// Opens stage N in place of the screen on show; a stage the program does not
// have yet says so and the pupil stays where he is.
void openFamilyStage(MainWindow* form, int stage);

// Where the section's home button leads: the greetings menu once the program
// has it (its opener puts it on show), else the section chooser.
void registerGreetingsMenu(std::function<void(MainWindow* form)> open);
void openGreetingsMenu(MainWindow* form);

// The questions asked before leaving.
QString leaveSectionQuestion();
QString leaveTreeQuestion();

}  // namespace tavolin::family
