// tavolin-kin: building a tree from a file of steps, naming a saved pair, and
// refusing bad files with the line that failed.

#include "family/kincommand.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "family/treefiles.h"
#include "support/testfiles.h"

using namespace tavolin::family;
using tavolin::testutil::TempFolder;

namespace {

// First person, his wife, her father and three children.
const char* kFamilyOps =
    "n\tselected\trelation\tname\tbirth_typed\tdeath\tpicture\n"
    "1\t0\t\tБаир\t1950\t\t\n"
    "2\t1\tһамган\tСэсэг\t1952\t\t\n"
    "3\t2\tэсэгэ\tДамба\t1925\t1990\t\n"
    "4\t1\tхүбүүн\tБулат\t1975\t\t\n"
    "5\t1\tбасаган\tДулма\t1978\t\t\n"
    "6\t1\tхүбүүн\tТимур\t1980\t\t\n";

// Each row holds person a, person b and what b is to a, so 1 to 2 gives "һамган" and 2 to 1 gives
// "нүхэр". Rows run by a, then by b, and leave out a person beside himself: 6 × 5 = 30 rows.
// Between the children the birth years decide the word: 4 (born 1975) calls 5 (born 1978) "дүү
// басаган", while 5 calls 4 "аха".
const char* kFamilyTerms =
    "1\t2\tһамган\n1\t3\tхадам эсэгэ\n1\t4\tхүбүүн\n1\t5\tбасаган\n1\t6\tхүбүүн\n"
    "2\t1\tнүхэр\n2\t3\tэсэгэ\n2\t4\tхүбүүн\n2\t5\tбасаган\n2\t6\tхүбүүн\n"
    "3\t1\tхүрьгэн\n3\t2\tбасаган\n3\t4\tзээ\n3\t5\tзээ\n3\t6\tзээ\n"
    "4\t1\tэсэгэ\n4\t2\tэхэ\n4\t3\tнагаса үбгэ\n4\t5\tдүү басаган\n4\t6\tдүү хүбүүн\n"
    "5\t1\tэсэгэ\n5\t2\tэхэ\n5\t3\tнагаса үбгэ\n5\t4\tаха\n5\t6\tдүү хүбүүн\n"
    "6\t1\tэсэгэ\n6\t2\tэхэ\n6\t3\tнагаса үбгэ\n6\t4\tаха\n6\t5\tэгэшэ\n";

TEST(KinCommandTest, BuildReplaysEveryStepAndPrintsTheTermsInOrder) {
    TempFolder folder;
    const QString ops = folder.write("family.tsv", kFamilyOps);
    const KinOutcome outcome = kinBuild(ops, "/school\\Data");
    EXPECT_EQ(outcome.status, 0) << outcome.error.toStdString();
    // The output is compared as one text, so a missing row, another order or a stray line end
    // fails here too.
    EXPECT_EQ(outcome.output.toStdString(), kFamilyTerms);
}

TEST(KinCommandTest, BadStepsStopWithStatusTwoAndTheirLine) {
    struct Case {
        std::string ops;
        const char* says;
    };
    const char* header = "n\tselected\trelation\tname\tbirth_typed\tdeath\tpicture\n";
    const std::string first = std::string(header).append("1\t0\t\tБаир\t1950\t\t\n");
    // With one person in the tree, selected may be 0 or 1: 7 is out of range, while 0 passes the
    // range and is refused for its relation. n has to follow the count of persons, so a second
    // step numbered 3 is stopped with "n must be 2".
    const Case cases[] = {
        {"n selected relation\n1\t0\t\tБаир\t1950\t\t\n", "line 1: the header"},
        {"", "empty"},
        {first + "2\t1\tэсэгэ\tДамба\t19x5\t\t\n", "line 3: refused: the year of birth"},
        {first + "2\t1\tнүхэр\tДамба\t1925\t\t\n", "line 3: refused: the relation is not"},
        {first + "2\t0\tхүбүүн\tБулат\t1975\t\t\n", "line 3: refused: the relation"},
        {first + "2\t1\tхүбүүн\tБулат\t1975\t1970\t\n", "line 3: refused: the year of death"},
        {first + "2\t1\tahha\tБулат\t1975\t\t\n", "line 3: \"ahha\" is not a relation"},
        {first + "3\t1\tхүбүүн\tБулат\t1975\t\t\n", "line 3: n must be 2"},
        {first + "2\t7\tхүбүүн\tБулат\t1975\t\t\n", "line 3: selected must be 0 to 1"},
        {first + "2\t1\tхүбүүн\n", "line 3: expected 7"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const QString ops = folder.write("ops.tsv", QByteArray::fromStdString(c.ops));
        const KinOutcome outcome = kinBuild(ops, "/school\\Data");
        EXPECT_EQ(outcome.status, 2) << c.says;
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.says)))
            << outcome.error.toStdString();
        // Also where the first step was good, a failed build prints no terms of the part already
        // built.
        EXPECT_TRUE(outcome.output.isEmpty());
    }
    const KinOutcome missing = kinBuild("/no/such/ops.tsv", "/school\\Data");
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.error.contains("/no/such/ops.tsv"));
}

// Pictures go through the screen's check of a chosen picture: a missing file
// and a file that is not a picture stop the build at their line, in the
// build file's folder and in the family folder alike.
TEST(KinCommandTest, PicturesMustExistAndBePictures) {
    TempFolder folder;
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // write() makes the file and gives back its path; the picture is then saved over it in the
    // named format.
    ASSERT_TRUE(photo.save(folder.write("photos/baba.png"), "PNG"));
    ASSERT_TRUE(photo.save(folder.write("Data/design/Episode V/User Catalogue/t1.jpg"), "JPG"));
    folder.write("photos/notes.jpg", "not a picture");
    // The step stops right after the tab before the last column, so a case only has to append its
    // picture and a line end.
    const std::string first =
        "n\tselected\trelation\tname\tbirth_typed\tdeath\tpicture\n1\t0\t\tБаир\t1950\t\t";
    struct Case {
        const char* picture;
        int status;
    };
    const Case cases[] = {
        {"photos/baba.png", 0},
        {"\\design\\Episode V\\User Catalogue\\t1.jpg", 0},
        {"photos/gone.png", 2},
        {"photos/notes.jpg", 2},
        {"\\design\\Episode V\\User Catalogue\\t2.jpg", 2},
    };
    for (const Case& c : cases) {
        const QString ops =
            folder.write("ops.tsv", QByteArray::fromStdString(first + c.picture + "\n"));
        // The third argument is the real folder that stands for the course: a picture starting
        // with "\design" belongs to the family folder and is looked for under Data there, while
        // "photos/..." is taken from the folder of ops.tsv.
        const KinOutcome outcome = kinBuild(ops, "C:\\Tavolin\\Data", folder.path());
        EXPECT_EQ(outcome.status, c.status) << c.picture << ": " << outcome.error.toStdString();
        if (c.status != 0) {
            EXPECT_TRUE(outcome.error.contains("line 2: refused: the picture is missing or is not"))
                << outcome.error.toStdString();
        }
    }
}

#ifdef TAVOLIN_KIN_PROGRAM
// Runs the program to its end, waiting at most 30 seconds. The caller owns the process and reads
// its exit code and both output streams from it afterwards.
QProcess* runKin(const QStringList& args) {
    auto* process = new QProcess;
    process->start(TAVOLIN_KIN_PROGRAM, args);
    process->waitForFinished(30000);
    return process;
}

// The program itself: a tree built from steps is written as a pair, and the
// pair named again gives the same terms.
TEST(KinProgramTest, BuildAndTermsOfTheSavedPairAgree) {
    TempFolder folder;
    const QString ops = folder.write("family.tsv", kFamilyOps);
    std::unique_ptr<QProcess> build(runKin({"build", ops}));
    EXPECT_EQ(build->exitCode(), 0) << build->readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(build->readAllStandardOutput()).toStdString(), kFamilyTerms);

    // The same tree saved as a pair (as the screen saves it) and named again.
    FamilyTree tree;
    TreeFileContents contents;
    {
        // Only the empty piece after the last line end is dropped here; the loop starts at 1 to
        // pass over the header.
        const QStringList lines = QString::fromUtf8(kFamilyOps).split('\n', Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Empty fields must be kept in this split: the first step has no relation, death or
            // picture, and dropping them would move the name from f[3] to f[2].
            const QStringList f = lines[i].split('\t');
            NewPerson input{f[3], f[4], f[5], relationFromWord(f[2]), false, {}};
            ASSERT_EQ(tree.AddPerson(input, f[1].toInt(), "/school\\Data"), AddRefusal::None);
        }
        // Persons are numbered from 1 in the tree and from 0 in the vectors, so person i lands at
        // index i - 1 in both, and the two stay in step.
        for (int i = 1; i <= tree.personCount(); ++i) {
            contents.persons.push_back(tree.person(i));
            contents.details.push_back(tree.details(i));
        }
    }
    QString error;
    ASSERT_TRUE(writeTreeFiles(folder.path() + "/family", contents, &error));
    // writeTreeFiles takes the base name, while the program is given the tree file itself: base
    // "family" becomes "family1.chr".
    std::unique_ptr<QProcess> terms(runKin({"terms", folder.path() + "/family1.chr"}));
    EXPECT_EQ(terms->exitCode(), 0) << terms->readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(terms->readAllStandardOutput()).toStdString(), kFamilyTerms);

    const QString bad = folder.write("bad.tsv", "n selected\n");
    std::unique_ptr<QProcess> refused(runKin({"build", bad}));
    EXPECT_EQ(refused->exitCode(), 2);
    EXPECT_TRUE(refused->readAllStandardError().contains("line 1"));
    std::unique_ptr<QProcess> unreadable(runKin({"terms", folder.path() + "/none1.chr"}));
    EXPECT_EQ(unreadable->exitCode(), 2);
    EXPECT_TRUE(unreadable->readAllStandardError().contains("none1.chr"));
}

// Two trees saved in turn under one name by tavolin-kin (the same save code
// as the screen's): the bytes of each pair as a whole save writes them.
class SavedInTurn : public ::testing::Test {
  protected:
    // The two trees are first saved under names of their own, "a" and "b", outside Saves. These
    // undisturbed pairs are what the tests later compare the contested name with.
    void SetUp() override {
        opsA = folder.write("a.tsv", kFamilyOps);
        const std::string header = "n\tselected\trelation\tname\tbirth_typed\tdeath\tpicture\n";
        opsB = folder.write("b.tsv",
                            QByteArray::fromStdString(header + "1\t0\t\tДоржо\t1940\t\t\n"
                                                               "2\t1\tхүбүүн\tБаяр\t1962\t\t\n"));
        base = folder.path() + "/Saves/tree";
        QDir().mkpath(folder.path() + "/Saves");
        pairA = wholePair(opsA, "a");
        pairB = wholePair(opsB, "b");
        // If both pairs were equal, a mixture of them could not be told from a whole one. Two
        // unreadable pairs are both empty and stop the test here as well.
        ASSERT_NE(pairA, pairB);
    }

    QByteArray wholePair(const QString& ops, const QString& name) {
        const QString at = folder.path() + "/" + name;
        std::unique_ptr<QProcess> kin(runKin({"save", ops, at, "C:\\Tavolin\\Data"}));
        EXPECT_EQ(kin->exitCode(), 0) << kin->readAllStandardError().toStdString();
        return readPair(at);
    }

    // Joins both files so that one comparison covers the pair. At 32 and 216 bytes a person, A
    // (six persons) gives 192 + 1 + 1296 = 1489 bytes and B (two) gives 64 + 1 + 432 = 497; A's
    // tree with B's details would be 625 and match neither. The result is empty if one of the
    // files cannot be opened.
    static QByteArray readPair(const QString& at) {
        QFile tree(at + "1.chr");
        QFile details(at + "2.chp");
        if (!tree.open(QIODevice::ReadOnly) || !details.open(QIODevice::ReadOnly)) return {};
        return tree.readAll() + "|" + details.readAll();
    }

    // Returns without waiting, so that a second save can run beside it or the process can be
    // killed midway. The caller owns it.
    QProcess* startSave(const QString& ops) {
        auto* kin = new QProcess;
        kin->start(TAVOLIN_KIN_PROGRAM, {"save", ops, base, "C:\\Tavolin\\Data"});
        return kin;
    }

    // The pair under the name once an interrupted save is finished or undone.
    QByteArray pairAfterRecovery() {
        // Recovery has to come before the read, since an interrupted save may have put only one
        // file in place. It is expected to succeed also when no save was cut short.
        QString error;
        EXPECT_TRUE(recoverTree(base + "1.chr", &error)) << error.toStdString();
        return readPair(base);
    }

    // The fixture is built anew for each test, so no test sees the pairs or records another one
    // left.
    TempFolder folder;
    QString opsA, opsB, base;
    QByteArray pairA, pairB;
};

// From the second round on, both programs save over the pair of the round before. Both must exit
// with 0, so neither may give up because the other is saving, and the pair is read without
// recovery: it has to be whole as soon as both have ended.
TEST_F(SavedInTurn, TwoProgramsSavingOneNameAtOnceLeaveOneWholePair) {
    for (int round = 0; round < 12; ++round) {
        std::unique_ptr<QProcess> a(startSave(opsA));
        std::unique_ptr<QProcess> b(startSave(opsB));
        ASSERT_TRUE(a->waitForFinished(30000) && b->waitForFinished(30000));
        EXPECT_EQ(a->exitCode(), 0) << a->readAllStandardError().toStdString();
        EXPECT_EQ(b->exitCode(), 0) << b->readAllStandardError().toStdString();
        const QByteArray pair = readPair(base);
        EXPECT_TRUE(pair == pairA || pair == pairB) << "round " << round;
    }
}

// An unset variable, text that is not a number, zero and negative numbers all give the default of
// 10 kills.
int killsWanted() {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("TAVOLIN_CRASH_KILLS", &ok);
    return ok && wanted > 0 ? wanted : 10;
}

// tavolin-kin killed at random moments while it saves one tree or the other
// under the name: after each kill the pair is one of the two, whole (or
// none yet, before the first save got through).
TEST_F(SavedInTurn, KilledWhileSavingTheNameKeepsAWholePair) {
    QElapsedTimer clock;
    clock.start();
    // One undisturbed save measures how long a run takes and also leaves a whole pair under the
    // name before the first kill.
    std::unique_ptr<QProcess> whole(startSave(opsA));
    ASSERT_TRUE(whole->waitForFinished(30000));
    // The lower bound of 2 ms keeps the range of the random wait from being empty when the clock
    // shows 0.
    const int runMs = std::max(2, static_cast<int>(clock.elapsed()));
    // A constant seed repeats the same series of random numbers; the waits still scale with the
    // measured run time.
    QRandomGenerator random(20270102);
    int kills = 0;
    int caughtMidway = 0;  // kills that left a save to finish or undo
    // Attempts are capped at four for each wanted kill, 40 for the default 10, so the loop ends
    // even if the kills do not add up.
    for (int attempt = 0; kills < killsWanted() && attempt < 4 * killsWanted(); ++attempt) {
        // Even attempts save B and odd ones A, so the loop begins by saving B over the A that is
        // already there.
        std::unique_ptr<QProcess> kin(startSave(attempt % 2 ? opsA : opsB));
        ASSERT_TRUE(kin->waitForStarted(10000));
        // The wait is drawn from a quarter of the measured run up to its full length: for a 40 ms
        // run, 10000 to 39999 microseconds.
        QThread::usleep(random.bounded(runMs * 1000 / 4, runMs * 1000));
        if (kin->state() == QProcess::Running) {
            kin->kill();
            ++kills;
        }
        // The process must be gone before its files are looked at, or it could still be writing
        // them.
        kin->waitForFinished(30000);
        // The record has to be looked for before recovery, which removes it.
        if (QFileInfo::exists(base + ".tree-change")) ++caughtMidway;
        const QByteArray pair = pairAfterRecovery();
        EXPECT_TRUE(pair == pairA || pair == pairB) << "after kill " << kills;
    }
    EXPECT_EQ(kills, killsWanted());
    // The number caught midway is reported but not checked, because it depends on the speed of the
    // computer.
    RecordProperty("caught_midway", caughtMidway);
    std::printf("%d of %d kills caught a save midway\n", caughtMidway, kills);
}
#endif

}  // namespace
