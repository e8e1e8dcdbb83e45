/*
 * Runs the pupil's side of the link as a small set of flags driven by socket events. Start() opens
 * the datagram listener and the records server and announces the pupil; the teacher then shows
 * itself by datagram or by record, and both ways lead through setTeacher() and
 * setTeacherConnected(). SendReport() passes records to the queue just while the connected flag is
 * up, so the address and flag must be set before a reply is sent. The setters emit their signals
 * on real changes alone.
 */
#include "classroom/classroomlink.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTimer>

namespace tavolin::classroom {
namespace {

constexpr int kHelloRepeatMs = 100;
// Discovery datagrams are a handful of letters; anything longer is cut here.
constexpr qint64 kMaxDatagram = 512;

}  // namespace

ClassroomLink::ClassroomLink(const ClassroomSettings& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      records_(settings.readTimeoutMs),
      reports_(settings.sendTimeoutMs) {
    // The classroom is the local network: no proxy lookup.
    udp_.setProxy(QNetworkProxy::NoProxy);
    broadcaster_.setProxy(QNetworkProxy::NoProxy);
    connect(&udp_, &QUdpSocket::readyRead, this, &ClassroomLink::readDatagrams);
    connect(&records_, &RecordServer::recordReceived, this, &ClassroomLink::handleRecord);
}

ClassroomLink::~ClassroomLink() {
    Stop();
}

// May be called again to restart the link. The connected flag is cleared, but the last teacher's
// address, the login and the signed-in flag are kept.
bool ClassroomLink::Start(QString* error) {
    Stop();
    setTeacherConnected(false);
    // Only the any-address hears a broadcast.
    if (!udp_.bind(QHostAddress::AnyIPv4, settings_.pupilUdpPort)) {
        if (error) *error = udp_.errorString();
        udp_.close();
        return false;
    }
    if (!records_.listen(settings_.tcpListenAddress, settings_.pupilTcpPort, error)) {
        // Without the records server the link is not usable, so the listener opened above is
        // closed again and no port stays taken.
        udp_.close();
        return false;
    }
    active_ = true;
    broadcastHello();
    broadcastHello();
    QTimer::singleShot(kHelloRepeatMs, this, [this] {
        // Stop() may have been called within these 100 ms; the repeat must then stay silent.
        if (!active_) return;
        broadcastHello();
        broadcastHello();
    });
    return true;
}

// Emits no signal and leaves the connected flag and the teacher's address as they are; the flag is
// cleared by the next Start(). Queued reports are not waited for here: that is flushReports().
void ClassroomLink::Stop() {
    active_ = false;
    records_.close();
    udp_.close();
}

void ClassroomLink::broadcastHello() {
    if (settings_.broadcastAddress.isNull()) return;
    // Errors of the announcement are of no consequence: the teacher may also
    // announce itself.
    broadcaster_.writeDatagram(QByteArrayLiteral("clnhello"), settings_.broadcastAddress,
                               settings_.teacherUdpPort);
}

bool ClassroomLink::SendReport(const QString& text, quint8 code) {
    if (!teacherConnected_) return false;
    reports_.send(teacher_, settings_.teacherTcpPort, encodeRecord(code, text));
    return true;
}

void ClassroomLink::flushReports() {
    reports_.flush(settings_.sendTimeoutMs);
}

// The login is stored and the flag raised even with no teacher connected. The result is then
// false, and the login goes out when a teacher says "srvhello".
bool ClassroomLink::signIn(const QString& login) {
    currentLogin_ = login;
    const bool sent = SendReport(login, kLoginCode);
    setSignedIn(true);
    return sent;
}

QString ClassroomLink::teacherAddress() const {
    return teacher_.isNull() ? QString() : teacher_.toString();
}

void ClassroomLink::setSignedIn(bool signedIn) {
    if (signedIn_ == signedIn) return;
    signedIn_ = signedIn;
    emit signedInChanged(signedIn);
}

void ClassroomLink::readDatagrams() {
    // The socket does not signal again while datagrams wait unread, so all pending ones must be
    // taken now.
    while (udp_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp_.receiveDatagram(kMaxDatagram);
        if (datagram.isValid()) handleDatagram(datagram.data(), datagram.senderAddress());
    }
}

void ClassroomLink::handleDatagram(const QByteArray& data, const QHostAddress& sender) {
    if (data.startsWith("srvhello")) {
        setTeacher(sender);
        setTeacherConnected(true);
        // Has to follow the two setters: SendReport() refuses while the flag is down and sends to
        // teacher_.
        SendReport(QStringLiteral("hi"), kHiCode);
        SendReport(currentLogin_, kLoginCode);
    } else if (data.startsWith("srvbye")) {
        // A goodbye counts only from the connected teacher's own address; from another computer it
        // is ignored.
        if (teacherConnected_ && fromTeacher(sender)) endLink();
    }
}

void ClassroomLink::handleRecord(const QHostAddress& peer, const Record& record) {
    switch (record.code) {
        case kTeacherHereCode:
            setTeacher(peer);
            setTeacherConnected(true);
            if (!signedIn_) SendReport(currentLogin_, kLoginCode);
            break;
        case kLinkEndCode:
            if (!teacherConnected_ || !fromTeacher(peer)) return;
            // Ending by record also signs the pupil out, while "srvbye" ends the link and leaves
            // the pupil signed in.
            setSignedIn(false);
            endLink();
            break;
        case kMessageCode:
            if (teacherConnected_ && !fromTeacher(peer)) return;
            emit teacherMessage(record.text);
            break;
        default:
            break;
    }
}

bool ClassroomLink::fromTeacher(const QHostAddress& peer) const {
    // teacher_ is stored in the form plainAddress() gives, so the peer must be brought to that
    // form too before they are compared.
    return plainAddress(peer).isEqual(teacher_);
}

void ClassroomLink::setTeacher(const QHostAddress& address) {
    const QHostAddress plain = plainAddress(address);
    // The same teacher announcing itself again changes nothing, so no signal is repeated.
    if (plain.isEqual(teacher_)) return;
    teacher_ = plain;
    records_.setPreferredPeer(plain);
    emit teacherAddressChanged(teacherAddress());
}

void ClassroomLink::setTeacherConnected(bool connected) {
    if (teacherConnected_ == connected) return;
    teacherConnected_ = connected;
    emit teacherConnectedChanged(connected);
}

// The flag drops before linkEnded() is emitted, so its slots already see the link as down. The
// teacher's address is kept.
void ClassroomLink::endLink() {
    setTeacherConnected(false);
    emit linkEnded();
}

QString linkLostMessage() {
    return QStringLiteral("Багшын компьютертай холбоо таһарба");
}

QString linkLostCaption() {
    return QStringLiteral("Анхаралтай");
}

QString networkUnavailableMessage() {
    return QStringLiteral("Сетевые возможности программы недоступны.");
}

}  // namespace tavolin::classroom
