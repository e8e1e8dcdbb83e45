/*
 * Carries out one command line on the register of pupils, which lies in a file or on a server.
 * Control enters at runUsersCommand(), which parses the arguments, settles the register's location
 * and the program folder, and gives them to a Session. The Session finds the command in a table,
 * opens the register for reading or writing as the table says, and calls the action. Results go to
 * the console's print(), messages to error(), and the returned int is the exit status. The
 * location must be set before the Session runs, since opening starts by asking for it.
 */
#include "userscommand.h"

#include <QDir>
#include <QFileInfo>

#include "gradesexport.h"
#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "platform/serveraddress.h"
#include "platform/tabledataset.h"
#include "registerhealth.h"
#include "shell/registerlocation.h"
#include "shell/userregister.h"

namespace tavolin::users {
namespace {

const QString kRegisterPath = QStringLiteral("./data/usr");

struct CommandLine {
    // Empty after parsing means no --content was given; runUsersCommand() fills it in before a
    // Session sees it.
    QString folder;
    QString data;  // --data: where the register lives; empty: the default
    QString registerUri;
    bool yes = false;
    bool help = false;
    QStringList words;  // the command and its operands
};

// Walks the arguments once, so options may stand before, between or after the command's words, and
// a repeated option keeps its last value. On nullopt *error holds the message; otherwise it is
// left untouched, which lets the caller use the same string again.
std::optional<CommandLine> parse(const QStringList& arguments, QString* error) {
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--content") || arg == QLatin1String("--data")) {
            // An empty value is refused like a missing one, because an empty field later means
            // "use the default". What follows is taken as it stands: in "--data --yes" the folder
            // is "--yes".
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                *error = arg == QLatin1String("--data")
                             ? QStringLiteral("После --data нужна папка данных.")
                             : QStringLiteral("После --content нужна папка программы.");
                return std::nullopt;
            }
            (arg == QLatin1String("--data") ? line.data : line.folder) = arguments[++i];
        } else if (arg == QLatin1String("--register")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                *error = QStringLiteral("После --register нужен адрес сервера реестра.");
                return std::nullopt;
            }
            line.registerUri = arguments[++i];
        } else if (arg == QLatin1String("--yes") || arg == QLatin1String("-y")) {
            line.yes = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.help = true;
        } else if (arg == QLatin1String("--")) {
            // Everything after "--" is a word even if it looks like an option: "rename -- --old
            // new" gives the words rename, --old and new.
            line.words += arguments.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("Неизвестный параметр: %1").arg(arg);
            return std::nullopt;
        } else {
            // Only arguments with two dashes are rejected as unknown, so a word such as "-x"
            // arrives here as an operand.
            line.words << arg;
        }
    }
    return line;
}

// Surrounding blanks and capitals don't matter, so " Да " counts as yes. Any answer outside the
// list, the empty one included, is a no.
bool yesAnswer(const QString& answer) {
    static const QStringList yes{QStringLiteral("да"), QStringLiteral("д"), QStringLiteral("yes"),
                                 QStringLiteral("y")};
    return yes.contains(answer.trimmed().toLower());
}

// One run of a command on the register of a program folder.
class Session {
  public:
    Session(const CommandLine& line, UsersConsole& console)
        : line_(line), console_(console), register_(data_) {}

    // Matches the first word against the table, exactly and with regard to case, and returns the
    // exit status. The operand count is checked before the register is opened, so a mistyped
    // command never reaches it: "rename ivan" has one operand where two are needed and ends with
    // kRefused.
    int run() {
        // value(0) gives an empty string when there are no words; no table entry matches it, and
        // the message at the end tells that case from an unknown command.
        const QString command = line_.words.value(0);
        const QStringList operands = line_.words.mid(1);
        struct Command {
            const char* name;
            int operands;
            bool writes;
            int (Session::*action)(const QStringList&);
        };
        // The count given here is the only check of operands: the actions index their list without
        // testing it. The flag selects opening for writing, so an action that changes the register
        // must have it set.
        static const Command commands[] = {
            {"list", 0, false, &Session::list},
            {"reset-password", 1, true, &Session::resetPassword},
            {"rename", 2, true, &Session::rename},
            {"remove", 1, true, &Session::remove},
            {"export", 1, false, &Session::exportCsv},
        };
        for (const Command& c : commands) {
            if (command != QLatin1String(c.name)) continue;
            if (operands.size() != c.operands) {
                console_.error(QStringLiteral("Команде %1 нужно операндов: %2.\n\n%3")
                                   .arg(command)
                                   .arg(c.operands)
                                   .arg(usersHelp()));
                return kRefused;
            }
            if (!openRegister(c.writes)) return kRegisterFailed;
            return (this->*c.action)(operands);
        }
        console_.error((command.isEmpty()
                            ? QStringLiteral("Не указана команда.")
                            : QStringLiteral("Неизвестная команда: %1").arg(command)) +
                       QStringLiteral("\n\n") + usersHelp());
        return kRefused;
    }

  private:
    bool openRegister(bool forWriting) {
        // Kept for storeFailed(), which repeats the diagnosis with the same purpose in mind.
        forWriting_ = forWriting;
        if (RegisterLocation::current().onServer()) {
            QString why;
            file_ = ServerAddress::parse(RegisterLocation::current().store(), &why)->display();
            if (!register_.open(&why)) return storeFailed(why);
            return true;
        }
        const QString folder = QDir(line_.folder).absolutePath();
        // Set before the first check so that a message about a missing folder can already name the
        // file it looked for.
        file_ = QDir(folder).filePath(QStringLiteral("data/usr"));
        if (!QFileInfo(folder).isDir()) return registerFailed(RegisterProblem::Missing);
        ContentPaths::setCurrent(folder);
        const DataFolder data(folder, chooseDataFolder(line_.data, folder, sharedDataFolder()));
        DataFolder::setCurrent(data);
        // A list or an export reads the course's register until the course
        // first writes one of its own; a change works on the data folder's.
        if (data.unreadable()) {
            // A data folder that cannot be read ends the command here, before a register file is
            // looked for in it.
            console_.error(data.notReadable());
            return false;
        }
        QString unwritable;
        // Only a change asks forStore(); list and export ask forReading() and leave `unwritable`
        // empty, so the refusal below cannot concern them.
        const auto found =
            forWriting ? data.forStore(kRegisterPath, &unwritable) : data.forReading(kRegisterPath);
        // When nothing is found, file_ keeps the path in the program folder, and the diagnosis
        // below is made and worded for that path.
        if (found) file_ = *found;
        if (forWriting && found && !unwritable.isEmpty()) {
            console_.error(unwritable + QStringLiteral("\nНичего не изменено."));
            return false;
        }
        const RegisterProblem problem = diagnoseRegister(file_, forWriting);
        if (problem != RegisterProblem::None) return registerFailed(problem);
        QString why;
        // open() is given no path, so the chosen file is made the current location just before the
        // call. Until then the current location is the one runUsersCommand() set.
        RegisterLocation::setCurrent(RegisterLocation::atFile(file_));
        if (!register_.open(&why)) return storeFailed(why);
        return true;
    }

    // Returns false so that openRegister() can report and leave in one statement; storeFailed()
    // uses it for the message alone.
    bool registerFailed(RegisterProblem problem) {
        console_.error(describeProblem(problem, file_));
        return false;
    }

    // A call of the register failed: word what is wrong with it now, or
    // else pass on the store's own reason.
    int storeFailed(const QString& why) {
        // For a register on a server file_ is display text and not a path, so there is no file to
        // diagnose and the store's reason is used.
        const RegisterProblem problem = RegisterLocation::current().onServer()
                                            ? RegisterProblem::None
                                            : diagnoseRegister(file_, forWriting_);
        if (problem != RegisterProblem::None) {
            registerFailed(problem);
        } else {
            // Both values go into one arg() call, which replaces the markers in a single pass; a
            // "%2" inside the path stays as it is.
            console_.error(
                QStringLiteral("Реестр учеников %1 не удалось прочитать или записать: %2\n"
                               "Ничего не изменено.")
                    .arg(file_, why));
        }
        return kRegisterFailed;
    }

    // The outcome of a change that did not go through.
    int refused(UserRegister::Change change, const QString& login, const QString& other,
                const QString& why) {
        // Outcomes the user can mend by typing something else end with kRefused. StoreError and
        // NotOpen leave the switch and are reported as trouble with the register itself. `other`
        // is read only for LoginTaken, so callers without a second login pass an empty string.
        switch (change) {
            case UserRegister::Change::NoSuchLogin:
                console_.error(QStringLiteral("Ученик «%1» не найден в реестре.").arg(login));
                return kRefused;
            case UserRegister::Change::Ambiguous:
                console_.error(QStringLiteral("В реестре несколько учеников «%1», различающихся "
                                              "только регистром букв; укажите логин точно.")
                                   .arg(login));
                return kRefused;
            case UserRegister::Change::LoginTaken:
                console_.error(QStringLiteral("Логин «%1» уже занят другим учеником.").arg(other));
                return kRefused;
            case UserRegister::Change::InvalidInput:
                console_.error(QStringLiteral("Пустой логин или пароль не принимается."));
                return kRefused;
            case UserRegister::Change::Ok:
                return kDone;
            case UserRegister::Change::StoreError:
            case UserRegister::Change::NotOpen:
                break;
        }
        return storeFailed(why);
    }

    int list(const QStringList&) {
        QString why;
        const auto pupils = register_.pupils(&why);
        // A missing value means the read failed; an empty register is a list of size 0 and prints
        // just the heading.
        if (!pupils) return storeFailed(why);
        QStringList lines{QStringLiteral("Логин\tОценок\tДиктантов")};
        for (const PupilResults& pupil : *pupils) {
            const PupilTally count = tally(pupil);
            lines << QStringLiteral("%1\t%2\t%3")
                         .arg(pupil.login)
                         .arg(count.grades)
                         .arg(count.dictations);
        }
        console_.print(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // The total goes to the message stream, so redirected output holds the tab-separated table
        // and nothing else.
        console_.error(QStringLiteral("Учеников в реестре: %1.").arg(pupils->size()));
        return kDone;
    }

    int resetPassword(const QStringList& operands) {
        const QString& login = operands[0];
        const auto password = newPassword(login);
        // newPassword() has already said why there is no password, so only the status is left to
        // return, and the register has not been touched.
        if (!password) return kRefused;
        QString why;
        const auto change = register_.setPassword(login, *password, &why);
        if (change != UserRegister::Change::Ok) return refused(change, login, QString(), why);
        console_.error(QStringLiteral("Пароль ученика «%1» изменён.").arg(login));
        return kDone;
    }

    // Twice at a terminal; one line of a script's input otherwise.
    std::optional<QString> newPassword(const QString& login) {
        const auto first =
            console_.ask(QStringLiteral("Новый пароль ученика «%1»: ").arg(login), true);
        // The end of the input and an empty line are treated alike: neither becomes a password.
        if (!first || first->isEmpty()) {
            console_.error(QStringLiteral("Пароль не введён. Пароль не изменён."));
            return std::nullopt;
        }
        if (!console_.interactive()) return first;
        const auto again = console_.ask(QStringLiteral("Повторите пароль: "), true);
        // The comparison is exact, with blanks and capitals counted. Input that ends at the second
        // question is a mismatch too.
        if (!again || *again != *first) {
            console_.error(QStringLiteral("Пароли не совпадают. Пароль не изменён."));
            return std::nullopt;
        }
        return first;
    }

    int rename(const QStringList& operands) {
        QString why;
        const auto change = register_.renameUser(operands[0], operands[1], &why);
        // Both logins are passed on because the message depends on the outcome: for "rename ivan
        // petr" an unknown login names ivan, a taken one names petr.
        if (change != UserRegister::Change::Ok)
            return refused(change, operands[0], operands[1], why);
        console_.error(
            QStringLiteral("Ученик «%1» теперь входит как «%2».").arg(operands[0], operands[1]));
        return kDone;
    }

    int remove(const QStringList& operands) {
        const QString& login = operands[0];
        // --yes skips the question altogether. Without it, input that ends before an answer counts
        // as a no, so a script that supplies nothing removes nothing.
        if (!line_.yes) {
            const auto answer = console_.ask(
                QStringLiteral("Удалить ученика «%1» вместе со всеми его оценками? (да/нет): ")
                    .arg(login),
                false);
            if (!answer || !yesAnswer(*answer)) {
                console_.error(QStringLiteral("Ничего не удалено (для сценариев: --yes)."));
                return kRefused;
            }
        }
        QString why;
        const auto change = register_.removeUser(login, &why);
        if (change != UserRegister::Change::Ok) return refused(change, login, QString(), why);
        console_.error(QStringLiteral("Ученик «%1» и его оценки удалены.").arg(login));
        return kDone;
    }

    int exportCsv(const QStringList& operands) {
        QString why;
        const auto pupils = register_.pupils(&why);
        if (!pupils) return storeFailed(why);
        // A CSV file that cannot be written gives kRefused and not kRegisterFailed, since the
        // register itself has been read by then.
        if (!writeGradesCsv(*pupils, operands[0], &why)) {
            console_.error(QStringLiteral("Файл %1 не записан: %2").arg(operands[0], why));
            return kRefused;
        }
        console_.error(QStringLiteral("Оценки учеников (%1) записаны в %2.")
                           .arg(pupils->size())
                           .arg(operands[0]));
        return kDone;
    }

    // A reference, so the parsed command line must outlive the Session; runUsersCommand() keeps
    // both on its stack, the line first.
    const CommandLine& line_;
    UsersConsole& console_;
    // Must stay above register_: members are built in order of declaration, and the constructor
    // hands data_ to register_.
    TableDataset data_;
    UserRegister register_;
    // The path of the register file or, for a server, the display text of its address. Messages
    // use either form.
    QString file_;
    bool forWriting_ = false;
};

}  // namespace

// The text has one marker, %1, filled with the shared data folder of this computer. The exit codes
// it lists have to agree with ExitStatus.
QString usersHelp() {
    return QStringLiteral(
               "Использование: tavolin-users [--content ПАПКА] [--data ПАПКА | --register URI] "
               "КОМАНДА\n"
               "Ведение реестра учеников Tavolin (data/usr папки данных).\n\n"
               "  list                      логины и сколько оценок и диктантов у каждого\n"
               "  reset-password ЛОГИН      новый пароль (дважды; в сценарии — строкой на входе)\n"
               "  rename СТАРЫЙ НОВЫЙ       сменить логин, оценки остаются\n"
               "  remove ЛОГИН [--yes]      удалить ученика с оценками (спрашивает, если нет "
               "--yes)\n"
               "  export ФАЙЛ.csv           оценки всех учеников для электронной таблицы\n\n"
               "  --content ПАПКА  папка программы (или TAVOLIN_CONTENT); по умолчанию папка,\n"
               "                   где лежит tavolin-users, или установленный курс\n"
               "  --data ПАПКА     папка данных, где курс пишет реестр (или TAVOLIN_DATA); по\n"
               "                   умолчанию папка программы, если в неё можно писать, иначе\n"
               "                   общая папка компьютера (%1)\n"
               "  --register URI   реестр на сервере PostgreSQL (или TAVOLIN_REGISTER), например\n"
               "                   postgresql://server/tavolin?sslmode=verify-full; пароль не в\n"
               "                   адресе, а в ~/.pgpass (PGPASSFILE) или PGSERVICE\n\n"
               "Код выхода: 0 — сделано; 1 — отказ (неверная команда, нет такого ученика, ответ\n"
               "«нет»); 2 — реестр не найден, занят, повреждён или не записывается.\n")
        .arg(sharedDataFolder());
}

int runUsersCommand(const QStringList& arguments, const QString& defaultFolder,
                    UsersConsole& console) {
    QString error;
    auto line = parse(arguments, &error);
    if (!line) {
        console.error(error + QStringLiteral("\n\n") + usersHelp());
        return kRefused;
    }
    // Help is answered before the location is chosen, so it works even with a bad register
    // address. A parse error still comes first: an unknown option next to --help ends with
    // kRefused.
    if (line->help) {
        console.print(usersHelp());
        return kDone;
    }
    const RegisterLocation where = RegisterLocation::choose(line->registerUri, &error);
    // Failure is recognised by the text alone. That works because `error` is still empty after a
    // successful parse.
    if (!error.isEmpty()) {
        console.error(error);
        return kRefused;
    }
    RegisterLocation::setCurrent(where);
    // Each step runs only while the folder is still empty, so the order is the precedence:
    // --content, TAVOLIN_CONTENT, a course found beside the default folder, then the default
    // folder itself.
    if (line->folder.isEmpty()) line->folder = qEnvironmentVariable("TAVOLIN_CONTENT");
    if (line->folder.isEmpty()) line->folder = courseFolderBeside(defaultFolder);
    if (line->folder.isEmpty()) line->folder = defaultFolder;
    Session session(*line, console);
    return session.run();
}

}  // namespace tavolin::users
