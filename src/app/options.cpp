/*
 * Turns the command line into an Options value and settles which course folder a run uses.
 * parseOptions only records what was given, leaving the fields of absent options empty;
 * chooseContentFolder later reads such an empty field as "not given" and falls back step by step.
 * Neither looks at whether a named folder exists, which is left to the caller.
 */
#include "app/options.h"

#include <QDir>
#include <QFileInfo>

#include "platform/datafolder.h"

namespace tavolin {

// Stops at the first argument it cannot accept, with the reason in error; on success error is not
// touched. Help is only noted as a flag, so a wrong option after --help is still reported.
std::optional<Options> parseOptions(const QStringList& arguments, QString* error) {
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Steps i on to the option's value, so the loop does not read that value as an option.
        // With "--window --content /c", --content is found at i = 1, value() moves i to 2 and
        // returns "/c", and the loop ends. The reference arg was bound before the step and still
        // names the option, which the message and the choice of target below depend on.
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        if (arg == QLatin1String("--window")) {
            options.windowed = true;
        } else if (arg == QLatin1String("--no-sound")) {
            options.noSound = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.showHelp = true;
        } else if (arg == QLatin1String("--content") || arg == QLatin1String("--script") ||
                   arg == QLatin1String("--data") || arg == QLatin1String("--register")) {
            auto given = value();
            // An empty value is refused like a missing one, because an empty field means that the
            // option was absent.
            if (!given || given->isEmpty()) {
                *error = QStringLiteral("%1 needs a value.").arg(arg);
                return std::nullopt;
            }
            // The last case is reached by elimination: an option added to the condition above
            // without a case here would land in registerUri. When an option is repeated, the later
            // value wins.
            QString& target = arg == QLatin1String("--content")  ? options.contentFolder
                              : arg == QLatin1String("--script") ? options.scriptFile
                              : arg == QLatin1String("--data")   ? options.dataFolder
                                                                 : options.registerUri;
            target = *given;
        } else {
            *error = QStringLiteral("Unknown option: %1").arg(arg);
            return std::nullopt;
        }
    }
    return options;
}

QString optionsHelp() {
    const QString help = QStringLiteral(
        "Usage: tavolin [options]\n"
        "A course of the Buryat language.\n"
        "\n"
        "  --content DIR   the program folder (environment: TAVOLIN_CONTENT); default: the\n"
        "                  executable's folder when it holds data/, else the installed course\n"
        "                  (../../share/tavolin), else the sample course\n"
        "  --data DIR      where the register, the games' tables and the family trees are\n"
        "                  written (environment: TAVOLIN_DATA); default: the program folder\n"
        "                  when it may be written, else %1, which every account\n"
        "                  of the computer shares\n"
        "  --window        a plain 800 x 600 window instead of full screen\n"
        "  --script FILE   a scripted run: one action a line (click X Y, type TEXT, key NAME,\n"
        "                  waitfor NAME, idle, shot FILE.png, dump FILE.json, close, quit, ...)\n"
        "  --no-sound      open no sound device\n"
        "  --register URI  the user register on a PostgreSQL server shared by a lab\n"
        "                  (environment: TAVOLIN_REGISTER), e.g.\n"
        "                  postgresql://server/tavolin?sslmode=verify-full; no password in it:\n"
        "                  libpq reads it from ~/.pgpass, PGPASSFILE or PGSERVICE.\n"
        "                  Default: the file data/usr of the data folder\n"
        "  --help          this text\n"
        "\n"
        "Environment:\n"
        "  TAVOLIN_CLASSROOM_BROADCAST  address of the classroom discovery broadcast\n"
        "                               (default 255.255.255.255)\n"
        "  TAVOLIN_CLASSROOM_PORTS      teacher TCP, teacher UDP, pupil UDP, pupil TCP\n"
        "                               (default 1986,1987,1988,1989)\n"
        "  TAVOLIN_QUIZ_SEED            a whole number: the picture quiz asks the same\n"
        "                               questions every run (default: the clock)\n"
        "  TAVOLIN_GAMES_SEED           a whole number: the body and clothes games ask in\n"
        "                               the same order every run (default: the clock)\n");
    // Fills the %1 in the text of --data. Any other percent sign followed by a digit in the help
    // would be taken for a place marker too.
    return help.arg(sharedDataFolder());
}

// The first source that gives a non-empty answer wins: the option, the environment, a course found
// from the executable's folder, then the sample. A variable that is set but empty counts as unset.
QString chooseContentFolder(const Options& options, const QString& executableFolder,
                            const QString& sampleCourse) {
    if (!options.contentFolder.isEmpty()) return options.contentFolder;
    const QString fromEnvironment = qEnvironmentVariable("TAVOLIN_CONTENT");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString beside = courseFolderBeside(executableFolder);
    if (!beside.isEmpty()) return beside;
    return sampleCourse;
}

}  // namespace tavolin
