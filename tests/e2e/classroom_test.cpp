// The course and a teacher's console on one machine: the console sees the
// pupil sign in, open a topic and get a grade, and the pupil sees the
// console's message.

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>

#include "classroom/record.h"
#include "e2e/scriptedrun.h"
#include "teacherlink.h"

using tavolin::e2e::ScriptedRun;
namespace classroom = tavolin::classroom;

namespace {

// Sign in a new pupil, open the first topic of phonetics, solve its first
// gap exercise, close the result and give the teacher time to answer.
const char* kPupilScript =
    "wait 500\n"
    "click 600 450\nwait 100\nclick 449 328\nclick 460 260\ntype dulma\nclick 460 293\ntype pw\n"
    "click 460 329\ntype pw\nclick 341 373\nwait 200\nclick 400 332\nwait 100\nclick 341 326\n"
    "wait 300\nclick 668 175\nwait 100\nclick 335 145\nwait 300\ndclick 200 99\nwait 200\n"
    "dclick 220 116\nwait 300\ndclick 300 385\nwait 300\nclick 75 146\ntype Ү\nkey Space\n"
    "type һ\nkey Space\ntype ү\nkey Space\ntype ө\nwait 100\nclick 654 70\nwait 300\n"
    "click 537 436\nwait 1500\ndump message.json\nquit\n";

const QString kMessage = QStringLiteral("<b>Сайн, Дулма!</b>");

}  // namespace

TEST(ClassroomE2E, ConsoleSeesTheRunAndThePupilSeesTheMessage) {
    ScriptedRun run;
    const QList<quint16> ports = run.classroomPorts();
    classroom::ClassroomSettings settings;
    settings.broadcastAddress = QHostAddress(QStringLiteral("127.255.255.255"));
    settings.teacherTcpPort = ports[0];
    settings.teacherUdpPort = ports[1];
    settings.pupilUdpPort = ports[2];
    settings.pupilTcpPort = ports[3];
    settings.tcpListenAddress = QHostAddress::LocalHost;

    tavolin::teacher::TeacherLink teacher(settings);
    QString error;
    ASSERT_TRUE(teacher.start(&error)) << error.toStdString();
    QList<classroom::Record> records;
    QObject::connect(&teacher, &tavolin::teacher::TeacherLink::pupilHello, &teacher,
                     [&teacher](const QHostAddress& pupil) { teacher.greet(pupil); });
    QObject::connect(&teacher, &tavolin::teacher::TeacherLink::pupilRecord, &teacher,
                     [&](const QHostAddress& pupil, const classroom::Record& record) {
                         records.append(record);
                         if (record.code == classroom::kGradeCode)
                             teacher.sendMessage(pupil, kMessage);
                     });

    ASSERT_EQ(run.run(QString::fromUtf8(kPupilScript), true), 0) << run.errorOutput().toStdString();

    auto textsOf = [&records](quint8 code) {
        QStringList texts;
        for (const classroom::Record& r : records) {
            if (r.code == code) texts.append(r.text);
        }
        return texts;
    };
    // Before anyone signs in the program announces an empty login, as the
    // console expects; then the pupil's, once.
    QStringList logins = textsOf(classroom::kLoginCode);
    logins.removeAll(QString());
    EXPECT_EQ(logins, QStringList{"dulma"});
    EXPECT_TRUE(textsOf(classroom::kScreenCode).join('|').contains(QString::fromUtf8("фонетикэ")))
        << textsOf(classroom::kScreenCode).join('|').toStdString();
    const QStringList grades = textsOf(classroom::kGradeCode);
    ASSERT_EQ(grades.size(), 1);
    // number / control / sub-part / topic / grade / elapsed /
    EXPECT_TRUE(grades[0].startsWith("1/0/1/1/5/")) << grades[0].toStdString();

    const QJsonObject shown = ScriptedRun::find(run.dump("message.json"), "Label1");
    EXPECT_EQ(shown["text"].toString(), kMessage);
}

namespace {

// A second copy of the course on this computer finds the pupil's ports taken
// and says so once, in the course's own message window, over the first screen.
TEST(ClassroomE2E, ASecondCopyIsToldThatTheProgramAlreadyRuns) {
    ScriptedRun run;
    QTcpServer firstCopy;
    ASSERT_TRUE(firstCopy.listen(QHostAddress::Any, run.classroomPorts()[3]));
    const int status =
        run.run(QStringLiteral("wait 300\ndump start.json\nclick 400 332\nwait 100\n"
                               "dump after.json\nquit\n"));
    ASSERT_EQ(status, 0) << run.errorOutput().toStdString();
    const QJsonObject memo = ScriptedRun::find(run.dump("start.json"), "Memo1");
    ASSERT_FALSE(memo.isEmpty());
    EXPECT_TRUE(memo["text"].toString().contains(QStringLiteral("уже запущена")))
        << memo["text"].toString().toStdString();
    EXPECT_TRUE(ScriptedRun::find(run.dump("after.json"), "Memo1").isEmpty());
}

}  // namespace
