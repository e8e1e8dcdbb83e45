#include "platform/sharedfileupdate.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>

namespace tavolin {
namespace {

// A lock is held for one read and one write of a small file. A lock file
// older than this was left by a program that died on another computer
// (on this one, QLockFile sees that its process is gone).
constexpr int kStaleLockMs = 15000;

}  // namespace

SharedFileUpdate::SharedFileUpdate(QString file, int waitMs)
    : file_(std::move(file)), waitMs_(waitMs) {}

QString SharedFileUpdate::lockFileName(const QString& file) {
    return file + QStringLiteral(".lock");
}

SharedFileUpdate::Result SharedFileUpdate::apply(const Merge& merge) {
    lastError_.clear();
    QLockFile lock(lockFileName(file_));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(waitMs_)) {
        if (lock.error() == QLockFile::LockFailedError) {
            lastError_ = QStringLiteral("%1 is locked by another program").arg(file_);
            return Result::Busy;
        }
        lastError_ = QStringLiteral("%1 cannot be locked").arg(file_);
        return Result::Unwritable;
    }
    std::optional<QByteArray> now;
    const Result read = readNow(&now);
    if (read != Result::Stored) return read;
    const std::optional<QByteArray> merged = merge(now);
    if (!merged || merged == now) return Result::Stored;
    return write(*merged);
}

SharedFileUpdate::Result SharedFileUpdate::readNow(std::optional<QByteArray>* now) {
    QFile in(file_);
    if (!in.exists()) return Result::Stored;
    if (!in.open(QIODevice::ReadOnly)) {
        lastError_ = in.errorString();
        return Result::Unreadable;
    }
    *now = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        lastError_ = in.errorString();
        return Result::Unreadable;
    }
    return Result::Stored;
}

SharedFileUpdate::Result SharedFileUpdate::write(const QByteArray& bytes) {
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        lastError_ = out.errorString();
        return Result::Unwritable;
    }
    return Result::Stored;
}

}  // namespace tavolin
