#include "classroom/recordserver.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace tavolin::classroom {

RecordServer::RecordServer(int readTimeoutMs, QObject* parent)
    : QObject(parent), readTimeoutMs_(readTimeoutMs) {
    // The classroom is the local network: asking for the system's proxy
    // would only block the program while the lookup runs.
    server_.setProxy(QNetworkProxy::NoProxy);
    connect(&server_, &QTcpServer::newConnection, this, &RecordServer::acceptPending);
}

RecordServer::~RecordServer() {
    // Connections still open go with the server; their ends must not call
    // back into a server that is half gone.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

void RecordServer::setLimits(int perAddress, int total) {
    maxPerAddress_ = perAddress;
    maxOpen_ = total;
    // Connections the system holds until they are taken: a burst of a whole
    // class fits.
    server_.setListenBacklogSize(std::max(50, total));
}

bool RecordServer::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (server_.listen(address, port)) return true;
    if (error) *error = server_.errorString();
    return false;
}

void RecordServer::close() {
    server_.close();
}

void RecordServer::acceptPending() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const QHostAddress peer = plainAddress(socket->peerAddress());
        if (!admits(peer)) {
            socket->abort();
            socket->deleteLater();
            emit connectionRefused(peer);
            emit connectionDropped(peer);
            continue;
        }
        serve(socket);
    }
}

// The preferred peer counts against no limit; anyone else is held to a few
// connections per address and to the total.
bool RecordServer::admits(const QHostAddress& peer) const {
    if (!preferred_.isNull() && peer.isEqual(preferred_)) return true;
    return open_ < maxOpen_ && openFrom_.value(peer) < maxPerAddress_;
}

void RecordServer::release(QTcpSocket* socket) {
    --open_;
    const QHostAddress peer(socket->property("peer").toString());
    if (--openFrom_[peer] <= 0) openFrom_.remove(peer);
}

void RecordServer::serve(QTcpSocket* socket) {
    const QHostAddress peer = plainAddress(socket->peerAddress());
    // Kept as given: a socket forgets its peer once disconnected.
    socket->setProperty("peer", peer.toString());
    ++open_;
    ++openFrom_[peer];
    // Qt reads no further than this from the system, whatever the peer sends.
    socket->setReadBufferSize(kRecordSize);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, socket] { drop(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRecord(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { drop(socket); });
    timer->start(readTimeoutMs_);
    if (socket->bytesAvailable() > 0) readRecord(socket);
}

void RecordServer::readRecord(QTcpSocket* socket) {
    if (socket->property("done").toBool() || socket->bytesAvailable() < kRecordSize) return;
    const QByteArray bytes = socket->read(kRecordSize);
    const QHostAddress peer(socket->property("peer").toString());
    const std::optional<Record> record = decodeRecord(bytes);
    if (!record) {
        drop(socket);
        return;
    }
    socket->setProperty("done", true);
    release(socket);
    socket->abort();
    socket->deleteLater();
    emit recordReceived(peer, *record);
}

void RecordServer::drop(QTcpSocket* socket) {
    if (socket->property("done").toBool()) return;
    socket->setProperty("done", true);
    release(socket);
    const QHostAddress peer(socket->property("peer").toString());
    socket->abort();
    socket->deleteLater();
    emit connectionDropped(peer);
}

bool sendRecord(const QHostAddress& host, quint16 port, const QByteArray& record, int timeoutMs) {
    if (host.isNull()) return false;
    QDeadlineTimer deadline(timeoutMs);
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(host, port);
    bool sent = socket.waitForConnected(static_cast<int>(deadline.remainingTime()));
    if (sent) {
        sent = socket.write(record) == record.size();
        while (sent && socket.bytesToWrite() > 0) {
            sent = socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        }
    }
    if (socket.state() == QAbstractSocket::ConnectedState) {
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState) {
            socket.waitForDisconnected(static_cast<int>(qMax<qint64>(deadline.remainingTime(), 0)));
        }
    }
    socket.abort();
    return sent;
}

QHostAddress plainAddress(const QHostAddress& address) {
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4) : address;
}

}  // namespace tavolin::classroom
