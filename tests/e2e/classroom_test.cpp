// The course and a teacher's console on one machine: the console sees the
// pupil sign in, open a topic and get a grade, and the pupil sees the
// console's message.

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

#include "classroom/record.h"
#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"
#include "teacherlink.h"

using tavolin::e2e::ScriptedRun;
namespace classroom = tavolin::classroom;

namespace {

// The console writes this file once the pupil's program has answered its
// greeting: only then does the pupil sign in, so that every record goes out.
const QString kTeacherHereFile = QStringLiteral("teacher-here");

// Sign in a new pupil, open the first topic of phonetics, solve its first
// gap exercise, close the result and wait for the teacher's answer.
QString pupilScript(const QString& message) {
    using namespace tavolin::e2e;
    return QStringLiteral("waitfile %1\n").arg(kTeacherHereFile) +
           registerAndSignIn(QStringLiteral("dulma"), QStringLiteral("pw")) + openPhonetics() +
           openFirstTopicOfTheTree() + startFirstExercise() +
           QStringLiteral(
               "%1\ntype Ү\nkey Space\ntype һ\nkey Space\ntype ү\nkey Space\ntype ө\nidle\n")
               .arg(kFirstGap) +
           checkExercise() + closeResult() +
           QStringLiteral("waitfor Label1 contains=%1\ndump message.json\nquit\n").arg(message);
}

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
                         if (records.isEmpty())
                             QFile(run.file(kTeacherHereFile)).open(QIODevice::WriteOnly);
                         records.append(record);
                         if (record.code == classroom::kGradeCode)
                             teacher.sendMessage(pupil, kMessage);
                     });

    ASSERT_EQ(run.run(pupilScript(QString::fromUtf8("Сайн, Дулма!")), true), 0)
        << run.errorOutput().toStdString();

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
        run.run(QStringLiteral("waitfor MessageWindow\ndump start.json\nclick 400 332\n"
                               "waitfor MessageWindow hidden\nidle\ndump after.json\nquit\n"));
    ASSERT_EQ(status, 0) << run.errorOutput().toStdString();
    const QJsonObject memo = ScriptedRun::find(run.dump("start.json"), "Memo1");
    ASSERT_FALSE(memo.isEmpty());
    EXPECT_TRUE(memo["text"].toString().contains(QStringLiteral("уже запущена")))
        << memo["text"].toString().toStdString();
    EXPECT_TRUE(ScriptedRun::find(run.dump("after.json"), "Memo1").isEmpty());
}

}  // namespace
