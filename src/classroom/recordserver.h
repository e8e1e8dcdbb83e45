#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include "classroom/record.h"

class QTcpSocket;

namespace tavolin::classroom {

// A TCP server that takes one record per connection, as both ends of the
// classroom link do. Nothing a peer does can hold it: a connection is read
// into a 102-byte buffer at most, closed as soon as the record is in, and
// dropped when the peer is silent for the read timeout, closes early, sends a
// length above 100, or when too many connections are already open.
// Event-driven on the thread that owns it.
class RecordServer : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxOpenConnections = 32;

    explicit RecordServer(int readTimeoutMs, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    void close();
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    int openConnections() const { return open_; }

  signals:
    // Emitted after the connection has been closed.
    void recordReceived(const QHostAddress& peer, const tavolin::classroom::Record& record);
    // A connection ended without a record (silent, short, malformed, too many).
    void connectionDropped(const QHostAddress& peer);

  private:
    void acceptPending();
    void serve(QTcpSocket* socket);
    void readRecord(QTcpSocket* socket);
    void drop(QTcpSocket* socket);

    QTcpServer server_;
    int readTimeoutMs_;
    int open_ = 0;
};

// Sends one record: connects, writes, disconnects, all within `timeoutMs`
// (blocking the caller no longer than that). False when it did not go out.
bool sendRecord(const QHostAddress& host, quint16 port, const QByteArray& record, int timeoutMs);

// The peer's address as the classroom link names it: IPv4 addresses that
// arrive mapped into IPv6 (a dual-stack listener) are given back as IPv4.
QHostAddress plainAddress(const QHostAddress& address);

}  // namespace tavolin::classroom
