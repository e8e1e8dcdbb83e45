#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>

#include "classroom/classroomsettings.h"
#include "classroom/record.h"
#include "classroom/recordserver.h"
#include "classroom/reportqueue.h"

namespace tavolin::teacher {

// The teacher's end of the classroom link, speaking the pupils' records: it
// hears the pupils' "clnhello" and answers each pupil with a code '3' record,
// announces itself with "srvhello", takes the pupils' reports, sends messages
// (code '5') and ends the link (code '4', then "srvbye"). Nothing it sends
// makes the caller wait: each computer has a queue of its own, sent in the
// background in order, so a computer that does not answer holds up no other.
class TeacherLink : public QObject {
    Q_OBJECT

  public:
    explicit TeacherLink(const classroom::ClassroomSettings& settings, QObject* parent = nullptr);
    ~TeacherLink() override;

    // Opens the reports server and the "clnhello" listener.
    bool start(QString* error = nullptr);
    void stop();

    // "srvhello" to every pupil's program on the broadcast address.
    void announce();
    // Code '3' to one pupil: the teacher's computer is here. Each send is
    // queued and numbered (0: refused, too many computers); `sent` tells how
    // it went.
    quint64 greet(const QHostAddress& pupil);
    // Code '5': a message the pupil sees in a window.
    quint64 sendMessage(const QHostAddress& pupil, const QString& text);
    // Code '4' to each pupil, then "srvbye" to all (a little later, so that
    // a pupil who got the record has read it before the datagram).
    void endLink(const QList<QHostAddress>& pupils);

    quint16 tcpPort() const { return records_.port(); }
    quint16 udpPort() const { return udp_.localPort(); }
    const classroom::RecordServer& records() const { return records_; }
    // Records on their way to the pupils' computers.
    int waiting() const;

    // A class at once: how many connections the reports server takes from
    // one computer and in all.
    static constexpr int kRecordsPerComputer = 64;
    static constexpr int kRecordsInAll = 512;
    static constexpr int kMaxComputers = 256;

  signals:
    // A pupil's report (codes 1, 2, 3, 5, 6, 7).
    void pupilRecord(const QHostAddress& pupil, const tavolin::classroom::Record& record);
    // A pupil's program started and was greeted.
    void pupilHello(const QHostAddress& pupil);
    // The record numbered `id` reached the pupil's computer, or did not.
    void sent(quint64 id, const QHostAddress& pupil, bool delivered);

  private:
    void readDatagrams();
    quint64 send(const QHostAddress& pupil, quint8 code, const QString& text);
    void broadcast(const QByteArray& datagram);

    struct Outgoing {
        classroom::ReportQueue* queue = nullptr;
        QHash<quint64, quint64> ids;  // the queue's numbers to the link's
    };
    Outgoing* outgoingTo(const QHostAddress& pupil);

    classroom::ClassroomSettings settings_;
    classroom::RecordServer records_;
    QUdpSocket udp_;
    QUdpSocket broadcaster_;
    // A pupil says hello several times in a row; it is greeted once.
    QHash<QString, qint64> lastHello_;
    QElapsedTimer clock_;
    QHash<QString, Outgoing> outgoing_;
    quint64 lastId_ = 0;
};

class ClassModel;

// Everything the link hears goes into the model of the class.
void feedModel(TeacherLink* link, ClassModel* model);

}  // namespace tavolin::teacher
