#include "vocserver.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

namespace tavolin::voc {
namespace {

// A request is one short line; a peer that sends more is cut off.
constexpr qint64 kLongestRequest = 4096;
constexpr int kConnectTimeoutMs = 300;
constexpr int kWriteTimeoutMs = 1000;
// How long a second instance waits for a first one that is just starting.
constexpr int kStartingPatienceMs = 2000;

bool sendOnce(const QString& name, const VocabularyMessage& message) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(message.encode());
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    return written;
}

}  // namespace

bool passToRunning(const QString& name, const VocabularyMessage& message, int patienceMs) {
    QDeadlineTimer deadline(patienceMs);
    while (true) {
        if (sendOnce(name, message)) return true;
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
}

VocServer::VocServer(const QString& name, QObject* parent) : QObject(parent), name_(name) {
    // Only this user's programs may send requests.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &VocServer::acceptConnections);
}

VocServer::Start VocServer::start(const VocabularyMessage& request, QString* error) {
    if (passToRunning(name_, request, 0)) return Start::AlreadyRunning;
    if (server_.listen(name_)) return Start::Listening;
    if (server_.serverError() == QAbstractSocket::AddressInUseError) {
        // Either an instance that is starting right now, or the leftover of
        // one that ended without cleaning up.
        if (passToRunning(name_, request, kStartingPatienceMs)) return Start::AlreadyRunning;
        QLocalServer::removeServer(name_);
        if (server_.listen(name_)) return Start::Listening;
    }
    if (error) {
        *error = QStringLiteral("Cannot serve %1: %2").arg(name_, server_.errorString());
    }
    return Start::Failed;
}

void VocServer::acceptConnections() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket] { readLines(socket, false); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readLines(socket, true);
            socket->deleteLater();
        });
        readLines(socket, false);
    }
}

void VocServer::readLines(QLocalSocket* socket, bool atEnd) {
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kLongestRequest + 1);
        if (!line.endsWith('\n')) {  // longer than any request
            socket->abort();
            return;
        }
        emit messageReceived(VocabularyMessage::decode(line));
    }
    if (socket->bytesAvailable() > kLongestRequest) {
        socket->abort();
        return;
    }
    // A peer that closes without a line end still meant its last line.
    if (atEnd && socket->bytesAvailable() > 0) {
        emit messageReceived(VocabularyMessage::decode(socket->readAll()));
    }
}

}  // namespace tavolin::voc
