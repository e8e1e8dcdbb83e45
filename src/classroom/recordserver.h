#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include "classroom/record.h"

class QTcpSocket;

namespace tavolin::classroom {

QHostAddress plainAddress(const QHostAddress& address);

// A TCP server that takes one record per connection, as both ends of the
// classroom link do. Nothing a peer does can hold it: a connection is read
// into a 102-byte buffer at most, closed as soon as the record is in, and
// dropped when the peer is silent for the read timeout, closes early, sends a
// length above 100, or when too many connections are already open, in all or
// from its address. The preferred peer (the connected teacher) is always
// served: a flood of idle connections from elsewhere cannot keep it out.
// The limits are the pupil's by default; the teacher's console, which hears a
// whole class, sets wider ones. Event-driven on the thread that owns it.
class RecordServer : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxOpenConnections = 32;
    static constexpr int kMaxPerAddress = 4;

    explicit RecordServer(int readTimeoutMs, QObject* parent = nullptr);
    ~RecordServer() override;

    // Connections open at once from one address and in all (set before listen).
    void setLimits(int perAddress, int total);

    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    void close();
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    int openConnections() const { return open_; }
    void setPreferredPeer(const QHostAddress& address) { preferred_ = plainAddress(address); }

  signals:
    // Emitted after the connection has been closed.
    void recordReceived(const QHostAddress& peer, const tavolin::classroom::Record& record);
    // A connection ended without a record (silent, short, malformed, too many).
    void connectionDropped(const QHostAddress& peer);
    // Of those, one refused because too many from the peer, or in all, were open.
    void connectionRefused(const QHostAddress& peer);

  private:
    void acceptPending();
    void serve(QTcpSocket* socket);
    void readRecord(QTcpSocket* socket);
    void drop(QTcpSocket* socket);
    bool admits(const QHostAddress& peer) const;
    void release(QTcpSocket* socket);

    QTcpServer server_;
    int readTimeoutMs_;
    int maxPerAddress_ = kMaxPerAddress;
    int maxOpen_ = kMaxOpenConnections;
    int open_ = 0;
    QHash<QHostAddress, int> openFrom_;
    QHostAddress preferred_;
};

// Sends one record: connects, writes, disconnects, all within `timeoutMs`
// (blocking the caller no longer than that). False when it did not go out.
bool sendRecord(const QHostAddress& host, quint16 port, const QByteArray& record, int timeoutMs);

// The peer's address as the classroom link names it: IPv4 addresses that
// arrive mapped into IPv6 (a dual-stack listener) are given back as IPv4.
QHostAddress plainAddress(const QHostAddress& address);

}  // namespace tavolin::classroom
