#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

#include "support/freeports.h"

namespace {

// A main window made by a test starts the classroom link after its first
// frame. On the course's own ports, another test program running beside it
// holds them, and the link's modal warning would wait for a click that
// never comes: each test program has four ports of its own.
void giveTheClassroomLinkPortsOfItsOwn() {
    if (!qEnvironmentVariableIsEmpty("TAVOLIN_CLASSROOM_PORTS")) return;
    QStringList ports;
    for (quint16 port : tavolin::testutil::freePortBlock(4))
        ports << QString::number(port);
    qputenv("TAVOLIN_CLASSROOM_PORTS", ports.join(QLatin1Char(',')).toLatin1());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    giveTheClassroomLinkPortsOfItsOwn();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
