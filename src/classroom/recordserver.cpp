#include "classroom/recordserver.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace tavolin::classroom {

RecordServer::RecordServer(int readTimeoutMs, QObject* parent)
    : QObject(parent), readTimeoutMs_(readTimeoutMs) {
    connect(&server_, &QTcpServer::newConnection, this, &RecordServer::acceptPending);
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
        if (open_ >= kMaxOpenConnections) {
            const QHostAddress peer = plainAddress(socket->peerAddress());
            socket->abort();
            socket->deleteLater();
            emit connectionDropped(peer);
            continue;
        }
        serve(socket);
    }
}

void RecordServer::serve(QTcpSocket* socket) {
    ++open_;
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
    const QHostAddress peer = plainAddress(socket->peerAddress());
    const std::optional<Record> record = decodeRecord(bytes);
    if (!record) {
        drop(socket);
        return;
    }
    socket->setProperty("done", true);
    --open_;
    socket->abort();
    socket->deleteLater();
    emit recordReceived(peer, *record);
}

void RecordServer::drop(QTcpSocket* socket) {
    if (socket->property("done").toBool()) return;
    socket->setProperty("done", true);
    --open_;
    const QHostAddress peer = plainAddress(socket->peerAddress());
    socket->abort();
    socket->deleteLater();
    emit connectionDropped(peer);
}

bool sendRecord(const QHostAddress& host, quint16 port, const QByteArray& record, int timeoutMs) {
    if (host.isNull()) return false;
    QDeadlineTimer deadline(timeoutMs);
    QTcpSocket socket;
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
