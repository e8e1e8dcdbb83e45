#pragma once

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "classroom/record.h"

namespace tavolin::teacher {

// One grade as a pupil's program reported it.
struct GradeEntry {
    enum class Kind { Exercise, ControlItem, ControlAverage };
    QDateTime at;  // when it arrived
    Kind kind = Kind::Exercise;
    int number = 0;  // the item's place in the run (0 for an average)
    int subPart = 0;
    int topic = 0;
    int grade = 0;
    QString elapsed;  // as the pupil sent it, e.g. "0:03:07"
};

// Reads "n/control/sub-part/topic/grade/elapsed/"; nullopt when it is not that.
std::optional<GradeEntry> parseGradeText(const QString& text);

// A pupil is who signed in at a computer: the login at an address. Before
// anybody signs in, the program at the address is listed with an empty login.
struct Pupil {
    enum class Link {
        Linked,    // the pupil's program reports to the console
        NoAnswer,  // the console's last record did not reach the program
        Ended,     // the teacher ended the link
        Left,      // the program said "bye", or another pupil took the computer
    };
    QHostAddress address;
    QString login;
    QString screen;  // the last screen entered
    Link link = Link::Linked;
    QList<GradeEntry> grades;

    bool present() const { return link != Link::Left; }
};

// The pupils of the lesson and what they reported. Every pupil seen stays in
// the list; a report from a computer goes to the pupil signed in there when
// it came. No widget: the console's window shows it.
class ClassModel : public QObject {
    Q_OBJECT

  public:
    explicit ClassModel(QObject* parent = nullptr);

    // A pupil's program started ("clnhello"): nobody is signed in there yet.
    void pupilSeen(const QHostAddress& address);
    // A report of a pupil's program; `at` is when it arrived.
    void apply(const QHostAddress& address, const classroom::Record& record,
               const QDateTime& at = QDateTime::currentDateTime());
    // The teacher ended the link with every pupil.
    void linkEnded();
    // A record of the console did not reach the program at `address`.
    void noAnswer(const QHostAddress& address);

    const QList<Pupil>& pupils() const { return pupils_; }
    // The pupil at the computer now (null when none was seen there).
    const Pupil* find(const QHostAddress& address) const;
    int rowAt(const QHostAddress& address) const;
    // The computers whose pupil has not left, once each.
    QList<QHostAddress> addresses() const;
    int linkedCount() const;

  signals:
    // The pupil in `row` changed (a new row when it was not there before).
    void pupilChanged(int row);
    // The row went: a program nobody signed in to, taken over by a pupil seen before.
    void pupilRemoved(int row);
    void gradeAdded(int row);

  private:
    int currentRow(const QHostAddress& plain);
    int newRow(const QHostAddress& plain, const QString& login);
    void signIn(const QHostAddress& plain, const QString& login);
    void leave(int row);
    void setLink(int row, Pupil::Link link);
    void addGrade(const QHostAddress& plain, const classroom::Record& record, const QDateTime& at);

    QList<Pupil> pupils_;
    // The row of the pupil at each computer now, by its address.
    QHash<QString, int> current_;
};

// The text as the console shows it: characters that are no readable letters
// escaped (\xHH), at most `limit` characters, then "…".
QString shownText(const QString& text, int limit);
// A login as the console shows it; "(не вошёл)" for nobody signed in.
QString shownLogin(const QString& login);

}  // namespace tavolin::teacher
