/*
 * Runs a RecordServer against real sockets on this machine and checks what it reports for good,
 * slow, short, overlong and silent peers. The fixture listens on a free port and stores each
 * signal in plain members, which the tests read after waitUntil has run the event loop. A
 * connection is expected to end in one of two ways, a single recordReceived or a
 * connectionDropped, and the server must go on taking records afterwards. The last tests cover the
 * sending side, sendRecord, and the address helper plainAddress.
 */
#include "classroom/recordserver.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "classroom/loopback.h"

namespace tavolin::classroom {
namespace {

using testutil::kLoopback;
using testutil::waitUntil;

// A server with a short read timeout, and what it reported.
class RecordServerTest : public ::testing::Test {
  protected:
    // Port 0 lets the system choose, so the tests ask server.port() for the number. If listening
    // fails, the assertion keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(server.listen(kLoopback, 0));
        // The lambdas have no context object and so run directly inside the emit. Record and peer
        // are added in one call, which keeps the same index valid in both lists.
        QObject::connect(&server, &RecordServer::recordReceived,
                         [this](const QHostAddress& peer, const Record& record) {
                             records.push_back(record);
                             peers.push_back(peer);
                         });
        QObject::connect(&server, &RecordServer::connectionDropped,
                         [this](const QHostAddress&) { ++dropped; });
    }

    // The peer sees the server close the connection.
    static bool closedByServer(QTcpSocket& socket) {
        // The short wait lets the client socket notice the close, while waitUntil runs the events
        // the server needs to act. The result is false if the socket is still open after the
        // default five seconds.
        return waitUntil([&] {
            socket.waitForReadyRead(10);
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
    }

    // The read timeout is 300 ms. A pause in a test that expects the connection to survive must
    // stay well below it.
    RecordServer server{300};
    std::vector<Record> records;
    std::vector<QHostAddress> peers;
    int dropped = 0;
};

TEST_F(RecordServerTest, TakesOneRecordAndClosesTheConnection) {
    // The returned socket has to be kept: destroying it would close the connection from the
    // client's side and the later check would no longer show who closed it.
    auto peer = testutil::sendBytes(server.port(), encodeRecord('5', QStringLiteral("Сайн")));
    ASSERT_TRUE(waitUntil([&] { return records.size() == 1; }));
    EXPECT_EQ(records[0].code, '5');
    EXPECT_EQ(records[0].text, QStringLiteral("Сайн"));
    EXPECT_TRUE(peers[0].isEqual(kLoopback));
    EXPECT_TRUE(closedByServer(*peer));
    EXPECT_EQ(server.openConnections(), 0);
}

TEST_F(RecordServerTest, ARecordSentInPiecesArrivesWhole) {
    const QByteArray bytes = encodeRecord('5', QStringLiteral("pieces"));
    auto peer = testutil::connectPeer(server.port());
    // These 30 bytes already hold the code, the length 6 and all of "pieces", yet the server must
    // wait for the full 102. The 50 ms pause stays inside the read timeout.
    peer->write(bytes.left(30));
    peer->waitForBytesWritten(1000);
    testutil::settle(50);
    EXPECT_TRUE(records.empty());
    peer->write(bytes.mid(30));
    peer->waitForBytesWritten(1000);
    ASSERT_TRUE(waitUntil([&] { return records.size() == 1; }));
    EXPECT_EQ(records[0].text, QStringLiteral("pieces"));
}

TEST_F(RecordServerTest, ASilentPeerIsDroppedAndTheServerGoesOn) {
    auto silent = testutil::connectPeer(server.port());
    ASSERT_TRUE(closedByServer(*silent));
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(records.empty());

    auto next = testutil::sendBytes(server.port(), encodeRecord('5', QStringLiteral("after")));
    ASSERT_TRUE(waitUntil([&] { return records.size() == 1; }));
    EXPECT_EQ(records[0].text, QStringLiteral("after"));
}

TEST_F(RecordServerTest, AShortRecordIsNotARecord) {
    {
        // The peer leaves after 60 of 102 bytes. Although the one-letter text is complete in them,
        // this must count as a drop.
        auto peer = testutil::sendBytes(server.port(), encodeRecord('5', "x").left(60));
        peer->disconnectFromHost();
    }
    ASSERT_TRUE(waitUntil([&] { return dropped == 1; }));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(server.openConnections(), 0);
}

TEST_F(RecordServerTest, AShortRecordLeftOpenIsDroppedAfterTheTimeout) {
    // One byte is missing and the peer keeps the connection open, so it is the timeout that has to
    // end the wait.
    auto peer = testutil::sendBytes(server.port(), encodeRecord('5', "x").left(101));
    ASSERT_TRUE(closedByServer(*peer));
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(records.empty());
}

TEST_F(RecordServerTest, ALongSendYieldsOnlyItsFirstRecord) {
    QByteArray bytes = encodeRecord('5', QStringLiteral("first"));
    bytes += encodeRecord('4', QStringLiteral("second"));
    bytes += QByteArray(64 * 1024, 'z');
    auto peer = testutil::connectPeer(server.port());
    // The write queues more than 65,000 bytes, and the event loop inside waitUntil sends them. The
    // server has to stop after the first 102, whatever still follows.
    peer->write(bytes);
    ASSERT_TRUE(waitUntil([&] { return records.size() == 1; }));
    EXPECT_EQ(records[0].text, QStringLiteral("first"));
    EXPECT_TRUE(closedByServer(*peer));
    testutil::settle(100);
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(RecordServerTest, ALengthAboveHundredIsDropped) {
    QByteArray bytes = encodeRecord('5', QStringLiteral("hi"));
    // All 102 bytes arrive, so the size is right and the length byte alone makes this no record.
    bytes[1] = static_cast<char>(101);
    auto peer = testutil::sendBytes(server.port(), bytes);
    ASSERT_TRUE(closedByServer(*peer));
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(records.empty());
}

TEST_F(RecordServerTest, TooManyOpenConnectionsAreRefusedNotHoarded) {
    // Keeps the client sockets alive, so that the connections are not ended by their own side
    // while the server counts them.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < RecordServer::kMaxOpenConnections + 8; ++i) {
        silent.push_back(testutil::connectPeer(server.port()));
    }
    // At least eight and not exactly eight, because some accepted peers may also have reached the
    // 300 ms timeout by now.
    ASSERT_TRUE(waitUntil([&] { return dropped >= 8; }));
    EXPECT_LE(server.openConnections(), RecordServer::kMaxOpenConnections);
    // Once the silent ones have timed out, records are taken again.
    ASSERT_TRUE(waitUntil([&] { return server.openConnections() == 0; }));
    auto peer = testutil::sendBytes(server.port(), encodeRecord('5', QStringLiteral("ok")));
    ASSERT_TRUE(waitUntil([&] { return records.size() == 1; }));
}

TEST(SendRecord, ARefusedConnectionReturnsFalse) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(kLoopback, 0));
    const quint16 port = closed.serverPort();
    // Listening and closing again yields a port number on which nobody answers.
    closed.close();
    EXPECT_FALSE(sendRecord(kLoopback, port, encodeRecord(6, "x"), 1000));
}

TEST(SendRecord, DeliversTheBytes) {
    RecordServer server(1000);
    ASSERT_TRUE(server.listen(kLoopback, 0));
    // The spy must exist before the sending starts, or it could miss the signal. Argument 0 of the
    // signal is the peer and argument 1 the record.
    QSignalSpy received(&server, &RecordServer::recordReceived);
    EXPECT_TRUE(
        sendRecord(kLoopback, server.port(), encodeRecord(6, QStringLiteral("Дулма")), 1000));
    ASSERT_TRUE(waitUntil([&] { return received.count() == 1; }));
    const auto record = received.at(0).at(1).value<Record>();
    EXPECT_EQ(record.code, 6);
    EXPECT_EQ(record.text, QStringLiteral("Дулма"));
}

TEST(PlainAddress, GivesMappedIPv4AddressesBackAsIPv4) {
    // Compared as text because isEqual by default treats a mapped address and its IPv4 form as
    // equal, which would hide a missing conversion.
    EXPECT_EQ(plainAddress(QHostAddress(QStringLiteral("::ffff:127.0.0.1"))).toString(),
              QStringLiteral("127.0.0.1"));
    EXPECT_EQ(plainAddress(QHostAddress(QStringLiteral("::1"))).toString(), QStringLiteral("::1"));
}

}  // namespace
}  // namespace tavolin::classroom
