/*
 * Runs a real ClassroomLink over loopback sockets while the fixture plays the teacher. Helpers
 * send records and datagrams to the pupil's ports, the RecordServer collects what the link sends
 * into `received`, and the link's signals fill `messages` and `linkEnds`. Tests wait for an
 * expected effect with waitUntil, and let things settle before asserting that nothing more
 * happened. The later ReportsTest installs the same link as the classroom link, so that the report
 * functions find it.
 */
#include "classroom/classroomlink.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSignalSpy>
#include <algorithm>

#include "classroom/loopback.h"
#include "classroom/reports.h"

namespace tavolin::classroom {
namespace {

using testutil::kLoopback;
using testutil::kOtherAddress;
using testutil::waitUntil;

// A pupil's link against a stand-in for the teacher's computer: a records
// server on the teacher's port and, where needed, a datagram listener.
class PupilLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings = testutil::loopbackSettings();
        // Has to be set before the link is constructed from these settings further down.
        settings.readTimeoutMs = 500;
        // A failed assertion in SetUp keeps the test body from running, so no test goes on without
        // a teacher.
        ASSERT_TRUE(teacher.listen(kLoopback, settings.teacherTcpPort));
        QObject::connect(&teacher, &RecordServer::recordReceived,
                         [this](const QHostAddress&, const Record& r) { received.push_back(r); });
        link = std::make_unique<ClassroomLink>(settings);
        QObject::connect(link.get(), &ClassroomLink::teacherMessage,
                         [this](const QString& text) { messages << text; });
        QObject::connect(link.get(), &ClassroomLink::linkEnded, [this] { ++linkEnds; });
    }

    // The assertion only leaves this helper: after a failed start the calling test is marked
    // failed but its body continues.
    void start() {
        QString error;
        ASSERT_TRUE(link->Start(&error)) << error.toStdString();
    }
    void datagram(const QByteArray& text, const QHostAddress& from = kLoopback) {
        testutil::sendDatagram(settings.pupilUdpPort, text, from);
    }
    // `from` is the sender's address, by which the link tells its teacher from other computers.
    void teacherSends(char code, const QString& text = {}, const QHostAddress& from = kLoopback) {
        testutil::sendBytes(settings.pupilTcpPort, encodeRecord(code, text), from);
    }
    // The teacher announces itself over TCP and the link takes it.
    void connectTeacher() {
        // A link that is not signed in replies to this code with a login record. That is why many
        // tests wait for one record right after connecting, before they count or clear anything.
        teacherSends('3');
        ASSERT_TRUE(waitUntil([&] { return link->teacherConnected(); }));
    }
    bool receivedCount(size_t count) {
        // Counts everything since the start or the last clear, and is satisfied by more than
        // `count`. It does not show that nothing further arrives.
        return waitUntil([&] { return received.size() >= count; });
    }
    // Looks through all records regardless of position, for tests where the order of arrival is
    // not the point.
    bool wasReceived(quint8 code, const QString& text) const {
        return std::any_of(received.begin(), received.end(),
                           [&](const Record& r) { return r.code == code && r.text == text; });
    }

    ClassroomSettings settings;
    RecordServer teacher{1000};
    std::vector<Record> received;
    std::unique_ptr<ClassroomLink> link;
    QStringList messages;
    int linkEnds = 0;
};

TEST_F(PupilLinkTest, StartAnnouncesThePupilFourTimesByBroadcast) {
    // The listener is bound before the link starts, because a datagram sent to a port nobody holds
    // is lost.
    testutil::DatagramListener teacherEar(settings.teacherUdpPort);
    ASSERT_TRUE(teacherEar.isBound());
    start();
    const auto heard = teacherEar.receivedUntil(4);
    ASSERT_EQ(heard.size(), 4u);
    for (const QByteArray& d : heard)
        EXPECT_EQ(d, QByteArray("clnhello"));
    // A fifth announcement would turn up during this pause.
    testutil::settle(200);
    EXPECT_TRUE(teacherEar.take().empty());
}

TEST_F(PupilLinkTest, WithoutATeacherNothingIsSent) {
    start();
    EXPECT_FALSE(link->teacherConnected());
    EXPECT_FALSE(link->SendReport(QStringLiteral("Амар Сайн"), kScreenCode));
    EXPECT_FALSE(link->signIn(QStringLiteral("Дулма")));
    testutil::settle();
    EXPECT_TRUE(received.empty());
    // signIn() returned false because nobody could be told, yet the pupil counts as signed in
    // locally.
    EXPECT_TRUE(link->signedIn());
}

TEST_F(PupilLinkTest, SrvhelloConnectsAndSendsHiAndTheLoginEachTime) {
    start();
    // Both spies are attached before the greeting, otherwise the signals it causes would be
    // missed.
    QSignalSpy connectedSpy(link.get(), &ClassroomLink::teacherConnectedChanged);
    QSignalSpy addressSpy(link.get(), &ClassroomLink::teacherAddressChanged);
    link->setCurrentLogin(QStringLiteral("Дулма"));
    datagram("srvhello");
    ASSERT_TRUE(receivedCount(2));
    EXPECT_TRUE(link->teacherConnected());
    EXPECT_EQ(link->teacherAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(wasReceived(kHiCode, QStringLiteral("hi")));
    EXPECT_TRUE(wasReceived(kLoginCode, QStringLiteral("Дулма")));
    ASSERT_EQ(connectedSpy.count(), 1);
    EXPECT_TRUE(connectedSpy.at(0).at(0).toBool());
    ASSERT_EQ(addressSpy.count(), 1);
    EXPECT_EQ(addressSpy.at(0).at(0).toString(), QStringLiteral("127.0.0.1"));

    // Text after "srvhello" does not spoil the greeting. It brings a second pair of records, so
    // the total goes from 2 to 4: two of kHiCode and two of kLoginCode.
    datagram("srvhello, again");
    ASSERT_TRUE(receivedCount(4));
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const Record& r) { return r.code == kHiCode; }),
              2);
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const Record& r) { return r.code == kLoginCode; }),
              2);
}

TEST_F(PupilLinkTest, TheLoginIsAnnouncedOnceAndAgainAfterCodeFourThenThree) {
    start();
    EXPECT_TRUE(link->signIn(QStringLiteral("Дулма")) == false);  // no teacher yet
    connectTeacher();
    testutil::settle();
    // The sign-in made while offline is remembered, so the teacher's code 3 is not answered with a
    // login record as it would be for a pupil who is not signed in.
    EXPECT_TRUE(received.empty()) << "signed in: a code 3 announces nothing";

    teacherSends('4');
    ASSERT_TRUE(waitUntil([&] { return linkEnds == 1; }));
    EXPECT_FALSE(link->teacherConnected());
    EXPECT_FALSE(link->signedIn());

    teacherSends('3');
    // Code 4 cleared the signed-in state but not the login's text, so this code 3 is answered with
    // the old name. It is the first record of the whole test, hence index 0.
    ASSERT_TRUE(receivedCount(1));
    EXPECT_EQ(received[0].code, kLoginCode);
    EXPECT_EQ(received[0].text, QStringLiteral("Дулма"));
    EXPECT_TRUE(link->teacherConnected());
}

TEST_F(PupilLinkTest, SignInWhileConnectedAnnouncesTheLogin) {
    start();
    connectTeacher();
    ASSERT_TRUE(receivedCount(1));  // not signed in yet: the empty login
    EXPECT_EQ(received[0].code, kLoginCode);
    EXPECT_TRUE(received[0].text.isEmpty());
    // With a teacher connected the sign-in is sent at once and the result is true, unlike the same
    // call made offline.
    EXPECT_TRUE(link->signIn(QStringLiteral("Баир")));
    ASSERT_TRUE(receivedCount(2));
    EXPECT_TRUE(wasReceived(kLoginCode, QStringLiteral("Баир")));
}

TEST_F(PupilLinkTest, ALongLoginTravelsCutToHundredBytes) {
    start();
    connectTeacher();
    ASSERT_TRUE(receivedCount(1));
    // Each 'd' takes one byte, so of the 120 characters the first 100 fit the text part of a
    // record and the last 20 are cut off.
    link->signIn(QString(120, QLatin1Char('d')));
    ASSERT_TRUE(receivedCount(2));
    EXPECT_EQ(received[1].text, QString(100, QLatin1Char('d')));
}

TEST_F(PupilLinkTest, CodeFourWhileNotConnectedShowsNothing) {
    start();
    teacherSends('4');
    datagram("srvbye");
    // Neither goodbye may be counted when there is no link to end, so both get time to arrive
    // before the check.
    testutil::settle();
    EXPECT_EQ(linkEnds, 0);
}

TEST_F(PupilLinkTest, SrvbyeEndsTheLinkOnce) {
    start();
    link->signIn(QStringLiteral("Дулма"));
    datagram("srvhello");
    ASSERT_TRUE(waitUntil([&] { return link->teacherConnected(); }));
    datagram("srvbye");
    ASSERT_TRUE(waitUntil([&] { return linkEnds == 1; }));
    EXPECT_FALSE(link->teacherConnected());
    EXPECT_TRUE(link->signedIn()) << "only code 4 clears the sign-in";
    // The link is already down, so a repeated goodbye must not raise linkEnded again.
    datagram("srvbye");
    testutil::settle();
    EXPECT_EQ(linkEnds, 1);
    EXPECT_FALSE(link->SendReport(QStringLiteral("x"), kScreenCode));
}

TEST_F(PupilLinkTest, TheTeachersMessageArrivesAsItsText) {
    start();
    connectTeacher();
    // The tags and the non-Latin letters must come through unchanged: the link hands the text on
    // as it is, without interpreting markup.
    teacherSends('5', QStringLiteral("Һайн байна, <b>Дулма</b>!"));
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0], QStringLiteral("Һайн байна, <b>Дулма</b>!"));
}

TEST_F(PupilLinkTest, OtherCodesAreIgnored) {
    start();
    connectTeacher();
    // Covers both ends of the byte range, 0 and 0xff, and the neighbours of the codes in use. None
    // may produce a message or break the link.
    for (char code : {'\0', '1', '6', 'x', '\xff'})
        teacherSends(code, QStringLiteral("?"));
    teacherSends('5', QStringLiteral("last"));
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; }));
    // A late message from one of the ignored codes would still show up here, since waitUntil stops
    // at the first message.
    testutil::settle(100);
    EXPECT_EQ(messages, QStringList{QStringLiteral("last")});
    EXPECT_TRUE(link->teacherConnected());
}

TEST_F(PupilLinkTest, OnceConnectedOnlyTheTeacherMayEndTheLinkOrSendMessages) {
    start();
    connectTeacher();
    // Three ways to disturb the link from an address that is not the teacher's: a message, code 4
    // and the goodbye datagram.
    teacherSends('5', QStringLiteral("spoofed"), kOtherAddress);
    teacherSends('4', QString(), kOtherAddress);
    datagram("srvbye", kOtherAddress);
    testutil::settle();
    EXPECT_TRUE(link->teacherConnected());
    EXPECT_EQ(linkEnds, 0);
    EXPECT_TRUE(messages.isEmpty());

    teacherSends('5', QStringLiteral("genuine"));
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0], QStringLiteral("genuine"));
}

TEST_F(PupilLinkTest, AReportToATeacherWhoHasGoneAwayReturnsAndTheLinkGoesOn) {
    start();
    connectTeacher();
    ASSERT_TRUE(receivedCount(1));
    // The link is not told of this: it still counts the teacher as connected, so the report below
    // is accepted.
    teacher.close();
    // Queued at once; dropped in the background once the connection fails.
    QSignalSpy dropped(&link->reports(), &ReportQueue::reportDropped);
    // True means queued, not delivered. The failure shows later, as a reportDropped signal.
    EXPECT_TRUE(link->SendReport(QStringLiteral("Амар Сайн"), kScreenCode));
    EXPECT_EQ(link->reports().waiting(), 1);
    ASSERT_TRUE(waitUntil([&] { return link->reports().waiting() == 0; }));
    EXPECT_EQ(dropped.count(), 1);
    // Losing the report leaves the pupil's own records port open, so the teacher's side can still
    // reach the link.
    teacherSends('5', QStringLiteral("still here"));
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; }));
}

TEST_F(PupilLinkTest, ReportsGoOutInTheOrderTheyWereMadeWithoutTheCallerWaiting) {
    start();
    connectTeacher();
    ASSERT_TRUE(receivedCount(1));
    // Removes the login record, so that received[i] below lines up with report i + 1.
    received.clear();
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(link->SendReport(QString::number(i), kScreenCode));
    }
    // Nothing has been sent while the caller went on: all six wait.
    EXPECT_EQ(link->reports().waiting(), 6);
    // Waiting here lets the queue work, and the six reports must then arrive as "1" to "6".
    ASSERT_TRUE(receivedCount(6));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(received[i].text, QString::number(i + 1));
}

TEST_F(PupilLinkTest, AReportThatGetsNoAnswerIsDroppedAndTheNextGoesOut) {
    start();
    connectTeacher();
    ASSERT_TRUE(receivedCount(1));
    received.clear();
    // A port whose listen queue is full and never taken from: the system
    // leaves further connections unanswered.
    const int stuck = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so the system picks a free one, which getsockname
    // reads back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(stuck, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(stuck, 0), 0);
    ASSERT_EQ(::getsockname(stuck, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const quint16 stuckPort = ntohs(address.sin_port);
    // The sockets are kept until the test ends, because closing them could free places in the
    // listen queue.
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    // On Linux a backlog of 0 still admits a connection, so several are opened to use up the room.
    for (int i = 0; i < 3; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(kLoopback, stuckPort);
    }
    testutil::settle(200);

    // A separate queue, because the link's own reports go to the teacher while this test needs a
    // first report for the stuck port.
    ReportQueue queue(300);
    QSignalSpy dropped(&queue, &ReportQueue::reportDropped);
    queue.send(kLoopback, stuckPort, encodeRecord(kScreenCode, QStringLiteral("lost")));
    queue.send(kLoopback, settings.teacherTcpPort,
               encodeRecord(kScreenCode, QStringLiteral("next")));
    // An empty queue alone does not tell success from loss. The one drop and the one record
    // received show which report met which end.
    ASSERT_TRUE(waitUntil([&] { return queue.waiting() == 0; }));
    EXPECT_EQ(dropped.count(), 1);
    ASSERT_TRUE(receivedCount(1));
    EXPECT_EQ(received[0].text, QStringLiteral("next"));
    ::close(stuck);
}

TEST_F(PupilLinkTest, AFloodOfIdleConnectionsFromOneAddressDoesNotKeepTheTeacherOut) {
    start();
    connectTeacher();
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 150; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        // Port 0 lets the system choose the local port; only the source address matters, as all
        // 150 connections must seem to come from one computer.
        flood.back()->bind(kOtherAddress, 0);
        flood.back()->connectToHost(kLoopback, settings.pupilTcpPort);
        // Pauses after connections 10, 20 and so on up to 150, fifteen times in all.
        if (i % 10 == 9) testutil::settle(20);  // the link accepts as they come
    }
    testutil::settle(100);
    teacherSends('5', QStringLiteral("from the teacher"));
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; }, 2000));
    // A third computer still gets a connection served too.
    const QHostAddress third(QStringLiteral("127.0.0.3"));
    // The peer is kept so that its state can be watched: the link closes the connection once it
    // has dealt with the record.
    auto peer = testutil::sendBytes(settings.pupilTcpPort, encodeRecord('3', ""), third);
    ASSERT_TRUE(waitUntil(
        [&] {
            // The comma discards the result of waitForReadyRead, which is called to let the socket
            // notice the closing. The state alone decides.
            return peer->waitForReadyRead(10), peer->state() == QAbstractSocket::UnconnectedState;
        },
        2000));
    // Code 3 is accepted from another computer even while a teacher is connected, and the link
    // then takes that address as the teacher's.
    EXPECT_EQ(link->teacherAddress(), third.toString());
}

TEST_F(PupilLinkTest, HostilePeersLeaveTheLinkWorking) {
    start();
    connectTeacher();
    // Connects and sends nothing, so the link has to end this connection by itself, which is
    // awaited further down.
    auto silent = testutil::connectPeer(settings.pupilTcpPort);
    QByteArray tooLong = encodeRecord('5', QStringLiteral("x"));
    // Byte 1 holds the text length. 200 exceeds the 100 bytes a record can carry, so the record
    // must be refused and its "x" not shown.
    tooLong[1] = static_cast<char>(200);
    auto badLength = testutil::sendBytes(settings.pupilTcpPort, tooLong);
    // Only 50 of the 102 bytes of a code 4 record are sent before hanging up. Acting on the code
    // alone would end the link, which the final linkEnds check rules out.
    auto shortOne = testutil::sendBytes(settings.pupilTcpPort, encodeRecord('4', "").left(50));
    shortOne->disconnectFromHost();
    testutil::sendDatagram(settings.pupilUdpPort, QByteArray(4000, 's'));
    teacherSends('5', QStringLiteral("after them"));
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] {
        return silent->waitForReadyRead(10), silent->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("after them")});
    EXPECT_TRUE(link->teacherConnected());
    EXPECT_EQ(linkEnds, 0);
}

TEST_F(PupilLinkTest, AStartThatCannotOpenItsRecordsPortFails) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(kLoopback, settings.pupilTcpPort));
    QString error;
    EXPECT_FALSE(link->Start(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(link->isActive());
    squatter.close();
    // The failed start must leave nothing behind that blocks a second try on the same link object
    // once the port is free.
    EXPECT_TRUE(link->Start(&error)) << error.toStdString();
}

TEST_F(PupilLinkTest, AStartThatCannotOpenItsDatagramPortFails) {
    QUdpSocket squatter;
    // Here the records port is free and only the datagram port is taken. The link must still
    // report failure and not stay half active.
    ASSERT_TRUE(squatter.bind(QHostAddress::AnyIPv4, settings.pupilUdpPort));
    QString error;
    EXPECT_FALSE(link->Start(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(link->isActive());
}

TEST_F(PupilLinkTest, StopClosesBothPorts) {
    start();
    link->Stop();
    QTcpServer tcp;
    QUdpSocket udp;
    // Binding both ports again succeeds only if Stop() has released them by the time it returns.
    EXPECT_TRUE(tcp.listen(kLoopback, settings.pupilTcpPort));
    EXPECT_TRUE(udp.bind(QHostAddress::AnyIPv4, settings.pupilUdpPort));
}

// The one-line reports of the screens, through the link of the run.
class ReportsTest : public PupilLinkTest {
  protected:
    void SetUp() override {
        // The base has to run first, as it creates the link that is started and installed here.
        PupilLinkTest::SetUp();
        start();
        setClassroomLink(link.get());
    }
    // Clears the pointer while the link still exists, as the fixture destroys the link after
    // TearDown.
    void TearDown() override { setClassroomLink(nullptr); }
};

TEST_F(ReportsTest, NothingGoesOutWithoutATeacher) {
    EXPECT_FALSE(reportScreen(greetingsScreen()));
    EXPECT_FALSE(reportGrade({}));
    EXPECT_FALSE(reportControlAverage(4));
    EXPECT_FALSE(reportBye());
    testutil::settle();
    EXPECT_TRUE(received.empty());
}

TEST_F(ReportsTest, EachReportTravelsWithItsCode) {
    connectTeacher();
    ASSERT_TRUE(receivedCount(1));
    received.clear();
    // Besides sending the record this signs the pupil in on the link, as the two checks below
    // show.
    EXPECT_TRUE(reportLogin(QStringLiteral("Дулма")));
    EXPECT_TRUE(link->signedIn());
    EXPECT_EQ(link->currentLogin(), QStringLiteral("Дулма"));
    EXPECT_TRUE(reportScreen(subPartScreen(2, SubPartPage::Control)));
    // `true` is written as 1 and 187,000 ms is 187 s, or 3 min 7 s. The text thus becomes
    // "3/1/2/14/4/0:03:07/", with a closing slash.
    EXPECT_TRUE(reportGrade({3, true, 2, 14, 4, 187'000}));
    EXPECT_TRUE(reportControlAverage(4));
    EXPECT_TRUE(reportBye());
    ASSERT_TRUE(receivedCount(5));
    EXPECT_TRUE(wasReceived(kLoginCode, QStringLiteral("Дулма")));
    EXPECT_TRUE(wasReceived(kScreenCode, QStringLiteral("Һалбаринууд::лексикэ::Шалгалта")));
    EXPECT_TRUE(wasReceived(kGradeCode, QStringLiteral("3/1/2/14/4/0:03:07/")));
    EXPECT_TRUE(wasReceived(kControlAverageCode, QStringLiteral("4")));
    EXPECT_TRUE(wasReceived(kByeCode, QStringLiteral("bye")));
}

TEST(Reports, WithoutALinkDoNothing) {
    // Set explicitly, since this test has no fixture and the link is shared by the whole process.
    setClassroomLink(nullptr);
    EXPECT_FALSE(reportScreen(readerScreen()));
    EXPECT_FALSE(reportLogin(QStringLiteral("x")));
    EXPECT_FALSE(reportBye());
}

}  // namespace
}  // namespace tavolin::classroom
