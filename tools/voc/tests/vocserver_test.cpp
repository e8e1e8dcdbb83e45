/*
 * Runs VocServer inside the test process and talks to it over a real local socket, through
 * VocabularyLink, a second VocServer or raw bytes. Client and server share one thread: a client
 * call returns once its bytes are written, and the server reads them only when the test runs the
 * event loop in a wait. A signal spy collects the decoded messages. The tests cover the three ways
 * start() can meet the name (free, served, left over) and the limits on a request line.
 */
#include "vocserver.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include "platform/contentpaths.h"
#include "platform/vocablink.h"

namespace tavolin::voc {
namespace {

class VocServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A unique name keeps the test away from a voc that is really running.
        name_ = QStringLiteral("tavolin-voc-server-test-") +
                QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Has to be set before a server or link is created, as both take their name from it.
        qputenv("TAVOLIN_VOC_SOCKET", name_.toUtf8());
    }
    void TearDown() override { qunsetenv("TAVOLIN_VOC_SOCKET"); }

    // Requires i < spy.size(); the callers first wait for that many messages.
    static VocabularyMessage received(const QSignalSpy& spy, qsizetype i) {
        return spy.at(i).at(0).value<VocabularyMessage>();
    }

    // Writes raw bytes to the server and closes the connection.
    void sendRaw(const QByteArray& bytes) const {
        QLocalSocket socket;
        socket.connectToServer(name_);
        // A failed ASSERT leaves only this helper. The test itself goes on and then fails at its
        // wait.
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        // Ends when everything is written or when a second passes without progress.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) {
        }
        // The server sees this as the end of input, which makes it look at a last line without
        // line end.
        socket.disconnectFromServer();
    }

    QString name_;
};

TEST_F(VocServerTest, TheLinkReachesIt) {
    VocServer server;
    EXPECT_EQ(server.name(), name_);
    ASSERT_EQ(server.start(VocabularyMessage::show()), VocServer::Start::Listening);
    // Created after start() without losing messages, because nothing is accepted before the event
    // loop runs.
    QSignalSpy spy(&server, &VocServer::messageReceived);

    VocabularyLink link(ContentPaths(QDir::tempPath()));
    EXPECT_TRUE(link.isRunning());
    EXPECT_TRUE(link.lookUp(QStringLiteral("морин")));
    EXPECT_TRUE(link.show());
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() >= 2; }, 5000));
    // The connection made by isRunning() carries no request.
    QTest::qWait(50);
    // The extra wait gives a wrong third message the time to arrive, so the exact count means
    // something.
    ASSERT_EQ(spy.size(), 2);
    // Each request has a connection of its own, so the order may vary.
    std::vector<VocabularyMessage> messages{received(spy, 0), received(spy, 1)};
    // Puts the look-up first. If both were Show, the swap would change nothing and the next check
    // would fail.
    if (messages[0].kind == VocabularyMessage::Kind::Show) std::swap(messages[0], messages[1]);
    EXPECT_EQ(messages[0].kind, VocabularyMessage::Kind::LookUp);
    EXPECT_EQ(messages[0].word, QStringLiteral("морин"));
    EXPECT_EQ(messages[1].kind, VocabularyMessage::Kind::Show);
}

TEST_F(VocServerTest, ASecondInstanceHandsItsRequestToTheFirst) {
    VocServer first;
    ASSERT_EQ(first.start(VocabularyMessage::show()), VocServer::Start::Listening);
    QSignalSpy spy(&first, &VocServer::messageReceived);

    VocServer second;
    // The connection completes in the listen queue of `first`, so this returns before `first` has
    // read anything. The request comes out in the wait below.
    EXPECT_EQ(second.start(VocabularyMessage::lookUp(QStringLiteral("үхэр"))),
              VocServer::Start::AlreadyRunning);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(received(spy, 0).word, QStringLiteral("үхэр"));
}

TEST_F(VocServerTest, TakesOverTheLeftoverOfAnInstanceThatDied) {
    // A socket file nobody listens on, as a killed instance leaves it.
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + name_);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one of the zero bytes set above remains as the terminator.
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    // bind() alone creates the file. Without listen() a connection is refused, and close() does
    // not remove the file.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    VocServer server;
    QString error;
    // Takes about two seconds: the name is in use, so start() first keeps trying to reach a
    // starting instance, and only then removes the file and listens again.
    ASSERT_EQ(server.start(VocabularyMessage::show(), &error), VocServer::Start::Listening)
        << error.toStdString();
    QSignalSpy spy(&server, &VocServer::messageReceived);
    EXPECT_TRUE(VocabularyLink(ContentPaths(QDir::tempPath())).show());
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(received(spy, 0).kind, VocabularyMessage::Kind::Show);
}

TEST_F(VocServerTest, ALastLineWithoutLineEndCounts) {
    VocServer server;
    ASSERT_EQ(server.start(VocabularyMessage::show()), VocServer::Start::Listening);
    QSignalSpy spy(&server, &VocServer::messageReceived);
    // With no line end canReadLine() stays false, so the text waits in the buffer until the
    // disconnect.
    sendRaw(QStringLiteral("#Voc#һүн").toUtf8());
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(received(spy, 0).word, QStringLiteral("һүн"));
}

TEST_F(VocServerTest, AnOverlongLineIsDroppedAndTheServerGoesOn) {
    VocServer server;
    ASSERT_EQ(server.start(VocabularyMessage::show()), VocServer::Start::Listening);
    QSignalSpy spy(&server, &VocServer::messageReceived);
    // The first line has 10006 bytes, over the limit of 4096. The whole connection is aborted, so
    // the well-formed "#Voc#tail" behind it must not arrive either.
    sendRaw(QByteArray("#Voc#") + QByteArray(10000, 'x') + "\n#Voc#tail\n");
    sendRaw("#Show#\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.isEmpty(); }, 5000));
    QTest::qWait(100);
    // Only the request from the second connection counts; the pause before this leaves time for a
    // stray one.
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(received(spy, 0).kind, VocabularyMessage::Kind::Show);
}

}  // namespace
}  // namespace tavolin::voc
