// The user register under stress from outside the program: two programs
// storing one pupil's grades side by side, and a program killed at any
// moment while it stores grades.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <thread>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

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

class KilledWhileStoring : public ::testing::TestWithParam<int> {};

// The program checks the first three exercises of topic 1 and is killed at a
// random moment, mostly while it stores their grades (the second half of its
// run); each time the register must be whole and hold every grade the
// program said it stored, in this run or an earlier one. The exercises are
// checked as they stand, so each always gets the same grade and a confirmed
// grade can only be there as it was confirmed.
TEST_P(KilledWhileStoring, TheRegisterStaysWholeWithEveryConfirmedGrade) {
    ScriptedRun run;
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
    const int whole = static_cast<int>(clock.elapsed());
    Confirmed confirmed;
    collectConfirmed(run.errorOutput(), confirmed);
    ASSERT_EQ(confirmed.size(), 3) << run.errorOutput().toStdString();

    QRandomGenerator random(static_cast<quint32>(GetParam()));
    int kills = 0;
    for (int attempt = 0; kills < killsPerCase() && attempt < 3 * killsPerCase(); ++attempt) {
        if (run.runAndKill(script, random.bounded(whole / 2, whole))) ++kills;
        collectConfirmed(run.errorOutput(), confirmed);
        ASSERT_EQ(run.registerIntegrity(), QStringLiteral("ok")) << "after kill " << kills;
        const QString e1 = run.registerField(kLogin, QStringLiteral("e1"));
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

INSTANTIATE_TEST_SUITE_P(Seeds, KilledWhileStoring, ::testing::Values(11, 23, 37, 41, 53, 67));

}  // namespace
