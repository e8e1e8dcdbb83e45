// teacher: the console of the teacher's computer in a classroom of Tavolin
// pupils. It lists the pupils, their screens and grades, sends them messages
// and saves the session's results.

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>

#include "app/scriptrunner.h"
#include "classmodel.h"
#include "classroom/classroomsettings.h"
#include "platform/qttranslations.h"
#include "teacherlink.h"
#include "teacherwindow.h"

namespace {

// Starts the teacher's console: it reads the arguments, builds the model, the network link and the
// window, starts the link and runs the event loop. With --script, a runner drives the window, and
// its failure decides the exit status. The status is 2 for bad arguments or a failed script and 1
// when the network cannot be started.
const char* kHelp =
    "teacher [--script FILE] [--help]\n"
    "  --script FILE  a scripted run: one action a line, in the window's coordinates,\n"
    "                 the same lines as the course's --script (README); files named\n"
    "                 by shot, dump and waitfile are relative to the current folder\n"
    "Environment: TAVOLIN_CLASSROOM_BROADCAST, TAVOLIN_CLASSROOM_PORTS, as for the course.\n";

}  // namespace

int main(int argc, char** argv) {
    QString scriptFile;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // A --script with no file after it fails this test and ends up reported as an unknown
        // argument.
        if (argument == QLatin1String("--script") && i + 1 < argc) {
            scriptFile = QString::fromLocal8Bit(argv[++i]);
        } else if (argument == QLatin1String("--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "unknown argument %s\n\n%s", argv[i], kHelp);
            return 2;
        }
    }

    // Created after the arguments are read, so --help and argument errors work without a display.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("teacher"));
    using namespace tavolin;
    installQtTranslations(&app);

    QString warning;
    const classroom::ClassroomSettings settings =
        classroom::ClassroomSettings::fromEnvironment(&warning);
    // The text is passed as an argument to "%s", so a percent sign in it is not taken as a format.
    if (!warning.isEmpty()) qWarning("%s", qPrintable(warning));

    // The window holds pointers to the model and the link. Locals are destroyed in reverse order,
    // so the window goes first and both outlive it.
    teacher::ClassModel model;
    teacher::TeacherLink link(settings);
    teacher::feedModel(&link, &model);

    teacher::TeacherWindow window(&model, &link);
    window.show();
    QString error;
    if (!link.start(&error)) {
        const QString message = QStringLiteral(
                                    "Сеть недоступна: %1\nВозможно, консоль учителя уже "
                                    "запущена на этом компьютере.")
                                    .arg(error);
        std::fprintf(stderr, "%s\n", qPrintable(message));
        // A scripted run has nobody to close a dialog and would hang on it, so it gets the message
        // on stderr alone.
        if (scriptFile.isEmpty()) QMessageBox::critical(&window, window.windowTitle(), message);
        return 1;
    }
    link.announce();

    ScriptRunner* runner = nullptr;
    if (!scriptFile.isEmpty()) {
        runner = ScriptRunner::fromFile(scriptFile, &window, QDir::currentPath(), &error);
        if (!runner) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        runner->start();
    }
    const int status = QApplication::exec();
    // A failed script overrides the event loop's own status, so a calling program can tell that
    // the run went wrong.
    return runner && runner->failed() ? 2 : status;
}
