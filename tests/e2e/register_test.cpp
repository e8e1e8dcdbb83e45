// The user register under stress from outside the program: two programs
// storing one pupil's grades side by side, and a program killed at any
// moment while it stores grades.

#include <gtest/gtest.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <thread>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"
#include "support/pgserver.h"

using namespace tavolin::e2e;
using tavolin::testutil::PgServer;

namespace {

const QString kLogin = QStringLiteral("seseg");
const QString kPassword = QStringLiteral("pw-3");

QString signIn() {
    return QStringLiteral("%1\nwaitfor Login\n%2\ntype %3\n%4\ntype %5\n%6\nwaitfor Part1\n")
        .arg(kSignInArea, kLoginEdit, kLogin, kPasswordEdit, kPassword, kOkSigningIn);
}

QString firstTopic() {
    return openPhonetics() + openFirstTopicOfTheTree();
}

// The first exercise of topic 1 solved right: graded 5.
QString solveFirstExercise() {
    return QStringLiteral(
               "%1\ntype Ү\nkey Space\ntype һ\nkey Space\ntype ү\nkey Space\ntype ө\nidle\n")
               .arg(kFirstGap) +
           checkExercise();
}

// Checks the running exercise as it stands and closes the result.
QString checkAsItStands() {
    return checkExercise() + closeResult();
}

TEST(RegisterE2E, TwoProgramsOnOneRegisterKeepEachOthersGrades) {
    ScriptedRun a;
    ScriptedRun b;
    b.shareProgramFolderOf(a);
    const QString aReady = a.file(QStringLiteral("a-ready.json"));
    const QString bDone = a.file(QStringLiteral("b-done.json"));
    // A signs in and opens exercise 1; B then signs in as the same pupil and
    // stores exercises 1 and 2; only then does A store exercise 1.
    const QString scriptA = registerAndSignIn(kLogin, kPassword) + firstTopic() +
                            startFirstExercise() +
                            QStringLiteral("dump %1\nwaitfile %2\n").arg(aReady, bDone) +
                            solveFirstExercise() + QStringLiteral("quit\n");
    const QString scriptB = QStringLiteral("waitfile %1\n").arg(aReady) + signIn() + firstTopic() +
                            startFirstExercise() + checkAsItStands() + checkAsItStands() +
                            QStringLiteral("dump %1\nquit\n").arg(bDone);
    int statusB = -1;
    std::thread other([&] { statusB = b.run(scriptB); });
    const int statusA = a.run(scriptA);
    other.join();
    ASSERT_EQ(statusA, 0) << a.errorOutput().toStdString();
    ASSERT_EQ(statusB, 0) << b.errorOutput().toStdString();

    const QString field = a.registerField(kLogin, QStringLiteral("e1"));
    EXPECT_TRUE(b.errorOutput().contains(QStringLiteral("register: stored e1 topic 1 item 2")))
        << b.errorOutput().toStdString();
    EXPECT_TRUE(field.contains(QStringLiteral("/1;5"))) << field.toStdString();
    EXPECT_TRUE(field.contains(QStringLiteral("/2;"))) << field.toStdString();
}

// ---- Store trouble, in the course's words ------------------------------------------

// Another program holding the register for itself while the program starts:
// the pupil is told it is busy, not that it is damaged, and sees no path.
TEST(RegisterE2E, ARegisterLockedAtStartUpIsCalledBusy) {
    ScriptedRun run;
    const QString name = QStringLiteral("e2e.lock");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(run.programFolder() + QStringLiteral("/data/usr"));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // The program waits a while for the register before it says so.
        const QString script =
            QStringLiteral("%1\nwaitfor MessageWindow 30000\ndump told.json\n%2\nquit\n")
                .arg(kSignInArea, kMessageOk);
        ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    const QString told =
        ScriptedRun::find(run.dump(QStringLiteral("told.json")), "Memo1")["text"].toString();
    EXPECT_TRUE(told.contains(QStringLiteral("занят"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("поврежден"))) << told.toStdString();
}

// A register nobody may write: the pupil signs in, and once the result of a
// checked exercise is closed, is told in the course's words that its grade
// was not stored.
TEST(RegisterE2E, AReadOnlyRegisterSaysSoWithoutAPath) {
    ScriptedRun run;
    ASSERT_EQ(run.run(registerAndSignIn(kLogin, kPassword) + QStringLiteral("quit\n")), 0);
    const QString usr = run.programFolder() + QStringLiteral("/data/usr");
    ASSERT_TRUE(QFile::setPermissions(usr, QFile::ReadOwner | QFile::ReadGroup));
    const QString script = signIn() + firstTopic() + startFirstExercise() + checkExercise() +
                           QStringLiteral(
                               "dump graded.json\n%1\nwaitfor ResultDialog hidden\n"
                               "waitfor MessageWindow\ndump told.json\nquit\n")
                               .arg(kResultOk);
    const int status = run.run(script);
    QFile::setPermissions(usr, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(status, 0) << run.errorOutput().toStdString();
    const QString told =
        ScriptedRun::find(run.dump(QStringLiteral("told.json")), "Memo1")["text"].toString();
    EXPECT_TRUE(told.contains(QStringLiteral("только для чтения"))) << told.toStdString();
    EXPECT_FALSE(told.contains(run.programFolder())) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("store"))) << told.toStdString();
}

// ---- Killed at any moment --------------------------------------------------------

// Every grade the program said it stored: field, topic, item -> grade.
using Confirmed = QMap<QString, int>;

void collectConfirmed(const QString& log, Confirmed& confirmed) {
    static const QRegularExpression line(
        QStringLiteral("register: stored (\\w+) topic (-?\\d+) item (\\d+) grade (\\d)"));
    for (auto it = line.globalMatch(log); it.hasNext();) {
        const auto m = it.next();
        confirmed[m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') +
                  m.captured(3)] = m.captured(4).toInt();
    }
}

// Whether the stored field holds `topic`'s entry "/item;grade".
bool holds(const QString& field, int topic, int item, int grade) {
    const QString record = QStringLiteral("t%1^").arg(topic);
    const qsizetype at = field.indexOf(record);
    if (at < 0) return false;
    const qsizetype end = field.indexOf(QLatin1Char('^'), at + record.size());
    const QString entries = field.mid(at + record.size(), end - at - record.size()) + u'/';
    return entries.contains(QStringLiteral("/%1;%2/").arg(item).arg(grade));
}

int killsPerCase() {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("TAVOLIN_CRASH_KILLS", &ok);
    return ok && wanted > 0 ? wanted : 5;
}

// How a test reads the register it kills programs over: the pupil's e1
// field, and whether the store is whole ("ok").
struct RegisterReader {
    std::function<QString()> e1;
    std::function<QString()> integrity;
};

// The program checks the first three exercises of topic 1 and is killed at a
// random moment, mostly while it stores their grades (the second half of its
// run); each time the register must be whole and hold every grade the
// program said it stored, in this run or an earlier one. The exercises are
// checked as they stand, so each always gets the same grade and a confirmed
// grade can only be there as it was confirmed.
void killWhileStoring(ScriptedRun& run, quint32 seed, const RegisterReader& read) {
    ASSERT_EQ(run.run(registerAndSignIn(kLogin, kPassword) + QStringLiteral("quit\n")), 0)
        << run.errorOutput().toStdString();
    QString script = signIn() + firstTopic() + startFirstExercise();
    for (int item = 0; item < 3; ++item)
        script += checkAsItStands();
    script += QStringLiteral("quit\n");

    // One whole run first: how long the program takes.
    QElapsedTimer clock;
    clock.start();
    ASSERT_FALSE(run.runAndKill(script, 60000)) << "the run did not end";
    int whole = static_cast<int>(clock.elapsed());
    Confirmed confirmed;
    collectConfirmed(run.errorOutput(), confirmed);
    ASSERT_EQ(confirmed.size(), 3) << run.errorOutput().toStdString();

    QRandomGenerator random(seed);
    int kills = 0;
    for (int attempt = 0; kills < killsPerCase() && attempt < 3 * killsPerCase(); ++attempt) {
        // A run that ends before its kill shows the program quicker than the
        // first run did (a machine whose load has dropped): kills follow it.
        QElapsedTimer attemptClock;
        attemptClock.start();
        if (run.runAndKill(script, random.bounded(whole / 2, whole))) {
            ++kills;
        } else {
            whole = std::max(2, std::min(whole, static_cast<int>(attemptClock.elapsed())));
        }
        collectConfirmed(run.errorOutput(), confirmed);
        ASSERT_EQ(read.integrity(), QStringLiteral("ok")) << "after kill " << kills;
        const QString e1 = read.e1();
        for (auto it = confirmed.cbegin(); it != confirmed.cend(); ++it) {
            const QStringList key = it.key().split(QLatin1Char(' '));
            EXPECT_TRUE(key[0] == QLatin1String("e1") &&
                        holds(e1, key[1].toInt(), key[2].toInt(), it.value()))
                << it.key().toStdString() << " grade " << it.value() << " missing from "
                << e1.toStdString() << " after kill " << kills;
        }
    }
    EXPECT_EQ(kills, killsPerCase());
}

class KilledWhileStoring : public ::testing::TestWithParam<int> {};

TEST_P(KilledWhileStoring, TheRegisterStaysWholeWithEveryConfirmedGrade) {
    ScriptedRun run;
    killWhileStoring(run, static_cast<quint32>(GetParam()),
                     {[&] { return run.registerField(kLogin, QStringLiteral("e1")); },
                      [&] { return run.registerIntegrity(); }});
}

INSTANTIATE_TEST_SUITE_P(Seeds, KilledWhileStoring, ::testing::Values(11, 23, 37, 41, 53, 67));

// ---- The register on a PostgreSQL server ----------------------------------------

// One server of the test's own for the program; each test starts on an empty
// register, and the programs it runs find it through TAVOLIN_REGISTER (the
// password through PGPASSFILE, which the server sets).
class RegisterServerE2E : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!PgServer::unavailableReason().isEmpty()) return;
        server = new PgServer;
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        const QString reason = PgServer::unavailableReason();
        if (!reason.isEmpty()) {
            if (PgServer::required())
                FAIL() << "No PostgreSQL server, and one is required: " << reason.toStdString();
            GTEST_SKIP() << "No PostgreSQL server for this test: " << reason.toStdString();
        }
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        ASSERT_EQ(server->exec(QStringLiteral("DROP TABLE IF EXISTS usr1")), QString());
        qputenv("TAVOLIN_REGISTER", server->uri().toUtf8());
    }
    void TearDown() override { qunsetenv("TAVOLIN_REGISTER"); }

    static QString serverField(const QString& field) {
        QString value;
        server->exec(QStringLiteral("SELECT %1 FROM usr1 WHERE login = '%2'").arg(field, kLogin),
                     &value);
        return value;
    }
    // Whole: readable, and the pupil in one record.
    static QString serverIntegrity() {
        QString count;
        const QString failure = server->exec(
            QStringLiteral("SELECT count(*) FROM usr1 WHERE login_key = '%1'").arg(kLogin), &count);
        return failure.isEmpty() && count == QLatin1String("1") ? QStringLiteral("ok")
                                                                : failure + count;
    }

    static PgServer* server;
};

PgServer* RegisterServerE2E::server = nullptr;

TEST_F(RegisterServerE2E, TwoProgramsOnOneServerKeepEachOthersGrades) {
    ScriptedRun a;
    ScriptedRun b;  // a computer of its own: its own program folder, the same server
    const QString aReady = a.file(QStringLiteral("a-ready.json"));
    const QString bDone = a.file(QStringLiteral("b-done.json"));
    const QString scriptA = registerAndSignIn(kLogin, kPassword) + firstTopic() +
                            startFirstExercise() +
                            QStringLiteral("dump %1\nwaitfile %2\n").arg(aReady, bDone) +
                            solveFirstExercise() + QStringLiteral("quit\n");
    const QString scriptB = QStringLiteral("waitfile %1\n").arg(aReady) + signIn() + firstTopic() +
                            startFirstExercise() + checkAsItStands() + checkAsItStands() +
                            QStringLiteral("dump %1\nquit\n").arg(bDone);
    int statusB = -1;
    std::thread other([&] { statusB = b.run(scriptB); });
    const int statusA = a.run(scriptA);
    other.join();
    ASSERT_EQ(statusA, 0) << a.errorOutput().toStdString();
    ASSERT_EQ(statusB, 0) << b.errorOutput().toStdString();
    EXPECT_TRUE(b.errorOutput().contains(QStringLiteral("register: stored e1 topic 1 item 2")))
        << b.errorOutput().toStdString();
    const QString field = serverField(QStringLiteral("e1"));
    EXPECT_TRUE(field.contains(QStringLiteral("/1;5"))) << field.toStdString();
    EXPECT_TRUE(field.contains(QStringLiteral("/2;"))) << field.toStdString();
    // Nothing of the register went into the program folders' own file.
    EXPECT_TRUE(a.registerField(kLogin, QStringLiteral("login")).isEmpty());
}

TEST_F(RegisterServerE2E, KilledProgramsLeaveTheServersRegisterWholeWithEveryConfirmedGrade) {
    ScriptedRun run;
    killWhileStoring(
        run, 29,
        {[] { return serverField(QStringLiteral("e1")); }, [] { return serverIntegrity(); }});
}

// The server stopped while a pupil works: the pupil is told the grade waits,
// and once the server answers again it is stored before the next one.
TEST_F(RegisterServerE2E, AGradeTakenWhileTheServerIsStoppedIsStoredOnceItAnswers) {
    ScriptedRun run;
    const QString ready = run.file(QStringLiteral("ready.json"));
    const QString stopped = run.file(QStringLiteral("stopped"));
    const QString told = run.file(QStringLiteral("told.json"));
    const QString started = run.file(QStringLiteral("started"));
    const QString script =
        registerAndSignIn(kLogin, kPassword) + firstTopic() +
        QStringLiteral("%1\nwait 300\ndump %2\nwaitfile %3\n").arg(kFirstExercise, ready, stopped) +
        QStringLiteral(
            "%1\nwait 300\n%2\nwaitfor Memo1 contains=сохранен\ndump %3\n%4\n"
            "waitfor Memo1 hidden\nwaitfile %5\n")
            .arg(kCheckButton, kResultOk, told, kMessageOk, started) +
        checkAsItStands() + QStringLiteral("quit\n");
    int status = -1;
    std::thread program([&] { status = run.run(script); });
    auto waitFor = [](const QString& file) {
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(file) && clock.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return QFile::exists(file);
    };
    const bool wasReady = waitFor(ready);
    const bool wasStopped = wasReady && server->stop();
    QFile(stopped).open(QIODevice::WriteOnly);
    const bool wasTold = waitFor(told);
    QString error;
    const bool restarted = server->start(&error);
    QFile(started).open(QIODevice::WriteOnly);
    program.join();
    ASSERT_TRUE(wasReady && wasStopped && wasTold && restarted) << error.toStdString();
    ASSERT_EQ(status, 0) << run.errorOutput().toStdString();

    const QString message =
        ScriptedRun::find(run.dump(QStringLiteral("told.json")), "Memo1")[QStringLiteral("text")]
            .toString();
    EXPECT_TRUE(message.contains(QStringLiteral("сервер реестра учеников не отвечает")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("будет сохранен"))) << message.toStdString();
    const QString e1 = serverField(QStringLiteral("e1"));
    // The waiting grade first, then the next one.
    static const QRegularExpression both(QStringLiteral("^t1\\^/1;\\d/2;\\d\\^$"));
    EXPECT_TRUE(both.match(e1).hasMatch()) << e1.toStdString();
}

struct StartTrouble {
    const char* name;
    bool wrongPassword;  // else nobody listens at the port
    const char* says;
};

class RegisterServerAtStart : public RegisterServerE2E,
                              public ::testing::WithParamInterface<StartTrouble> {};

// The server cannot be used at start: the pupil is told so in the course's
// words, and the course goes on without a register.
TEST_P(RegisterServerAtStart, IsToldAndTheCourseGoesOn) {
    ScriptedRun run;
    QTemporaryDir dir;
    const QByteArray rightPassFile = qgetenv("PGPASSFILE");
    if (GetParam().wrongPassword) {
        const QString wrong = dir.filePath(QStringLiteral("pgpass"));
        QFile file(wrong);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:tavolin:not-the-password\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", wrong.toLocal8Bit());
    } else {
        ASSERT_TRUE(server->stop());
    }
    const QString script =
        QStringLiteral(
            "%1\nwaitfor Memo1 contains=отменен\ndump told.json\n%2\nwaitfor Memo1 hidden\n")
            .arg(kSignInArea, kMessageOk) +
        openPhonetics() + QStringLiteral("dump after.json\nquit\n");
    const int status = run.run(script);
    qputenv("PGPASSFILE", rightPassFile);
    ASSERT_EQ(status, 0) << run.errorOutput().toStdString();
    const QString told =
        ScriptedRun::find(run.dump(QStringLiteral("told.json")), "Memo1")["text"].toString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().says))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("127.0.0.1"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("not-the-password")));
    // No sign-in screen: the course went on to its parts.
    EXPECT_TRUE(ScriptedRun::find(run.dump(QStringLiteral("after.json")), "Login").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RegisterServerAtStart,
                         ::testing::Values(StartTrouble{"ServerStopped", false, "не отвечает"},
                                           StartTrouble{"WrongPassword", true, "не принял пароль"}),
                         [](const auto& trouble) { return std::string(trouble.param.name); });

}  // namespace

// A login with a letter the course's tables cannot hold is refused at
// registration, naming the letter; no pupil is added.
TEST(RegisterE2E, ALoginWithALetterOutsideTheCodePageIsRefused) {
    ScriptedRun run;
    const QString script =
        QStringLiteral(
            "%1\nwaitfor Register\n%2\nwaitfor Confirmation\n%3\ntype Әли\n%4\ntype pw\n%5\n"
            "type pw\n%6\n"
            "waitfor Memo1 contains=Ә\ndump told.json\nshot told.png\n%7\nidle\nquit\n")
            .arg(kSignInArea, kRegisterButton, kLoginEdit, kPasswordEdit, kConfirmationEdit,
                 kOkRegistering, kMessageOk);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();
    const QString told =
        ScriptedRun::find(run.dump(QStringLiteral("told.json")), "Memo1")["text"].toString();
    EXPECT_TRUE(told.contains(QStringLiteral("«Ә»"))) << told.toStdString();
    EXPECT_TRUE(run.registerField(QStringLiteral("Әли"), QStringLiteral("login")).isEmpty());
}
