// A pupil's program and the teacher console on this machine, talking over
// loopback exactly as they would over the classroom network.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <atomic>

#include "classmodel.h"
#include "classroom/classroomlink.h"
#include "classroom/loopback.h"
#include "classroom/reports.h"
#include "classroom/teachermessage.h"
#include "teacherlink.h"

namespace tavolin::teacher {
namespace {

using testutil::kLoopback;
using testutil::waitUntil;

// Joins one TeacherLink, one ClassroomLink and a ClassModel over loopback. The console is already
// running when a test body begins, while the pupil waits for startPupil(), so each test chooses
// who comes first. Network effects arrive through the event loop, hence waitUntil for what must
// happen and settle for what must not.
class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings = testutil::loopbackSettings();
        settings.readTimeoutMs = 1000;
        teacher = std::make_unique<TeacherLink>(settings);
        QObject::connect(teacher.get(), &TeacherLink::pupilRecord,
                         [this](const QHostAddress& pupil, const classroom::Record& r) {
                             // Keeps the code of each record, repeats included, because the model
                             // holds only the latest login and could not show that it was sent
                             // twice.
                             codes.push_back(r.code);
                             model.apply(pupil, r);
                         });
        QObject::connect(teacher.get(), &TeacherLink::pupilHello,
                         [this](const QHostAddress& pupil) { model.pupilSeen(pupil); });
        pupil = std::make_unique<classroom::ClassroomLink>(settings);
        QObject::connect(pupil.get(), &classroom::ClassroomLink::linkEnded, [this] { ++linkEnds; });
        QString error;
        // Started after the signals are connected, so no early record is lost.
        ASSERT_TRUE(teacher->start(&error)) << error.toStdString();
    }
    // Clears the shared pointer before the fixture destroys the pupil link it points to.
    void TearDown() override { classroom::setClassroomLink(nullptr); }

    void startPupil() {
        QString error;
        ASSERT_TRUE(pupil->Start(&error)) << error.toStdString();
        // The classroom::report functions take no link argument; they reach the pupil through this
        // shared pointer.
        classroom::setClassroomLink(pupil.get());
    }
    int logins() const {
        return static_cast<int>(std::count(codes.begin(), codes.end(), classroom::kLoginCode));
    }
    // Null until the console has heard from the pupil, so waits test it before reading a field. It
    // is looked up again on each call and not kept while the model changes.
    const Pupil* thePupil() const { return model.find(kLoopback); }

    classroom::ClassroomSettings settings;
    ClassModel model;
    std::unique_ptr<TeacherLink> teacher;
    std::unique_ptr<classroom::ClassroomLink> pupil;
    std::vector<quint8> codes;
    int linkEnds = 0;
};

TEST_F(ConsoleTest, APupilStartingLaterFindsTheConsole) {
    // Set before the start, so the login is known when the console first greets the pupil.
    pupil->setCurrentLogin(QStringLiteral("Дулма"));
    startPupil();
    ASSERT_TRUE(waitUntil([&] { return pupil->teacherConnected() && thePupil(); }));
    EXPECT_EQ(pupil->teacherAddress(), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitUntil([&] { return thePupil()->login == QStringLiteral("Дулма"); }));
    // Four hellos in a row are greeted once.
    testutil::settle(300);
    EXPECT_EQ(logins(), 1);
}

TEST_F(ConsoleTest, AConsoleStartingLaterFindsThePupil) {
    teacher->stop();  // the pupil's hellos find nobody
    startPupil();
    testutil::settle(200);
    ASSERT_FALSE(pupil->teacherConnected());
    ASSERT_TRUE(teacher->start());
    // Nobody is listening yet, so the login has to be kept and delivered once the console
    // announces itself.
    pupil->signIn(QStringLiteral("Баир"));
    teacher->announce();
    ASSERT_TRUE(
        waitUntil([&] { return thePupil() && thePupil()->login == QStringLiteral("Баир"); }));
    EXPECT_TRUE(pupil->teacherConnected());
    // The codes are those of the pupil's records, so this shows that the pupil answered the
    // announcement.
    EXPECT_NE(std::find(codes.begin(), codes.end(), classroom::kHiCode), codes.end());
}

TEST_F(ConsoleTest, TheLoginIsAnnouncedOnceAndAgainAfterTheLinkIsRenewed) {
    startPupil();
    ASSERT_TRUE(waitUntil([&] { return pupil->teacherConnected(); }));
    testutil::settle(200);
    // Drops what was received while connecting, so logins() counts from zero.
    codes.clear();
    classroom::reportLogin(QStringLiteral("Дулма"));
    ASSERT_TRUE(waitUntil([&] { return logins() == 1; }));
    teacher->greet(kLoopback);  // signed in: announces nothing
    // A login that must not come cannot be waited for, so the test allows time for one to arrive
    // before counting again.
    testutil::settle(200);
    EXPECT_EQ(logins(), 1);

    teacher->endLink(model.addresses());
    ASSERT_TRUE(waitUntil([&] { return linkEnds == 1; }));
    EXPECT_FALSE(pupil->signedIn());
    teacher->greet(kLoopback);
    // The end of the link signs the pupil out, so the next greeting brings a second login. The
    // name was not reported again: the pupil's side remembered it.
    ASSERT_TRUE(waitUntil([&] { return logins() == 2; }));
    EXPECT_EQ(thePupil()->login, QStringLiteral("Дулма"));
}

TEST_F(ConsoleTest, TheConsoleSeesTheScreenAndTheGradeWithItsTime) {
    startPupil();
    ASSERT_TRUE(waitUntil([&] { return pupil->teacherConnected(); }));
    classroom::reportLogin(QStringLiteral("Дулма"));
    classroom::reportScreen(classroom::subPartScreen(3));
    // Item 2, not a control item, sub-part 3, topic 11, grade 4 and 125 000 ms, which is 2 minutes
    // 5 seconds and arrives as 0:02:05.
    classroom::reportGrade({2, false, 3, 11, 4, 125'000});
    classroom::reportControlAverage(5);
    // The control average is stored as a grade of its own, so two entries mean that both reports
    // are in.
    ASSERT_TRUE(waitUntil([&] { return thePupil() && thePupil()->grades.size() == 2; }));
    EXPECT_EQ(thePupil()->screen, QStringLiteral("Һалбаринууд::морфологи"));
    const GradeEntry& grade = thePupil()->grades[0];
    EXPECT_EQ(grade.kind, GradeEntry::Kind::Exercise);
    EXPECT_EQ(grade.number, 2);
    EXPECT_EQ(grade.subPart, 3);
    EXPECT_EQ(grade.topic, 11);
    EXPECT_EQ(grade.grade, 4);
    EXPECT_EQ(grade.elapsed, QStringLiteral("0:02:05"));
    EXPECT_EQ(thePupil()->grades[1].kind, GradeEntry::Kind::ControlAverage);
    EXPECT_EQ(thePupil()->grades[1].grade, 5);
}

TEST_F(ConsoleTest, TheTeachersMessageIsShownAsPlainText) {
    classroom::TeacherMessageWindow window;
    QObject::connect(pupil.get(), &classroom::ClassroomLink::teacherMessage, &window,
                     &classroom::TeacherMessageWindow::showMessage);
    startPupil();
    ASSERT_TRUE(waitUntil([&] { return pupil->teacherConnected(); }));
    // The tags must survive as typed; a label reading them as rich text would swallow them and
    // show a bold x.
    EXPECT_TRUE(teacher->sendMessage(kLoopback, QStringLiteral("<b>x</b> һайн")));
    ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
    EXPECT_EQ(window.text(), QStringLiteral("<b>x</b> һайн"));
}

TEST_F(ConsoleTest, EndingTheLinkTellsThePupilOnce) {
    startPupil();
    ASSERT_TRUE(waitUntil([&] { return pupil->teacherConnected() && thePupil(); }));
    teacher->endLink(model.addresses());
    ASSERT_TRUE(waitUntil([&] { return linkEnds == 1; }));
    EXPECT_FALSE(pupil->teacherConnected());
    testutil::settle(500);  // the "srvbye" that follows finds the link already ended
    EXPECT_EQ(linkEnds, 1);
    // With the link ended, a report is refused through its return value.
    EXPECT_FALSE(classroom::reportScreen(classroom::greetingsScreen()));
}

TEST_F(ConsoleTest, ThePupilsByeIsSeen) {
    startPupil();
    ASSERT_TRUE(waitUntil([&] { return pupil->teacherConnected() && thePupil(); }));
    EXPECT_TRUE(classroom::reportBye());
    ASSERT_TRUE(waitUntil([&] { return !thePupil()->present(); }));
}

TEST_F(ConsoleTest, AGreetingNeverWaitsForThePupilsComputer) {
    // Nobody listens on the pupil's port: the greeting is queued and fails later.
    QSignalSpy sent(teacher.get(), &TeacherLink::sent);
    const quint64 id = teacher->greet(testutil::kOtherAddress);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(teacher->waiting(), 1);
    ASSERT_TRUE(waitUntil([&] { return sent.count() == 1; }));
    EXPECT_EQ(sent.at(0).at(0).value<quint64>(), id);
    EXPECT_FALSE(sent.at(0).at(2).toBool());
    // Meanwhile and after, a pupil who answers gets the console's records.
    startPupil();
    ASSERT_TRUE(waitUntil([&] { return pupil->teacherConnected(); }));
}

TEST_F(ConsoleTest, HellosFromComputersThatDoNotAnswerHoldNothingUp) {
    // The pupils' port takes connections into a queue nobody empties: once
    // it is full, the system answers no further connection at all.
    QTcpServer silent;
    silent.setListenBacklogSize(0);
    ASSERT_TRUE(silent.listen(QHostAddress::AnyIPv4, 0)) << silent.errorString().toStdString();
    silent.pauseAccepting();
    const auto filling = testutil::connectPeer(silent.serverPort());
    ASSERT_EQ(filling->state(), QAbstractSocket::ConnectedState);
    teacher->stop();
    classroom::ClassroomSettings toSilent = settings;
    toSilent.pupilTcpPort = silent.serverPort();
    TeacherLink console(toSilent);
    ASSERT_TRUE(console.start());
    QSignalSpy hellos(&console, &TeacherLink::pupilHello);
    QSignalSpy sent(&console, &TeacherLink::sent);
    for (int i = 0; i < 10; ++i) {
        testutil::sendDatagram(console.udpPort(), QByteArrayLiteral("clnhello"),
                               QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i)));
    }
    ASSERT_TRUE(waitUntil([&] { return hellos.count() == 10; }));
    // Every computer was greeted before any greeting gave up: none waited for another.
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(console.waiting(), 10);
    ASSERT_TRUE(waitUntil([&] { return sent.count() == 10; }));
    for (const QList<QVariant>& result : sent)
        EXPECT_FALSE(result.at(2).toBool());
}

// Records sent from a thread of their own, as pupils' programs send them, one
// connection each; `pauseMs` between two.
class Sender : public QThread {
  public:
    Sender(quint16 port, const QHostAddress& from, int count, int pauseMs)
        : port_(port), from_(from), count_(count), pauseMs_(pauseMs) {}
    std::atomic<int> written{0};

  protected:
    void run() override {
        for (int i = 0; i < count_; ++i) {
            QTcpSocket socket;
            socket.bind(from_, 0);
            socket.connectToHost(kLoopback, port_);
            if (!socket.waitForConnected(3000)) continue;
            socket.write(classroom::encodeRecord(classroom::kScreenCode, QString::number(i)));
            if (socket.waitForBytesWritten(3000)) ++written;
            socket.disconnectFromHost();
            if (socket.state() != QAbstractSocket::UnconnectedState)
                socket.waitForDisconnected(200);
            if (pauseMs_) QThread::msleep(pauseMs_);
        }
    }

  private:
    quint16 port_;
    QHostAddress from_;
    int count_;
    int pauseMs_;
};

QStringList screensFrom(const std::vector<std::pair<QHostAddress, classroom::Record>>& records,
                        const QHostAddress& from) {
    QStringList texts;
    for (const auto& [peer, record] : records) {
        if (peer.isEqual(from)) texts << record.text;
    }
    return texts;
}

QStringList numbers(int count) {
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(i);
    return texts;
}

TEST_F(ConsoleTest, ABusyConsoleLosesNoRecordOfAPupil) {
    std::vector<std::pair<QHostAddress, classroom::Record>> received;
    QObject::connect(teacher.get(), &TeacherLink::pupilRecord,
                     [&](const QHostAddress& peer, const classroom::Record& r) {
                         received.emplace_back(peer, r);
                     });
    Sender pupilProgram(teacher->tcpPort(), kLoopback, 40, 0);
    pupilProgram.start();
    // The console is busy while the pupil's records come in.
    QThread::msleep(600);
    ASSERT_TRUE(pupilProgram.wait(10000));
    EXPECT_EQ(pupilProgram.written, 40);
    ASSERT_TRUE(waitUntil([&] { return received.size() >= 40; }));
    EXPECT_EQ(screensFrom(received, kLoopback), numbers(40));
}

TEST_F(ConsoleTest, AFloodFromOneComputerIsBoundedAndThePupilsRecordsAllCome) {
    std::vector<std::pair<QHostAddress, classroom::Record>> received;
    QObject::connect(teacher.get(), &TeacherLink::pupilRecord,
                     [&](const QHostAddress& peer, const classroom::Record& r) {
                         received.emplace_back(peer, r);
                     });
    Sender flood(teacher->tcpPort(), testutil::kOtherAddress, 1500, 0);
    Sender pupilProgram(teacher->tcpPort(), kLoopback, 30, 20);
    flood.start();
    pupilProgram.start();
    int mostOpen = 0;
    while (!flood.isFinished() || !pupilProgram.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        mostOpen = std::max(mostOpen, teacher->records().openConnections());
    }
    ASSERT_TRUE(waitUntil([&] { return screensFrom(received, kLoopback).size() >= 30; }));
    EXPECT_EQ(screensFrom(received, kLoopback), numbers(30));
    EXPECT_LE(mostOpen, TeacherLink::kRecordsPerComputer + 30);
    EXPECT_GT(screensFrom(received, testutil::kOtherAddress).size(), 0);
}

}  // namespace
}  // namespace tavolin::teacher
