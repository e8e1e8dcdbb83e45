/*
 * Runs the user commands on a real SQLite register in a temporary folder and checks the status,
 * the console text and what the register holds afterwards. The fixture creates three pupils anew
 * for each test, and the expected lists rely on their order. run hands queued answers to a fresh
 * scripted console and calls runUsersCommand; signsIn, logins and registerBytes then look at the
 * register directly, so a test need not rely on the printed text. One test starts the built
 * program instead.
 */
#include "userscommand.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <deque>

#include "platform/contentpaths.h"
#include "platform/tabledataset.h"
#include "shell/userregister.h"
#include "support/testfiles.h"

namespace tavolin::users {
namespace {

std::string str(const QString& text) {
    return text.toStdString();
}

// Answers from a list, as a teacher at a terminal or a script would give them.
class ScriptedConsole : public UsersConsole {
  public:
    void print(const QString& text) override { out += text; }
    void error(const QString& text) override { err += text + QLatin1Char('\n'); }
    // The prompt is noted before an answer is looked for, so questions also counts those left
    // unanswered. An empty queue gives nullopt, meaning the input has ended, which is not the same
    // as an empty string, a line with nothing typed.
    std::optional<QString> ask(const QString& prompt, bool secret) override {
        questions << prompt;
        secrets << secret;
        if (answers.empty()) return std::nullopt;
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool interactive() const override { return atTerminal; }

    std::deque<QString> answers;
    bool atTerminal = true;
    QString out;
    QString err;
    QStringList questions;
    QList<bool> secrets;
};

// A program folder whose register holds three pupils with some results.
class UsersCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = folder.path() + "/data/usr";
        QString error;
        ASSERT_TRUE(UserRegister::createRegister(store, &error)) << str(error);
        // Three grades in e1 and one in c1 make 4, and d1 holds two dictations; the list and
        // export tests expect just these. The digit in a field's name is the sub-part.
        add("Дулма", "roza", {{"e1", "t5^/1;4/2;5^t7^/1;3^"}, {"c1", "t5^/1;5^"}, {"d1", "3;1;"}});
        add("Баир", "sokol", {{"e3", "t2^/1;2^"}});
        // The leading equals sign tests how the export treats text that a spreadsheet would take
        // for a formula; the empty list makes a pupil without results.
        add("=Саша", "x", {});
    }

    // Writes the row through TableDataset, not through the commands under test. The password is
    // hashed first, so that signIn can check it later.
    void add(const QString& login, const QString& password,
             const QList<QPair<QString, QString>>& results) {
        TableDataset data;
        ASSERT_TRUE(data.open(store, "usr1")) << str(data.lastError());
        ASSERT_TRUE(data.insert());
        data.setValue("login", login);
        data.setValue("password", UserRegister::hashPassword(password));
        for (const auto& [field, value] : results)
            data.setValue(field, value);
        ASSERT_TRUE(data.post()) << str(data.lastError());
    }

    // Each run starts with a new console, so out, err and questions belong to the latest command
    // alone. nextAnswers serves one run, while atTerminal keeps its value until the test changes
    // it.
    int run(const QStringList& arguments) {
        console = ScriptedConsole{};
        console.answers = std::move(nextAnswers);
        console.atTerminal = atTerminal;
        // A deque that was moved from has no guaranteed content, so it is cleared explicitly.
        nextAnswers.clear();
        return runUsersCommand(QStringList{"--content", folder.path()} + arguments, QString(),
                               console);
    }

    // open is given no path, so the program folder is made current first. The result is false for
    // a register that does not open as well as for a wrong password.
    bool signsIn(const QString& login, const QString& password) {
        ContentPaths::setCurrent(folder.path());
        TableDataset data;
        UserRegister users(data);
        return users.open() && users.signIn(login, password) == UserRegister::SignIn::Ok;
    }

    QStringList logins() {
        TableDataset data;
        QStringList all;
        // A marker entry keeps a register that cannot be opened from passing for an empty one.
        if (!data.open(store, "usr1")) return {"<unreadable>"};
        for (bool more = data.first(); more; more = data.next())
            all << data.asString("login");
        return all;
    }

    QByteArray registerBytes() {
        QFile file(store);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    testutil::TempFolder folder;
    QString store;
    ScriptedConsole console;
    std::deque<QString> nextAnswers;
    bool atTerminal = true;
};

TEST_F(UsersCommandTest, ListsEachLoginWithItsGradesAndDictations) {
    ASSERT_EQ(run({"list"}), kDone) << str(console.err);
    const QStringList lines = console.out.split('\n', Qt::SkipEmptyParts);
    // A heading line and three pupils; the heading's wording is not checked.
    ASSERT_EQ(lines.size(), 4) << str(console.out);
    EXPECT_EQ(lines[1], QStringLiteral("Дулма\t4\t2"));
    EXPECT_EQ(lines[2], QStringLiteral("Баир\t1\t0"));
    EXPECT_EQ(lines[3], QStringLiteral("=Саша\t0\t0"));
}

TEST_F(UsersCommandTest, ResetPasswordAsksTwiceAndStoresAHash) {
    nextAnswers = {"новый1", "новый1"};
    ASSERT_EQ(run({"reset-password", "Баир"}), kDone) << str(console.err);
    EXPECT_EQ(console.questions.size(), 2);
    // Both prompts must ask for hidden input.
    EXPECT_EQ(console.secrets, (QList<bool>{true, true}));
    EXPECT_TRUE(signsIn("Баир", "новый1"));
    EXPECT_FALSE(signsIn("Баир", "sokol"));
    EXPECT_TRUE(signsIn("Дулма", "roza"));
    // The new password must not stand in the file as plain UTF-8 text.
    EXPECT_FALSE(registerBytes().contains(QStringLiteral("новый1").toUtf8()));
}

TEST_F(UsersCommandTest, ResetPasswordRefusesWithoutChanging) {
    struct Case {
        const char* why;
        bool terminal;
        std::deque<QString> answers;
        QString login;
    };
    // The two empty answers agree with each other, so that case is refused for being empty and not
    // for a difference. The unknown login has one answer ready, as a script would be asked once.
    const Case cases[] = {
        {"the two differ", true, {"aaa", "bbb"}, "Баир"},
        {"nothing typed", true, {"", ""}, "Баир"},
        {"input ends", false, {}, "Баир"},
        {"unknown login", false, {"aaa"}, "Нет такого"},
    };
    for (const Case& c : cases) {
        atTerminal = c.terminal;
        nextAnswers = c.answers;
        EXPECT_EQ(run({"reset-password", c.login}), kRefused) << c.why;
        EXPECT_FALSE(console.err.isEmpty()) << c.why;
        // Checked in every case, so a mistyped login must not touch another pupil either.
        EXPECT_TRUE(signsIn("Баир", "sokol")) << c.why;
    }
}

TEST_F(UsersCommandTest, ResetPasswordTakesOneLineFromAScript) {
    atTerminal = false;
    nextAnswers = {"из скрипта"};
    // The login is typed in lower case and still finds Баир.
    ASSERT_EQ(run({"reset-password", "баир"}), kDone) << str(console.err);
    EXPECT_EQ(console.questions.size(), 1);
    EXPECT_TRUE(signsIn("Баир", "из скрипта"));
}

TEST_F(UsersCommandTest, RenameKeepsTheGradesAndRefusesATakenLogin) {
    ASSERT_EQ(run({"rename", "Дулма", "Дулма Б."}), kDone) << str(console.err);
    EXPECT_TRUE(signsIn("Дулма Б.", "roza"));
    ASSERT_EQ(run({"list"}), kDone);
    EXPECT_TRUE(console.out.contains(QStringLiteral("Дулма Б.\t4\t2")));

    // Differs from the taken login in case alone, which is still a clash.
    EXPECT_EQ(run({"rename", "Баир", "дулма б."}), kRefused);
    EXPECT_EQ(run({"rename", "Баир", " "}), kRefused);
    EXPECT_EQ(run({"rename", "Никто", "Новый"}), kRefused);
    // None of the three refusals above may leave a trace, and the renamed pupil keeps the first
    // place.
    EXPECT_EQ(logins(), (QStringList{"Дулма Б.", "Баир", "=Саша"}));
    // Another spelling of one's own login is no clash.
    EXPECT_EQ(run({"rename", "Баир", "БАИР"}), kDone) << str(console.err);
    EXPECT_EQ(logins(), (QStringList{"Дулма Б.", "БАИР", "=Саша"}));
}

TEST_F(UsersCommandTest, RemoveAsksFirstUnlessToldYes) {
    nextAnswers = {"нет"};
    EXPECT_EQ(run({"remove", "Баир"}), kRefused);
    EXPECT_EQ(console.questions.size(), 1);
    EXPECT_EQ(logins().size(), 3);

    atTerminal = false;  // a script that gives no answer removes nothing
    // No answers are queued here, so ask reports the end of input.
    EXPECT_EQ(run({"remove", "Баир"}), kRefused);
    EXPECT_EQ(logins().size(), 3);

    atTerminal = true;
    nextAnswers = {"да"};
    ASSERT_EQ(run({"remove", "Баир"}), kDone) << str(console.err);
    EXPECT_EQ(logins(), (QStringList{"Дулма", "=Саша"}));

    ASSERT_EQ(run({"--yes", "remove", "=Саша"}), kDone) << str(console.err);
    EXPECT_TRUE(console.questions.isEmpty());
    EXPECT_EQ(logins(), (QStringList{"Дулма"}));
    EXPECT_TRUE(signsIn("Дулма", "roza"));
    // Баир was removed above, so the login is unknown by now; --yes skips the question, not this
    // check.
    EXPECT_EQ(run({"--yes", "remove", "Баир"}), kRefused);
}

TEST_F(UsersCommandTest, ExportWritesEveryGradeAndNeverThePassword) {
    const QString csv = folder.path() + "/класс.csv";
    ASSERT_EQ(run({"export", csv}), kDone) << str(console.err);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // argon2 is the name of a password hashing scheme, which a hash of that kind carries in its
    // text.
    EXPECT_FALSE(bytes.contains("argon2"));
    // Skips the three bytes of the byte-order mark, which would otherwise stick to the first
    // heading.
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // Within a sub-part come exercises, then control items, then dictations in stored order, so
    // "3;1;" gives 3 before 1. The pupil without results keeps one row of a login and five commas,
    // with an apostrophe before the equals sign.
    const QStringList expected{
        "Логин,Вид,Раздел,Тема,Номер,Оценка",
        "Дулма,упражнение,фонетикэ,5,1,4",
        "Дулма,упражнение,фонетикэ,5,2,5",
        "Дулма,упражнение,фонетикэ,7,1,3",
        "Дулма,контрольная,фонетикэ,5,1,5",
        "Дулма,диктант,фонетикэ,,3,",
        "Дулма,диктант,фонетикэ,,1,",
        "Баир,упражнение,морфологи,2,1,2",
        "'=Саша,,,,,",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(UsersCommandTest, ExportNeverWritesOverTheRegisterOrThroughALink) {
    const QString outside = folder.path() + "/elsewhere.txt";
    // Creates an empty file; its size must still be 0 at the end, which shows that nothing was
    // written through the link.
    QFile(outside).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside, folder.path() + "/link.csv"));
    ASSERT_TRUE(QFile::link(store, folder.path() + "/register.csv"));
    // The register by its own path, a link to some other file, and a link to the register.
    for (const char* target : {"data/usr", "link.csv", "register.csv"}) {
        EXPECT_NE(run({"export", folder.path() + "/" + target}), kDone) << target;
        EXPECT_TRUE(console.err.contains(QString::fromLatin1(target))) << str(console.err);
    }
    EXPECT_EQ(QFileInfo(outside).size(), 0);
    EXPECT_EQ(logins(), (QStringList{"Дулма", "Баир", "=Саша"}));
    EXPECT_TRUE(signsIn("Баир", "sokol"));
}

TEST_F(UsersCommandTest, AMissingRegisterEndsWithStatusTwo) {
    ASSERT_TRUE(QFile::remove(store));
    // The removal carries --yes, so the missing register and not an unanswered question decides
    // the status.
    for (const QStringList& command : {QStringList{"list"}, QStringList{"--yes", "remove", "Баир"},
                                       QStringList{"export", folder.path() + "/x.csv"}}) {
        EXPECT_EQ(run(command), kRegisterFailed) << str(command.join(' '));
        EXPECT_TRUE(console.err.contains(QStringLiteral("не найден"))) << str(console.err);
    }
    EXPECT_FALSE(QFile::exists(folder.path() + "/x.csv"));
    // A failed command must not leave a new, empty register in place of the missing one.
    EXPECT_FALSE(QFile::exists(store));
}

TEST_F(UsersCommandTest, ADamagedRegisterEndsWithStatusTwoAndStaysAsItWas) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The header of a SQLite file is 100 bytes long, so this cut keeps the header and loses the
    // tables. The other case has no valid header at all.
    QByteArray truncated = registerBytes();
    truncated.truncate(100);
    const Case cases[] = {{"not a database", QByteArray(4096, 'x')}, {"cut short", truncated}};
    for (const Case& c : cases) {
        {
            // The block closes the file, so its bytes are written out before a command reads it.
            QFile file(store);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        // One command that reads and one that would write, as they are checked differently.
        for (const QStringList& command :
             {QStringList{"list"}, QStringList{"rename", "Баир", "Б"}}) {
            EXPECT_EQ(run(command), kRegisterFailed) << c.what;
            EXPECT_TRUE(console.err.contains(QStringLiteral("повреждён"))) << str(console.err);
        }
        EXPECT_EQ(registerBytes(), c.bytes) << c.what;
    }
}

TEST_F(UsersCommandTest, ARegisterWithoutItsTableIsDamaged) {
    ASSERT_TRUE(QFile::remove(store));
    QString error;
    // A sound SQLite database, but without usr1, so the table search and not the file format must
    // reject it.
    ASSERT_TRUE(TableDataset::createTable(store, "other", {{"login", "TEXT"}}, &error));
    EXPECT_EQ(run({"list"}), kRegisterFailed);
    EXPECT_TRUE(console.err.contains(QStringLiteral("повреждён")));
}

// The old course's register (a Jet file) where the register should be: the
// administrator is told to convert the folder with tavolin-import.
TEST_F(UsersCommandTest, AnOldCoursesRegisterNamesTavolinImport) {
    QByteArray jet(4096, '\0');
    // The name is 15 characters long and replaces 15 bytes, so the file stays 4096 bytes long.
    jet.replace(4, 15, "Standard Jet DB");
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(jet);
    }
    for (const QStringList& command :
         {QStringList{"list"}, QStringList{"remove", "Баир", "--yes"}}) {
        EXPECT_EQ(run(command), kRegisterFailed);
        EXPECT_TRUE(console.err.contains(QStringLiteral("tavolin-import"))) << str(console.err);
        // The more exact answer must win: a Jet file is no SQLite database and could also be
        // called damaged.
        EXPECT_FALSE(console.err.contains(QStringLiteral("повреждён"))) << str(console.err);
    }
    EXPECT_EQ(registerBytes(), jet);
}

TEST_F(UsersCommandTest, ALockedRegisterEndsWithStatusTwoAndNothingChanges) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "locker");
        db.setDatabaseName(store);
        ASSERT_TRUE(db.open());
        QSqlQuery lock(db);
        // An exclusive lock keeps readers out as well, which is why list must fail too.
        ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
        // Valid answers are ready, so a failure cannot come from missing input.
        nextAnswers = {"новый", "новый"};
        EXPECT_EQ(run({"reset-password", "Баир"}), kRegisterFailed);
        EXPECT_TRUE(console.err.contains(QStringLiteral("занят"))) << str(console.err);
        EXPECT_EQ(run({"list"}), kRegisterFailed);
        EXPECT_EQ(run({"--yes", "remove", "Баир"}), kRegisterFailed);
        lock.exec("ROLLBACK");
        // The lock has to be gone before the checks below, which open the register themselves.
        db.close();
    }
    QSqlDatabase::removeDatabase("locker");
    EXPECT_TRUE(signsIn("Баир", "sokol"));
    EXPECT_EQ(logins().size(), 3);
}

TEST_F(UsersCommandTest, AWrongCommandLineIsRefused) {
    // In turn: no command, an unknown command, a missing argument and an unknown option. The usage
    // text is looked for after the last one, since each run replaces the console.
    EXPECT_EQ(run({}), kRefused);
    EXPECT_EQ(run({"frobnicate"}), kRefused);
    EXPECT_EQ(run({"rename", "Баир"}), kRefused);
    EXPECT_EQ(run({"--colour", "list"}), kRefused);
    EXPECT_TRUE(console.err.contains(QStringLiteral("Использование")));
}

// The program itself, with the password on standard input as a script gives it.
TEST_F(UsersCommandTest, TheProgramTakesThePasswordFromStandardInput) {
    QProcess program;
    program.start(TAVOLIN_USERS_PROGRAM, {"--content", folder.path(), "reset-password", "Дулма"});
    ASSERT_TRUE(program.waitForStarted());
    program.write(QStringLiteral("сарана\n").toUtf8());
    // Closing the channel marks the end of input, so a program that asked for more would not wait
    // for it.
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), kDone) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(signsIn("Дулма", "сарана"));

    // The folder does not exist, so this checks that the failure status also arrives as the exit
    // code of the process.
    program.start(TAVOLIN_USERS_PROGRAM, {"--content", folder.path() + "/nowhere", "list"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), kRegisterFailed);
}

// The register of an installed course lives in a data folder apart: a list
// reads the course's until a change first writes the data folder's own.
TEST_F(UsersCommandTest, DataOptionKeepsTheCourseRegisterAsShipped) {
    testutil::TempFolder data;
    const QByteArray shipped = registerBytes();
    ASSERT_EQ(run({"--data", data.path(), "list"}), kDone) << str(console.err);
    EXPECT_TRUE(console.out.contains(QStringLiteral("Баир\t1\t0"))) << str(console.out);
    // Reading must not create a register in the data folder.
    EXPECT_FALSE(QFile::exists(data.path() + "/data/usr"));

    ASSERT_EQ(run({"--data", data.path(), "rename", "Баир", "Баир Д."}), kDone) << str(console.err);
    // The rename went into the data folder's own register; the course's file stays the same byte
    // for byte.
    EXPECT_EQ(registerBytes(), shipped);
    ASSERT_TRUE(QFile::exists(data.path() + "/data/usr"));
    // The variable stands in for --data here. The new login in the list shows that the data
    // folder's register is read once it exists.
    qputenv("TAVOLIN_DATA", data.path().toUtf8());
    ASSERT_EQ(run({"list"}), kDone) << str(console.err);
    qunsetenv("TAVOLIN_DATA");
    EXPECT_TRUE(console.out.contains(QStringLiteral("Баир Д.\t1\t0"))) << str(console.out);
}

TEST_F(UsersCommandTest, ADataFolderThatCannotBeWrittenIsNamedAsGiven) {
    testutil::TempFolder data;
    // A plain file where a folder is expected, so no register can be created beneath it.
    const QString taken = data.write("taken", "a file, not a folder");
    const QByteArray shipped = registerBytes();
    EXPECT_EQ(run({"--data", taken, "rename", "Баир", "Баир Д."}), kRegisterFailed);
    // The message must show the path the administrator typed.
    EXPECT_TRUE(console.err.contains(taken)) << str(console.err);
    EXPECT_EQ(registerBytes(), shipped);
}

}  // namespace
}  // namespace tavolin::users
