/*
 * Checks the default addresses and ports of ClassroomSettings and how apply() changes them from
 * two texts, an address and a list of ports. Bad input is treated differently in each: an
 * unreadable address leaves a null address, while an unreadable list leaves the default ports. In
 * both cases apply() returns false and the warning names the variable at fault.
 */
#include "classroom/classroomsettings.h"

#include <gtest/gtest.h>

namespace tavolin::classroom {
namespace {

TEST(ClassroomSettings, DefaultsAreTheClassroomPorts) {
    const ClassroomSettings s;
    EXPECT_TRUE(s.broadcastAddress.isEqual(QHostAddress(QStringLiteral("255.255.255.255"))));
    EXPECT_EQ(s.teacherTcpPort, 1986);
    EXPECT_EQ(s.teacherUdpPort, 1987);
    EXPECT_EQ(s.pupilUdpPort, 1988);
    EXPECT_EQ(s.pupilTcpPort, 1989);
}

TEST(ClassroomSettings, ReadsTheEnvironmentValues) {
    ClassroomSettings s;
    QString warning;
    // The order is teacher TCP, teacher UDP, pupil UDP, pupil TCP, so the two pupil ports come the
    // other way round from the teacher's. Spaces around a number are ignored.
    EXPECT_TRUE(s.apply(QStringLiteral("127.255.255.255"), QStringLiteral("2001, 2002,2003 ,2004"),
                        &warning));
    EXPECT_TRUE(warning.isEmpty());
    EXPECT_TRUE(s.broadcastAddress.isEqual(QHostAddress(QStringLiteral("127.255.255.255"))));
    EXPECT_EQ(s.teacherTcpPort, 2001);
    EXPECT_EQ(s.teacherUdpPort, 2002);
    EXPECT_EQ(s.pupilUdpPort, 2003);
    EXPECT_EQ(s.pupilTcpPort, 2004);
}

TEST(ClassroomSettings, EmptyValuesKeepTheDefaults) {
    ClassroomSettings s;
    // Empty texts count as not set and give success. The warning pointer may be left out.
    EXPECT_TRUE(s.apply(QString(), QString()));
    EXPECT_FALSE(s.broadcastAddress.isNull());
    EXPECT_EQ(s.pupilTcpPort, 1989);
}

TEST(ClassroomSettings, AnUnreadableAddressSendsNoBroadcast) {
    for (const char* address : {"classroom", "300.1.2.3", "127.255.255.255.1"}) {
        ClassroomSettings s;
        QString warning;
        EXPECT_FALSE(s.apply(QString::fromLatin1(address), QString(), &warning)) << address;
        EXPECT_TRUE(s.broadcastAddress.isNull()) << address;
        EXPECT_TRUE(warning.contains(QStringLiteral("TAVOLIN_CLASSROOM_BROADCAST"))) << address;
    }
}

TEST(ClassroomSettings, UnreadablePortsKeepTheDefaults) {
    // The list is taken whole or not at all: "1,2,3,70000" has three usable ports, yet the first
    // must stay 1986. Zero, numbers above 65535 and a count other than four are refused.
    for (const char* ports : {"1,2,3", "1,2,3,4,5", "0,2,3,4", "1,2,3,70000", "a,b,c,d", ",,,"}) {
        ClassroomSettings s;
        QString warning;
        EXPECT_FALSE(s.apply(QString(), QString::fromLatin1(ports), &warning)) << ports;
        EXPECT_EQ(s.teacherTcpPort, 1986) << ports;
        EXPECT_EQ(s.pupilTcpPort, 1989) << ports;
        EXPECT_TRUE(warning.contains(QStringLiteral("TAVOLIN_CLASSROOM_PORTS"))) << ports;
    }
}

}  // namespace
}  // namespace tavolin::classroom
