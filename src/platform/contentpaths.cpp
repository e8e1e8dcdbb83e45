#include "platform/contentpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <memory>

namespace tavolin {
namespace {

std::unique_ptr<ContentPaths>& currentPaths() {
    static std::unique_ptr<ContentPaths> paths;
    return paths;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// The components below the program folder, with "." dropped and ".." applied;
// nullopt when ".." would climb above the folder.
std::optional<QStringList> components(const QString& relative) {
    QStringList parts;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty()) return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts;
}

// The entry of `dir` named `name` regardless of case; empty when none.
QString matchEntry(const QString& dir, const QString& name) {
    if (QFileInfo::exists(dir + QLatin1Char('/') + name)) return name;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return {};
}

// Whether `path` (whose leading part exists) really lies in `folder` once
// every symbolic link on the way is followed: a link inside the program
// folder must not open a file elsewhere.
bool liesWithin(const QString& folder, QString path) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) return false;
    while (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0) return false;
        path = path.left(cut);
    }
    const QString real = QFileInfo(path).canonicalFilePath();
    // A dangling link has no real place: it points nowhere inside.
    if (real.isEmpty()) return false;
    return real == root || real.startsWith(root + QLatin1Char('/'));
}

// The course path as the pupil knows it, in the system's separators.
QString shown(const QString& coursePath, const QString& folder) {
    QString path = coursePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive))
        path = path.mid(folder.size() + 1);
    if (path.startsWith(QStringLiteral("./"))) path = path.mid(2);
    return QDir::toNativeSeparators(path);
}

QString outside(const QString& coursePath, const QString& folder) {
    return QStringLiteral("Файл %1 лежит вне папки программы: программа его не открывает.")
        .arg(shown(coursePath, folder));
}

}  // namespace

ContentPaths::ContentPaths(const QString& programFolder)
    : folder_(QDir::cleanPath(QDir(programFolder).absolutePath())) {}

std::optional<QString> ContentPaths::resolve(const QString& coursePath, QString* error) const {
    return resolveImpl(coursePath, true, error);
}

std::optional<QString> ContentPaths::resolveForWriting(const QString& coursePath,
                                                       QString* error) const {
    return resolveImpl(coursePath, false, error);
}

std::optional<QString> ContentPaths::resolveImpl(const QString& coursePath, bool mustExist,
                                                 QString* error) const {
    QString path = coursePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.trimmed().isEmpty()) {
        setError(error, QStringLiteral("Имя файла не задано."));
        return std::nullopt;
    }
    // programFolder + "\data\ex" and the like: take the part below the folder.
    if (path.startsWith(folder_ + QLatin1Char('/'), Qt::CaseInsensitive)) {
        path = path.mid(folder_.size() + 1);
    } else if (path.size() > 1 && path[1] == QLatin1Char(':')) {
        // A drive letter: another disk, never the program folder.
        setError(error, outside(coursePath, folder_));
        return std::nullopt;
    }
    // A leading separator means the program folder, as the course uses it.
    auto parts = components(path);
    if (!parts) {
        setError(error, outside(coursePath, folder_));
        return std::nullopt;
    }
    if (parts->isEmpty()) return folder_;

    QString resolved = folder_;
    for (qsizetype i = 0; i < parts->size(); ++i) {
        const QString entry = matchEntry(resolved, parts->at(i));
        if (entry.isEmpty()) {
            if (mustExist) {
                setError(error,
                         QStringLiteral("Файл %1 не найден.").arg(shown(coursePath, folder_)));
                return std::nullopt;
            }
            if (!liesWithin(folder_, resolved)) {
                setError(error, outside(coursePath, folder_));
                return std::nullopt;
            }
            return resolved + QLatin1Char('/') + parts->mid(i).join(QLatin1Char('/'));
        }
        resolved += QLatin1Char('/') + entry;
    }
    if (!liesWithin(folder_, resolved)) {
        setError(error, outside(coursePath, folder_));
        return std::nullopt;
    }
    return resolved;
}

void ContentPaths::setCurrent(const QString& programFolder) {
    currentPaths() = std::make_unique<ContentPaths>(programFolder);
}

const ContentPaths& ContentPaths::current() {
    auto& paths = currentPaths();
    if (!paths) paths = std::make_unique<ContentPaths>(QDir::currentPath());
    return *paths;
}

QString contentFile(const QString& coursePath) {
    return ContentPaths::current().resolve(coursePath).value_or(QString());
}

}  // namespace tavolin
