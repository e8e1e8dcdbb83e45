#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavolin {

// A folder opened once for writing files in it. Every file is written beside
// its target, synced and renamed into place through this same opened folder,
// so that a folder or a link swapped in after the folder was opened cannot
// send the bytes elsewhere. A target that is a symbolic link, not a plain
// file, or one of the course's stores (data/usr, data/ex, data/dict) is
// refused and nothing is written.
//
// Refusals and failures come back in `error` as one sentence for the pupil,
// naming the file once.
class WriteFolder {
  public:
    // Opens the folder `path` (absolute, "/" separators). Inside the program
    // folder every component below the program folder is opened without
    // following a link; a folder elsewhere (one the pupil chose in a dialog)
    // may be reached through links, but is itself no link.
    static std::optional<WriteFolder> open(const QString& path, QString* error = nullptr);

    WriteFolder(WriteFolder&& other) noexcept;
    WriteFolder& operator=(WriteFolder&& other) noexcept;
    WriteFolder(const WriteFolder&) = delete;
    WriteFolder& operator=(const WriteFolder&) = delete;
    ~WriteFolder();

    QString path() const { return path_; }

    // Writes `bytes` as the file `name` of this folder, whole or not at all.
    bool write(const QString& name, const QByteArray& bytes, QString* error = nullptr) const;

    // For a change of several files made whole: each written beside first,
    // then all renamed. writeBeside() gives the name of the file beside; a
    // refused or failed moveIntoPlace() leaves it there for the caller to
    // finish or discard.
    std::optional<QString> writeBeside(const QString& name, const QByteArray& bytes,
                                       QString* error = nullptr) const;
    bool moveIntoPlace(const QString& besideName, const QString& name,
                       QString* error = nullptr) const;
    void discard(const QString& besideName) const;

    // Refuses (with the message) a target that must not be written: a link,
    // something other than a plain file, a store. A missing target is fine.
    bool mayWrite(const QString& name, QString* error = nullptr) const;

  private:
    WriteFolder(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    QString path_;
};

// Shorthand: opens the folder of `file` (an absolute path) and writes `bytes`
// as its last component.
bool writeFileSafely(const QString& file, const QByteArray& bytes, QString* error = nullptr);

}  // namespace tavolin
