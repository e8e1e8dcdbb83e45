// tavolin-users: the administration of Tavolin's user register from the
// command line. See usersHelp() or the README.

#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "userscommand.h"

namespace {

// Standard input, output and error; a secret answer at a terminal is read
// with the echo off.
class TerminalConsole : public tavolin::users::UsersConsole {
  public:
    void print(const QString& text) override {
        std::fputs(text.toLocal8Bit().constData(), stdout);
        // Flushed at once, so that results and messages appear in the order they were given.
        std::fflush(stdout);
    }
    void error(const QString& text) override {
        const QString line = text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
    std::optional<QString> ask(const QString& prompt, bool secret) override {
        if (interactive()) {
            // Prompts go to standard error, so redirected standard output holds no questions.
            std::fputs(prompt.toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
        }
        termios saved{};
        // tcgetattr is called last: when hide is true, saved is filled, and the restore below
        // relies on that.
        const bool hide = secret && interactive() && tcgetattr(STDIN_FILENO, &saved) == 0;
        if (hide) {
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
        std::string line;
        // A last line without a newline still counts as an answer, and an empty line gives an
        // empty string; got is false when input ends before any character.
        const bool got = static_cast<bool>(std::getline(std::cin, line));
        if (hide) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
            // With the echo off the typed newline is not shown either, so the line is ended here.
            std::fputs("\n", stderr);
        }
        if (!got) return std::nullopt;
        // Input with CRLF line ends leaves a carriage return that would otherwise become part of a
        // password.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
    }
    bool interactive() const override { return isatty(STDIN_FILENO) != 0; }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // The first entry is the program's name, not an argument.
    arguments.removeFirst();
    TerminalConsole console;
    return tavolin::users::runUsersCommand(arguments, QCoreApplication::applicationDirPath(),
                                           console);
}
