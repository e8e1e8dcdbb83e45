#include "course/courseruns.h"

#include "exercises/resultfield.h"
#include "platform/tabledataset.h"

namespace tavolin {

QString resultFieldName(bool control, int subPart) {
    return (control ? QStringLiteral("c") : QStringLiteral("e")) + QString::number(subPart);
}

StoreOutcome storeResult(TableDataset& usr, bool signedIn, const ResultEntry& entry) {
    if (!signedIn || !usr.isOpen() || usr.recNo() == 0) return {StoreOutcome::Kind::NoPupil, {}};
    const QString field = resultFieldName(entry.control, entry.subPart);
    bool ok = false;
    const QString before = usr.asString(field, &ok);
    if (!ok) return {StoreOutcome::Kind::Failed, usr.lastError()};
    const QString after = ResultField::store(before, entry.topic, entry.number, entry.grade);
    if (!usr.edit() || !usr.setValue(field, after)) {
        const QString error = usr.lastError();
        usr.cancel();
        return {StoreOutcome::Kind::Failed, error};
    }
    if (!usr.post()) {
        const QString error = usr.lastError();
        usr.cancel();
        return {StoreOutcome::Kind::Failed, error};
    }
    return {StoreOutcome::Kind::Stored, {}};
}

QString notStoredMessage(const StoreOutcome& outcome) {
    switch (outcome.kind) {
        case StoreOutcome::Kind::Stored:
            return {};
        case StoreOutcome::Kind::NoPupil:
            return QStringLiteral("Дүн хадагалагдаагүй: та системэдэ ороогүй байна.");
        case StoreOutcome::Kind::Failed:
            return QStringLiteral("Дүн хадагалагдаагүй: ") + outcome.error;
    }
    return {};
}

void RunGrades::set(int index, int grade) {
    if (index < 0) return;
    while (grades_.size() <= index)
        grades_.append(-1);
    grades_[index] = grade;
}

void RunGrades::unset(int index) {
    if (index >= 0 && index < grades_.size()) grades_[index] = -1;
}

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
