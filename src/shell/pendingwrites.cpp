/*
 * Writes register changes to the current record and keeps those that a lock or an absent server
 * held back. store() first retries the queue, then writes the new change, so a pupil's changes
 * reach a field in the order they were made. A change carries a function instead of a finished
 * value; it runs on what the field holds at the time of the write. retryBeforeLeaving() tries once
 * more and turns what remains into a message for the pupil.
 */
#include "shell/pendingwrites.h"

#include <QDir>

#include "platform/datafolder.h"
#include "shell/registerlocation.h"

namespace tavolin {
namespace {

const QString kLogin = QStringLiteral("login");

// When asString clears ok, the record matches nobody and the waiting changes stay untouched.
bool onRecordOf(const TableDataset& usr, const QString& login) {
    bool ok = false;
    const QString current = usr.asString(kLogin, &ok);
    return ok && current == login;
}

// A lock or a server away passes; anything else stays as it is.
bool worthWaiting(TableDataset::Failure failure) {
    return failure == TableDataset::Failure::Busy || failure == TableDataset::Failure::Unreachable;
}

}  // namespace

bool PendingWrites::apply(TableDataset& usr, const RegisterChange& change) {
    return usr.updateField(change.field, [&change](const QVariant& stored) {
        // A null field reaches the change as an empty string.
        return QVariant(change.apply(stored.isNull() ? QString() : stored.toString()));
    });
}

PendingWrites::Result PendingWrites::store(TableDataset& usr, const RegisterChange& change) {
    if (!retry(usr)) {
        // Still locked: this change queues behind the others, keeping their order.
        waiting_.append(change);
        return Result::Waiting;
    }
    // retry() compares logins but this write does not: the caller must have usr on the record of
    // change.login.
    if (apply(usr, change)) return Result::Stored;
    // Only Busy and Unreachable queue the change. With DiskFull, say, the caller gets Failed and
    // the change is not kept.
    if (!worthWaiting(usr.lastFailure())) return Result::Failed;
    waiting_.append(change);
    return Result::Waiting;
}

bool PendingWrites::retry(TableDataset& usr) {
    bool held = false;
    // With A1, B1, A2 waiting and A's record current, a failed A1 leaves all three and gives
    // false. If A1 and A2 succeed, B1 alone remains and the result is still true, since it speaks
    // for the current pupil only.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // Once one is held back, the later ones wait too, so none overtakes it.
        if (!held && onRecordOf(usr, it->login)) {
            if (apply(usr, *it)) {
                // erase() gives the iterator to the next change, so the increment below must be
                // skipped.
                it = waiting_.erase(it);
                continue;
            }
            held = true;
        }
        ++it;
    }
    return !held;
}

PendingWrites& pendingWrites() {
    static PendingWrites queue;
    return queue;
}

namespace {

// What registerTroubleText says on a register server, which has no file to name.
QString serverTroubleText(TableDataset::Failure failure) {
    switch (failure) {
        case TableDataset::Failure::Busy:
            return QStringLiteral("запись ученика на сервере реестра занята другой программой.");
        case TableDataset::Failure::ReadOnly:
            return QStringLiteral("сервер реестра учеников не разрешает запись.");
        case TableDataset::Failure::Refused:
            return QStringLiteral("сервер реестра учеников не принял пароль программы.");
        case TableDataset::Failure::Unreachable:
            return QStringLiteral("сервер реестра учеников не отвечает.");
        default:
            return QStringLiteral("сервер реестра учеников не смог сохранить запись.");
    }
}

}  // namespace

QString registerTroubleText(TableDataset::Failure failure) {
    // The server case comes first because the texts below name the file usr.
    if (RegisterLocation::current().onServer()) return serverTroubleText(failure);
    switch (failure) {
        case TableDataset::Failure::Busy:
            return QStringLiteral("файл usr занят другой программой.");
        case TableDataset::Failure::ReadOnly:
            // An installed course: the register is written in the data folder.
            if (DataFolder::current().apart())
                return QStringLiteral(
                           "файл usr в папке данных %1 нельзя записать (папку данных "
                           "задают --data ПАПКА или TAVOLIN_DATA).")
                    .arg(QDir::toNativeSeparators(DataFolder::current().given()));
            return QStringLiteral("файл usr открыт только для чтения, в него нельзя записать.");
        case TableDataset::Failure::Damaged:
            return QStringLiteral("файл usr поврежден.");
        case TableDataset::Failure::Missing:
            return QStringLiteral("файл usr не найден: его удалили или переместили.");
        case TableDataset::Failure::DiskFull:
            return QStringLiteral("диск заполнен.");
        case TableDataset::Failure::OldFormat:
            return QStringLiteral(
                "файл usr записан старой программой курса, его надо перенести "
                "программой tavolin-import.");
        case TableDataset::Failure::Unreachable:
            return QStringLiteral("сервер реестра учеников не отвечает.");
        case TableDataset::Failure::Refused:
            return QStringLiteral("сервер реестра учеников не принял пароль программы.");
        case TableDataset::Failure::Taken:
        case TableDataset::Failure::None:
        case TableDataset::Failure::Other:
            break;
    }
    return QStringLiteral("файл usr не удалось записать.");
}

QString retryBeforeLeaving(TableDataset& usr) {
    PendingWrites& queue = pendingWrites();
    // retry() answers true even if another login's changes remain, so waiting() is checked too; a
    // closed dataset is not retried and leads straight to the message.
    if (queue.waiting() == 0 || (usr.isOpen() && queue.retry(usr) && queue.waiting() == 0))
        return {};
    return QStringLiteral("Не все результаты сохранены (%1): ").arg(queue.waiting()) +
           registerTroubleText(usr.lastFailure());
}

}  // namespace tavolin
