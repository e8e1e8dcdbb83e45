#pragma once

// Helpers for classroom tests: every socket here is on this machine only.
// Records servers listen on 127.0.0.1, datagram listeners on the any-address
// (only that hears the 127.255.255.255 broadcast), all on free ports.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <functional>
#include <memory>
#include <vector>

#include "classroom/classroomsettings.h"

namespace tavolin::testutil {

inline const QHostAddress kLoopback{QStringLiteral("127.0.0.1")};
inline const QHostAddress kLoopbackBroadcast{QStringLiteral("127.255.255.255")};
// Another computer of the class, as far as the link can tell.
inline const QHostAddress kOtherAddress{QStringLiteral("127.0.0.2")};

// Settings for one pupil and one teacher console on loopback, with four ports
// nobody uses right now (held open together while picked, so all differ).
inline classroom::ClassroomSettings loopbackSettings() {
    QTcpServer tcp1, tcp2;
    QUdpSocket udp1, udp2;
    tcp1.listen(kLoopback, 0);
    tcp2.listen(kLoopback, 0);
    udp1.bind(QHostAddress::AnyIPv4, 0);
    udp2.bind(QHostAddress::AnyIPv4, 0);
    classroom::ClassroomSettings settings;
    settings.broadcastAddress = kLoopbackBroadcast;
    settings.tcpListenAddress = kLoopback;
    settings.teacherTcpPort = tcp1.serverPort();
    settings.pupilTcpPort = tcp2.serverPort();
    settings.teacherUdpPort = udp1.localPort();
    settings.pupilUdpPort = udp2.localPort();
    return settings;
}

// Runs the event loop until `done` holds, for at most `timeoutMs`.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop for a while, to see that something does NOT happen.
inline void settle(int ms = 300) {
    waitUntil([] { return false; }, ms);
}

// A peer of the records server, connected from `from` (127.0.0.1 or another
// loopback address standing in for another computer).
inline std::unique_ptr<QTcpSocket> connectPeer(quint16 port, const QHostAddress& from = kLoopback) {
    auto socket = std::make_unique<QTcpSocket>();
    if (!from.isEqual(kLoopback)) socket->bind(from, 0);
    socket->connectToHost(kLoopback, port);
    socket->waitForConnected(3000);
    return socket;
}

inline std::unique_ptr<QTcpSocket> sendBytes(quint16 port, const QByteArray& bytes,
                                             const QHostAddress& from = kLoopback) {
    auto socket = connectPeer(port, from);
    socket->write(bytes);
    socket->waitForBytesWritten(3000);
    return socket;
}

// A datagram from 127.0.0.1 (or `from`) to a listener on this machine.
inline void sendDatagram(quint16 port, const QByteArray& data,
                         const QHostAddress& from = kLoopback) {
    QUdpSocket socket;
    socket.bind(from, 0);
    socket.writeDatagram(data, kLoopback, port);
}

// Collects the datagrams that reach a port of the any-address.
class DatagramListener {
  public:
    explicit DatagramListener(quint16 port) { socket_.bind(QHostAddress::AnyIPv4, port); }
    bool isBound() const { return socket_.state() == QAbstractSocket::BoundState; }
    std::vector<QNetworkDatagram> take() {
        std::vector<QNetworkDatagram> all;
        while (socket_.hasPendingDatagrams())
            all.push_back(socket_.receiveDatagram(512));
        return all;
    }
    std::vector<QByteArray> receivedUntil(size_t count, int timeoutMs = 3000) {
        waitUntil(
            [&] {
                for (auto& d : take())
                    data_.push_back(d.data());
                return data_.size() >= count;
            },
            timeoutMs);
        return data_;
    }

  private:
    QUdpSocket socket_;
    std::vector<QByteArray> data_;
};

}  // namespace tavolin::testutil
