#include "family/filechange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

#include "platform/safewrite.h"

namespace tavolin::family {
namespace {

constexpr const char* kPrepare = "prepare";
constexpr const char* kCommit = "commit";
// A record names a few dozen files; anything larger is not one of ours.
constexpr qint64 kLargestRecord = 64 * 1024;

std::function<void(int)>& stepHook() {
    static std::function<void(int)> hook;
    return hook;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// Through the folder opened once for the step, never through a link: a link
// (or a store) where a file of the change should be is refused.
bool writeWhole(const QString& file, const QByteArray& bytes, QString* error) {
    return writeFileSafely(file, bytes, error);
}

// renameat(2) in the one opened folder replaces the place in one step and
// never follows a link standing there.
bool replaceWith(const QString& from, const QString& to, QString* error) {
    const QFileInfo place(to);
    const auto folder = WriteFolder::open(place.absolutePath(), error);
    return folder && folder->moveIntoPlace(QFileInfo(from).fileName(), place.fileName(), error);
}

// The renames are kept across a power cut too, not only a killed program.
void syncFolders(const QStringList& files) {
    QSet<QString> folders;
    for (const QString& file : files)
        folders.insert(QFileInfo(file).absolutePath());
    for (const QString& folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) continue;
        ::fsync(fd);
        ::close(fd);
    }
}

struct Record {
    QByteArray state;
    QStringList targets;
};

std::optional<Record> readRecord(const QString& file, QString* error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kLargestRecord) {
        setError(
            error,
            QStringLiteral("Запись о неоконченном сохранении %1 не читается.").arg(shown(file)));
        return std::nullopt;
    }
    const QList<QByteArray> lines = in.readAll().split('\n');
    Record record;
    record.state = lines.value(0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].isEmpty()) record.targets << QString::fromUtf8(lines[i]);
    }
    return record;
}

// The kinds of file a change of this program replaces: a record naming any
// other file is not one of ours and is left alone.
bool ownKind(const QString& target) {
    for (const char* end : {"1.chr", "2.chp", ".jpg"}) {
        if (target.endsWith(QLatin1String(end), Qt::CaseInsensitive)) return true;
    }
    return false;
}

void removeBeside(const QStringList& targets) {
    for (const QString& target : targets)
        QFile::remove(FileChange::besideFile(target));
}

}  // namespace

FileChange::FileChange(QString recordFile) : record_(std::move(recordFile)) {}

void FileChange::add(const QString& target, QByteArray bytes) {
    targets_ << target;
    contents_ << std::move(bytes);
}

QString FileChange::besideFile(const QString& target) {
    return target + QStringLiteral(".new");
}

void FileChange::setStepHook(std::function<void(int step)> hook) {
    stepHook() = std::move(hook);
}

void FileChange::step() {
    ++steps_;
    if (stepHook()) stepHook()(steps_);
}

bool FileChange::writeRecord(const char* state, QString* error) {
    QByteArray text = state;
    for (const QString& target : targets_)
        text += '\n' + target.toUtf8();
    return writeWhole(record_, text + '\n', error);
}

bool FileChange::commit(QString* error) {
    if (targets_.isEmpty()) return true;
    // A link or a store where a file of the change should be: nothing is written.
    for (const QString& target : targets_) {
        const QFileInfo place(target);
        const auto folder = WriteFolder::open(place.absolutePath(), error);
        if (!folder || !folder->mayWrite(place.fileName(), error)) return false;
    }
    if (!writeRecord(kPrepare, error)) return false;
    step();
    const auto undo = [this] {
        removeBeside(targets_);
        QFile::remove(record_);
    };
    for (qsizetype i = 0; i < targets_.size(); ++i) {
        if (!writeWhole(besideFile(targets_[i]), contents_[i], error)) {
            undo();
            return false;
        }
        step();
    }
    if (!writeRecord(kCommit, error)) {
        undo();
        return false;
    }
    step();
    for (const QString& target : targets_) {
        // Past the record "commit" the change is made: what fails here is
        // finished by the next recover().
        if (!replaceWith(besideFile(target), target, error)) return false;
        step();
    }
    syncFolders(targets_);
    QFile::remove(record_);
    step();
    return true;
}

bool FileChange::recover(const QString& recordFile, const QStringList& otherFolders,
                         QString* error) {
    if (!QFileInfo::exists(recordFile)) return true;
    const auto record = readRecord(recordFile, error);
    if (!record) return false;
    QStringList folders{QDir::cleanPath(QFileInfo(recordFile).absolutePath())};
    for (const QString& folder : otherFolders)
        folders << QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (const QString& target : record->targets) {
        const QFileInfo info(target);
        if (!ownKind(target) || !info.isAbsolute() ||
            !folders.contains(QDir::cleanPath(info.absolutePath()))) {
            setError(error, QStringLiteral("Запись о неоконченном сохранении %1 повреждена.")
                                .arg(shown(recordFile)));
            return false;
        }
    }
    if (record->state == kCommit) {
        for (const QString& target : record->targets) {
            const QString beside = besideFile(target);
            if (QFileInfo::exists(beside) && !replaceWith(beside, target, error)) return false;
        }
        syncFolders(record->targets);
    } else {
        removeBeside(record->targets);
    }
    if (!QFile::remove(recordFile)) {
        setError(error, QStringLiteral("Файл %1 не удаляется.").arg(shown(recordFile)));
        return false;
    }
    return true;
}

}  // namespace tavolin::family
