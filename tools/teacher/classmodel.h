#pragma once

#include <QDateTime>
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

struct Pupil {
    QHostAddress address;
    QString login;
    QString screen;       // the last screen entered
    bool present = true;  // false after the pupil's program said "bye"
    QList<GradeEntry> grades;
};

// The pupils of the session, each known by the address of its computer, and
// what they reported. No widget: the console's window shows it.
class ClassModel : public QObject {
    Q_OBJECT

  public:
    explicit ClassModel(QObject* parent = nullptr);

    // A pupil's program said hello (it is listed even before it signs in).
    void pupilSeen(const QHostAddress& address);
    // A report of a pupil's program; `at` is when it arrived.
    void apply(const QHostAddress& address, const classroom::Record& record,
               const QDateTime& at = QDateTime::currentDateTime());

    const QList<Pupil>& pupils() const { return pupils_; }
    const Pupil* find(const QHostAddress& address) const;
    QList<QHostAddress> addresses() const;

  signals:
    // The pupil in `row` changed (a new row when it was not there before).
    void pupilChanged(int row);
    void gradeAdded(int row);

  private:
    int rowOf(const QHostAddress& address);

    QList<Pupil> pupils_;
};

}  // namespace tavolin::teacher
