/*
 * Finds out why the link did not start by trying to take its TCP and UDP ports with temporary
 * sockets, and supplies the texts shown to the pupil. Only an address-in-use error counts as busy
 * ports; another error, or ports that prove free, gives Unavailable.
 */
#include "classroom/startfailure.h"

#include <QTcpServer>
#include <QUdpSocket>

#include "classroom/classroomlink.h"

namespace tavolin::classroom {

StartFailure diagnoseStartFailure(const ClassroomSettings& settings) {
    QTcpServer records;
    if (!records.listen(settings.tcpListenAddress, settings.pupilTcpPort) &&
        records.serverError() == QAbstractSocket::AddressInUseError) {
        return StartFailure::PortsBusy;
    }
    records.close();
    QUdpSocket datagrams;
    // DontShareAddress asks for the port exclusively, so that a port already held shows up as a
    // failed bind.
    if (!datagrams.bind(QHostAddress::AnyIPv4, settings.pupilUdpPort,
                        QAbstractSocket::DontShareAddress) &&
        datagrams.error() == QAbstractSocket::AddressInUseError) {
        return StartFailure::PortsBusy;
    }
    return StartFailure::Unavailable;
}

QString startFailureMessage(StartFailure failure) {
    if (failure == StartFailure::PortsBusy) {
        return QStringLiteral(
            "Программа уже запущена на этом компьютере. Сеть в этой копии недоступна.");
    }
    return networkUnavailableMessage();
}

QString networkMessageCaption() {
    return QStringLiteral("Анхаралтай!");
}

}  // namespace tavolin::classroom
