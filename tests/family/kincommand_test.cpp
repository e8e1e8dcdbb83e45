// tavolin-kin: building a tree from a file of steps, naming a saved pair, and
// refusing bad files with the line that failed.

#include "family/kincommand.h"

#include <gtest/gtest.h>

#include <QProcess>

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
    EXPECT_EQ(outcome.output.toStdString(), kFamilyTerms);
}

TEST(KinCommandTest, BadStepsStopWithStatusTwoAndTheirLine) {
    struct Case {
        std::string ops;
        const char* says;
    };
    const char* header = "n\tselected\trelation\tname\tbirth_typed\tdeath\tpicture\n";
    const std::string first = std::string(header).append("1\t0\t\tБаир\t1950\t\t\n");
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
        EXPECT_TRUE(outcome.output.isEmpty());
    }
    const KinOutcome missing = kinBuild("/no/such/ops.tsv", "/school\\Data");
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.error.contains("/no/such/ops.tsv"));
}

#ifdef TAVOLIN_KIN_PROGRAM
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
        const QStringList lines = QString::fromUtf8(kFamilyOps).split('\n', Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList f = lines[i].split('\t');
            NewPerson input{f[3], f[4], f[5], relationFromWord(f[2]), false, {}};
            ASSERT_EQ(tree.AddPerson(input, f[1].toInt(), "/school\\Data"), AddRefusal::None);
        }
        for (int i = 1; i <= tree.personCount(); ++i) {
            contents.persons.push_back(tree.person(i));
            contents.details.push_back(tree.details(i));
        }
    }
    QString error;
    ASSERT_TRUE(writeTreeFiles(folder.path() + "/family", contents, &error));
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
#endif

}  // namespace
