// Tavolin: a course of the Buryat language for school pupils.

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "app/firstframeprobe.h"
#include "app/gradeprobe.h"
#include "app/inputlatencyprobe.h"
#include "app/options.h"
#include "app/scriptrunner.h"
#include "course/courseparts.h"
#include "course/dictionarywindow.h"
#include "course/resultdialog.h"
#include "family/familyentry.h"
#include "greetings/games/vocabularygames.h"
#include "greetings/greetingssection.h"
#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "platform/picturebutton.h"
#include "platform/qttranslations.h"
#include "platform/sounddevice.h"
#include "readers/readerparts.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/registerlocation.h"
#include "shell/soundplayerwindow.h"

using namespace tavolin;

namespace {

QStringList rawArguments(int argc, char** argv) {
    QStringList arguments;
    // Index 0 is the program's own name, so the options start at 1.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Makes `folder` the program folder and the current directory.
bool enterProgramFolder(const QString& folder) {
    if (!QDir(folder).exists() || !QDir::setCurrent(folder)) return false;
    // Read back from the system, so a relative folder such as "course" is kept as an absolute
    // path. On failure above, the globals stay as they were.
    globals().programFolder = QDir::currentPath();
    ContentPaths::setCurrent(globals().programFolder);
    return true;
}

// Where this run writes. A data folder the administrator shares between the
// computer's accounts through its group (setgid) gets files the group may
// write as well.
void useDataFolder(const Options& options) {
    // Relies on enterProgramFolder having filled in programFolder.
    const QString course = globals().programFolder;
    const DataFolder data(
        course, chooseDataFolder(options.dataFolder, course, sharedDataFolder()));
    DataFolder::setCurrent(data);
    struct stat info {};
    // The mask applies to the whole process and to every file it creates afterwards. It takes away
    // only the rights of others: a file asked for with mode 0666 comes out as 0660, where the
    // common mask 022 would give 0644 and shut the group out of writing. When stat fails, the
    // inherited mask stays.
    if (data.apart() && ::stat(QFile::encodeName(data.folder()).constData(), &info) == 0 &&
        (info.st_mode & S_ISGID) != 0) {
        ::umask(S_IWOTH | S_IROTH | S_IXOTH);
    }
}

}  // namespace

// Options and the register's location are settled first, since neither needs a display; then come
// the application, the course folder, the data folder, the form and, last, the script. Exit codes:
// 0 after the help, 1 when the course folder cannot be entered, 2 for wrong options, a wrong
// register or a script that cannot be loaded or has failed, otherwise what the event loop returns.
int main(int argc, char** argv) {
    QString error;
    // The arguments are parsed before QApplication could remove Qt's own, so an option such as
    // -platform is refused as unknown; Qt is steered through its environment variables instead.
    const auto options = parseOptions(rawArguments(argc, argv), &error);
    if (!options) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(error), qPrintable(optionsHelp()));
        return 2;
    }
    if (options->showHelp) {
        std::fputs(qPrintable(optionsHelp()), stdout);
        return 0;
    }
    const RegisterLocation where = RegisterLocation::choose(options->registerUri, &error);
    // A successful parse leaves error empty, so any text here comes from choosing the register.
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    RegisterLocation::setCurrent(where);
    // Qt reads its scaling settings while QApplication is being constructed, so this must stay
    // above it.
    if (!options->windowed) prepareFullScreenScaling(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavolin"));
    // The print, save and open dialogs and Qt's own buttons: never in English.
    installQtTranslations(&app);
    SoundDevice::setSilent(options->noSound);

    // Taken before enterProgramFolder changes the current directory; the script runner gets it
    // further down, when currentPath() would already give the course folder.
    const QString startDir = QDir::currentPath();
    const QString folder = chooseContentFolder(*options, QCoreApplication::applicationDirPath(),
                                               QStringLiteral(TAVOLIN_SAMPLE_COURSE));
    if (!enterProgramFolder(folder)) {
        const QString message =
            QStringLiteral("Папка программы %1 не найдена. Укажите её: --content ПАПКА.")
                .arg(folder);
        std::fprintf(stderr, "%s\n", qPrintable(message));
        // A scripted run has nobody to close a modal box and would hang here, so it gets the
        // message on standard error alone.
        if (options->scriptFile.isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Tavolin"), message);
        return 1;
    }

    useDataFolder(*options);

    registerCourseParts();
    registerReaderParts();
    greetings::registerGreetingsSection();
    family::registerFamilySection();
    greetings::registerVocabularyGames();
    MainWindow form;
    form.FormCreate(MainWindow::SharedControls::AfterFirstFrame);
    // The windows hidden at start are built when first used; they belong to
    // the canvas and go with it.
    QWidget* canvas = form.canvas();
    // The factories hold the bare canvas pointer, which is good as long as form lives, that is,
    // until main returns.
    setSoundPlayerWindowFactory([canvas] { return new SoundPlayerWindow(canvas); });
    setResultDialogFactory([canvas] { return new ResultDialog(canvas); });
    setDictionaryWindowFactory([canvas] { return new DictionaryWindow(canvas); });
    setMessageWindowFactory([canvas] { return new MessageWindow(canvas); });
    form.setKeyDownHandler([](QKeyEvent* event) {
        SoundPlayerWindow* player = builtSoundPlayerWindow();
        // Until the player window has been built there is nothing to take the key, and the handler
        // answers false.
        return player && player->SoundPlayer->handleKey(event);
    });
    // Both probes are attached before the form is shown; later, the first paint could already have
    // passed unseen.
    FirstFrameProbe::attachIfRequested(form.Image1);
    InputLatencyProbe::attachIfRequested(form.canvas());
    form.showOnScreen(options->windowed);
    form.activateWindow();

    ScriptRunner* runner = nullptr;
    if (!options->scriptFile.isEmpty()) {
        runner = ScriptRunner::fromFile(options->scriptFile, &form, startDir, &error);
        if (!runner) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        // The finish handler and the extra command are set before start(), so that even the
        // script's first line finds them in place.
        runner->setFinish([&form](int exitCode) { form.quitNow(exitCode); });
        runner->addCommand(QStringLiteral("grade"),
                           [&form](const QString& arguments, QString* lineError) {
                               return storeProbeGrade(&form, arguments, lineError);
                           });
        runner->start();
    }
    const int status = QApplication::exec();
    // A failed script overrides the loop's own status: if exec() returns 0 but the runner has
    // failed, the program exits with 2.
    return runner && runner->failed() ? 2 : status;
}
