/*
 * Finds a run of free ports for a test by drawing random blocks between a fixed lower bound and
 * the start of the kernel's ephemeral range. Each port of a block is probed by briefly binding it
 * for TCP and UDP.
 */
#include "support/freeports.h"

#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUdpSocket>

namespace tavolin::testutil {
namespace {

constexpr int kLowestPort = 10000;
constexpr int kDefaultEphemeralStart = 32768;

// The first port of the kernel's ephemeral range.
int ephemeralStart() {
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (!range.open(QIODevice::ReadOnly)) return kDefaultEphemeralStart;
    bool ok = false;
    const int start =
        QString::fromLatin1(range.readAll()).simplified().section(' ', 0, 0).toInt(&ok);
    // A start at or below kLowestPort would leave no room for blocks, so the default stands in.
    return ok && start > kLowestPort ? start : kDefaultEphemeralStart;
}

bool isFree(quint16 port) {
    QTcpServer tcp;
    if (!tcp.listen(QHostAddress::AnyIPv4, port)) return false;
    QUdpSocket udp;
    return udp.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress);
}

}  // namespace

QList<quint16> freePortBlock(int count) {
    // With count 4 and a range from 32768: 22768 / 4 = 5692 blocks, the last being 32764 to 32767.
    const int blocks = (ephemeralStart() - kLowestPort) / count;
    for (;;) {
        const int first = kLowestPort + QRandomGenerator::system()->bounded(blocks) * count;
        QList<quint16> ports;
        for (int i = 0; i < count && isFree(static_cast<quint16>(first + i)); ++i)
            ports.append(static_cast<quint16>(first + i));
        if (ports.size() == count) return ports;
    }
}

}  // namespace tavolin::testutil
