// tavolin-import [--register URI] [--data DIR] OLD NEW: brings a school's course folder of the old
// Windows program over to Tavolin. See the README, "Bringing a school's course".

#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <optional>

#include "consoleprogress.h"
#include "courseimport.h"
#include "shell/registerlocation.h"

namespace {

// Text goes out in the terminal's own encoding. The flush after each call makes a progress line
// without a line end appear at once.
void write(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// Ctrl+C, a closed terminal or a polite kill stop the import at its next
// step, and the half-built folder goes with it.
extern "C" void stopImport(int) {
    // The handler only hands the request on; it prints nothing and frees nothing itself, since it
    // may interrupt the import anywhere.
    tavolin::import::CourseImport::requestStop();
}

QString usage() {
    return QStringLiteral(
        "Использование: tavolin-import [--register URI] [--data ПАПКА] СТАРАЯ_ПАПКА НОВАЯ_ПАПКА\n"
        "Переносит папку курса старой программы в новую папку программы Tavolin: все файлы\n"
        "копируются, базы data/ex, data/dict и data/usr переводятся в хранилища программы,\n"
        "пароли учеников сохраняются только как хеши. Старая папка не меняется; новой папки\n"
        "не должно быть (или она пуста).\n"
        "  --register URI   реестр учеников записывается не в новую папку, а на сервер\n"
        "                   PostgreSQL (или TAVOLIN_REGISTER), где учеников ещё нет, например\n"
        "                   postgresql://tavolin@server.school/tavolin\n"
        "  --data ПАПКА     реестр учеников записывается не в новую папку, а в папку данных\n"
        "                   (или TAVOLIN_DATA), где реестра ещё нет\n"
        "Код выхода: 0 — перенесено, 1 — перенос отклонён, 2 — база повреждена.\n");
}

struct CommandLine {
    QString registerUri;
    QString data;
    QStringList folders;
    bool help = false;
};

// Returns nullopt with `error` set for an unknown option or a missing value. The number of folders
// is not checked here but in main. An option given twice keeps its last value.
std::optional<CommandLine> parse(const QStringList& arguments, QString* error) {
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--register") || arg == QLatin1String("--data")) {
            // An empty value is refused like a missing one, so `--data ""` does not quietly fall
            // back to TAVOLIN_DATA.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                *error = arg == QLatin1String("--data")
                             ? QStringLiteral("После --data нужна папка данных.")
                             : QStringLiteral("После --register нужен адрес сервера реестра.");
                return std::nullopt;
            }
            (arg == QLatin1String("--data") ? line.data : line.registerUri) = arguments[++i];
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.help = true;
        } else if (arg == QLatin1String("--")) {
            // After `--` everything is a folder, even a name that begins with dashes: `-- --old
            // new` gives the folders `--old` and `new`.
            line.folders += arguments.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("Неизвестный параметр: %1").arg(arg);
            return std::nullopt;
        } else {
            // A single dash does not make an option, apart from `-h`: `-old` is taken as a folder
            // name.
            line.folders << arg;
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program's own name, which parse would otherwise count as a folder.
    arguments.removeFirst();
    QString error;
    const auto line = parse(arguments, &error);
    if (line && line->help) {
        write(stdout, usage());
        return tavolin::import::kImported;
    }
    // With the wrong number of folders `error` is still empty, so only the usage is printed; a
    // parse error is put above it with a blank line between.
    if (!line || line->folders.size() != 2) {
        write(stderr, (error.isEmpty() ? QString() : error + QStringLiteral("\n\n")) + usage());
        return tavolin::import::kRefused;
    }
    // `error` is empty here because parse succeeded, so any text in it afterwards comes from this
    // call.
    const auto location = tavolin::RegisterLocation::choose(line->registerUri, &error);
    if (!error.isEmpty()) {
        write(stderr, error + QStringLiteral("\nНовая папка не создана.\n"));
        return tavolin::import::kRefused;
    }
    // The option wins over the environment variable. When both are empty, setDataFolder is not
    // called further down.
    const QString data = line->data.isEmpty() ? qEnvironmentVariable("TAVOLIN_DATA") : line->data;
    // Set before run starts, so that an interrupted import can still end itself; until this point
    // a signal ends the process in the ordinary way.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, stopImport);
    // Output sent to a file or a pipe is no terminal, and there the bar is not redrawn in place.
    tavolin::import::ConsoleProgress progress(isatty(STDOUT_FILENO) != 0,
                                              [](const QString& text) { write(stdout, text); });
    tavolin::import::CourseImport import(line->folders[0], line->folders[1], &progress);
    // On a server the register needs no data folder.
    if (location.onServer())
        import.setRegisterServer(location.store());
    else if (!data.isEmpty())
        import.setDataFolder(data);
    // The status of the import becomes the exit code unchanged, so its values must stay those the
    // usage text promises: 0, 1 and 2.
    const int status = import.run();
    if (status != tavolin::import::kImported) {
        write(stderr, import.failure().message + QStringLiteral("\nНовая папка не создана.\n"));
        return status;
    }
    write(stdout, import.summary().text(line->folders[1]));
    return status;
}
