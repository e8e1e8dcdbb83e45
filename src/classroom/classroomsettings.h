#pragma once

#include <QHostAddress>
#include <QString>

namespace tavolin::classroom {

// Where the classroom link listens and sends. The program takes them from the
// environment (fromEnvironment); tests build their own with free ports.
struct ClassroomSettings {
    // Discovery datagrams go here. A null address sends no broadcast at all.
    QHostAddress broadcastAddress{QHostAddress::Broadcast};
    quint16 teacherTcpPort = 1986;  // the teacher's records server
    quint16 teacherUdpPort = 1987;  // the teacher hears "clnhello" here
    quint16 pupilUdpPort = 1988;    // the pupil hears "srvhello" and "srvbye" here
    quint16 pupilTcpPort = 1989;    // the pupil's records server
    // The records servers listen on this address; the datagram listeners always
    // listen on the any-address, since only that hears a broadcast.
    QHostAddress tcpListenAddress{QHostAddress::Any};
    // How long a report may take when the teacher has gone away.
    int sendTimeoutMs = 1000;
    // How long a peer may take to deliver its one record before it is dropped.
    int readTimeoutMs = 5000;

    // TAVOLIN_CLASSROOM_BROADCAST and TAVOLIN_CLASSROOM_PORTS (teacher TCP,
    // teacher UDP, pupil UDP, pupil TCP). A value that cannot be read is named
    // in `warning`: a bad address turns the broadcast off rather than guess
    // where it should go; bad ports leave the defaults.
    static ClassroomSettings fromEnvironment(QString* warning = nullptr);

    // Applies the two values as the environment would give them (empty: keep
    // the default). Returns false, with the reason, when one cannot be read.
    bool apply(const QString& broadcast, const QString& ports, QString* warning = nullptr);
};

}  // namespace tavolin::classroom
