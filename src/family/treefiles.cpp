/*
 * Reads, saves and opens family trees, each a pair of record files plus the pictures its persons
 * point to. Both ways of writing first lock the tree's name, then settle an interrupted change of
 * that name, and only then collect the new files in one FileChange and commit it. Opening settles
 * an interrupted change too, reads and checks the pair, and then looks for each picture. Stored
 * picture paths are separate from places on this computer: familyFile and familyFileForWriting
 * translate the first into the second. Failures come back as an empty or false result with a
 * message for the user.
 */
#include "family/treefiles.h"

#include "family/familytree.h"
#include "family/filechange.h"
#include "platform/contentpaths.h"
#include "platform/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

namespace tavolin::family {
namespace {

// Both begin with a backslash because they follow a family folder without a trailing one, and end
// with one so that a file name can be appended directly.
const QString kEpisodeFolder = QStringLiteral("\\design\\Episode V\\");
const QString kCatalogue = QStringLiteral("\\design\\Episode V\\User Catalogue\\");

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// For messages only: the result carries the system's own separators and is not used to open files.
QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// The part after the last separator of either kind.
QString lastPart(const QString& path) {
    // lastIndexOf gives -1 for a separator that does not occur. With neither present cut is -1,
    // and mid(0) returns the whole text.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

// Reads at most `limit` bytes of a file; `size` gets its whole size.
std::optional<QByteArray> readAtMost(const QString& file, qint64 limit, qint64* size,
                                     QString* error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error,
                 QStringLiteral("Файл %1 не открывается: %2").arg(shown(file), in.errorString()));
        return std::nullopt;
    }
    *size = in.size();
    // A failed read gives fewer bytes, not nullopt, so the caller has to compare the length with
    // what it expects.
    return in.read(limit);
}

// A picture of a person is a photograph; a file larger than this is not one.
constexpr qint64 kLargestPicture = 32 * 1024 * 1024;
// How long a save waits for another program saving under the same name.
constexpr int kLockWaitMs = 5000;

// The largest size a picture widget takes; a place beyond it, or a
// generation that a tree of kMaxPersons cannot reach, is a damaged record:
// the screen and the view do their arithmetic on these values.
constexpr std::int32_t kLargestPlace = 16777215;

// Both ends are allowed: with kMaxPersons at 50, generations -50 and 50 pass and 51 does not.
bool withinTree(const PersonRecord& person) {
    return person.generation >= -kMaxPersons && person.generation <= kMaxPersons;
}

// Left and top may be negative, width and height may not. The bounds also keep later sums in
// range: left plus width is at most 33554430, well within 32 bits.
bool withinEditArea(const PersonDetails& details) {
    const auto coordinate = [](std::int32_t v) {
        return v >= -kLargestPlace && v <= kLargestPlace;
    };
    const auto extent = [](std::int32_t v) { return v >= 0 && v <= kLargestPlace; };
    return coordinate(details.left) && coordinate(details.top) && extent(details.width) &&
           extent(details.height);
}

// The records follow one another with no header or gap, so record i starts at byte i * kSize,
// which is where unpackAt looks for it.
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

// Does not check the index: the caller must know that bytes holds at least index + 1 whole
// records. readTreeFiles makes sure of it by comparing sizes before its loop.
template <typename Record>
Record unpackAt(const QByteArray& bytes, int index) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.constData()) +
                     static_cast<std::ptrdiff_t>(index) * Record::kSize;
    return Record::unpack(std::span<const std::uint8_t, Record::kSize>(at, Record::kSize));
}

// The bytes of a picture to be copied into the catalogue.
std::optional<QByteArray> pictureBytes(const QString& from, const QString& to, QString* error) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error,
                 QStringLiteral("Картинка %1 не читается: %2").arg(shown(from), in.errorString()));
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is never loaded. A picture of exactly 32 MB
    // still passes.
    if (in.size() > kLargestPicture) {
        setError(error, QStringLiteral("Картинка %1 слишком большая: больше %2 МБ.")
                            .arg(shown(from))
                            .arg(kLargestPicture / 1024 / 1024));
        return std::nullopt;
    }
    // The catalogue folder may not exist before the first picture is saved; mkpath also succeeds
    // when it is already there.
    if (!QDir().mkpath(QFileInfo(to).absolutePath())) {
        setError(error,
                 QStringLiteral("Папка %1 не создаётся.").arg(shown(QFileInfo(to).absolutePath())));
        return std::nullopt;
    }
    return in.readAll();
}

// Holds a tree's name for one program: two programs saving or opening the
// same name take turns.
std::unique_ptr<QLockFile> lockName(const QString& base, QString* error) {
    // The lock lasts as long as the returned pointer, so callers keep it in a local variable until
    // their commit is done.
    auto lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    if (lock->tryLock(kLockWaitMs)) return lock;
    // This error means that somebody else holds the lock, and trying again can help. Other errors
    // mean that the lock file could not be made in the folder at all, so they get a different
    // message.
    if (lock->error() == QLockFile::LockFailedError) {
        setError(error, QStringLiteral("Дерево %1 сейчас сохраняет другая программа; попробуйте "
                                       "ещё раз.")
                            .arg(shown(base)));
    } else {
        setError(error, QStringLiteral("В папке %1 нельзя сохранить дерево.")
                            .arg(shown(QFileInfo(base).absolutePath())));
    }
    return nullptr;
}

QString changeRecordOf(const QString& base) {
    return base + QStringLiteral(".tree-change");
}

// The base name of a chosen tree file: tree1.chr is the tree "tree".
QString baseOf(const QString& treeFile) {
    // Five is the length of "1.chr". The minimum keeps a shorter name from being cut by more than
    // it has, which chopped does not allow; such a name gives an empty base.
    return treeFile.chopped(std::min<qsizetype>(5, treeFile.size()));
}

// Under the name's lock: an interrupted save of this name is finished or
// undone first.
bool recoverLocked(const QString& base, const QString& catalogue, QString* error) {
    // An empty catalogue has to become an empty list, not a list holding one empty path.
    return FileChange::recover(changeRecordOf(base),
                               catalogue.isEmpty() ? QStringList() : QStringList{catalogue}, error);
}

void addPair(FileChange& change, const QString& base, const TreeFileContents& contents) {
    change.add(treeFileName(base), packAll(contents.persons));
    change.add(detailFileName(base), packAll(contents.details));
}

// A file of the family folder: the data folder's copy first when the
// program's data folder lies apart from the course `paths` names.
std::optional<QString> familyFile(const QString& path, const ContentPaths& paths) {
    const DataFolder& data = DataFolder::current();
    if (data.apart() && data.courseFolder() == paths.folder()) return data.forReading(path);
    return paths.resolve(path);
}

// Chooses by the same test as familyFile. If the two differed, a saved picture could be looked for
// in another place than the one it was written to.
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
    // Measures the file name alone, because the position counted from the end could otherwise fall
    // inside the folder: in dir/a.c the fifth character from the end is the r of dir.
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
    // A file longer than a whole tree is refused unread.
    qint64 treeSize = 0;
    const auto tree =
        readAtMost(treeFile, qint64(kMaxPersons) * PersonRecord::kSize, &treeSize, error);
    if (!tree) return std::nullopt;
    // treeSize is the size on disk; the bytes in `tree` stop at the limit and could hide a partial
    // record.
    if (treeSize % PersonRecord::kSize != 0) {
        setError(error, QStringLiteral("Файл %1 повреждён: его последняя запись неполная.")
                            .arg(shown(treeFile)));
        return std::nullopt;
    }
    const qint64 count = treeSize / PersonRecord::kSize;
    // A file of 51 records gives a count of 51 and is refused. The bytes read must also match the
    // size on disk, so that unpackAt stays inside the buffer.
    if (count > kMaxPersons || tree->size() != treeSize) {
        setError(error, QStringLiteral("В файле %1 %2 человек, а в дереве их может быть не "
                                       "больше %3.")
                            .arg(shown(treeFile))
                            .arg(count)
                            .arg(kMaxPersons));
        return std::nullopt;
    }
    // Records past the tree file's count belong to nobody and are not read.
    qint64 detailSize = 0;
    const auto details = readAtMost(detailFile, count * PersonDetails::kSize, &detailSize, error);
    if (!details) return std::nullopt;
    // Counted from the bytes actually read, at most `count` records, so a longer detail file
    // passes and a short read is noticed here.
    const qint64 detailCount = details->size() / PersonDetails::kSize;
    if (detailCount < count) {
        setError(error, QStringLiteral("Файл %1 короче файла %2: в нём %3 записей из %4.")
                            .arg(shown(detailFile), shown(treeFile))
                            .arg(detailCount)
                            .arg(count));
        return std::nullopt;
    }
    TreeFileContents contents;
    // The first bad record rejects the whole tree, and messages number records from 1. An empty
    // tree file with a readable detail file skips the loop and gives empty contents.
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
    // Held until the function returns, so that recovery and commit happen under one lock.
    const auto lock = lockName(base, error);
    if (!lock || !recoverLocked(base, {}, error)) return false;
    // The new change uses the same record name as an interrupted one would, which is why the old
    // one is settled first.
    FileChange change(changeRecordOf(base));
    addPair(change, base, contents);
    return change.commit(error);
}

bool recoverTree(const QString& treeFile, QString* error, const QString& catalogue) {
    const QString base = baseOf(treeFile);
    // Looked up before locking, so a tree with nothing to recover opens without waiting for the
    // lock or creating a lock file.
    if (!QFileInfo::exists(changeRecordOf(base))) return true;
    const auto lock = lockName(base, error);
    return lock && recoverLocked(base, catalogue, error);
}

QString localCatalogue(const QString& familyFolder, const ContentPaths& paths) {
    // When no place can be found the result is empty, which recoverLocked takes as no catalogue.
    return familyFileForWriting(userCatalogue(familyFolder), paths, nullptr).value_or(QString());
}

void recoverFolder(const QString& folder, const QString& catalogue) {
    const QString ending = QStringLiteral(".tree-change");
    const QStringList records = QDir(folder).entryList({QLatin1Char('*') + ending}, QDir::Files);
    for (const QString& record : records) {
        // A tree that cannot be recovered must not stop the others, so its message is dropped and
        // the loop goes on.
        QString ignored;
        // recoverTree expects a tree file and strips it back to the base: tree.tree-change gives
        // "tree", then tree1.chr, then "tree" again.
        recoverTree(treeFileName(QDir(folder).filePath(record.chopped(ending.size()))), &ignored,
                    catalogue);
    }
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
    // Both paths are brought to forward slashes first, as stored paths use backslashes and the
    // comparisons below would miss them.
    QString path = photoPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString family = familyFolder;
    family.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.trimmed().isEmpty()) return {};
    // The added slash keeps a neighbour such as Data2 from counting as part of Data. A path inside
    // the family folder is settled here: if the file is missing the answer is empty, and the later
    // rules are not tried.
    if (path.startsWith(family + QLatin1Char('/'), Qt::CaseInsensitive)) {
        return familyFile(path, paths).value_or(QString());
    }
    // For a tree saved elsewhere: D:\Old\Data\design\Episode V\1.gif keeps /design/Episode
    // V/1.gif, which is then looked up under this family folder. If nothing is found there, the
    // path may still be taken as an absolute one.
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
    // The stock pictures, compared exactly and with regard to case. 5.gif is not among them and is
    // treated like any other picture.
    for (const char* stem : {"1", "2", "3", "4", "6"}) {
        if (photoPath ==
            familyFolder + kEpisodeFolder + QLatin1String(stem) + QStringLiteral(".gif")) {
            return photoPath;
        }
    }
    const QString catalogue = userCatalogue(familyFolder);
    // True only for a file directly in the catalogue; one in a subfolder gets a new name.
    if (photoPath == catalogue + lastPart(photoPath)) return photoPath;
    // Base C:/x/tree and position 3 give tree3.jpg in the catalogue. The ending is .jpg whatever
    // the source was, as saveTree passes the bytes on unconverted.
    return catalogue + lastPart(base) + QString::number(position) + QStringLiteral(".jpg");
}

bool saveTree(const QString& base, const QString& familyFolder, const ContentPaths& paths,
              TreeFileContents& contents, QString* error) {
    if (contents.persons.empty()) {
        setError(error, QStringLiteral("Пустое дерево не сохраняется."));
        return false;
    }
    const auto lock = lockName(base, error);
    if (!lock || !recoverLocked(base, localCatalogue(familyFolder, paths), error)) return false;
    // Paths are changed in a copy, so that each early return below leaves the caller's records as
    // they were.
    TreeFileContents saved = contents;
    FileChange change(changeRecordOf(base));
    for (std::size_t i = 0; i < saved.details.size(); ++i) {
        PersonDetails& details = saved.details[i];
        const QString photo = details.photoPathText();
        const QString target = savedPicturePath(photo, familyFolder, base, static_cast<int>(i) + 1);
        // An unchanged path means a stock or catalogued picture: nothing is copied, and its file
        // is not looked for here.
        if (target == photo) continue;
        const QString from = localPictureFile(photo, familyFolder, paths);
        if (from.isEmpty()) {
            setError(
                error,
                QStringLiteral("Картинка %1 не найдена; дерево не сохранено.").arg(shown(photo)));
            return false;
        }
        // Tested before setPhotoPath so that an unstorable letter and a path that is too long get
        // different messages.
        if (!letterOutsideCodePage(target).isEmpty()) {
            setError(error, refusalMessage(AddRefusal::PicturePathNotInCodePage, {}, familyFolder));
            return false;
        }
        if (!details.setPhotoPath(target)) {
            setError(error, QStringLiteral("Путь %1 длиннее 149 знаков; дерево не сохранено.")
                                .arg(shown(target)));
            return false;
        }
        QString target_error;
        // The record stores `target`, while the bytes go to `to`, its place on this computer.
        const auto to = familyFileForWriting(target, paths, &target_error);
        if (!to) {
            setError(error, target_error);
            return false;
        }
        auto bytes = pictureBytes(from, *to, error);
        if (!bytes) return false;
        // The bytes wait in memory until the commit, so each source is read before any file is
        // replaced.
        change.add(*to, std::move(*bytes));
    }
    // Packs the copy, whose records already carry the new picture paths.
    addPair(change, base, saved);
    if (!change.commit(error)) return false;
    // Only after the commit does the caller see the new paths, which now name files that exist.
    contents = std::move(saved);
    return true;
}

std::optional<TreeFileContents> openTree(const QString& treeFile, const QString& familyFolder,
                                         const ContentPaths& paths, QString* error) {
    // Has to come before reading, since an interrupted save may have left files of two different
    // saves behind.
    if (!recoverTree(treeFile, error, localCatalogue(familyFolder, paths))) return std::nullopt;
    auto contents = readTreeFiles(treeFile, error);
    if (!contents) return std::nullopt;
    for (const PersonDetails& details : contents->details) {
        // Checks that a file is there, not that it holds a picture. A person with a blank path
        // also makes the tree unopenable. The returned records keep their stored paths, so the
        // screen has to resolve them again.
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
