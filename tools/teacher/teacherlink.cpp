/*
 * Carries the console's side of the link: records go out over TCP through one queue per computer,
 * short datagrams go to the broadcast address, and whatever comes back is turned into signals.
 * Each outgoing record passes through send(), which finds the computer's queue and pairs the
 * queue's number with one of the link's own, so that `sent` can name it later. A hello is answered
 * with a greeting before `pupilHello` is emitted. Nothing is heard until start() has succeeded,
 * and feedModel() joins the signals to a model.
 */
#include "teacherlink.h"

#include <QDebug>
#include <QNetworkDatagram>
#include <QTimer>

#include "classmodel.h"

namespace tavolin::teacher {
namespace {

// Measured from the last hello that was answered: with one at 0 ms, those at 300 and 999 ms are
// dropped and one at 1000 ms is answered again.
constexpr qint64 kHelloBurstMs = 1000;
constexpr int kByeDelayMs = 250;
constexpr qint64 kMaxDatagram = 512;
// Hellos remembered to tell a burst from a new start; forgotten beyond this.
constexpr int kMaxHellosKept = 1024;

}  // namespace

TeacherLink::TeacherLink(const classroom::ClassroomSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings), records_(settings.readTimeoutMs) {
    records_.setLimits(kRecordsPerComputer, kRecordsInAll);
    connect(&records_, &classroom::RecordServer::recordReceived, this, &TeacherLink::pupilRecord);
    connect(&udp_, &QUdpSocket::readyRead, this, &TeacherLink::readDatagrams);
    clock_.start();
}

TeacherLink::~TeacherLink() {
    stop();
}

bool TeacherLink::start(QString* error) {
    stop();
    if (!records_.listen(settings_.tcpListenAddress, settings_.teacherTcpPort, error)) return false;
    if (!udp_.bind(QHostAddress::AnyIPv4, settings_.teacherUdpPort)) {
        // The record server is already listening here, so it is closed again and a failed start
        // leaves no port open.
        if (error) *error = udp_.errorString();
        records_.close();
        return false;
    }
    return true;
}

void TeacherLink::stop() {
    records_.close();
    udp_.close();
}

void TeacherLink::announce() {
    broadcast(QByteArrayLiteral("srvhello"));
}

quint64 TeacherLink::greet(const QHostAddress& pupil) {
    return send(pupil, classroom::kTeacherHereCode, QString());
}

quint64 TeacherLink::sendMessage(const QHostAddress& pupil, const QString& text) {
    return send(pupil, classroom::kMessageCode, text);
}

void TeacherLink::endLink(const QList<QHostAddress>& pupils) {
    for (const QHostAddress& pupil : pupils)
        send(pupil, classroom::kLinkEndCode, QString());
    // The delay is fixed and does not depend on the records having arrived. The link is the
    // timer's context, so no farewell is sent if it is destroyed first.
    QTimer::singleShot(kByeDelayMs, this, [this] { broadcast(QByteArrayLiteral("srvbye")); });
}

void TeacherLink::readDatagrams() {
    // Read until nothing is pending, since one readyRead may stand for several datagrams.
    while (udp_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp_.receiveDatagram(kMaxDatagram);
        if (!datagram.isValid() || !datagram.data().startsWith("clnhello")) continue;
        const QHostAddress pupil = classroom::plainAddress(datagram.senderAddress());
        const QString key = pupil.toString();
        const qint64 now = clock_.elapsed();
        const auto last = lastHello_.constFind(key);
        if (last != lastHello_.constEnd() && now - *last < kHelloBurstMs) continue;
        // Forgetting everything keeps the table bounded at the price of perhaps greeting a
        // computer twice in one burst.
        if (lastHello_.size() >= kMaxHellosKept) lastHello_.clear();
        lastHello_.insert(key, now);
        greet(pupil);
        emit pupilHello(pupil);
    }
}

int TeacherLink::waiting() const {
    int all = 0;
    for (const Outgoing& out : outgoing_)
        all += out.queue->waiting();
    return all;
}

quint64 TeacherLink::send(const QHostAddress& pupil, quint8 code, const QString& text) {
    Outgoing* out = outgoingTo(classroom::plainAddress(pupil));
    if (!out) {
        qInfo().noquote() << QStringLiteral("teacher: too many computers, nothing sent to %1")
                                 .arg(pupil.toString());
        return 0;
    }
    const quint64 id = ++lastId_;
    // The queue's number is the key, because `finished` reports that one. lastId_ is raised before
    // use, so an accepted record is never numbered 0, which means refused.
    out->ids.insert(out->queue->send(classroom::plainAddress(pupil), settings_.pupilTcpPort,
                                     classroom::encodeRecord(code, text)),
                    id);
    return id;
}

// Entries stay for the life of the link, so kMaxComputers counts every computer ever sent to. The
// pointer leads into the hash and must not be kept past the next insertion.
TeacherLink::Outgoing* TeacherLink::outgoingTo(const QHostAddress& pupil) {
    const QString key = pupil.toString();
    if (auto it = outgoing_.find(key); it != outgoing_.end()) return &*it;
    if (outgoing_.size() >= kMaxComputers) return nullptr;
    Outgoing out{new classroom::ReportQueue(settings_.sendTimeoutMs, this), {}};
    connect(out.queue, &classroom::ReportQueue::finished, this,
            [this, key, pupil](quint64 queueId, bool delivered) {
                const auto it = outgoing_.find(key);
                if (it == outgoing_.end()) return;
                // take() also removes the pair; a number that is not there gives 0 and is not
                // reported.
                const quint64 id = it->ids.take(queueId);
                if (id) emit sent(id, pupil, delivered);
            });
    return &*outgoing_.insert(key, out);
}

void TeacherLink::broadcast(const QByteArray& datagram) {
    if (settings_.broadcastAddress.isNull()) return;
    broadcaster_.writeDatagram(datagram, settings_.broadcastAddress, settings_.pupilUdpPort);
}

void feedModel(TeacherLink* link, ClassModel* model) {
    QObject::connect(link, &TeacherLink::pupilRecord, model,
                     [model](const QHostAddress& pupil, const classroom::Record& record) {
                         model->apply(pupil, record);
                     });
    QObject::connect(link, &TeacherLink::pupilHello, model, &ClassModel::pupilSeen);
    QObject::connect(link, &TeacherLink::sent, model,
                     [model](quint64, const QHostAddress& pupil, bool delivered) {
                         if (!delivered) model->noAnswer(pupil);
                     });
}

}  // namespace tavolin::teacher
