/*
 * Keeps reports in a queue and sends the one at its head over a fresh socket, driven by the event
 * loop. While `socket_` is set, the head item is the one being sent, and it leaves the queue only
 * in `finish`. Success arrives there through `written`, a socket error or the time limit directly;
 * `finish` then schedules `startNext` for the next item.
 */
#include "classroom/reportqueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QNetworkProxy>
#include <QTcpSocket>

namespace tavolin::classroom {

ReportQueue::ReportQueue(int timeLimitMs, QObject* parent)
    : QObject(parent), timeLimitMs_(timeLimitMs) {
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this,
            [this] { finish(false, QStringLiteral("no answer within %1 ms").arg(timeLimitMs_)); });
}

ReportQueue::~ReportQueue() {
    clear();
}

quint64 ReportQueue::send(const QHostAddress& host, quint16 port, const QByteArray& record) {
    if (items_.size() >= kMaxWaiting) {
        // The one on its way stays; the oldest that still waits makes room.
        const Item old = items_.takeAt(socket_ ? 1 : 0);
        qInfo().noquote() << QStringLiteral(
                                 "classroom: a report to %1 was dropped: too many waiting")
                                 .arg(old.host.toString());
        emit reportDropped(QStringLiteral("too many waiting"));
        emit finished(old.id, false);
    }
    const quint64 id = ++lastId_;
    items_.enqueue({host, port, record, id});
    // From the event loop: no signal of this report comes before the caller
    // has its number.
    QTimer::singleShot(0, this, &ReportQueue::startNext);
    return id;
}

// Discards everything without emitting `finished` for the items. Sockets already handed over by
// `written` are not touched and go on closing.
void ReportQueue::clear() {
    limit_.stop();
    if (socket_) {
        // Disconnected before the abort, so that no signal of the socket can reach `finish`.
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    items_.clear();
}

void ReportQueue::flush(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!items_.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
}

void ReportQueue::startNext() {
    // Each `send` schedules a call, so several may arrive while one report is under way; only one
    // socket may serve the head.
    if (socket_ || items_.isEmpty()) return;
    const QHostAddress host = items_.head().host;
    const quint16 port = items_.head().port;
    socket_ = new QTcpSocket(this);
    socket_->setProxy(QNetworkProxy::NoProxy);
    connect(socket_, &QTcpSocket::connected, this,
            [this] { socket_->write(items_.head().record); });
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (socket_->bytesToWrite() == 0) written();
    });
    connect(socket_, &QTcpSocket::errorOccurred, this,
            [this] { finish(false, socket_->errorString()); });
    // One limit spans connecting and writing; it is not restarted in between.
    limit_.start(timeLimitMs_);
    socket_->connectToHost(host, port);
}

// The record is with the system; the connection is closed in the background.
void ReportQueue::written() {
    QTcpSocket* socket = socket_;
    socket->disconnect(this);
    // Cleared before `finish`, which would otherwise abort the connection while it is still
    // closing.
    socket_ = nullptr;
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Closing gets a time limit of its own; with the socket as context, the timer lapses if the
    // socket is deleted first.
    QTimer::singleShot(timeLimitMs_, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();
    finish(true, {});
}

void ReportQueue::finish(bool sent, const QString& why) {
    limit_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    if (items_.isEmpty()) return;
    // Taken out before the signals, so a slot that calls `send` or `clear` finds the queue already
    // without it.
    const Item item = items_.dequeue();
    if (sent) {
        emit reportSent();
        emit finished(item.id, true);
    } else {
        qInfo().noquote() << QStringLiteral("classroom: a report to %1 was dropped: %2")
                                 .arg(item.host.toString(), why);
        emit reportDropped(why);
        emit finished(item.id, false);
    }
    // Started from the event loop, so that no caller ever waits for a connection.
    QTimer::singleShot(0, this, &ReportQueue::startNext);
}

}  // namespace tavolin::classroom
