#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace tavolin {

// A file that programs on several computers may rewrite at once: a table of
// results in a course folder that a class shares. One update holds a lock on
// the companion file "<file>.lock" in the same folder while it reads the file
// again, lets the caller merge its change into what stands there now, and
// writes the merged bytes beside the file and renames them into place. So no
// program writes back a table read before another program stored into it.
class SharedFileUpdate {
  public:
    enum class Result {
        Stored,      // the merged bytes are in place (or the merge wanted no change)
        Busy,        // another program held the lock longer than the wait
        Unreadable,  // the file is there but cannot be read
        Unwritable,  // the lock cannot be taken
        Refused,     // the file cannot be written where it stands (a link, a store, a
                     // folder that cannot be written): lastError() says why, for the pupil
    };

    // The file's bytes as they stand (nullopt when there is no file yet) to
    // the bytes to store; nullopt stores nothing.
    using Merge = std::function<std::optional<QByteArray>(const std::optional<QByteArray>& now)>;

    static constexpr int kDefaultWaitMs = 3000;

    explicit SharedFileUpdate(QString file, int waitMs = kDefaultWaitMs);

    Result apply(const Merge& merge);
    // Why the last apply() did not store, for the log; shown to a pupil only
    // after Refused, when it is in the course's words.
    QString lastError() const { return lastError_; }

    static QString lockFileName(const QString& file);

  private:
    Result readNow(std::optional<QByteArray>* now);
    Result write(const QByteArray& bytes);

    QString file_;
    int waitMs_;
    QString lastError_;
};

}  // namespace tavolin
