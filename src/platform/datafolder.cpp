#include "platform/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "platform/contentpaths.h"

namespace tavolin {
namespace {

std::unique_ptr<DataFolder>& currentFolder() {
    static std::unique_ptr<DataFolder> folder;
    return folder;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString cleanAbsolute(const QString& folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// The part of `path` below `folder` (forward slashes), or nullopt when
// `path` does not start with it.
std::optional<QString> below(const QString& path, const QString& folder) {
    if (path.compare(folder, Qt::CaseInsensitive) == 0) return QString();
    if (path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive))
        return path.mid(folder.size() + 1);
    return std::nullopt;
}

bool writableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

}  // namespace

DataFolder::DataFolder(const QString& courseFolder, const QString& given)
    : course_(cleanAbsolute(courseFolder)),
      folder_(cleanAbsolute(given.isEmpty() ? courseFolder : given)),
      given_(given.isEmpty() ? courseFolder : given) {}

QString DataFolder::notWritable() const {
    return QStringLiteral(
               "В папку данных %1 нельзя записать. Ученикам нужно право записи в неё "
               "(её задают --data ПАПКА или TAVOLIN_DATA).")
        .arg(QDir::toNativeSeparators(given_));
}

bool DataFolder::unreadable() const {
    const QFileInfo data(folder_);
    return apart() && data.exists() && !(data.isReadable() && data.isExecutable());
}

QString DataFolder::notReadable() const {
    return QStringLiteral(
               "Папку данных %1 нельзя прочитать. Ученикам нужно право чтения и записи "
               "в ней (её задают --data ПАПКА или TAVOLIN_DATA).")
        .arg(QDir::toNativeSeparators(given_));
}

std::optional<QString> DataFolder::relativePath(const QString& coursePath, QString* error) const {
    QString path = coursePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (auto inData = below(path, folder_)) return *inData;
    if (auto inCourse = below(path, course_)) return *inCourse;
    if (QDir::isAbsolutePath(path) && !path.startsWith(QLatin1Char('/'))) {
        setError(error, QStringLiteral("%1 is outside the program folder.").arg(coursePath));
        return std::nullopt;
    }
    // A leading separator means the program folder, as the course uses it.
    return path;
}

std::optional<QString> DataFolder::forReading(const QString& coursePath, QString* error) const {
    const auto relative = relativePath(coursePath, error);
    if (!relative) return std::nullopt;
    if (apart()) {
        // A data folder this account may not read would hide what the
        // program wrote behind what the course ships.
        if (unreadable()) {
            setError(error, notReadable());
            return std::nullopt;
        }
        if (auto written = ContentPaths(folder_).resolve(*relative)) return written;
    }
    return ContentPaths(course_).resolve(*relative, error);
}

std::optional<QString> DataFolder::forWriting(const QString& coursePath, QString* error) const {
    const auto relative = relativePath(coursePath, error);
    if (!relative) return std::nullopt;
    const auto place = placeInData(*relative, error);
    if (!place || !madeWritable(QFileInfo(*place).absolutePath(), error)) return std::nullopt;
    return place;
}

std::optional<QString> DataFolder::folderForWriting(const QString& coursePath,
                                                    QString* error) const {
    const auto relative = relativePath(coursePath, error);
    if (!relative) return std::nullopt;
    const auto place = placeInData(*relative, error);
    if (!place || !madeWritable(*place, error)) return std::nullopt;
    return place;
}

// The data folder itself is made first: a path is matched inside a folder
// that exists.
std::optional<QString> DataFolder::placeInData(const QString& relative, QString* error) const {
    if (!QFileInfo(folder_).isDir() && !QDir().mkpath(folder_)) {
        setError(error, notWritable());
        return std::nullopt;
    }
    return ContentPaths(folder_).resolveForWriting(relative, error);
}

bool DataFolder::madeWritable(const QString& folder, QString* error) const {
    if ((QFileInfo(folder).isDir() || QDir().mkpath(folder)) && writableFolder(folder)) return true;
    setError(error, notWritable());
    return false;
}

std::optional<QString> DataFolder::forStore(const QString& coursePath, QString* error) const {
    const auto relative = relativePath(coursePath, error);
    if (!relative) return std::nullopt;
    if (!apart()) return ContentPaths(course_).resolve(*relative, error);
    if (auto written = ContentPaths(folder_).resolve(*relative)) return written;
    const auto shipped = ContentPaths(course_).resolve(*relative, error);
    if (!shipped) return std::nullopt;
    const auto place = forWriting(*relative, error);
    if (!place) return shipped;
    // Copied beside and renamed, so that a store is never half there. The
    // course's copy is root's and read-only; the data folder's is the group's
    // to write, as every account of a shared data folder writes it.
    const QString beside = *place + QStringLiteral(".copying");
    QFile::remove(beside);
    if (!QFile::copy(*shipped, beside) ||
        !QFile::setPermissions(
            beside, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup) ||
        !QFile::rename(beside, *place)) {
        QFile::remove(beside);
        setError(error, notWritable());
        return shipped;
    }
    return place;
}

void DataFolder::setCurrent(const DataFolder& folder) {
    currentFolder() = std::make_unique<DataFolder>(folder);
}

const DataFolder& DataFolder::current() {
    // A data folder belongs to its course folder: when the program folder
    // is another one, the course folder is its own data folder.
    auto& folder = currentFolder();
    const QString course = ContentPaths::current().folder();
    if (!folder || folder->courseFolder() != course)
        folder = std::make_unique<DataFolder>(course, QString());
    return *folder;
}

QString courseFolderBeside(const QString& executableFolder, const QString& marker) {
    if (QFileInfo(executableFolder + QLatin1Char('/') + marker).isDir()) return executableFolder;
    const QString installed =
        QDir::cleanPath(executableFolder + QStringLiteral("/../../share/tavolin"));
    if (QFileInfo(installed + QLatin1Char('/') + marker).isDir()) return installed;
    return {};
}

QString chooseDataFolder(const QString& option, const QString& courseFolder,
                         const QString& sharedFolder) {
    if (!option.isEmpty()) return option;
    const QString fromEnvironment = qEnvironmentVariable("TAVOLIN_DATA");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString data = courseFolder + QStringLiteral("/data");
    const bool courseWritable =
        writableFolder(courseFolder) && (!QFileInfo(data).exists() || writableFolder(data));
    return courseWritable ? courseFolder : sharedFolder;
}

}  // namespace tavolin

namespace tavolin {

QString sharedDataFolder() {
    return QStringLiteral(TAVOLIN_SHARED_DATA);
}

}  // namespace tavolin
