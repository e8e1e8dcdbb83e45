/*
 * Replaces files whole: the bytes go to a new file in the same folder, are flushed to disk, and
 * only then is that file renamed over the target. A WriteFolder holds the folder open, and the
 * checks, the writing and the rename work relative to that descriptor, so they stay in one folder
 * even if its path comes to mean another. mayWrite() runs before the writing and again before the
 * rename. On failure the functions return false or nullopt, with a message for the pupil in
 * `error` when the caller gave one.
 */
#include "platform/safewrite.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/contentpaths.h"
#include "platform/coursefile.h"

namespace tavolin {
namespace {

// Files that mayWrite() refuses to replace. They are matched by device and inode, so another
// spelling of the path or a hard link is recognised too.
const char* const kStores[] = {"./data/usr", "./data/ex", "./data/dict"};

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QByteArray local(const QString& name) {
    return QFile::encodeName(name);
}

// The file as the pupil knows it: below the program folder without it.
QString shownName(const QString& folder, const QString& name) {
    return coursefile::shownName(name.isEmpty() ? folder : folder + QLatin1Char('/') + name);
}

QString reason(int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("на диске нет места");
        case EACCES:
        case EPERM:
            return QStringLiteral("нет права записи");
        case EROFS:
            return QStringLiteral("диск открыт только для чтения");
        case ENOENT:
            return QStringLiteral("папка не найдена");
        default:
            return QStringLiteral("ошибка записи на диск");
    }
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isStore(const struct stat& target) {
    for (const char* store : kStores) {
        const auto file = ContentPaths::current().resolve(QString::fromLatin1(store));
        struct stat st {};
        // stat() follows links here, so a store that is itself a link is compared by the file it
        // leads to; one that is absent is skipped.
        if (file && ::stat(local(*file).constData(), &st) == 0 && sameFile(st, target)) return true;
    }
    return false;
}

int openBelow(int parent, const QByteArray& component) {
    return ::openat(parent, component.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder `path` inside the program folder `root`, every component below
// the root opened without following a link; -1 with errno set otherwise.
int openWithin(const QString& root, const QString& path) {
    int fd = ::open(local(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // `path` must begin with `root`: with "/opt/course" and "/opt/course/data/usr" the parts are
    // "data" and "usr". For the root itself there are none, and its own descriptor is returned.
    const QStringList parts = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (fd < 0) break;
        const int next = openBelow(fd, local(part));
        // close() may change errno, and the caller builds its message from the reason openBelow()
        // failed.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fd = next;
    }
    return fd;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        // An interrupted call is repeated, and a short write goes on from where it stopped: if
        // 4096 of 10000 bytes were taken, the next call offers the remaining 5904.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= n;
    }
    return true;
}

// For "a.txt" and the random number 0xbeef this gives ".a.txt.0000beef.new". The name has no
// folder part, so the file lands beside its target, where a rename can replace the target in one
// step.
QString besideNameFor(const QString& name) {
    return QStringLiteral(".%1.%2.new")
        .arg(name)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

}  // namespace

std::optional<WriteFolder> WriteFolder::open(const QString& path, QString* error) {
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QString root = ContentPaths::current().folder();
    // The added slash keeps "/opt/course2" from counting as inside "/opt/course". Outside the
    // program folder only the last component of the path is refused when it is a link.
    const bool within = folder == root || folder.startsWith(root + QLatin1Char('/'));
    const int fd =
        within ? openWithin(root, folder)
               : ::open(local(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const QString shown = shownName(folder, {});
        if (errno == ELOOP || errno == ENOTDIR)
            setError(error, QStringLiteral("Папка %1 не открыта для записи: на её месте стоит "
                                           "ссылка или файл.")
                                .arg(shown));
        else
            setError(
                error,
                QStringLiteral("Папка %1 не открыта для записи: %2.").arg(shown, reason(errno)));
        return std::nullopt;
    }
    return WriteFolder(fd, folder);
}

WriteFolder::WriteFolder(WriteFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

WriteFolder& WriteFolder::operator=(WriteFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

WriteFolder::~WriteFolder() {
    if (fd_ >= 0) ::close(fd_);
}

bool WriteFolder::mayWrite(const QString& name, QString* error) const {
    const QString shown = shownName(path_, name);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        setError(error, QStringLiteral("Файл %1 не записан: неверное имя файла.").arg(shown));
        return false;
    }
    struct stat st {};
    // A name that cannot be examined, normally because no such file exists yet, is let through;
    // any other trouble shows up when the new file is created or renamed.
    if (::fstatat(fd_, local(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
    if (S_ISLNK(st.st_mode)) {
        setError(error,
                 QStringLiteral("Файл %1 не записан: на его месте стоит ссылка на другой файл.")
                     .arg(shown));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error,
                 QStringLiteral("Файл %1 не записан: на его месте стоит папка или особый файл.")
                     .arg(shown));
        return false;
    }
    if (isStore(st)) {
        setError(
            error,
            QStringLiteral("Файл %1 не записан: это одна из баз данных программы.").arg(shown));
        return false;
    }
    return true;
}

// On success the new file belongs to the caller, who must pass its name to moveIntoPlace() or
// discard(); on failure nothing is returned to clean up.
std::optional<QString> WriteFolder::writeBeside(const QString& name, const QByteArray& bytes,
                                                QString* error) const {
    if (!mayWrite(name, error)) return std::nullopt;
    // A rewritten file keeps who may read and write it.
    struct stat old {};
    const bool existed = ::fstatat(fd_, local(name).constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    const QString beside = besideNameFor(name);
    // O_EXCL makes a name already taken an error instead of overwriting that file. The mode 0666
    // is cut down by the umask, which decides the permissions of a file that did not exist before.
    const int fd = ::openat(fd_, local(beside).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        setError(
            error,
            QStringLiteral("Файл %1 не записан: %2.").arg(shownName(path_, name), reason(errno)));
        return std::nullopt;
    }
    // Sets the old bits exactly, whatever the umask: a target with mode 0600 is replaced by a file
    // with 0600. The mask drops the file type from st_mode.
    if (existed) (void)::fchmod(fd, old.st_mode & 07777);
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken before close(), which could replace the reason a write or fsync failed.
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        discard(beside);
        setError(error, QStringLiteral("Файл %1 не записан: %2.")
                            .arg(shownName(path_, name), reason(written ? errno : saved)));
        return std::nullopt;
    }
    return beside;
}

bool WriteFolder::moveIntoPlace(const QString& besideName, const QString& name,
                                QString* error) const {
    // Checked once more just before: a link planted meanwhile is not replaced
    // silently, and the rename itself never follows one.
    if (!mayWrite(name, error)) return false;
    // The target is replaced in one step, so a reader finds either the old contents or the
    // complete new ones. If this fails the new file stays where it is, and write() discards it.
    if (::renameat(fd_, local(besideName).constData(), fd_, local(name).constData()) != 0) {
        setError(
            error,
            QStringLiteral("Файл %1 не записан: %2.").arg(shownName(path_, name), reason(errno)));
        return false;
    }
    (void)::fsync(fd_);
    // The folder was flushed so that the rename itself reaches the disk; the file is already in
    // place by then, so the result of that flush is not reported.
    return true;
}

void WriteFolder::discard(const QString& besideName) const {
    (void)::unlinkat(fd_, local(besideName).constData(), 0);
}

bool WriteFolder::write(const QString& name, const QByteArray& bytes, QString* error) const {
    const auto beside = writeBeside(name, bytes, error);
    if (!beside) return false;
    if (moveIntoPlace(*beside, name, error)) return true;
    discard(*beside);
    return false;
}

bool writeFileSafely(const QString& file, const QByteArray& bytes, QString* error) {
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(file));
    const qsizetype cut = clean.lastIndexOf(QLatin1Char('/'));
    // "/home/a.txt" splits into "/home" and "a.txt"; for "/a.txt" the cut is 0 and the folder must
    // be given as "/", since the text before the slash is empty.
    const auto folder = WriteFolder::open(cut == 0 ? QStringLiteral("/") : clean.left(cut), error);
    return folder && folder->write(clean.mid(cut + 1), bytes, error);
}

}  // namespace tavolin
