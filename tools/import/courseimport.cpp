/*
 * Moves a course from its old folder into a new one in the order check, convert, hash, write, each
 * stage running only if the one before succeeded. The converted tables wait in memory in stores_,
 * and the files are put together in a hidden folder that is renamed to the new name at the end, so
 * a failed run leaves no half-filled course there. The pupils' register may instead go to a server
 * or a data folder, and is published just before that rename. Stages report failure by returning
 * false with failure_ set.
 */
#include "courseimport.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <atomic>
#include <cstdio>

#include "jetstore.h"
#include "platform/datafolder.h"
#include "platform/serveraddress.h"
#include "platform/tabledataset.h"
#include "shell/registerlocation.h"
#include "storewriter.h"

namespace tavolin::import {
namespace {

// Shared by the whole process and not reset by run(), so a stop requested before an import starts
// also ends it.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

const QString kCopying = QStringLiteral("Копирование файлов");
const QString kHashing = QStringLiteral("Пароли учеников");
const QString kWriting = QStringLiteral("Запись хранилищ");

QString readingStep(const QString& role) {
    return QStringLiteral("Чтение %1").arg(role);
}

// The exercise store has a table for each of its four parts, the other two stores one table each.
// Any role that is not data/ex or data/dict is taken for the register.
QVector<TableSchema> schemasOf(const QString& role) {
    if (role == QLatin1String("data/ex")) {
        QVector<TableSchema> tables;
        for (int part = 1; part <= 4; ++part)
            tables << exerciseTable(part);
        return tables;
    }
    if (role == QLatin1String("data/dict")) return {dictationTable()};
    return {registerTable()};
}

// The entry of `folder` named `name` regardless of case, the one spelled
// exactly so first; empty when there is none.
QString entryOf(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + QLatin1Char('/') + name)) return name;
    // Needed on file systems that tell case apart, where a course copied from elsewhere may hold
    // "DATA" or "Ex" instead of the names the program uses.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

bool syncPath(const QString& path, bool folder) {
    // fsync() works on an open descriptor, and a read-only one is enough. Folders are synced too,
    // because the names of new files are kept in the folder and not in the files.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Everything under `folder` on the disk, so that the rename that follows
// publishes a complete folder even if the power fails.
bool syncTree(const QString& folder) {
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!syncPath(info.filePath(), info.isDir())) return false;
    }
    // The iterator does not return the starting folder itself, so its own entries are synced
    // separately, after everything below it.
    return syncPath(folder, true);
}

// The added slash keeps siblings apart: /srv/course2 starts with /srv/course but is not inside it.
// Equal paths count as inside. Both paths must already be resolved, since this compares text only.
bool isInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The canonical path of `path`, or of its nearest existing parent with the
// rest appended.
QString resolvedPath(const QString& path) {
    // canonicalFilePath() is empty for a path that does not exist, so the loop climbs to an
    // existing parent and collects the names it leaves. If /srv/link points to /data, then
    // /srv/link/new resolves to /data/new.
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    QString rest;
    while (!info.exists() && info.filePath() != QLatin1String("/")) {
        rest = QLatin1Char('/') + info.fileName() + rest;
        info = QFileInfo(info.absolutePath());
    }
    return QDir::cleanPath(info.canonicalFilePath() + rest);
}

// Each text is the end of a sentence that begins with the server's name in checkServer(), so a new
// case has to fit that grammar.
QString serverTrouble(TableDataset::Failure failure) {
    switch (failure) {
        case TableDataset::Failure::Refused:
            return QStringLiteral("не принял пароль программы");
        case TableDataset::Failure::ReadOnly:
            return QStringLiteral("не разрешает запись");
        case TableDataset::Failure::Busy:
            return QStringLiteral("занят другой программой");
        case TableDataset::Failure::Unreachable:
            return QStringLiteral("не отвечает");
        default:
            return QStringLiteral("не смог открыть реестр");
    }
}

// Used both by the early check and by the write itself, since pupils can appear on the server in
// between.
QString serverHoldsPupils(const QString& server, int pupils) {
    return QStringLiteral(
               "В реестре на сервере %1 уже есть ученики (%2). Реестр переносится "
               "только на сервер, где учеников ещё нет; ничего не записано.")
        .arg(server)
        .arg(pupils);
}

}  // namespace

QString ImportSummary::text(const QString& newFolder) const {
    QString out = QStringLiteral("Курс перенесён в %1.\n").arg(newFolder);
    for (const Table& table : tables)
        out += QStringLiteral("  %1, таблица %2: записей %3\n")
                   .arg(table.store, table.table)
                   .arg(table.records);
    for (const QString& store : copiedStores)
        out += QStringLiteral("  %1: уже в формате программы, скопирован как есть\n").arg(store);
    // The remark about hashed passwords is true only for a register that was converted here; one
    // copied as it is was not touched by hashPasswords().
    const bool registerConverted = !copiedStores.contains(QStringLiteral("data/usr"));
    out += QStringLiteral("  Перенесено упражнений: %1, диктантов: %2, учеников: %3%4\n")
               .arg(exercises)
               .arg(dictations)
               .arg(pupils)
               .arg(registerConverted ? QStringLiteral(" (пароли сохранены только как хеши)")
                                      : QString());
    if (!registerPlace.isEmpty())
        out += QStringLiteral("  Реестр учеников записан не в новую папку, а в %1\n")
                   .arg(registerPlace);
    out += QStringLiteral("  Скопировано файлов: %1\n").arg(files);
    out += QStringLiteral("Старая папка не изменена.\n");
    return out;
}

CourseImport::CourseImport(const QString& oldFolder, const QString& newFolder,
                           ImportProgress* progress)
    : old_(QDir::cleanPath(QDir(oldFolder).absolutePath())),
      new_(QDir::cleanPath(QDir(newFolder).absolutePath())),
      progress_(progress) {}

int CourseImport::run() {
    // Clears what an earlier run reported. The stages have to stay in this order: hashing needs
    // the converted register, and writing must come after hashing so that the new store gets
    // hashes.
    failure_ = {};
    summary_ = {};
    if (checkFolders() && convertStores() && hashPasswords() && writeCourse()) return kImported;
    return failure_.status;
}

void CourseImport::requestStop() {
    // Does nothing but set a lock-free atomic, which is what a signal handler may do. The import
    // notices it at its next call of stopped() or when the hashing polls it.
    stopRequested = true;
}

bool CourseImport::stopped() {
    if (!stopRequested) return false;
    // fail() returns false, so the negation gives true. The failure is recorded in the same step,
    // and a caller that sees true only has to return false.
    return !fail(kRefused, QStringLiteral("Перенос остановлен."));
}

bool CourseImport::fail(int status, const QString& message) {
    // The constant false result lets a stage record its reason and leave in one statement.
    failure_ = {status, message};
    return false;
}

void CourseImport::step(const QString& name, qint64 done, qint64 total) {
    // Progress is optional: without a receiver the import runs silently.
    if (progress_) progress_->progress(name, done, total);
}

void CourseImport::stepDone(const QString& name, qint64 total) {
    if (progress_) progress_->finished(name, total);
}

bool CourseImport::checkFolders() {
    const QFileInfo old(old_);
    if (!old.isDir())
        return fail(kRefused, QStringLiteral("Старой папки курса нет: %1.").arg(old_));
    // On a folder the execute permission is what allows entering it; read permission alone would
    // list the names but not open the files.
    if (!old.isReadable() || !old.isExecutable())
        return fail(kRefused, QStringLiteral("Старая папка курса не читается: %1.").arg(old_));
    const QFileInfo target(new_);
    // An existing but empty folder is accepted because the final rename can replace it. Hidden
    // entries count as content, since they would make that rename fail.
    if (target.exists() && (!target.isDir() || !QDir(new_).isEmpty(QDir::AllEntries | QDir::Hidden |
                                                                   QDir::NoDotAndDotDot)))
        return fail(kRefused,
                    QStringLiteral("Новая папка %1 уже есть и не пуста; укажите новое имя или "
                                   "пустую папку.")
                        .arg(new_));
    // Compared after links are resolved, so that a link cannot hide one folder lying in the other.
    // Both directions matter: a new folder inside the old one would change it, and would turn up
    // in its own copy.
    const QString oldPath = resolvedPath(old_);
    const QString newPath = resolvedPath(new_);
    if (isInside(newPath, oldPath) || isInside(oldPath, newPath))
        return fail(kRefused,
                    QStringLiteral("Новая папка %1 не может лежать в старой и не может её "
                                   "содержать.")
                        .arg(new_));
    // The parent has to be writable because the temporary folder is created there and then renamed
    // within it.
    const QFileInfo parent(target.absolutePath());
    if (!parent.isDir() || !parent.isWritable())
        return fail(kRefused, QStringLiteral("В папку %1 нельзя записать: её нет или она защищена "
                                             "от записи.")
                                  .arg(parent.filePath()));
    stores_.clear();
    // These role names are used in messages and to choose the schemas; the real spelling on disk
    // goes into each store's path.
    for (const char* role : {"data/ex", "data/dict", "data/usr"}) {
        Store store;
        store.role = QLatin1String(role);
        if (!findStore(&store)) return false;
        stores_ << store;
    }
    // A server takes precedence: when both places are set, the data folder is not checked here.
    if (!serverUri_.isEmpty()) return checkServer();
    if (!dataFolder_.isEmpty()) return checkDataFolder();
    return true;
}

// Opened as the program opens it (and so made there when missing): a server
// away, or one whose register already has pupils, is refused before any of
// the course is converted.
bool CourseImport::checkServer() {
    QString why;
    const auto address = ServerAddress::parse(serverUri_, &why);
    if (!address) return fail(kRefused, why);
    const QString server = address->display();
    // writeOnServer() sends converted tables, and a store already in the program's format has
    // none, so only a Jet register can go to a server.
    if (registerStore().kind != StoreFileKind::Jet)
        return fail(kRefused, QStringLiteral("Файл data/usr старой папки уже в формате программы; "
                                             "на сервер реестра %1 переносится только реестр "
                                             "старой программы.")
                                  .arg(server));
    TableDataset data;
    if (!RegisterLocation::onServerAt(serverUri_).open(data, &why))
        return fail(kRefused, QStringLiteral("Сервер реестра учеников %1 %2: реестр не перенесён.")
                                  .arg(server, serverTrouble(data.lastFailure())));
    // This early look saves converting a course that could not be finished; the write has its own
    // answer for an occupied server.
    if (data.recordCount() > 0)
        return fail(kRefused, serverHoldsPupils(server, data.recordCount()));
    summary_.registerPlace = QStringLiteral("реестр на сервере %1").arg(server);
    return true;
}

bool CourseImport::checkDataFolder() {
    const QString folder = resolvedPath(dataFolder_);
    // A register put into the old folder would change it, and one put into the new folder before
    // the rename would make that folder non-empty and the rename fail.
    if (isInside(folder, resolvedPath(old_)) || isInside(folder, resolvedPath(new_)))
        return fail(kRefused, QStringLiteral("Папка данных %1 не может лежать в старой или новой "
                                             "папке курса.")
                                  .arg(QDir::toNativeSeparators(dataFolder_)));
    QString why;
    const auto place = DataFolder(new_, dataFolder_).forWriting(QStringLiteral("./data/usr"), &why);
    if (!place) return fail(kRefused, why);
    // Tells the administrator early. The binding test is the link() in publishRegister(), which
    // also notices a register made after this point.
    if (QFileInfo::exists(*place))
        return fail(kRefused, QStringLiteral("В папке данных уже есть реестр учеников: %1; перенос "
                                             "не заменяет его.")
                                  .arg(QDir::toNativeSeparators(*place)));
    registerFile_ = *place;
    summary_.registerPlace = QStringLiteral("папку данных: %1").arg(*place);
    return true;
}

bool CourseImport::findStore(Store* store) {
    const QString data = entryOf(old_, QStringLiteral("data"));
    // Takes the part after the slash, so "data/ex" gives "ex".
    const QString name = store->role.section(QLatin1Char('/'), 1);
    const QString file = data.isEmpty() ? QString() : entryOf(old_ + QLatin1Char('/') + data, name);
    if (file.isEmpty())
        return fail(
            kRefused,
            QStringLiteral("В папке %1 нет файла %2: это не папка курса.").arg(old_, store->role));
    // Keeps the spelling found on disk, for example "DATA/Ex". copyFiles() compares this path with
    // the names it meets, and writeStores() writes the new store under the same name.
    store->path = data + QLatin1Char('/') + file;
    store->kind = storeFileKind(old_ + QLatin1Char('/') + store->path);
    // The two failures leave with different statuses: a file that cannot be read is a refusal,
    // while one that can be read but is neither known format counts as damaged.
    switch (store->kind) {
        case StoreFileKind::Jet:
        case StoreFileKind::Sqlite:
            return true;
        case StoreFileKind::Unreadable:
        case StoreFileKind::Missing:
            return fail(kRefused,
                        QStringLiteral("Файл %1 старой папки не читается.").arg(store->role));
        case StoreFileKind::Other:
            break;
    }
    return fail(kDamaged,
                QStringLiteral("Файл %1 старой папки — не база Access и не хранилище программы: "
                               "он повреждён или подменён.")
                    .arg(store->role));
}

bool CourseImport::convertStores() {
    // Stores already in the program's format keep an empty table list and are later copied as
    // files.
    for (Store& store : stores_)
        if (store.kind == StoreFileKind::Jet && !convertStore(&store)) return false;
    return true;
}

bool CourseImport::convertStore(Store* store) {
    const QString stepName = readingStep(store->role);
    QString why;
    const auto jet = JetStore::open(old_ + QLatin1Char('/') + store->path, &why);
    if (!jet) return fail(kDamaged, QStringLiteral("Файл %1 повреждён: %2.").arg(store->role, why));
    const QVector<TableSchema> schemas = schemasOf(store->role);
    store->tables.clear();
    for (const TableSchema& schema : schemas) {
        // Asked before each table, so a stop waits at most for the table being read.
        if (stopped()) return false;
        step(stepName, store->tables.size(), schemas.size());
        const auto table = jet->read(schema.name, &why);
        if (!table)
            return fail(kDamaged, QStringLiteral("Файл %1 повреждён: %2.").arg(store->role, why));
        // convertTable() fills failure_ itself with status and message, so the stage returns
        // without calling fail(), which would overwrite them.
        const auto converted = convertTable(*table, schema, store->role, &failure_);
        if (!converted) return false;
        store->tables << *converted;
    }
    // Must come before the hashing: an empty password could no longer be recognised by its hash,
    // and a refused register would have cost the hashing time for nothing.
    if (store->role == QLatin1String("data/usr") && !checkRegister(*store)) return false;
    stepDone(stepName, schemas.size());
    return true;
}

const StoreTable* CourseImport::convertedTable(const QString& name) const {
    // Finds converted tables only; a store that is copied as it is has none and gives a null
    // pointer. The result points into stores_ and is valid only while that list stays unchanged.
    for (const Store& store : stores_)
        for (const StoreTable& table : store.tables)
            if (table.schema.name == name) return &table;
    return nullptr;
}

bool CourseImport::checkRegister(const Store& store) {
    // first() relies on schemasOf() giving the register a table, which convertStore() has read by
    // now.
    if (const auto refused = refusedPupils(store.tables.first(), store.role)) {
        failure_ = *refused;
        return false;
    }
    return true;
}

bool CourseImport::hashPasswords() {
    for (Store& store : stores_) {
        // A register already in the program's format is left alone; it has no converted records to
        // hash.
        if (store.kind != StoreFileKind::Jet || store.role != QLatin1String("data/usr")) continue;
        StoreTable& usr = store.tables.first();
        const auto count = usr.records.size();
        // The namespace has to be named, because the member function of the same name would
        // otherwise hide the free one.
        const bool hashed = import::hashPasswords(
            &usr, 0, [&](int done) { step(kHashing, done, count); },
            [] { return stopRequested.load(); });
        // Asked before the result is looked at: a stop also makes the hashing return false, and
        // would otherwise be reported as a lack of memory.
        if (stopped()) return false;
        if (!hashed)
            return fail(kRefused, QStringLiteral("Пароли не удалось защитить (не хватает памяти); "
                                                 "ничего не записано."));
        stepDone(kHashing, count);
    }
    return true;
}

bool CourseImport::writeCourse() {
    const QFileInfo target(new_);
    // Built beside the target so that the rename stays on one file system. For /srv/course the
    // folder is /srv/.course.import- with a random ending, and it is removed automatically on
    // every early return below.
    QTemporaryDir building(target.absolutePath() + QLatin1String("/.") + target.fileName() +
                           QLatin1String(".import-XXXXXX"));
    if (!building.isValid())
        return fail(kRefused, QStringLiteral("В папке %1 нельзя создать новую папку курса (%2).")
                                  .arg(target.absolutePath(), building.errorString()));
    const QString into = building.path();
    // A temporary folder is open to its owner alone, so the old folder's permissions are taken
    // over. The owner's rights are added because a write-protected old folder would otherwise
    // block the copying.
    QFile::setPermissions(into, QFile::permissions(old_) | QFileDevice::ReadOwner |
                                    QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The copying comes first because it creates the data folder that writeStores() writes into.
    if (!copyFiles(into) || !writeStores(into)) return false;
    // The data folder's register is written beside its place, and put there
    // just before NEW is.
    QTemporaryFile beside(registerFile_ + QLatin1String(".import-XXXXXX"));
    // Opened only when a data folder is in use; a QTemporaryFile that is not opened creates
    // nothing on disk.
    if (!registerFile_.isEmpty() && !beside.open())
        return fail(kRefused, QStringLiteral("В папку данных %1 нельзя записать реестр учеников.")
                                  .arg(QDir::toNativeSeparators(dataFolder_)));
    if (!registerFile_.isEmpty() && !writeRegisterBeside(beside.fileName())) return false;
    // The last moment a stop is heeded. From here on the register is published and the folder
    // renamed, and stopping between those steps would leave them out of step.
    if (stopped()) return false;
    // Done before the register is published, so that a full disk is found while nothing outside
    // the temporary folder depends on the import.
    if (!syncTree(into))
        return fail(kRefused, QStringLiteral("Новую папку не удалось записать на диск "
                                             "(диск заполнен или защищён от записи)."));
    // The register goes out before the folder gets its name: if this fails, the temporary folder
    // is dropped and no new course appears without its pupils.
    if (!serverUri_.isEmpty() && !writeOnServer()) return false;
    if (!registerFile_.isEmpty() && !publishRegister(beside.fileName())) return false;
    // An empty NEW is replaced by the rename itself.
    if (std::rename(QFile::encodeName(into).constData(), QFile::encodeName(new_).constData()) !=
        0) {
        // Takes the published register back, so that a second attempt is not refused by
        // checkDataFolder(). Records on a server are not taken back, which is why the message
        // mentions them.
        if (!registerFile_.isEmpty()) QFile::remove(registerFile_);
        return fail(kRefused, QStringLiteral("Новую папку не удалось назвать %1.").arg(new_) +
                                  (serverUri_.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" Ученики уже записаны на сервер.")));
    }
    // The folder now lives under its final name, so the temporary object has nothing left to
    // remove.
    building.setAutoRemove(false);
    // Puts the rename itself on the disk, since the new name is an entry of the parent folder.
    syncPath(target.absolutePath(), true);
    for (const Store& store : stores_) {
        if (store.kind == StoreFileKind::Sqlite) summary_.copiedStores << store.role;
        // Only converted stores have tables, so the counts of exercises, dictations and pupils
        // leave out whatever was copied as a file.
        for (const StoreTable& table : store.tables) {
            const int records = static_cast<int>(table.records.size());
            summary_.tables.append({store.role, table.schema.name, records});
            if (store.role == QLatin1String("data/ex")) summary_.exercises += records;
            if (store.role == QLatin1String("data/dict")) summary_.dictations += records;
            if (store.role == QLatin1String("data/usr")) summary_.pupils += records;
        }
    }
    return true;
}

bool CourseImport::writeRegisterBeside(const QString& file) {
    const Store& usr = registerStore();
    QString why;
    // Every account of a shared data folder writes the register, as the
    // group's.
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    // A converted register is written from its tables, any other is copied from the old folder.
    // Both get their permissions set afterwards, because a temporary file is open to its owner
    // alone.
    if (usr.kind == StoreFileKind::Jet) {
        if (StoreWriter::writeSqlite(file, usr.tables, &why) && QFile::setPermissions(file, shared))
            return true;
    } else {
        // QFile::copy() does not overwrite, so the empty temporary file has to go first. Its name
        // is kept, and the caller's temporary object still removes it at the end.
        QFile::remove(file);
        if (QFile::copy(old_ + QLatin1Char('/') + usr.path, file) &&
            QFile::setPermissions(file, shared) && syncPath(file, false))
            return true;
    }
    // A failed copy or change of permissions gives no text of its own, so the message gets a
    // general reason.
    if (why.isEmpty()) why = QStringLiteral("файл не удалось записать");
    return fail(kRefused,
                QStringLiteral("Реестр учеников не удалось записать в папку данных %1: %2.")
                    .arg(QDir::toNativeSeparators(dataFolder_), why));
}

// Only into a place still free: a register the program made meanwhile stays.
bool CourseImport::publishRegister(const QString& written) {
    // link() fails when the name is taken, where a rename would silently replace the other
    // register. Both names then refer to one file, and removing the temporary one leaves the
    // register in place. Links do not cross file systems, hence the temporary file in the same
    // folder.
    if (::link(QFile::encodeName(written).constData(),
               QFile::encodeName(registerFile_).constData()) != 0)
        return fail(kRefused,
                    QStringLiteral("Реестр учеников не удалось поместить в папку данных %1 (там "
                                   "уже есть реестр, или в неё нельзя записать).")
                        .arg(QDir::toNativeSeparators(dataFolder_)));
    syncPath(QFileInfo(registerFile_).absolutePath(), true);
    return true;
}

bool CourseImport::writeOnServer() {
    QString why;
    // Used without a test because checkServer() has already parsed the same address and ended the
    // run if it was faulty.
    const QString server = ServerAddress::parse(serverUri_, &why)->display();
    int pupils = 0;
    // Occupied and Unreachable can still turn up although checkServer() passed, because the
    // conversion and hashing in between take time.
    switch (StoreWriter::writeServer(serverUri_, registerStore().tables.first(), &pupils, &why)) {
        case StoreWriter::ServerWrite::Written:
            return true;
        case StoreWriter::ServerWrite::Occupied:
            return fail(kRefused, serverHoldsPupils(server, pupils));
        case StoreWriter::ServerWrite::Unreachable:
            return fail(kRefused, QStringLiteral("Сервер реестра учеников %1 не отвечает: реестр "
                                                 "не перенесён.")
                                      .arg(server));
        case StoreWriter::ServerWrite::Failed:
            // Leaves the switch for the general message below, which adds the reason from the
            // writer.
            break;
    }
    return fail(kRefused,
                QStringLiteral("Реестр учеников не удалось записать на сервер %1: %2; ничего не "
                               "записано.")
                    .arg(server, why));
}

bool CourseImport::copyFiles(const QString& into) {
    // Files to leave out of the copy. The old form of a converted store must not land in the new
    // folder, where writeStores() puts the new one under the same path.
    QStringList converted;
    for (const Store& store : stores_)
        if (store.kind == StoreFileKind::Jet) converted << store.path;
    // A register kept elsewhere stays out even when it is already in the program's format. A
    // converted one is then listed twice, which does no harm as the list is only searched.
    if (registerElsewhere()) converted << registerStore().path;
    QStringList folders;
    QStringList files;
    // A linked folder is copied with its files (Qt skips links that loop).
    QDirIterator it(old_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    const QDir root(old_);
    while (it.hasNext()) {
        // The whole tree is listed before anything is copied, so that the number of files is known
        // for the progress bar.
        const QFileInfo info(it.next());
        const QString relative = root.relativeFilePath(info.filePath());
        if (info.isDir())
            folders << relative;
        else if (!converted.contains(relative))
            files << relative;
    }
    const QDir target(into);
    // All folders are made before the files, which also carries over the empty ones. mkpath()
    // creates missing parents, so their order does not matter.
    for (const QString& folder : folders)
        if (!target.mkpath(folder))
            return fail(kRefused, QStringLiteral("Папку %1 не удалось создать в новой папке "
                                                 "(диск заполнен или защищён от записи).")
                                      .arg(folder));
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (stopped()) return false;
        // i is the number of files already copied, so the first call reports 0.
        step(kCopying, i, files.size());
        const QString to = target.filePath(files[i]);
        if (!QFile::copy(root.filePath(files[i]), to))
            return fail(kRefused, QStringLiteral("Файл %1 не удалось скопировать в новую папку "
                                                 "(файл не читается, диск заполнен или защищён "
                                                 "от записи).")
                                      .arg(files[i]));
        // The copy takes over the source's permissions, so a file from a write-protected course
        // would stay read-only for the owner of the new one.
        QFile::setPermissions(
            to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    stepDone(kCopying, files.size());
    // Counts copied files only; folders and the stores left out above are not included.
    summary_.files = static_cast<int>(files.size());
    return true;
}

bool CourseImport::writeStores(const QString& into) {
    int done = 0;
    for (const Store& store : stores_) {
        if (store.kind != StoreFileKind::Jet) continue;
        // Compared by address, so registerStore() has to refer to the element of stores_ itself
        // and not to a copy. This register is written by writeRegisterBeside() or writeOnServer()
        // instead.
        if (registerElsewhere() && &store == &registerStore()) continue;
        if (stopped()) return false;
        step(kWriting, done++, 3);
        QString why;
        if (!StoreWriter::writeSqlite(into + QLatin1Char('/') + store.path, store.tables, &why))
            return fail(kRefused, QStringLiteral("Хранилище %1 не удалось записать в новую папку: "
                                                 "%2.")
                                      .arg(store.role, why));
    }
    // Reports the stores really written, which can be none when all were copied or the register
    // went elsewhere.
    stepDone(kWriting, done);
    return true;
}

}  // namespace tavolin::import
