/*
 * Serves the family section with what its screens share: stage factories, file paths, titles,
 * questions and the way back to the greetings menu. The factories and the greetings callback live
 * in function-local statics that the register functions write and the open functions read. Without
 * any registration the five default stages still open, and the way home falls back to the section
 * chooser.
 */
#include "family/familysection.h"

#include <array>

#include "family/familymenu.h"
#include "family/familytreescreen.h"
#include "family/stages/kinshipquizscreen.h"
#include "family/stages/presentationscreen.h"
#include "family/stages/twentyquestionsscreen.h"
#include "family/stages/whoiswhoscreen.h"
#include "family/treefiles.h"
#include "platform/contentpaths.h"
#include "platform/picturebutton.h"
#include "shell/globals.h"
#include "shell/messagewindow.h"
#include "shell/screen.h"
#include "shell/sectionchooser.h"

namespace tavolin::family {
namespace {

// Being local to a function, the array is built on first use, so a stage can be registered at any
// point of the start.
std::array<FamilyStageFactory, 5>& stageFactories() {
    static std::array<FamilyStageFactory, 5> factories = {
        [](MainWindow* form) -> ScreenObject* { return new PresentationScreen(form); },
        [](MainWindow* form) -> ScreenObject* { return new WhoIsWhoScreen(form); },
        [](MainWindow* form) -> ScreenObject* { return new KinshipQuizScreen(form); },
        [](MainWindow* form) -> ScreenObject* { return new TwentyQuestionsScreen(form); },
        [](MainWindow* form) -> ScreenObject* { return new FamilyTreeScreen(form); }};
    return factories;
}

std::function<void(MainWindow*)>& greetingsMenu() {
    static std::function<void(MainWindow*)> open;
    return open;
}

}  // namespace

QString familyFolder() {
    // Looked up anew on each call, so a program folder set later takes effect at once.
    const QString program = globals().programFolder.isEmpty() ? ContentPaths::current().folder()
                                                              : globals().programFolder;
    return familyFolderOf(program);
}

QString familyPath(const QString& tail) {
    // Plain joining: the tail has to bring its own leading backslash, as in \design\menu\fon.bmp.
    return familyFolder() + tail;
}

bool loadFamilyPicture(Picture* picture, const QString& tail) {
    return picture->load(familyPath(tail));
}

QString stageTitle(int stage) {
    static const char* const titles[] = {"ҮНЭР БАЯН ГЭР БҮЛЭ", "ХЭНИИНЬ ХЭН БЭ?",
                                         "МЭДЭЛГЭЕЭ ШАЛГА!", "ХОРИН АСУУДАЛ", "УГ ГАРБАЛ МИНУУ..."};
    return stage >= 1 && stage <= 5 ? QString::fromUtf8(titles[stage - 1]) : QString();
}

QString familyHelpAddress() {
    return QStringLiteral("./help.chm::/guide/ugai.html");
}

void registerFamilyStage(int stage, FamilyStageFactory factory) {
    if (stage >= 1 && stage <= 5) stageFactories()[static_cast<std::size_t>(stage - 1)] = factory;
}

void openFamilyStage(MainWindow* form, int stage) {
    if (stage < 1 || stage > 5) return;
    // An empty factory, which registerFamilyStage accepts, tests false here and leads to the
    // message; calling it would throw std::bad_function_call.
    if (const FamilyStageFactory& factory = stageFactories()[static_cast<std::size_t>(stage - 1)]) {
        switchScreen(factory(form));
        return;
    }
    ShowMsgWnd(QStringLiteral("«%1» шата удахгүй бэлэн болохо.").arg(stageTitle(stage)),
               QStringLiteral("Анхаралтай!"), 1);
}

void registerGreetingsMenu(std::function<void(MainWindow* form)> open) {
    greetingsMenu() = std::move(open);
}

void openGreetingsMenu(MainWindow* form) {
    // With a callback registered, gameMode is left to it; only the fallback below sets 0 here.
    if (greetingsMenu()) {
        greetingsMenu()(form);
        return;
    }
    globals().gameMode = 0;
    switchScreen(new SectionChooser(form));
}

QString leaveSectionQuestion() {
    return QStringLiteral("Тус нааданһаа гарахатнай гү?");
}

QString leaveTreeQuestion() {
    return QStringLiteral("Та угай бэшэгээ хадагалаагүйт! Үнэхээр гарахаяа һанана гүт?");
}

}  // namespace tavolin::family
