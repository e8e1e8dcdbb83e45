#include "greetings/sharedtable.h"

#include <QDebug>
#include <QFileInfo>

#include "platform/contentpaths.h"
#include "platform/datafolder.h"
#include "shell/messagewindow.h"

namespace tavolin::greetings {
namespace {

int lockWaitMs = SharedFileUpdate::kDefaultWaitMs;

QString fileName(const QString& file) {
    return QFileInfo(file).fileName();
}

// An installed course keeps its tables in the data folder: a table the
// course ships is taken there the first time it is used (read from the
// course while it cannot be), one it does not ship is made there.
std::optional<QString> placeOf(const QString& coursePath, QString* why) {
    const DataFolder& data = DataFolder::current();
    if (!data.apart()) return ContentPaths::current().resolveForWriting(coursePath, why);
    if (data.forReading(coursePath)) {
        const auto place = data.forStore(coursePath, why);
        if (!why->isEmpty())
            qWarning().noquote() << "result table" << coursePath << "read from the course:" << *why;
        return place;
    }
    return data.forWriting(coursePath, why);
}

}  // namespace

void SharedTable::setLockWait(int ms) {
    lockWaitMs = ms;
}

int SharedTable::lockWait() {
    return lockWaitMs;
}

std::optional<QString> SharedTable::file(const QString& coursePath, QString* error) {
    QString why;
    std::optional<QString> resolved = placeOf(coursePath, &why);
    if (!resolved || resolved->isEmpty()) {
        qWarning().noquote() << "result table" << coursePath << "has no place:" << why;
        if (error) *error = failureText(coursePath);
        return std::nullopt;
    }
    return resolved;
}

QString SharedTable::busyQuestion(const QString& file) {
    return QStringLiteral("Файл %1 занят другой программой. Сохранить результат ещё раз?")
        .arg(fileName(file));
}

QString SharedTable::failureText(const QString& file) {
    QString text =
        QStringLiteral("Файл %1 не удаётся записать: результат не сохранён.").arg(fileName(file));
    // An installed course: say which folder the administrator is to open.
    QString unwritable;
    const DataFolder& data = DataFolder::current();
    if (data.apart() && !data.forWriting(file, &unwritable)) text += u' ' + unwritable;
    return text;
}

SharedTable::Outcome SharedTable::store(const QString& file, const SharedFileUpdate::Merge& merge,
                                        QString* error) {
    SharedFileUpdate update(file, lockWaitMs);
    for (;;) {
        const SharedFileUpdate::Result result = update.apply(merge);
        if (result == SharedFileUpdate::Result::Stored) return Outcome::Stored;
        qWarning().noquote() << "result table" << file << "not stored:" << update.lastError();
        if (result == SharedFileUpdate::Result::Refused) {
            // What stands in the way, in the course's words, naming the file.
            if (error) *error = update.lastError() + QStringLiteral(" Результат не сохранён.");
            return Outcome::Failed;
        }
        if (result != SharedFileUpdate::Result::Busy) {
            if (error) *error = failureText(file);
            return Outcome::Failed;
        }
        if (ShowMsgWnd(busyQuestion(file), QStringLiteral("Анхаралтай!"), 3) != 1)
            return Outcome::Kept;
    }
}

}  // namespace tavolin::greetings
