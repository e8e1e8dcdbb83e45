// tavolin-users on a register kept on a PostgreSQL server of the test's own.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/tabledataset.h"
#include "shell/registerlocation.h"
#include "shell/userregister.h"
#include "support/pgserver.h"
#include "userscommand.h"

namespace tavolin::users {
namespace {

using testutil::PgServer;

std::string str(const QString& text) {
    return text.toStdString();
}

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// The whole input is written at once and the channel closed, so the program sees the end of its
// input after the last line. With no input given it sees the end straight away.
ProgramRun runProgram(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess program;
    program.start(TAVOLIN_USERS_PROGRAM, arguments);
    program.waitForStarted();
    program.write(input);
    program.closeWriteChannel();
    program.waitForFinished(30000);
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

class UsersServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString reason = PgServer::unavailableReason();
        if (!reason.isEmpty()) {
            // Where a server is required, its absence fails the test; elsewhere the test is
            // skipped. Either way SetUp ends here and the test body does not run.
            if (PgServer::required())
                FAIL() << "No PostgreSQL server, and one is required: " << str(reason);
            GTEST_SKIP() << "No PostgreSQL server for this test: " << str(reason);
        }
        QString error;
        ASSERT_TRUE(server.start(&error)) << str(error);
        // Two pupils, one with grades, registered as the course does.
        RegisterLocation::setCurrent(RegisterLocation::onServerAt(server.uri()));
        TableDataset data;
        UserRegister users(data);
        ASSERT_TRUE(users.open(&error)) << str(error);
        ASSERT_EQ(users.registerUser("Дулма", "pw", "pw"), UserRegister::Registration::Ok);
        ASSERT_EQ(users.registerUser("Баир", "pw", "pw"), UserRegister::Registration::Ok);
        ASSERT_EQ(users.signIn("Дулма", "pw"), UserRegister::SignIn::Ok);
        // updateField names no pupil: it changes the record that the sign-in just above has left
        // current, so the two grades go to Дулма.
        ASSERT_TRUE(data.updateField("e1", [](const QVariant&) { return "t5^/1;4/2;5^"; }));
        // Puts the default location back, so the program started by a test has to learn the
        // server's address from its option or the environment.
        RegisterLocation::setCurrent(RegisterLocation());
    }

    PgServer server;
    QTemporaryDir dir;
};

TEST_F(UsersServerTest, ListsRenamesAndExportsTheServersRegister) {
    ProgramRun run = runProgram({"--register", server.uri(), "list"});
    ASSERT_EQ(run.status, kDone) << str(run.err);
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // A heading line and two pupils.
    ASSERT_EQ(lines.size(), 3) << str(run.out);
    EXPECT_EQ(lines[1], QStringLiteral("Дулма\t2\t0"));
    EXPECT_EQ(lines[2], QStringLiteral("Баир\t0\t0"));

    // Дулма is taken, so the server's register must refuse the clash as the file register does.
    run = runProgram({"--register", server.uri(), "rename", "баир", "Дулма"});
    EXPECT_EQ(run.status, kRefused) << str(run.err);
    run = runProgram({"--register", server.uri(), "reset-password", "Баир"}, "новый\n");
    EXPECT_EQ(run.status, kDone) << str(run.err);

    const QString csv = dir.filePath("класс.csv");
    // The child process inherits this variable, and the export below is given no --register
    // option. It is unset right after the run, so that later runs do not inherit it.
    qputenv("TAVOLIN_REGISTER", server.uri().toUtf8());  // the environment names it too
    run = runProgram({"export", csv});
    qunsetenv("TAVOLIN_REGISTER");
    ASSERT_EQ(run.status, kDone) << str(run.err);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("argon2"));
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // "t5^/1;4/2;5^" gives two rows for Дулма; Баир has no results and gets a login with five
    // commas.
    EXPECT_EQ(rows,
              QStringList({"Логин,Вид,Раздел,Тема,Номер,Оценка", "Дулма,упражнение,фонетикэ,5,1,4",
                           "Дулма,упражнение,фонетикэ,5,2,5", "Баир,,,,,"}));
}

TEST_F(UsersServerTest, AnAddressWithAPasswordOrAServerAwayIsRefused) {
    // The server's real password and port are used, so the address is refused for containing a
    // password and not for being wrong.
    const QString withPassword = QStringLiteral("postgresql://tavolin:%1@127.0.0.1:%2/postgres")
                                     .arg(server.password())
                                     .arg(server.port());
    ProgramRun run = runProgram({"--register", withPassword, "list"});
    // kRefused marks a fault in the command line; a server that cannot be reached gives
    // kRegisterFailed, as below.
    EXPECT_EQ(run.status, kRefused);
    EXPECT_TRUE(run.err.contains("Пароль")) << str(run.err);
    // The message must not repeat the password it complains about.
    EXPECT_FALSE(run.err.contains(server.password())) << str(run.err);

    ASSERT_TRUE(server.stop());
    run = runProgram({"--register", server.uri(), "list"});
    EXPECT_EQ(run.status, kRegisterFailed) << str(run.err);
    // The host in the message tells the administrator which server did not answer.
    EXPECT_TRUE(run.err.contains("127.0.0.1")) << str(run.err);
}

}  // namespace
}  // namespace tavolin::users
