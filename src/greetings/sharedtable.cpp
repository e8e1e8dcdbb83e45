#include "greetings/sharedtable.h"

#include <QDebug>
#include <QFileInfo>

#include "platform/contentpaths.h"
#include "shell/messagewindow.h"

namespace tavolin::greetings {
namespace {

int lockWaitMs = SharedFileUpdate::kDefaultWaitMs;

QString fileName(const QString& file) {
    return QFileInfo(file).fileName();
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
    std::optional<QString> resolved = ContentPaths::current().resolveForWriting(coursePath, &why);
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
    return QStringLiteral("Файл %1 не удаётся записать: результат не сохранён.")
        .arg(fileName(file));
}

SharedTable::Outcome SharedTable::store(const QString& file, const SharedFileUpdate::Merge& merge,
                                        QString* error) {
    SharedFileUpdate update(file, lockWaitMs);
    for (;;) {
        const SharedFileUpdate::Result result = update.apply(merge);
        if (result == SharedFileUpdate::Result::Stored) return Outcome::Stored;
        qWarning().noquote() << "result table" << file << "not stored:" << update.lastError();
        if (result != SharedFileUpdate::Result::Busy) {
            if (error) *error = failureText(file);
            return Outcome::Failed;
        }
        if (ShowMsgWnd(busyQuestion(file), QStringLiteral("Анхаралтай!"), 3) != 1)
            return Outcome::Kept;
    }
}

}  // namespace tavolin::greetings
