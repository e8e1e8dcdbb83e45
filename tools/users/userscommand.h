#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavolin::users {

// The exit statuses of tavolin-users.
enum ExitStatus {
    kDone = 0,
    kRefused = 1,         // a wrong command line, an unknown login, a "no" to a question...
    kRegisterFailed = 2,  // the register is missing, locked, damaged or cannot be written
};

// Where the command writes and what it asks: the terminal in the program,
// a script of answers in the tests.
class UsersConsole {
  public:
    virtual ~UsersConsole() = default;
    virtual void print(const QString& text) = 0;  // the result (standard output)
    virtual void error(const QString& text) = 0;  // messages (standard error)
    // One line of answer; nullopt at the end of the input. A secret answer
    // is not echoed. When nobody is at a terminal the prompt is not shown.
    virtual std::optional<QString> ask(const QString& prompt, bool secret) = 0;
    // Whether a person answers at a terminal (rather than a script's input).
    virtual bool interactive() const = 0;
};

// Runs one command line of tavolin-users (the arguments after the program's
// name). The program folder is --content DIR, else TAVOLIN_CONTENT, else
// `defaultFolder` (or the course installed beside it); the register is the
// data/usr of the data folder (--data DIR, else TAVOLIN_DATA, else the
// program folder when it may be written, else the shared folder).
int runUsersCommand(const QStringList& arguments, const QString& defaultFolder,
                    UsersConsole& console);

QString usersHelp();

}  // namespace tavolin::users
