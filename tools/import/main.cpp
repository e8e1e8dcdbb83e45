// tavolin-import OLD NEW: brings a school's course folder of the old Windows
// program over to Tavolin. See the README, "Bringing a school's course".

#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "consoleprogress.h"
#include "courseimport.h"

namespace {

void write(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// Ctrl+C, a closed terminal or a polite kill stop the import at its next
// step, and the half-built folder goes with it.
extern "C" void stopImport(int) {
    tavolin::import::CourseImport::requestStop();
}

QString usage() {
    return QStringLiteral(
        "Использование: tavolin-import СТАРАЯ_ПАПКА НОВАЯ_ПАПКА\n"
        "Переносит папку курса старой программы в новую папку программы Tavolin: все файлы\n"
        "копируются, базы data/ex, data/dict и data/usr переводятся в хранилища программы,\n"
        "пароли учеников сохраняются только как хеши. Старая папка не меняется; новой папки\n"
        "не должно быть (или она пуста).\n"
        "Код выхода: 0 — перенесено, 1 — перенос отклонён, 2 — база повреждена.\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        write(stdout, usage());
        return tavolin::import::kImported;
    }
    if (arguments.size() != 2) {
        write(stderr, usage());
        return tavolin::import::kRefused;
    }
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, stopImport);
    tavolin::import::ConsoleProgress progress(isatty(STDOUT_FILENO) != 0,
                                              [](const QString& text) { write(stdout, text); });
    tavolin::import::CourseImport import(arguments[0], arguments[1], &progress);
    const int status = import.run();
    if (status != tavolin::import::kImported) {
        write(stderr, import.failure().message + QStringLiteral("\nНовая папка не создана.\n"));
        return status;
    }
    write(stdout, import.summary().text(arguments[1]));
    return status;
}
