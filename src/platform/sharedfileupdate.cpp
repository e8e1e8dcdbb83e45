#include "platform/sharedfileupdate.h"

#include <QFile>
#include <QLockFile>

#include "platform/coursefile.h"
#include "platform/safewrite.h"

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
    if (!QFile::exists(file_)) return Result::Stored;
    // A table of results is a few kilobytes; a larger file is not read.
    *now = coursefile::read(file_, coursefile::kTextLimit, &lastError_);
    return *now ? Result::Stored : Result::Unreadable;
}

// Beside the file and renamed into place through its folder, never through a
// link: a link or a store where the file should be is refused, nothing written.
SharedFileUpdate::Result SharedFileUpdate::write(const QByteArray& bytes) {
    return writeFileSafely(file_, bytes, &lastError_) ? Result::Stored : Result::Refused;
}

}  // namespace tavolin
