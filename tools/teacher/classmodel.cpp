/*
 * Keeps the session's state: one row per computer address, updated from greetings and decoded
 * records. Both entry points go through rowOf(), which finds the row or appends one, and then emit
 * signals with that row number. Rows are never removed or reordered, so a row number stays valid
 * for the views that use it.
 */
#include "classmodel.h"

#include <QStringList>

#include "classroom/recordserver.h"

namespace tavolin::teacher {
namespace {

// Separates text that is no number from a real 0, which toInt() alone returns for both.
std::optional<int> number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::optional<GradeEntry> parseGradeText(const QString& text) {
    const QStringList fields = text.split(QLatin1Char('/'));
    // Six fields and the empty one after the trailing slash.
    if (fields.size() < 6) return std::nullopt;
    // "3/1/2/5/4/0:03:07/" reads as item 3, a control item, sub-part 2, topic 5, grade 4. One
    // unreadable number rejects the whole text, while parts after the sixth are ignored.
    const auto n = number(fields[0]), control = number(fields[1]), subPart = number(fields[2]),
               topic = number(fields[3]), grade = number(fields[4]);
    if (!n || !control || !subPart || !topic || !grade) return std::nullopt;
    GradeEntry entry;
    // Any non-zero flag means a control item.
    entry.kind = *control ? GradeEntry::Kind::ControlItem : GradeEntry::Kind::Exercise;
    entry.number = *n;
    entry.subPart = *subPart;
    entry.topic = *topic;
    entry.grade = *grade;
    entry.elapsed = fields[5].trimmed();
    return entry;
}

ClassModel::ClassModel(QObject* parent) : QObject(parent) {}

void ClassModel::pupilSeen(const QHostAddress& address) {
    const int row = rowOf(address);
    pupils_[row].present = true;
    emit pupilChanged(row);
}

void ClassModel::apply(const QHostAddress& address, const classroom::Record& record,
                       const QDateTime& at) {
    const int row = rowOf(address);
    // Taken only after rowOf(), because an append there may move the list's elements.
    Pupil& pupil = pupils_[row];
    switch (record.code) {
        case classroom::kHiCode:
            pupil.present = true;
            break;
        case classroom::kByeCode:
            pupil.present = false;
            break;
        case classroom::kLoginCode:
            pupil.present = true;
            // An empty login does not wipe out the one already known.
            if (!record.text.isEmpty()) pupil.login = record.text;
            break;
        case classroom::kScreenCode:
            pupil.screen = record.text;
            break;
        case classroom::kGradeCode:
        case classroom::kControlAverageCode: {
            std::optional<GradeEntry> entry;
            if (record.code == classroom::kGradeCode) {
                entry = parseGradeText(record.text);
            } else if (const auto average = number(record.text.trimmed())) {
                entry = GradeEntry{};
                entry->kind = GradeEntry::Kind::ControlAverage;
                entry->grade = *average;
            }
            if (!entry) return;  // not a grade the console can read
            entry->at = at;
            pupil.grades.append(*entry);
            // The grade is already appended when the signals go out, so a receiver of gradeAdded
            // finds it as the last of pupil.grades.
            emit pupilChanged(row);
            emit gradeAdded(row);
            return;
        }
        default:
            return;
    }
    emit pupilChanged(row);
}

// The pointer leads into pupils_ and may dangle once a new pupil is added; use it at once.
const Pupil* ClassModel::find(const QHostAddress& address) const {
    const QHostAddress plain = classroom::plainAddress(address);
    for (const Pupil& pupil : pupils_) {
        if (pupil.address.isEqual(plain)) return &pupil;
    }
    return nullptr;
}

QList<QHostAddress> ClassModel::addresses() const {
    QList<QHostAddress> all;
    for (const Pupil& pupil : pupils_)
        all.append(pupil.address);
    return all;
}

int ClassModel::rowOf(const QHostAddress& address) {
    // Stored and sought addresses both pass through plainAddress(), so they are compared in the
    // same form.
    const QHostAddress plain = classroom::plainAddress(address);
    for (int row = 0; row < pupils_.size(); ++row) {
        if (pupils_[row].address.isEqual(plain)) return row;
    }
    pupils_.append(Pupil{plain, {}, {}, true, {}});
    return static_cast<int>(pupils_.size()) - 1;
}

}  // namespace tavolin::teacher
