/*
 * Polls the register server by timer while changes wait in the queue of pendingWrites(). A tick
 * may open a bare TCP connection; once it connects, it is dropped and the queue is retried on the
 * dataset. The socket carries no data and only tells that the server listens.
 */
#include "shell/pendingretry.h"

#include "platform/serveraddress.h"
#include "platform/tabledataset.h"
#include "shell/pendingwrites.h"
#include "shell/registerlocation.h"

namespace tavolin {
namespace {

constexpr quint16 kDefaultPort = 5432;

}  // namespace

PendingRetry::PendingRetry(TableDataset& usr, QObject* parent, int intervalMs)
    : QObject(parent), usr_(usr) {
    connect(&timer_, &QTimer::timeout, this, &PendingRetry::look);
    connect(&probe_, &QTcpSocket::connected, this, &PendingRetry::answered);
    connect(&probe_, &QTcpSocket::errorOccurred, this, [this] { probe_.abort(); });
    if (RegisterLocation::current().onServer()) timer_.start(intervalMs);
}

void PendingRetry::look() {
    // A probe still connecting is left alone, so a slow server never has two running.
    if (pendingWrites().waiting() == 0 || !usr_.isOpen() ||
        probe_.state() != QAbstractSocket::UnconnectedState)
        return;
    const auto address = ServerAddress::parse(RegisterLocation::current().store(), nullptr);
    if (!address) return;
    // A socket folder (or libpq's default) answers at once or not at all.
    if (address->host.isEmpty() || address->host.startsWith(QLatin1Char('/'))) {
        answered();
        return;
    }
    probe_.connectToHost(address->host,
                         address->port > 0 ? static_cast<quint16>(address->port) : kDefaultPort);
}

void PendingRetry::answered() {
    // Back to UnconnectedState, which look() requires before it probes again.
    probe_.abort();
    if (usr_.isOpen()) pendingWrites().retry(usr_);
}

}  // namespace tavolin
