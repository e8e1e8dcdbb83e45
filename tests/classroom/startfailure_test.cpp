/*
 * Makes ClassroomLink fail to start in different ways and checks which reason diagnoseStartFailure
 * gives. The diagnosis receives just the settings, so it must be asked while whatever blocked the
 * start is still in place. Each reason then leads to its own message for the user.
 */
#include "classroom/startfailure.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include "classroom/classroomlink.h"
#include "classroom/loopback.h"

namespace tavolin::classroom {
namespace {

TEST(StartFailure, ASecondCopyOnThisComputerIsToldSo) {
    const ClassroomSettings settings = testutil::loopbackSettings();
    ClassroomLink first(settings);
    ASSERT_TRUE(first.Start());
    // Uses the same four ports as the first link, which must stay alive until the diagnosis is
    // done.
    ClassroomLink second(settings);
    QString error;
    ASSERT_FALSE(second.Start(&error));
    const StartFailure failure = diagnoseStartFailure(settings);
    EXPECT_EQ(failure, StartFailure::PortsBusy);
    EXPECT_TRUE(startFailureMessage(failure).contains(QStringLiteral("уже запущена")));
    EXPECT_NE(startFailureMessage(failure), networkUnavailableMessage());
    // The look at the ports took nothing from the copy that runs.
    EXPECT_TRUE(first.isActive());
}

TEST(StartFailure, APortHeldByAnyOtherProgramCountsAsBusy) {
    const ClassroomSettings settings = testutil::loopbackSettings();
    QTcpServer other;
    // Holding one of the four ports is enough to stop the start and to be reported as busy.
    ASSERT_TRUE(other.listen(settings.tcpListenAddress, settings.pupilTcpPort));
    ClassroomLink link(settings);
    ASSERT_FALSE(link.Start());
    EXPECT_EQ(diagnoseStartFailure(settings), StartFailure::PortsBusy);
}

TEST(StartFailure, FreePortsMeanTheNetworkItselfIsMissing) {
    // An address this computer does not have: the start fails for another reason.
    ClassroomSettings settings = testutil::loopbackSettings();
    // The port numbers stay the free ones just picked, so the diagnosis must not call them busy
    // when the address is what fails.
    settings.tcpListenAddress = QHostAddress(QStringLiteral("192.0.2.1"));
    ClassroomLink link(settings);
    ASSERT_FALSE(link.Start());
    EXPECT_EQ(diagnoseStartFailure(settings), StartFailure::Unavailable);
    EXPECT_EQ(startFailureMessage(StartFailure::Unavailable),
              QStringLiteral("Сетевые возможности программы недоступны."));
}

}  // namespace
}  // namespace tavolin::classroom
