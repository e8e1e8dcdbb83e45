// tavolin-import OLD NEW: brings a school's course folder of the old Windows
// program over to Tavolin. See the README, "Bringing a school's course".

#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "courseimport.h"

namespace {

void write(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// On a terminal a bar redrawn in place; otherwise one line per finished step.
class ConsoleProgress : public tavolin::import::ImportProgress {
  public:
    ConsoleProgress() : terminal_(isatty(STDOUT_FILENO) != 0) {}

    void progress(const QString& step, qint64 done, qint64 total) override {
        if (!terminal_ || total <= 0) return;
        constexpr int kWidth = 30;
        const int filled = static_cast<int>(kWidth * done / total);
        write(stdout, QStringLiteral("\r%1 [%2%3] %4 из %5   ")
                          .arg(step, QString(filled, QLatin1Char('#')),
                               QString(kWidth - filled, QLatin1Char(' ')))
                          .arg(done)
                          .arg(total));
    }
    void finished(const QString& step, qint64 total) override {
        if (terminal_) progress(step, total, total);
        write(stdout, (terminal_ ? QStringLiteral("\n") : QString()) +
                          (terminal_ ? QString()
                                     : QStringLiteral("%1: готово (%2)\n").arg(step).arg(total)));
    }

  private:
    bool terminal_;
};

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
    ConsoleProgress progress;
    tavolin::import::CourseImport import(arguments[0], arguments[1], &progress);
    const int status = import.run();
    if (status != tavolin::import::kImported) {
        write(stderr, import.failure().message + QStringLiteral("\nНовая папка не создана.\n"));
        return status;
    }
    write(stdout, import.summary().text(arguments[1]));
    return status;
}
