// Runs the built voc program itself, as the course starts it.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QUuid>
#include <csignal>

#include "platform/contentpaths.h"
#include "platform/vocablink.h"
#include "support/testfiles.h"

namespace tavolin {
namespace {

// The leading comment line must be skipped by the parser. The tests wait for these exact
// translations in the --log output.
const QByteArray kWords = QStringLiteral(
                              "# test list\n"
                              "морин\tлошадь\n"
                              "ном\tкнига\n"
                              "гэр\tдом, юрта\n")
                              .toUtf8();

// Gives each test a socket name and a program folder of its own, and ends the processes it started
// through startVoc().
class VocProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random part keeps a test apart from a voc the user has open and from tests running
        // at the same time.
        name_ = QStringLiteral("tavolin-voc-program-test-") +
                QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Set in this process, so both the started programs and a VocabularyLink created in the
        // test use the name.
        qputenv("TAVOLIN_VOC_SOCKET", name_.toUtf8());
        // Spelled in another case than the path the program asks for, so the tests also cover a
        // lookup that ignores case.
        folder_.write(QStringLiteral("VocData/Words.txt"), kWords);
    }
    void TearDown() override {
        // The processes must have ended before the socket is removed and the QProcess objects are
        // deleted.
        for (QProcess* process : processes_)
            stop(process);
        qDeleteAll(processes_);
        // A program ended by a signal leaves its socket file behind.
        QLocalServer::removeServer(name_);
        qunsetenv("TAVOLIN_VOC_SOCKET");
    }

    QProcess* startVoc(const QStringList& arguments) {
        auto* process = new QProcess;
        processes_.push_back(process);
        // setProcessEnvironment() replaces the whole environment. Starting from a copy of the
        // current one keeps TAVOLIN_VOC_SOCKET.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        // Returns without waiting. A program that fails to start shows up later, as a wait that
        // times out.
        process->start(
            QStringLiteral(TAVOLIN_VOC_PROGRAM),
            QStringList{QStringLiteral("--content"), folder_.path(), QStringLiteral("--log")}
                << arguments);
        return process;
    }

    // Asks politely first and kills after five seconds, so one stuck program delays the teardown
    // by ten seconds at the most.
    static void stop(QProcess* process) {
        if (process->state() == QProcess::NotRunning) return;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    // Waits for `line` in what `process` printed so far.
    static bool waitForLine(QProcess* process, const QString& line, QStringList* seen) {
        // qWaitFor() runs the event loop between checks, which lets QProcess collect new output.
        return QTest::qWaitFor(
            [&] {
                const QString out = QString::fromUtf8(process->readAllStandardOutput());
                *seen << out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                // `seen` keeps what earlier calls read, since one read may bring several lines. An
                // old line counts as a match too, so a test that shares the list must wait for a
                // different line each time.
                return seen->contains(line);
            },
            10000);
    }

    QString name_;
    testutil::TempFolder folder_;
    std::vector<QProcess*> processes_;
};

TEST_F(VocProgramTest, ShowsTheWordItWasStartedForAndTheWordsSentLater) {
    QProcess* first = startVoc({QStringLiteral("--lookup"), QStringLiteral("морин")});
    QStringList seen;
    // Once this line is out the first program is past its start and holds the socket, so the
    // second start below cannot win the name.
    ASSERT_TRUE(waitForLine(first, QStringLiteral("shown\tморин\tлошадь"), &seen))
        << seen.join(QLatin1Char('|')).toStdString() << first->readAllStandardError().toStdString();

    // A second start hands its word to the first and ends.
    QProcess* second = startVoc({QStringLiteral("--lookup"), QStringLiteral("ном")});
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    // Zero is what main() returns when it has handed its request over.
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForLine(first, QStringLiteral("shown\tном\tкнига"), &seen));

    // The course's link reaches it as well, inflected forms included.
    VocabularyLink link(ContentPaths(folder_.path()));
    EXPECT_TRUE(link.isRunning());
    // This form is not in the list. The program falls back to the stem, so the log shows the
    // listed word "гэр".
    EXPECT_TRUE(link.lookUp(QStringLiteral("гэрһээ")));
    EXPECT_TRUE(waitForLine(first, QStringLiteral("shown\tгэр\tдом, юрта"), &seen));
    EXPECT_TRUE(link.lookUp(QStringLiteral("шоно")));
    EXPECT_TRUE(waitForLine(first, QStringLiteral("missing\tшоно"), &seen));
    // Neither a handed-over request nor a missing word may end the first program.
    EXPECT_EQ(first->state(), QProcess::Running);
}

// A missing list must leave the program running and answering: the look-up is reported as missing
// on standard output, the reason on standard error.
TEST_F(VocProgramTest, RunsWithoutAWordList) {
    QFile::remove(folder_.path() + QStringLiteral("/VocData/Words.txt"));
    QProcess* voc = startVoc({QStringLiteral("--lookup"), QStringLiteral("морин")});
    QStringList seen;
    EXPECT_TRUE(waitForLine(voc, QStringLiteral("missing\tморин"), &seen));
    EXPECT_TRUE(
        QString::fromUtf8(voc->readAllStandardError()).contains(QStringLiteral("No word list")));
}

// The pid of the program serving `name`, read from the local socket's peer.
qint64 serverProcess(const QString& name) {
    // Connecting is enough to learn the peer. Nothing is sent, so the program gets no request from
    // this. Returns -1 on any failure.
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000)) return -1;
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    const int fd = int(socket.socketDescriptor());
    // For the connecting side the kernel reports the process that called listen() on the socket,
    // which is the serving voc.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return -1;
    return credentials.pid;
}

TEST_F(VocProgramTest, TheLinkStartsTheProgramOfTheFolder) {
    const QString program = folder_.path() + QStringLiteral("/voc");
    // The link looks for the program in its content folder, so the built one is copied there under
    // the name "voc".
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVOLIN_VOC_PROGRAM), program));
    qputenv("QT_QPA_PLATFORM", "offscreen");  // inherited by the started program
    VocabularyLink link(ContentPaths(folder_.path()));
    ASSERT_FALSE(link.isRunning());
    QString error;
    ASSERT_TRUE(link.lookUp(QStringLiteral("морин"), &error)) << error.toStdString();
    // A successful lookUp() here means the program was started, not that it already listens, hence
    // the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isRunning(); }, 10000));
    const qint64 pid = serverProcess(name_);
    // Must stop the test on failure: kill() with -1 would signal every process the user may
    // signal, and with 0 the test's own process group.
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(link.lookUp(QStringLiteral("ном")));
    // Started detached by the link, so it is ended here by its id.
    ::kill(pid_t(pid), SIGTERM);
    // This process is not in processes_, so the teardown neither stops it nor waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !link.isRunning(); }, 10000));
}

}  // namespace
}  // namespace tavolin
