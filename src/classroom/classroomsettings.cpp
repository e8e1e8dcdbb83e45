/*
 * Fills the classroom settings from two optional texts. fromEnvironment() starts from the defaults
 * and gives both variables to apply(), which treats each on its own, so a bad one does not stop
 * the other from taking effect.
 */
#include "classroom/classroomsettings.h"

#include <QStringList>
#include <array>

namespace tavolin::classroom {
namespace {

// Needs four numbers from 1 to 65535, with spaces around them allowed. On failure `ports` may be
// partly filled: "2001,2002,0,2004" stops at the third after writing two.
bool readPorts(const QString& text, std::array<quint16, 4>& ports) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint port = parts[i].trimmed().toUInt(&ok);
        if (!ok || port == 0 || port > 65535) return false;
        ports[i] = static_cast<quint16>(port);
    }
    return true;
}

}  // namespace

bool ClassroomSettings::apply(const QString& broadcast, const QString& ports, QString* warning) {
    QStringList problems;
    if (!broadcast.trimmed().isEmpty()) {
        // Reads numeric addresses alone; a host name is not looked up and gives a null address.
        const QHostAddress address(broadcast.trimmed());
        broadcastAddress = address;  // null when unreadable: no broadcast at all
        if (address.isNull()) {
            problems << QStringLiteral(
                            "TAVOLIN_CLASSROOM_BROADCAST '%1' is not an address; "
                            "no discovery broadcast is sent")
                            .arg(broadcast);
        }
    }
    if (!ports.trimmed().isEmpty()) {
        // Read into a local array first, so a partly readable list leaves all four defaults
        // untouched.
        std::array<quint16, 4> read{};
        if (readPorts(ports, read)) {
            teacherTcpPort = read[0];
            teacherUdpPort = read[1];
            pupilUdpPort = read[2];
            pupilTcpPort = read[3];
        } else {
            problems << QStringLiteral(
                            "TAVOLIN_CLASSROOM_PORTS '%1' is not four ports "
                            "separated by commas; the defaults are used")
                            .arg(ports);
        }
    }
    // Emptied when all went well; two problems take a line each.
    if (warning) *warning = problems.join(QLatin1Char('\n'));
    return problems.isEmpty();
}

ClassroomSettings ClassroomSettings::fromEnvironment(QString* warning) {
    ClassroomSettings settings;
    settings.apply(qEnvironmentVariable("TAVOLIN_CLASSROOM_BROADCAST"),
                   qEnvironmentVariable("TAVOLIN_CLASSROOM_PORTS"), warning);
    return settings;
}

}  // namespace tavolin::classroom
