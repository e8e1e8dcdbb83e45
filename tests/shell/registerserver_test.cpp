// The user register on a PostgreSQL server of the test's own: its
// operations, programs working on it at once, the server stopped and
// started again, a wrong password and a server nobody answers at.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/tabledataset.h"
#include "shell/pendingretry.h"
#include "shell/pendingwrites.h"
#include "shell/registerlocation.h"
#include "shell/userregister.h"
#include "support/pgserver.h"

using namespace tavolin;
using tavolin::testutil::PgServer;

namespace {

using Registration = UserRegister::Registration;
using SignIn = UserRegister::SignIn;
using Change = UserRegister::Change;

std::string str(const QString& text) {
    return text.toStdString();
}

// One server for the whole program; each test starts on an empty register.
class RegisterServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!PgServer::unavailableReason().isEmpty()) return;
        server = new PgServer;
        QString error;
        if (!server->start(&error)) startError = error;
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        const QString reason = PgServer::unavailableReason();
        if (!reason.isEmpty()) {
            if (PgServer::required())
                FAIL() << "No PostgreSQL server, and one is required: " << str(reason);
            GTEST_SKIP() << "No PostgreSQL server for this test: " << str(reason);
        }
        ASSERT_TRUE(startError.isEmpty()) << str(startError);
        if (!server->running()) {
            QString error;
            ASSERT_TRUE(server->start(&error)) << str(error);
        }
        ASSERT_EQ(server->exec("DROP TABLE IF EXISTS usr1"), "");
        RegisterLocation::setCurrent(RegisterLocation::onServerAt(server->uri()));
    }
    void TearDown() override { RegisterLocation::setCurrent(RegisterLocation()); }

    // A pupil registered and signed in on `data`, as the sign-in screen does.
    static void signedIn(TableDataset& data, UserRegister& users, const QString& login) {
        ASSERT_TRUE(users.open()) << str(data.lastError());
        if (users.signIn(login, "pw") != SignIn::Ok) {
            ASSERT_EQ(users.registerUser(login, "pw", "pw"), Registration::Ok);
        }
        ASSERT_EQ(users.signIn(login, "pw"), SignIn::Ok) << str(data.lastError());
    }

    static QString field(const QString& login, const QString& name) {
        TableDataset data;
        if (!data.open(server->uri(), "usr1") || !data.setFilter("login", login) || !data.first())
            return "<unreadable>";
        return data.asString(name);
    }

    static PgServer* server;
    static QString startError;
};

PgServer* RegisterServerTest::server = nullptr;
QString RegisterServerTest::startError;

// A grade as a change merged into what the field holds: "[topic.item=grade]" appended.
QString entry(int topic, int item, int value) {
    return QStringLiteral("[%1.%2=%3]").arg(topic).arg(item).arg(value);
}

RegisterChange grade(const QString& login, int topic, int item, int value) {
    return {login, "e1", [=](const QString& before) { return before + entry(topic, item, value); }};
}

TEST_F(RegisterServerTest, TheTableIsMadeWhenMissingAndEveryOperationWorksOnIt) {
    TableDataset data;
    UserRegister users(data);
    QString error;
    ASSERT_TRUE(users.open(&error)) << str(error);
    EXPECT_TRUE(data.onServer());
    EXPECT_TRUE(data.hasField("login_key"));
    EXPECT_FALSE(data.hasField("id"));  // the row number is not a field

    EXPECT_EQ(users.registerUser("Сэсэг", "pw1", "pw1"), Registration::Ok);
    EXPECT_EQ(users.registerUser("Баир", "pw2", "pw2"), Registration::Ok);
    // Logins compare as on the file register: Cyrillic and Ү Һ Ө fold too.
    EXPECT_EQ(users.registerUser("сэсэг", "x", "x"), Registration::LoginTaken);
    EXPECT_EQ(users.registerUser("ҮНЭН", "pw3", "pw3"), Registration::Ok);
    EXPECT_EQ(users.registerUser("үнэн", "x", "x"), Registration::LoginTaken);

    EXPECT_EQ(users.signIn("СЭСЭГ", "pw1"), SignIn::Ok);
    EXPECT_EQ(users.signedInLogin(), "Сэсэг");
    EXPECT_EQ(users.signIn("Сэсэг", "wrong"), SignIn::WrongLoginOrPassword);
    EXPECT_TRUE(UserRegister::isHashed(field("Баир", "password")));

    EXPECT_EQ(users.setPassword("Баир", "new"), Change::Ok);
    EXPECT_EQ(users.signIn("баир", "new"), SignIn::Ok);
    EXPECT_EQ(users.renameUser("Баир", "Сэсэг"), Change::LoginTaken);
    EXPECT_EQ(users.renameUser("Баир", "Бато"), Change::Ok);
    EXPECT_EQ(field("Бато", "login_key"), QString("Бато").toCaseFolded());
    EXPECT_EQ(users.registerUser("баир", "pw4", "pw4"), Registration::Ok);  // the old name is free
    EXPECT_EQ(users.removeUser("ҮНЭН"), Change::Ok);

    const auto pupils = users.pupils(&error);
    ASSERT_TRUE(pupils) << str(error);
    QStringList logins;
    for (const auto& pupil : *pupils)
        logins << pupil.login;
    EXPECT_EQ(logins, QStringList({"Сэсэг", "Бато", "баир"}));
}

// The key the server keeps unique takes two logins as one exactly when the
// register does.
TEST(LoginKey, AgreesWithTheRegistersComparison) {
    const QStringList logins{"Саша", "САША", "саша",  "Үнэн",  "үнэн",   "ҮНЭН",    "Һара", "һара",
                             "Өлзы", "өлзы", "Sasha", "SASHA", "Straße", "STRASSE", "Ёлка", "ёлка"};
    for (const QString& a : logins) {
        for (const QString& b : logins) {
            EXPECT_EQ(UserRegister::loginKey(a) == UserRegister::loginKey(b),
                      UserRegister::sameLogin(a, b))
                << str(a) << " / " << str(b);
        }
    }
}

// The unique column holds even where the register's own check is passed by:
// a second record of one login, in another case, is refused by the server.
TEST_F(RegisterServerTest, TheServerRefusesASecondRecordOfOneLogin) {
    TableDataset data;
    UserRegister users(data);
    ASSERT_TRUE(users.open());
    ASSERT_EQ(users.registerUser("Саша", "pw", "pw"), Registration::Ok);
    ASSERT_TRUE(data.clearFilter());
    ASSERT_TRUE(data.insert());
    data.setValue("login", "САША");
    data.setValue("password", "x");
    data.setValue("login_key", QString("САША").toCaseFolded());
    EXPECT_FALSE(data.post());
    EXPECT_EQ(data.lastFailure(), TableDataset::Failure::Taken) << str(data.lastError());
}

// Twelve computers registering one login at the same moment: one record.
TEST_F(RegisterServerTest, OneLoginRegisteredOnManyComputersAtOnceMakesOneRecord) {
    constexpr int kComputers = 12;
    std::atomic<int> ready{0};
    std::vector<Registration> results(kComputers, Registration::StoreError);
    std::vector<std::thread> computers;
    for (int i = 0; i < kComputers; ++i) {
        computers.emplace_back([&, i] {
            TableDataset data;
            UserRegister users(data);
            if (!users.open()) return;
            ++ready;
            while (ready < kComputers)
                std::this_thread::yield();
            results[i] = users.registerUser(i % 2 ? "Дулма" : "ДУЛМА", "pw", "pw");
        });
    }
    for (auto& computer : computers)
        computer.join();
    EXPECT_EQ(std::count(results.begin(), results.end(), Registration::Ok), 1);
    EXPECT_EQ(std::count(results.begin(), results.end(), Registration::LoginTaken), kComputers - 1);
    TableDataset data;
    ASSERT_TRUE(data.open(server->uri(), "usr1"));
    EXPECT_EQ(data.recordCount(), 1);
}

// Eight programs merging grades into one pupil's field at once: the row
// lock makes each merge start from the others' grades, so none is lost.
TEST_F(RegisterServerTest, GradesOfOnePupilStoredAtOnceAreAllKept) {
    {
        TableDataset data;
        UserRegister users(data);
        signedIn(data, users, "Сэсэг");
    }
    constexpr int kPrograms = 8;
    constexpr int kGrades = 10;
    std::atomic<int> failures{0};
    std::vector<std::thread> programs;
    for (int p = 0; p < kPrograms; ++p) {
        programs.emplace_back([&, p] {
            TableDataset data;
            UserRegister users(data);
            if (!users.open() || users.signIn("Сэсэг", "pw") != SignIn::Ok) {
                ++failures;
                return;
            }
            for (int g = 0; g < kGrades; ++g) {
                if (!data.updateField("e1", [&](const QVariant& before) {
                        return before.toString() + entry(p + 1, g + 1, 5);
                    }))
                    ++failures;
            }
        });
    }
    for (auto& program : programs)
        program.join();
    EXPECT_EQ(failures, 0);
    const QString e1 = field("Сэсэг", "e1");
    for (int p = 0; p < kPrograms; ++p) {
        for (int g = 0; g < kGrades; ++g)
            EXPECT_EQ(e1.count(entry(p + 1, g + 1, 5)), 1)
                << str(entry(p + 1, g + 1, 5)) << " in " << str(e1);
    }
    EXPECT_EQ(e1.count('['), kPrograms * kGrades);
}

// The server stopped in the middle of a lesson: the grade waits, and is
// stored once the server answers again, before the next grade.
TEST_F(RegisterServerTest, AGradeWaitsWhileTheServerIsAwayAndIsStoredWhenItAnswers) {
    TableDataset data;
    UserRegister users(data);
    signedIn(data, users, "Сэсэг");
    PendingWrites queue;
    ASSERT_EQ(queue.store(data, grade("Сэсэг", 1, 1, 5)), PendingWrites::Result::Stored);

    ASSERT_TRUE(server->stop());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(queue.store(data, grade("Сэсэг", 1, 2, 4)), PendingWrites::Result::Waiting);
    EXPECT_EQ(data.lastFailure(), TableDataset::Failure::Unreachable) << str(data.lastError());
    EXPECT_EQ(queue.store(data, grade("Сэсэг", 1, 3, 3)), PendingWrites::Result::Waiting);
    EXPECT_LT(clock.elapsed(), 15000) << "a server away held the program up";
    EXPECT_EQ(queue.waiting(), 2);

    QString error;
    ASSERT_TRUE(server->start(&error)) << str(error);
    EXPECT_EQ(queue.store(data, grade("Сэсэг", 1, 4, 5)), PendingWrites::Result::Stored)
        << str(data.lastError());
    EXPECT_EQ(queue.waiting(), 0);
    const QString e1 = field("Сэсэг", "e1");
    EXPECT_EQ(e1, entry(1, 1, 5) + entry(1, 2, 4) + entry(1, 3, 3) + entry(1, 4, 5));
}

// Without a next grade: the program sees the server take connections again
// and stores what waits, the screen never held up meanwhile.
TEST_F(RegisterServerTest, WaitingGradesAreStoredSoonAfterTheServerAnswersAgain) {
    TableDataset data;
    UserRegister users(data);
    signedIn(data, users, "Баир");
    PendingWrites& queue = pendingWrites();
    queue.clear();
    PendingRetry watch(data, nullptr, 100);
    ASSERT_TRUE(server->stop());
    ASSERT_EQ(queue.store(data, grade("Баир", 2, 1, 4)), PendingWrites::Result::Waiting);
    QTest::qWait(500);  // looks at a server that is away; the grade keeps waiting
    EXPECT_EQ(queue.waiting(), 1);
    QString error;
    ASSERT_TRUE(server->start(&error)) << str(error);
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue.waiting() == 0; }, 15000));
    EXPECT_EQ(field("Баир", "e1"), entry(2, 1, 4));
    queue.clear();
}

// Another program holding the pupil's row (a transaction that does not end):
// the grade gives up within the lock time-out, waits, and is stored once the
// row is free; the program is never held for longer.
TEST_F(RegisterServerTest, ARowHeldByAnotherProgramHoldsTheGradeForSecondsOnly) {
    TableDataset data;
    UserRegister users(data);
    signedIn(data, users, "Дулма");
    const QString name = QStringLiteral("test.holder");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        other.setHostName(QStringLiteral("127.0.0.1"));
        other.setPort(server->port());
        other.setDatabaseName(QStringLiteral("postgres"));
        other.setUserName(QStringLiteral("tavolin"));
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(
            hold.exec(QStringLiteral("SELECT e1 FROM usr1 WHERE login = 'Дулма' FOR UPDATE")));

        PendingWrites queue;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(queue.store(data, grade("Дулма", 3, 1, 5)), PendingWrites::Result::Waiting);
        EXPECT_EQ(data.lastFailure(), TableDataset::Failure::Busy) << str(data.lastError());
        EXPECT_LT(clock.elapsed(), 8000);
        EXPECT_TRUE(registerTroubleText(TableDataset::Failure::Busy).contains("сервер"));

        ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
        EXPECT_EQ(queue.store(data, grade("Дулма", 3, 2, 4)), PendingWrites::Result::Stored)
            << str(data.lastError());
        EXPECT_EQ(field("Дулма", "e1"), entry(3, 1, 5) + entry(3, 2, 4));
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TEST_F(RegisterServerTest, AWrongPasswordIsRefusedInTheCoursesWords) {
    QTemporaryDir dir;
    const QString wrongPass = dir.filePath("pgpass");
    QFile file(wrongPass);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("*:*:*:tavolin:not-the-password\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray right = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", wrongPass.toLocal8Bit());
    TableDataset data;
    UserRegister users(data);
    QString error;
    const bool opened = users.open(&error);
    qputenv("PGPASSFILE", right);
    EXPECT_FALSE(opened);
    EXPECT_EQ(data.lastFailure(), TableDataset::Failure::Refused) << str(error);
    EXPECT_FALSE(error.contains("not-the-password")) << str(error);
    EXPECT_TRUE(registerTroubleText(data.lastFailure()).contains("пароль"));
}

// The URI's TLS setting reaches libpq: the test's server offers no TLS, so
// a register that requires it is not opened (and nothing goes in the clear).
TEST_F(RegisterServerTest, ARequiredTlsTheServerLacksIsNotGoneWithout) {
    RegisterLocation::setCurrent(
        RegisterLocation::onServerAt(server->uri(QStringLiteral("?sslmode=require"))));
    TableDataset data;
    UserRegister users(data);
    QString error;
    EXPECT_FALSE(users.open(&error));
    EXPECT_TRUE(error.contains("SSL")) << str(error);
    RegisterLocation::setCurrent(
        RegisterLocation::onServerAt(server->uri(QStringLiteral("?sslmode=disable"))));
    EXPECT_TRUE(users.open(&error)) << str(error);
}

// Nobody listens at the port: refused at once, the program is not held up.
TEST_F(RegisterServerTest, AServerNobodyAnswersAtIsCalledUnreachable) {
    quint16 closed = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closed = probe.serverPort();
    }
    RegisterLocation::setCurrent(RegisterLocation::onServerAt(
        QStringLiteral("postgresql://tavolin@127.0.0.1:%1/postgres").arg(closed)));
    TableDataset data;
    UserRegister users(data);
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(users.open(&error));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(data.lastFailure(), TableDataset::Failure::Unreachable) << str(error);
    EXPECT_FALSE(data.isOpen());
}

// The lab's computers sign in as a user of their own: without the right to
// make the table it is refused with the server's reason; with the rights the
// README names on a table made beforehand, everything works.
TEST_F(RegisterServerTest, ALabUserWorksWithTheRightsTheReadmeNames) {
    ASSERT_EQ(server->exec("DROP ROLE IF EXISTS lab"), "");
    ASSERT_EQ(server->exec("CREATE ROLE lab LOGIN PASSWORD 'lab-pw'"), "");
    QTemporaryDir dir;
    const QString passFile = dir.filePath("pgpass");
    QFile file(passFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("*:*:*:lab:lab-pw\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray serversOwn = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    const QString lab =
        QStringLiteral("postgresql://lab@127.0.0.1:%1/postgres").arg(server->port());
    RegisterLocation::setCurrent(RegisterLocation::onServerAt(lab));
    QString refused;
    {
        TableDataset data;
        UserRegister users(data);
        EXPECT_FALSE(users.open(&refused));
    }
    qputenv("PGPASSFILE", serversOwn);
    ASSERT_TRUE(UserRegister::createRegister(server->uri(), &refused)) << str(refused);
    ASSERT_EQ(server->exec("GRANT SELECT, INSERT, UPDATE, DELETE ON usr1 TO lab"), "");
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    TableDataset data;
    UserRegister users(data);
    QString error;
    const bool opened = users.open(&error);
    const auto registered =
        opened ? users.registerUser("Сэсэг", "pw", "pw", &error) : Registration::NotOpen;
    const bool stored = registered == Registration::Ok &&
                        users.signIn("Сэсэг", "pw") == SignIn::Ok &&
                        data.updateField("e1", [](const QVariant&) { return QString("t1^/1;5^"); });
    const auto removed = users.removeUser("Сэсэг", &error);
    qputenv("PGPASSFILE", serversOwn);
    EXPECT_TRUE(refused.contains("usr1") || refused.contains("schema")) << str(refused);
    EXPECT_TRUE(opened) << str(error);
    EXPECT_EQ(registered, Registration::Ok) << str(error);
    EXPECT_TRUE(stored) << str(data.lastError());
    EXPECT_EQ(removed, Change::Ok) << str(error);
}

}  // namespace
