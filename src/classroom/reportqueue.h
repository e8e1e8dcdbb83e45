#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QQueue>
#include <QTimer>

class QTcpSocket;

namespace tavolin::classroom {

// Sends records to the teacher's computer one after another without ever
// making the caller wait: each gets its own connection and at most the time
// limit to connect and be written; one that does not go out in that time
// (the teacher's computer has gone away or does not answer) is dropped with
// a log line and the next one is sent. Event-driven on the owner's thread.
class ReportQueue : public QObject {
    Q_OBJECT

  public:
    // Reports beyond this many waiting are dropped (the oldest first).
    static constexpr int kMaxWaiting = 64;

    explicit ReportQueue(int timeLimitMs, QObject* parent = nullptr);
    ~ReportQueue() override;

    // Queues the record; the number names it in `finished`.
    quint64 send(const QHostAddress& host, quint16 port, const QByteArray& record);
    // Reports not yet gone out, the one on its way included.
    int waiting() const { return static_cast<int>(items_.size()); }
    void clear();
    // Runs the event loop until every waiting report went out or was dropped,
    // for at most `timeoutMs` (when the program ends).
    void flush(int timeoutMs);

  signals:
    void reportSent();
    void reportDropped(const QString& why);
    // Either of the above, for the report `send` numbered `id`.
    void finished(quint64 id, bool sent);

  private:
    struct Item {
        QHostAddress host;
        quint16 port = 0;
        QByteArray record;
        quint64 id = 0;
    };

    void startNext();
    void written();
    void finish(bool sent, const QString& why);

    QQueue<Item> items_;
    QTcpSocket* socket_ = nullptr;
    QTimer limit_;
    int timeLimitMs_;
    quint64 lastId_ = 0;
};

}  // namespace tavolin::classroom
