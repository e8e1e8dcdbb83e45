#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUdpSocket>

#include "classroom/classroomsettings.h"
#include "classroom/record.h"
#include "classroom/recordserver.h"
#include "classroom/reportqueue.h"

namespace tavolin::classroom {

// The pupil's end of the classroom link: finds the teacher's computer (both
// ways), reports to it and takes its messages. Event-driven on the thread that
// owns it. It keeps its own state (teacher connected, signed in, the teacher's
// address, the current login) and tells about every change by a signal, so
// that the program can mirror it in its shared values.
class ClassroomLink : public QObject {
    Q_OBJECT

  public:
    explicit ClassroomLink(const ClassroomSettings& settings, QObject* parent = nullptr);
    ~ClassroomLink() override;

    // Opens the datagram listener, then the records server, and announces the
    // pupil ("clnhello" twice, again twice 100 ms later). False, with the
    // reason, when a port cannot be opened; the link then stays off.
    bool Start(QString* error = nullptr);
    // Closes the records server, then the datagram listener.
    void Stop();
    bool isActive() const { return active_; }

    // One record to the teacher, only while a teacher is connected. It is
    // queued and sent in the background, in order, each within the send
    // timeout, so the caller never waits for the network; true when queued.
    bool SendReport(const QString& text, quint8 code);
    // Waits at most the send timeout for the queued reports (at the end).
    void flushReports();
    const ReportQueue& reports() const { return reports_; }

    // The pupil signed in: remembers the login, sets the signed-in flag and
    // announces the login (code 6). Returns whether the announcement went out.
    bool signIn(const QString& login);

    bool teacherConnected() const { return teacherConnected_; }
    bool signedIn() const { return signedIn_; }
    // The teacher's IP address as text (empty while none is known).
    QString teacherAddress() const;
    QString currentLogin() const { return currentLogin_; }
    void setCurrentLogin(const QString& login) { currentLogin_ = login; }
    void setSignedIn(bool signedIn);

    // The ports actually open (useful when the settings asked for port 0).
    quint16 udpPort() const { return udp_.localPort(); }
    quint16 tcpPort() const { return records_.port(); }
    const ClassroomSettings& settings() const { return settings_; }

  signals:
    void teacherConnectedChanged(bool connected);
    void signedInChanged(bool signedIn);
    void teacherAddressChanged(const QString& address);
    // The teacher ended the link while connected: the program tells the pupil
    // (linkLostMessage). Connect it queued when the slot opens a modal dialog.
    void linkEnded();
    // A message from the teacher, to be shown as plain text.
    void teacherMessage(const QString& text);

  private:
    void broadcastHello();
    void readDatagrams();
    void handleDatagram(const QByteArray& data, const QHostAddress& sender);
    void handleRecord(const QHostAddress& peer, const Record& record);
    bool fromTeacher(const QHostAddress& peer) const;
    void setTeacher(const QHostAddress& address);
    void setTeacherConnected(bool connected);
    void endLink();

    ClassroomSettings settings_;
    QUdpSocket udp_;
    QUdpSocket broadcaster_;
    RecordServer records_;
    ReportQueue reports_;
    QHostAddress teacher_;
    QString currentLogin_;
    bool teacherConnected_ = false;
    bool signedIn_ = false;
    bool active_ = false;
};

// What the pupil is told when the teacher ends the link, and its caption.
QString linkLostMessage();
QString linkLostCaption();
// What the program says once when the link cannot start.
QString networkUnavailableMessage();

}  // namespace tavolin::classroom
