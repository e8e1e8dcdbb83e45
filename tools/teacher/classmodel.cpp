/*
 * Turns the records that arrive from pupils' computers into a list of pupils with their screens,
 * link states and grades. apply() picks the action by the record's code, and current_ maps a
 * computer's address to the row its reports go to. Several rows may share an address, because a
 * pupil who leaves stays listed, but only one of them is current. Rows are appended at the end and
 * removed only in signIn(), so a row index kept elsewhere must follow pupilRemoved.
 */
#include "classmodel.h"

#include <QStringList>
#include <algorithm>

#include "classroom/recordserver.h"

namespace tavolin::teacher {
namespace {

std::optional<int> number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The address must already have gone through plainAddress, so that storing and looking up use the
// same key.
QString keyOf(const QHostAddress& plain) {
    return plain.toString();
}

bool sameLogin(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool readable(QChar c) {
    if (!c.isPrint() || c == QChar::ReplacementCharacter) return false;
    switch (c.category()) {
        case QChar::Other_Format:
        case QChar::Other_PrivateUse:
        case QChar::Other_Surrogate:
        case QChar::Other_NotAssigned:
            return false;
        default:
            return true;
    }
}

QString hex(ushort code, int digits) {
    return QString::number(code, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// Any code other than kGradeCode is read as a control average, a bare number, so callers pass only
// the two grade codes. The average's number, topic and sub-part stay 0.
std::optional<GradeEntry> gradeOf(const classroom::Record& record) {
    if (record.code == classroom::kGradeCode) return parseGradeText(record.text);
    const auto average = number(record.text.trimmed());
    if (!average) return std::nullopt;
    GradeEntry entry;
    entry.kind = GradeEntry::Kind::ControlAverage;
    entry.grade = *average;
    return entry;
}

}  // namespace

// For example, "3/1/2/5/4/0:03:07/" gives control item 3 of sub-part 2, topic 5, with grade 4. The
// first five fields must be integers, but their ranges are not checked here.
std::optional<GradeEntry> parseGradeText(const QString& text) {
    const QStringList fields = text.split(QLatin1Char('/'));
    // Six fields and the empty one after the trailing slash.
    if (fields.size() < 6) return std::nullopt;
    const auto n = number(fields[0]), control = number(fields[1]), subPart = number(fields[2]),
               topic = number(fields[3]), grade = number(fields[4]);
    if (!n || !control || !subPart || !topic || !grade) return std::nullopt;
    GradeEntry entry;
    entry.kind = *control ? GradeEntry::Kind::ControlItem : GradeEntry::Kind::Exercise;
    entry.number = *n;
    entry.subPart = *subPart;
    entry.topic = *topic;
    entry.grade = *grade;
    entry.elapsed = fields[5].trimmed();
    return entry;
}

QString shownText(const QString& text, int limit) {
    QString shown;
    for (const QChar c : text) {
        if (shown.size() >= limit) {
            shown.truncate(limit);
            return shown + QChar(0x2026);
        }
        if (readable(c)) {
            shown += c;
        } else if (c.unicode() < 0x100) {
            shown += QStringLiteral("\\x") + hex(c.unicode(), 2);
        } else {
            shown += QStringLiteral("\\u") + hex(c.unicode(), 4);
        }
    }
    if (shown.size() > limit) return shown.left(limit) + QChar(0x2026);
    return shown;
}

QString shownLogin(const QString& login) {
    return login.isEmpty() ? QStringLiteral("(не вошёл)") : shownText(login, 32);
}

ClassModel::ClassModel(QObject* parent) : QObject(parent) {}

void ClassModel::pupilSeen(const QHostAddress& address) {
    const QHostAddress plain = classroom::plainAddress(address);
    const int row = current_.value(keyOf(plain), -1);
    // A program that restarts before anybody signed in keeps its row, along with any grades
    // already there.
    if (row >= 0 && pupils_[row].login.isEmpty()) {
        setLink(row, Pupil::Link::Linked);
        return;
    }
    // A program starts where another pupil was: that pupil has gone.
    if (row >= 0) leave(row);
    newRow(plain, {});
}

void ClassModel::apply(const QHostAddress& address, const classroom::Record& record,
                       const QDateTime& at) {
    const QHostAddress plain = classroom::plainAddress(address);
    switch (record.code) {
        case classroom::kHiCode:
            setLink(currentRow(plain), Pupil::Link::Linked);
            return;
        case classroom::kByeCode:
            // The lookup goes straight to current_, because currentRow() would list a new pupil
            // just to mark it as gone.
            if (const int row = current_.value(keyOf(plain), -1); row >= 0) leave(row);
            return;
        case classroom::kLoginCode:
            signIn(plain, record.text);
            return;
        case classroom::kScreenCode: {
            const int row = currentRow(plain);
            // The link is set directly rather than by setLink(), so that one signal covers both
            // fields and is sent even when the link was already Linked.
            pupils_[row].screen = record.text;
            pupils_[row].link = Pupil::Link::Linked;
            emit pupilChanged(row);
            return;
        }
        case classroom::kGradeCode:
        case classroom::kControlAverageCode:
            addGrade(plain, record, at);
            return;
        default:
            return;
    }
}

void ClassModel::linkEnded() {
    for (int row = 0; row < pupils_.size(); ++row) {
        // Pupils who left keep Left; marking them Ended would make present() true again and bring
        // them back into addresses().
        if (pupils_[row].present()) setLink(row, Pupil::Link::Ended);
    }
}

void ClassModel::noAnswer(const QHostAddress& address) {
    const int row = rowAt(address);
    // Only a Linked pupil is downgraded, so Ended and Left are not overwritten by a failed send.
    if (row >= 0 && pupils_[row].link == Pupil::Link::Linked) setLink(row, Pupil::Link::NoAnswer);
}

const Pupil* ClassModel::find(const QHostAddress& address) const {
    const int row = rowAt(address);
    return row >= 0 ? &pupils_[row] : nullptr;
}

// The row may belong to a pupil who has left, since leaving does not clear the entry in current_.
// Callers who need somebody present must check present().
int ClassModel::rowAt(const QHostAddress& address) const {
    return current_.value(keyOf(classroom::plainAddress(address)), -1);
}

QList<QHostAddress> ClassModel::addresses() const {
    QList<QHostAddress> all;
    for (int row = 0; row < pupils_.size(); ++row) {
        const Pupil& pupil = pupils_[row];
        if (pupil.present() && current_.value(keyOf(pupil.address), -1) == row)
            all.append(pupil.address);
    }
    return all;
}

int ClassModel::linkedCount() const {
    return static_cast<int>(std::count_if(pupils_.cbegin(), pupils_.cend(), [](const Pupil& p) {
        return p.link == Pupil::Link::Linked;
    }));
}

// The row of the program at the computer now; a new one when the pupil seen
// there last has gone.
int ClassModel::currentRow(const QHostAddress& plain) {
    const int row = current_.value(keyOf(plain), -1);
    if (row >= 0 && pupils_[row].present()) return row;
    // A nameless row without grades holds no results worth keeping apart, so it is used again. It
    // may still be marked Left; the callers set it to Linked.
    if (row >= 0 && pupils_[row].login.isEmpty() && pupils_[row].grades.isEmpty()) return row;
    return newRow(plain, {});
}

int ClassModel::newRow(const QHostAddress& plain, const QString& login) {
    pupils_.append(Pupil{plain, login, {}, Pupil::Link::Linked, {}});
    const int row = static_cast<int>(pupils_.size()) - 1;
    current_.insert(keyOf(plain), row);
    emit pupilChanged(row);
    return row;
}

// Sorts a login into three cases: the same pupil again, a pupil new to this computer, or one who
// was here before and gets the old row back with its grades. Logins are compared without regard to
// case.
void ClassModel::signIn(const QHostAddress& plain, const QString& login) {
    const int row = current_.value(keyOf(plain), -1);
    if (row >= 0 && sameLogin(pupils_[row].login, login)) {
        const Pupil& pupil = pupils_[row];
        // An empty login matches a nameless row, but if that row was left and has grades, the next
        // unnamed user gets a row of their own.
        if (!login.isEmpty() || pupil.present() || pupil.grades.isEmpty()) {
            setLink(row, Pupil::Link::Linked);
            return;
        }
    }
    // Somebody else is at the computer now (or nobody, for an empty login).
    const bool unused = row >= 0 && pupils_[row].login.isEmpty() && pupils_[row].grades.isEmpty();
    if (row >= 0 && !unused) leave(row);
    if (login.isEmpty()) {
        if (!unused) newRow(plain, {});
        return;
    }
    int returning = -1;
    for (int r = 0; r < pupils_.size(); ++r) {
        // The address must match too, so the same login at another computer is a separate pupil.
        if (pupils_[r].address.isEqual(plain) && sameLogin(pupils_[r].login, login)) returning = r;
    }
    // The placeholder row takes the name in place, so the first sign-in after a program starts
    // adds no second row.
    if (returning < 0 && unused) {
        pupils_[row].login = login;
        pupils_[row].link = Pupil::Link::Linked;
        emit pupilChanged(row);
    } else if (returning < 0) {
        newRow(plain, login);
    } else {
        if (unused) {
            pupils_.removeAt(row);
            // Removing a row shifts those after it, so the stored indexes must shift too: with row
            // 2 gone, an entry of 5 becomes 4. The entry for this address still holds the removed
            // row's number until the insert below replaces it.
            for (auto it = current_.begin(); it != current_.end(); ++it) {
                if (*it > row) --*it;
            }
            if (returning > row) --returning;
            emit pupilRemoved(row);
        }
        current_.insert(keyOf(plain), returning);
        setLink(returning, Pupil::Link::Linked);
    }
}

void ClassModel::leave(int row) {
    setLink(row, Pupil::Link::Left);
}

void ClassModel::setLink(int row, Pupil::Link link) {
    // Repeated reports in the same state send no signal.
    if (pupils_[row].link == link) return;
    pupils_[row].link = link;
    emit pupilChanged(row);
}

void ClassModel::addGrade(const QHostAddress& plain, const classroom::Record& record,
                          const QDateTime& at) {
    std::optional<GradeEntry> entry = gradeOf(record);
    if (!entry) return;  // not a grade the console can read
    entry->at = at;
    const int row = currentRow(plain);
    // The grade is stored before either signal goes out, so a listener to gradeAdded finds it last
    // in the row's list. gradeAdded is sent even when the link state did not change.
    pupils_[row].grades.append(*entry);
    setLink(row, Pupil::Link::Linked);
    emit gradeAdded(row);
}

}  // namespace tavolin::teacher
