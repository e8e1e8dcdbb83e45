// The vocabulary games through the real program, from the greetings menu:
// the body-parts test answered right to the end enters the top row of
// "res.txt"; a colouring survives a switch of season and is saved through
// the file dialog.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <chrono>
#include <thread>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"
#include "greetings/bodygame/bodygamedata.h"
#include "greetings/games/gamesrandom.h"
#include "greetings/games/wordtest.h"
#include "platform/textcodec.h"

using tavolin::e2e::ScriptedRun;
using namespace tavolin;

namespace {

constexpr quint32 kSeed = 2026;

const char* kGreetingsPart = "click 668 325";
const char* kGamesButton = "click 140 213";
const char* kPlayButton = "click 730 553";

// Label i of the games panel (1 "Угай бэшэг" ... 5 "Шэдитэ биирэ").
QString gamesItem(int item) {
    return QStringLiteral("click 120 %1").arg(277 + 15 * item);
}

QString openGame(const QString& login, int item) {
    return e2e::registerAndSignIn(login, QStringLiteral("pw12345")) +
           QStringLiteral("%1\nwaitfor n\n%2\nwaitfor item1\n%3\nwaitfor caption\nidle\n")
               .arg(kGreetingsPart, kGamesButton, gamesItem(item));
}

// The run's program folder links the sample course's folders; the folders
// on `path` become real ones (their files still linked), so that what the
// program writes there stays in this run.
void makeWritable(const QString& root, const QString& path) {
    QString current = root;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        const QString next = current + QLatin1Char('/') + part;
        const QFileInfo info(next);
        if (info.isSymLink()) {
            const QString target = info.symLinkTarget();
            QFile::remove(next);
            QDir().mkpath(next);
            for (const QFileInfo& entry :
                 QDir(target).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
                if (entry.fileName() == QLatin1String("res.txt")) continue;
                QFile::link(entry.absoluteFilePath(), next + QLatin1Char('/') + entry.fileName());
            }
        }
        current = next;
    }
}

// The clicks that answer every question of a body test right, replaying
// the game's draws with the same seed.
QString rightAnswers() {
    const QVector<QStringList> words = bodygame::words();
    const QVector<QVector<QPoint>> places = bodygame::places();
    WordTest test(words, bodygame::kQuestionsPerStage, seededGamesRandom(kSeed));
    test.start();
    QString script;
    while (!test.finished()) {
        const int stage = test.stage();
        const int label = static_cast<int>(words[stage].indexOf(test.askedWord())) + 1;
        const QPoint at = places[stage][label - 1] + QPoint(10, 12);
        script += QStringLiteral("click %1 %2\nidle\n").arg(at.x()).arg(at.y());
        test.answer(label);
    }
    return script;
}

}  // namespace

TEST(VocabularyGamesE2E, ABodyTestAnsweredRightGivesTheTopResultLine) {
    ScriptedRun run;
    makeWritable(run.programFolder(), QStringLiteral("images/games/body"));
    qputenv("TAVOLIN_GAMES_SEED", QByteArray::number(kSeed));
    QString script = openGame(QStringLiteral("dorzho"), 2);
    script += QStringLiteral("dump learning.json\n%1\nwaitfor question\nidle\ndump test.json\n")
                  .arg(kPlayButton);
    script += rightAnswers();
    script +=
        QStringLiteral("waitfor result1_0\nidle\ndump results.json\nshot results.png\nquit\n");
    const int status = run.run(script);
    qunsetenv("TAVOLIN_GAMES_SEED");
    ASSERT_EQ(status, 0) << run.errorOutput().toStdString();

    const QJsonArray learning = run.dump(QStringLiteral("learning.json"));
    EXPECT_EQ(
        ScriptedRun::find(learning, QStringLiteral("word1"))[QStringLiteral("text")].toString(),
        QStringLiteral("Толгой"));
    const QJsonArray test = run.dump(QStringLiteral("test.json"));
    EXPECT_EQ(ScriptedRun::find(test, QStringLiteral("word1"))[QStringLiteral("text")].toString(),
              QStringLiteral("???"));
    const QJsonArray results = run.dump(QStringLiteral("results.json"));
    EXPECT_EQ(
        ScriptedRun::find(results, QStringLiteral("result1_0"))[QStringLiteral("text")].toString(),
        QStringLiteral("dorzho"));
    EXPECT_EQ(
        ScriptedRun::find(results, QStringLiteral("result1_8"))[QStringLiteral("text")].toString(),
        QStringLiteral("28"));

    QFile file(run.programFolder() + QStringLiteral("/images/games/body/res.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        text::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.first(), QStringLiteral("28#dorzho#4#4#4#4#4#4#4#"));
}

// On a shared computer a pupil plants res.txt as a link to the user register:
// finishing the game writes nothing through it, says so, and the register
// stays whole with every pupil in it.
TEST(VocabularyGamesE2E, AResultsFileThatLinksToTheRegisterIsRefusedAndTheRegisterKept) {
    ScriptedRun run;
    makeWritable(run.programFolder(), QStringLiteral("images/games/body"));
    const QString register_ = run.programFolder() + QStringLiteral("/data/usr");
    const QString results = run.programFolder() + QStringLiteral("/images/games/body/res.txt");
    QFile::remove(results);
    ASSERT_TRUE(QFile::link(register_, results));
    qputenv("TAVOLIN_GAMES_SEED", QByteArray::number(kSeed));
    QString script = openGame(QStringLiteral("dorzho"), 2);
    script += QStringLiteral("%1\nwaitfor question\nidle\n").arg(kPlayButton);
    script += rightAnswers();
    script += QStringLiteral("waitfor Memo1\ndump told.json\nquit\n");
    const int status = run.run(script);
    qunsetenv("TAVOLIN_GAMES_SEED");
    ASSERT_EQ(status, 0) << run.errorOutput().toStdString();

    const QString told = ScriptedRun::find(run.dump(QStringLiteral("told.json")),
                                           QStringLiteral("Memo1"))[QStringLiteral("text")]
                             .toString();
    EXPECT_TRUE(told.contains(QStringLiteral("ссылка"))) << told.toStdString();
    EXPECT_TRUE(QFileInfo(results).isSymLink());
    EXPECT_EQ(run.registerIntegrity(), QStringLiteral("ok"));
    EXPECT_FALSE(run.registerField(QStringLiteral("dorzho"), QStringLiteral("login")).isEmpty());
}

TEST(VocabularyGamesE2E, AColouringComesBackAfterASeasonSwitchAndIsSaved) {
    ScriptedRun run;
    const QString saved = run.file(QStringLiteral("spring.png"));
    // red (swatch 6), the spring tree's crown, season 2 and back to season 1
    QString script = openGame(QStringLiteral("sesegma"), 5);
    script += QStringLiteral(
        "click 50 260\nclick 505 240\nidle\nshot season1.png\n"
        "click 754 199\nidle\nshot season2.png\nclick 754 129\nidle\nshot back.png\n");
    script += QStringLiteral(
                  "click 756 409\nwaitfor saveDialog\nkey Ctrl+A\ntype %1\nkey Enter\n"
                  "waitfor saveDialog hidden\nidle\nquit\n")
                  .arg(saved);
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(QImage(run.file(QStringLiteral("season1.png"))).pixel(505, 240), red);
    EXPECT_NE(QImage(run.file(QStringLiteral("season2.png"))).pixel(505, 240), red);
    EXPECT_EQ(QImage(run.file(QStringLiteral("back.png"))).pixel(505, 240), red);
    const QImage picture(saved);
    ASSERT_EQ(picture.size(), QSize(640, 480)) << saved.toStdString();
    EXPECT_EQ(picture.pixel(430, 140), red);
    // nothing of the colouring is left in the program folder
    EXPECT_FALSE(
        QFileInfo::exists(run.programFolder() + QStringLiteral("/images/games/p1/1temp.bmp")));
}

namespace {

// Opens the body game as openGame does, waiting for each screen instead of
// for fixed times (these runs share the machine with another program).
QString openBodyGame(const QString& login) {
    return e2e::registerAndSignIn(login, QStringLiteral("pw12345")) +
           QStringLiteral("waitfor Part4\n%1\nwaitfor n\n%2\nwaitfor item2\n%3\nwaitfor play\n")
               .arg(kGreetingsPart, kGamesButton, gamesItem(2));
}

QStringList bodyTable(const ScriptedRun& run) {
    QFile file(run.programFolder() + QStringLiteral("/images/games/body/res.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return text::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace

// Two pupils on two computers in one course folder, both in the body game:
// Баир finishes first, Сэсэг after him; both results are in the table.
TEST(VocabularyGamesE2E, TwoProgramsInTheGameAtOnceKeepBothResults) {
    ScriptedRun a;
    ScriptedRun b;
    b.shareProgramFolderOf(a);
    makeWritable(a.programFolder(), QStringLiteral("images/games/body"));
    qputenv("TAVOLIN_GAMES_SEED", QByteArray::number(kSeed));
    const QString aOpen = a.file(QStringLiteral("a-open.json"));
    const QString bOpen = a.file(QStringLiteral("b-open.json"));
    const QString aDone = a.file(QStringLiteral("a-done.json"));
    const QString scriptA =
        openGame(QStringLiteral("Баир"), 2) +
        QStringLiteral("waitfor play\ndump %1\nwaitfile %2\n%3\nwaitfor question\n")
            .arg(aOpen, bOpen, kPlayButton) +
        rightAnswers() + QStringLiteral("waitfor result1_0 text=Баир\ndump %1\nquit\n").arg(aDone);
    const QString scriptB =
        QStringLiteral("waitfile %1\n").arg(aOpen) + openGame(QStringLiteral("Сэсэг"), 2) +
        QStringLiteral("waitfor play\ndump %1\nwaitfile %2\n%3\nwaitfor question\n")
            .arg(bOpen, aDone, kPlayButton) +
        rightAnswers() + QStringLiteral("waitfor result1_0 text=Сэсэг\ndump done.json\nquit\n");
    int statusB = -1;
    std::thread other([&] { statusB = b.run(scriptB); });
    const int statusA = a.run(scriptA);
    other.join();
    qunsetenv("TAVOLIN_GAMES_SEED");
    ASSERT_EQ(statusA, 0) << a.errorOutput().toStdString();
    ASSERT_EQ(statusB, 0) << b.errorOutput().toStdString();

    const QStringList lines = bodyTable(a);
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], QStringLiteral("28#Сэсэг#4#4#4#4#4#4#4#"));
    EXPECT_EQ(lines[1], QStringLiteral("28#Баир#4#4#4#4#4#4#4#"));
    // B's screen shows A's result too
    const QJsonArray done = b.dump(QStringLiteral("done.json"));
    EXPECT_EQ(
        ScriptedRun::find(done, QStringLiteral("result2_0"))[QStringLiteral("text")].toString(),
        QStringLiteral("Баир"));
}

// Another program holds the table while the test ends: the pupil is asked
// whether to try again and says no; once the table is free, the check
// button stores the kept result.
TEST(VocabularyGamesE2E, ABusyTableKeepsTheResultUntilTheNextTry) {
    ScriptedRun run;
    makeWritable(run.programFolder(), QStringLiteral("images/games/body"));
    const QString table = run.programFolder() + QStringLiteral("/images/games/body/res.txt");
    QLockFile other(table + QStringLiteral(".lock"));
    ASSERT_TRUE(other.lock());
    const QString freed = run.file(QStringLiteral("freed"));
    qputenv("TAVOLIN_GAMES_SEED", QByteArray::number(kSeed));
    QString script = openBodyGame(QStringLiteral("dorzho")) +
                     QStringLiteral("waitfor play\n%1\nwaitfor question\n").arg(kPlayButton) +
                     rightAnswers();
    script += QStringLiteral(
                  "waitfor Memo1 contains=занят 15000\ndump asked.json\nclick 470 335\n"
                  "waitfor result1_0 text=dorzho\ndump kept.json\nwaitfile %1\n"
                  "click 730 69\nidle\ndump stored.json\nquit\n")
                  .arg(freed);
    // The lock is let go once the pupil has said no and sees the table.
    const QString kept = run.file(QStringLiteral("kept.json"));
    bool storedWhileHeld = false;
    std::thread unlocker([&] {
        QElapsedTimer since;
        since.start();
        while (!QFile::exists(kept) && since.elapsed() < 120000)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the dump written whole
        storedWhileHeld = QFile::exists(table);
        other.unlock();
        QFile flag(freed);
        flag.open(QIODevice::WriteOnly);
    });
    const int status = run.run(script);
    unlocker.join();
    qunsetenv("TAVOLIN_GAMES_SEED");
    ASSERT_EQ(status, 0) << run.errorOutput().toStdString();
    EXPECT_FALSE(storedWhileHeld);
    const QString question =
        ScriptedRun::find(run.dump(QStringLiteral("asked.json")), "Memo1")["text"].toString();
    EXPECT_TRUE(question.contains(QStringLiteral("res.txt"))) << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("/images"))) << question.toStdString();
    const QStringList lines = bodyTable(run);
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.first(), QStringLiteral("28#dorzho#4#4#4#4#4#4#4#"));
    EXPECT_TRUE(
        ScriptedRun::find(run.dump(QStringLiteral("stored.json")), QStringLiteral("result1_0"))
            .value(QStringLiteral("text"))
            .toString() == QStringLiteral("dorzho"));
}
