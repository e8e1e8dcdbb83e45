/*
 * Joins a TCP server for the pupils' records with UDP sockets for greetings and broadcasts.
 * Incoming records are passed on as pupilRecord, and a "clnhello" is answered and then reported as
 * pupilHello; feedModel() ties both signals to the class model. Outgoing records share send(), and
 * broadcasts use a socket of their own that stop() does not close.
 */
#include "teacherlink.h"

#include <QNetworkDatagram>
#include <QTimer>

#include "classmodel.h"

namespace tavolin::teacher {
namespace {

constexpr qint64 kHelloBurstMs = 1000;
constexpr int kByeDelayMs = 250;
constexpr qint64 kMaxDatagram = 512;

}  // namespace

TeacherLink::TeacherLink(const classroom::ClassroomSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings), records_(settings.readTimeoutMs) {
    connect(&records_, &classroom::RecordServer::recordReceived, this, &TeacherLink::pupilRecord);
    connect(&udp_, &QUdpSocket::readyRead, this, &TeacherLink::readDatagrams);
    clock_.start();
}

TeacherLink::~TeacherLink() {
    stop();
}

bool TeacherLink::start(QString* error) {
    // Closing first lets start() be called again on a running link.
    stop();
    if (!records_.listen(settings_.tcpListenAddress, settings_.teacherTcpPort, error)) return false;
    if (!udp_.bind(QHostAddress::AnyIPv4, settings_.teacherUdpPort)) {
        if (error) *error = udp_.errorString();
        // A failed start leaves no half-open link: without the UDP port the record server is
        // closed too.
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

bool TeacherLink::greet(const QHostAddress& pupil) {
    return send(pupil, classroom::kTeacherHereCode, QString());
}

bool TeacherLink::sendMessage(const QHostAddress& pupil, const QString& text) {
    return send(pupil, classroom::kMessageCode, text);
}

void TeacherLink::endLink(const QList<QHostAddress>& pupils) {
    for (const QHostAddress& pupil : pupils)
        send(pupil, classroom::kLinkEndCode, QString());
    // With this object as the timer's context, the broadcast is dropped if the link is destroyed
    // before the delay ends.
    QTimer::singleShot(kByeDelayMs, this, [this] { broadcast(QByteArrayLiteral("srvbye")); });
}

void TeacherLink::readDatagrams() {
    // One readyRead may stand for several datagrams, so the queue is emptied here.
    while (udp_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp_.receiveDatagram(kMaxDatagram);
        // Only the beginning is compared, so a greeting with more bytes after it still counts.
        if (!datagram.isValid() || !datagram.data().startsWith("clnhello")) continue;
        const QHostAddress pupil = classroom::plainAddress(datagram.senderAddress());
        const QString key = pupil.toString();
        const qint64 now = clock_.elapsed();
        const auto last = lastHello_.constFind(key);
        // The time is stored only for an answered hello, so skipped ones do not prolong the pause.
        // Hellos at 0, 300, 600 and 1100 ms are answered at 0 and 1100.
        if (last != lastHello_.constEnd() && now - *last < kHelloBurstMs) continue;
        lastHello_.insert(key, now);
        greet(pupil);
        emit pupilHello(pupil);
    }
}

bool TeacherLink::send(const QHostAddress& pupil, quint8 code, const QString& text) {
    return classroom::sendRecord(pupil, settings_.pupilTcpPort, classroom::encodeRecord(code, text),
                                 settings_.sendTimeoutMs);
}

void TeacherLink::broadcast(const QByteArray& datagram) {
    // A null broadcast address turns broadcasts off without an error.
    if (settings_.broadcastAddress.isNull()) return;
    broadcaster_.writeDatagram(datagram, settings_.broadcastAddress, settings_.pupilUdpPort);
}

void feedModel(TeacherLink* link, ClassModel* model) {
    QObject::connect(link, &TeacherLink::pupilRecord, model,
                     [model](const QHostAddress& pupil, const classroom::Record& record) {
                         // The arrival time is left to apply()'s default, the moment of this call.
                         model->apply(pupil, record);
                     });
    QObject::connect(link, &TeacherLink::pupilHello, model, &ClassModel::pupilSeen);
}

}  // namespace tavolin::teacher
