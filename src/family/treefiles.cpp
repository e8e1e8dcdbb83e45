#include "family/treefiles.h"

#include "platform/contentpaths.h"
#include "platform/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavolin::family {
namespace {

const QString kEpisodeFolder = QStringLiteral("\\design\\Episode V\\");
const QString kCatalogue = QStringLiteral("\\design\\Episode V\\User Catalogue\\");

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// The part after the last separator of either kind.
QString lastPart(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

std::optional<QByteArray> readWhole(const QString& file, QString* error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error,
                 QStringLiteral("Файл %1 не открывается: %2").arg(shown(file), in.errorString()));
        return std::nullopt;
    }
    return in.readAll();
}

// The largest size a picture widget takes; a place beyond it, or a
// generation that a tree of kMaxPersons cannot reach, is a damaged record:
// the screen and the view do their arithmetic on these values.
constexpr std::int32_t kLargestPlace = 16777215;

bool withinTree(const PersonRecord& person) {
    return person.generation >= -kMaxPersons && person.generation <= kMaxPersons;
}

bool withinEditArea(const PersonDetails& details) {
    const auto coordinate = [](std::int32_t v) {
        return v >= -kLargestPlace && v <= kLargestPlace;
    };
    const auto extent = [](std::int32_t v) { return v >= 0 && v <= kLargestPlace; };
    return coordinate(details.left) && coordinate(details.top) && extent(details.width) &&
           extent(details.height);
}

template <typename Record>
QByteArray packAll(const std::vector<Record>& records) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(records.size()) * Record::kSize);
    for (const Record& record : records) {
        const auto packed = record.pack();
        bytes.append(reinterpret_cast<const char*>(packed.data()), Record::kSize);
    }
    return bytes;
}

template <typename Record>
Record unpackAt(const QByteArray& bytes, int index) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.constData()) +
                     static_cast<std::ptrdiff_t>(index) * Record::kSize;
    return Record::unpack(std::span<const std::uint8_t, Record::kSize>(at, Record::kSize));
}

bool writeBeside(QSaveFile& out, const QByteArray& bytes, QString* error) {
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        setError(
            error,
            QStringLiteral("Файл %1 не записан: %2").arg(shown(out.fileName()), out.errorString()));
        out.cancelWriting();
        return false;
    }
    return true;
}

// Copies a picture into place through a file beside it, so that a failed
// copy never leaves half a picture.
bool copyPicture(const QString& from, const QString& to, QString* error) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error,
                 QStringLiteral("Картинка %1 не читается: %2").arg(shown(from), in.errorString()));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(to).absolutePath())) {
        setError(error,
                 QStringLiteral("Папка %1 не создаётся.").arg(shown(QFileInfo(to).absolutePath())));
        return false;
    }
    QSaveFile out(to);
    if (!writeBeside(out, in.readAll(), error)) return false;
    if (!out.commit()) {
        setError(error,
                 QStringLiteral("Картинка %1 не записана: %2").arg(shown(to), out.errorString()));
        return false;
    }
    return true;
}

// A file of the family folder: the data folder's copy first when the
// program's data folder lies apart from the course `paths` names.
std::optional<QString> familyFile(const QString& path, const ContentPaths& paths) {
    const DataFolder& data = DataFolder::current();
    if (data.apart() && data.courseFolder() == paths.folder()) return data.forReading(path);
    return paths.resolve(path);
}

std::optional<QString> familyFileForWriting(const QString& path, const ContentPaths& paths,
                                            QString* error) {
    const DataFolder& data = DataFolder::current();
    if (data.apart() && data.courseFolder() == paths.folder()) return data.forWriting(path, error);
    return paths.resolveForWriting(path, error);
}

}  // namespace

QString treeFileName(const QString& base) {
    return base + QStringLiteral("1.chr");
}
QString detailFileName(const QString& base) {
    return base + QStringLiteral("2.chp");
}

QString detailFileFor(const QString& treeFile) {
    if (lastPart(treeFile).size() < 5) return {};
    QString detail = treeFile;
    detail[detail.size() - 5] = QLatin1Char('2');
    detail[detail.size() - 1] = QLatin1Char('p');
    return detail;
}

std::optional<TreeFileContents> readTreeFiles(const QString& treeFile, QString* error) {
    const QString detailFile = detailFileFor(treeFile);
    if (detailFile.isEmpty()) {
        setError(
            error,
            QStringLiteral("Имя файла %1 слишком короткое для файла дерева.").arg(shown(treeFile)));
        return std::nullopt;
    }
    const auto tree = readWhole(treeFile, error);
    if (!tree) return std::nullopt;
    if (tree->size() % PersonRecord::kSize != 0) {
        setError(error, QStringLiteral("Файл %1 повреждён: его последняя запись неполная.")
                            .arg(shown(treeFile)));
        return std::nullopt;
    }
    const int count = static_cast<int>(tree->size() / PersonRecord::kSize);
    if (count > kMaxPersons) {
        setError(error, QStringLiteral("В файле %1 %2 человек, а в дереве их может быть не "
                                       "больше %3.")
                            .arg(shown(treeFile))
                            .arg(count)
                            .arg(kMaxPersons));
        return std::nullopt;
    }
    const auto details = readWhole(detailFile, error);
    if (!details) return std::nullopt;
    const int detailCount = static_cast<int>(details->size() / PersonDetails::kSize);
    if (detailCount < count) {
        setError(error, QStringLiteral("Файл %1 короче файла %2: в нём %3 записей из %4.")
                            .arg(shown(detailFile), shown(treeFile))
                            .arg(detailCount)
                            .arg(count));
        return std::nullopt;
    }
    TreeFileContents contents;
    for (int i = 0; i < count; ++i) {
        const auto person = unpackAt<PersonRecord>(*tree, i);
        if (!withinTree(person)) {
            setError(error, QStringLiteral("Файл %1 повреждён: в записи %2 поколение %3.")
                                .arg(shown(treeFile))
                                .arg(i + 1)
                                .arg(person.generation));
            return std::nullopt;
        }
        const auto place = unpackAt<PersonDetails>(*details, i);
        if (!withinEditArea(place)) {
            setError(error,
                     QStringLiteral("Файл %1 повреждён: запись %2 ставит картинку за поле дерева.")
                         .arg(shown(detailFile))
                         .arg(i + 1));
            return std::nullopt;
        }
        contents.persons.push_back(person);
        contents.details.push_back(place);
    }
    return contents;
}

bool writeTreeFiles(const QString& base, const TreeFileContents& contents, QString* error) {
    QSaveFile tree(treeFileName(base));
    QSaveFile details(detailFileName(base));
    if (!writeBeside(tree, packAll(contents.persons), error)) return false;
    if (!writeBeside(details, packAll(contents.details), error)) {
        tree.cancelWriting();
        return false;
    }
    if (!details.commit()) {
        setError(error, QStringLiteral("Файл %1 не записан: %2")
                            .arg(shown(details.fileName()), details.errorString()));
        tree.cancelWriting();
        return false;
    }
    if (!tree.commit()) {
        setError(error, QStringLiteral("Файл %1 не записан: %2")
                            .arg(shown(tree.fileName()), tree.errorString()));
        return false;
    }
    return true;
}

QString familyFolderOf(const QString& programFolder) {
    return programFolder + QStringLiteral("\\Data");
}
QString savesFolder(const QString& familyFolder) {
    return familyFolder + QStringLiteral("\\DB\\Saves");
}
QString userCatalogue(const QString& familyFolder) {
    return familyFolder + kCatalogue;
}

QString localPictureFile(const QString& photoPath, const QString& familyFolder,
                         const ContentPaths& paths) {
    QString path = photoPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString family = familyFolder;
    family.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.trimmed().isEmpty()) return {};
    if (path.startsWith(family + QLatin1Char('/'), Qt::CaseInsensitive)) {
        return familyFile(path, paths).value_or(QString());
    }
    const qsizetype design = path.lastIndexOf(QStringLiteral("/design/"), -1, Qt::CaseInsensitive);
    if (design >= 0) {
        if (auto found = familyFile(family + path.mid(design), paths)) return *found;
    }
    const QFileInfo info(path);
    if (info.isAbsolute() && info.isFile()) return info.absoluteFilePath();
    return {};
}

QString savedPicturePath(const QString& photoPath, const QString& familyFolder, const QString& base,
                         int position) {
    for (const char* stem : {"1", "2", "3", "4", "6"}) {
        if (photoPath ==
            familyFolder + kEpisodeFolder + QLatin1String(stem) + QStringLiteral(".gif")) {
            return photoPath;
        }
    }
    const QString catalogue = userCatalogue(familyFolder);
    if (photoPath == catalogue + lastPart(photoPath)) return photoPath;
    return catalogue + lastPart(base) + QString::number(position) + QStringLiteral(".jpg");
}

bool saveTree(const QString& base, const QString& familyFolder, const ContentPaths& paths,
              TreeFileContents& contents, QString* error) {
    if (contents.persons.empty()) {
        setError(error, QStringLiteral("Пустое дерево не сохраняется."));
        return false;
    }
    TreeFileContents saved = contents;
    for (std::size_t i = 0; i < saved.details.size(); ++i) {
        PersonDetails& details = saved.details[i];
        const QString photo = details.photoPathText();
        const QString target = savedPicturePath(photo, familyFolder, base, static_cast<int>(i) + 1);
        if (target == photo) continue;
        const QString from = localPictureFile(photo, familyFolder, paths);
        if (from.isEmpty()) {
            setError(
                error,
                QStringLiteral("Картинка %1 не найдена; дерево не сохранено.").arg(shown(photo)));
            return false;
        }
        if (!details.setPhotoPath(target)) {
            setError(error, QStringLiteral("Путь %1 длиннее 149 знаков; дерево не сохранено.")
                                .arg(shown(target)));
            return false;
        }
        QString target_error;
        const auto to = familyFileForWriting(target, paths, &target_error);
        if (!to) {
            setError(error, target_error);
            return false;
        }
        if (!copyPicture(from, *to, error)) return false;
    }
    if (!writeTreeFiles(base, saved, error)) return false;
    contents = std::move(saved);
    return true;
}

std::optional<TreeFileContents> openTree(const QString& treeFile, const QString& familyFolder,
                                         const ContentPaths& paths, QString* error) {
    auto contents = readTreeFiles(treeFile, error);
    if (!contents) return std::nullopt;
    for (const PersonDetails& details : contents->details) {
        if (localPictureFile(details.photoPathText(), familyFolder, paths).isEmpty()) {
            setError(error, QStringLiteral("Картинка «%1» человека «%2» не найдена; дерево не "
                                           "открыто.")
                                .arg(shown(details.photoPathText()), details.nameText()));
            return std::nullopt;
        }
    }
    return contents;
}

}  // namespace tavolin::family
