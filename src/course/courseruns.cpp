/*
 * Carries the grade of a checked item into the signed-in pupil's register record and words the
 * outcome for the pupil. storeResult() names the field and supplies a merge function,
 * storeChange() adds the login and passes the change to pendingWrites(), and notStoredMessage()
 * turns the outcome into text. RunGrades keeps the grades of a run in memory and has no tie to the
 * register.
 */
#include "course/courseruns.h"

#include <QDebug>

#include "exercises/resultfield.h"
#include "platform/tabledataset.h"
#include "shell/pendingwrites.h"

namespace tavolin {

QString resultFieldName(bool control, int subPart) {
    return (control ? QStringLiteral("c") : QStringLiteral("e")) + QString::number(subPart);
}

StoreOutcome storeChange(TableDataset& usr, bool signedIn, RegisterChange change) {
    // Without a current record there is no login to read, so this counts as nobody signed in and
    // no write is attempted.
    if (!signedIn || !usr.isOpen() || usr.recNo() == 0) return {StoreOutcome::Kind::NoPupil, {}};
    bool ok = false;
    // The login comes from the current record and replaces whatever the caller put in the change.
    // If it cannot be read, nothing is handed to pendingWrites().
    change.login = usr.asString(QStringLiteral("login"), &ok);
    if (!ok) return {StoreOutcome::Kind::Failed, usr.lastError(), usr.lastFailure()};
    switch (pendingWrites().store(usr, change)) {
        case PendingWrites::Result::Stored:
            return {StoreOutcome::Kind::Stored, {}};
        case PendingWrites::Result::Waiting:
            return {StoreOutcome::Kind::Waiting, usr.lastError(), usr.lastFailure()};
        case PendingWrites::Result::Failed:
            break;
    }
    return {StoreOutcome::Kind::Failed, usr.lastError(), usr.lastFailure()};
}

StoreOutcome storeResult(TableDataset& usr, bool signedIn, const ResultEntry& entry) {
    RegisterChange change;
    change.field = resultFieldName(entry.control, entry.subPart);
    // A function instead of a finished value, so that the grade is merged into the text the field
    // holds when the write happens. The entry is captured by value because a waiting change can
    // outlive this call.
    change.apply = [entry](const QString& before) {
        return ResultField::store(before, entry.topic, entry.number, entry.grade);
    };
    const StoreOutcome outcome = storeChange(usr, signedIn, change);
    // Said once the grade is committed: what an administrator (or a test
    // that stops the program at any moment) can hold the register to.
    if (outcome.stored()) {
        qInfo().noquote() << QStringLiteral("register: stored %1 topic %2 item %3 grade %4")
                                 .arg(change.field)
                                 .arg(entry.topic)
                                 .arg(entry.number)
                                 .arg(entry.grade);
    }
    return outcome;
}

QString notStoredMessage(const StoreOutcome& outcome) {
    const QString prefix = QStringLiteral("Дүн хадагалагдаагүй: ");
    switch (outcome.kind) {
        // An empty text means there is nothing to tell the pupil.
        case StoreOutcome::Kind::Stored:
            return {};
        case StoreOutcome::Kind::NoPupil:
            return prefix + QStringLiteral("та системэдэ ороогүй байна.");
        case StoreOutcome::Kind::Waiting:
            return prefix + registerTroubleText(outcome.failure) +
                   QStringLiteral(" Результат будет сохранен при следующей проверке.");
        case StoreOutcome::Kind::Failed:
            return prefix + registerTroubleText(outcome.failure);
    }
    return {};
}

// Gaps are filled with -1 so that each grade sits at its item's index: set(3, 5) on an empty run
// gives -1, -1, -1, 5. A second grade for the same item replaces the first.
void RunGrades::set(int index, int grade) {
    if (index < 0) return;
    while (grades_.size() <= index)
        grades_.append(-1);
    grades_[index] = grade;
}

// The slot is kept and only marked, because removing it would shift the grades of later items.
void RunGrades::unset(int index) {
    if (index >= 0 && index < grades_.size()) grades_[index] = -1;
}

// With -1, 4, -1, 5 stored, upTo(2) returns just 4. A `last` beyond the end stops at the last
// stored item, and a negative one gives an empty list.
QList<int> RunGrades::upTo(int last) const {
    QList<int> result;
    for (int i = 0; i <= last && i < grades_.size(); ++i)
        if (grades_.at(i) >= 0) result.append(grades_.at(i));
    return result;
}

QString unknownTypeMessage(int exType) {
    return QStringLiteral("Неизвестный тип упражнения: %1").arg(exType);
}

}  // namespace tavolin
