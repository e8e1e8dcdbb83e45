/*
 * Finds out why a SQLite register cannot be used and words the answer for the console.
 * diagnoseRegister settles first what the file itself shows, then opens a connection of its own,
 * lets inspect query it and drops it again. inspect asks one question after another, and the first
 * failure decides the result. The write check starts a transaction and rolls it back, so no row
 * changes.
 */
#include "registerhealth.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>

#include "platform/storefile.h"

namespace tavolin::users {
namespace {

constexpr int kBusy = 5;
constexpr int kLocked = 6;

// SQLite keeps the primary code in the low byte of an extended one: 261 & 0xff is 5, so that still
// counts as busy. An error without a number converts to 0 and is no lock.
bool lockError(const QSqlError& error) {
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == kBusy || code == kLocked;
}

// An administrator account can pass isWritable on a file that has no write bit at all, so at least
// one bit is required as well.
bool writable(const QFileInfo& info) {
    const auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

RegisterProblem inspect(QSqlDatabase& db, const QString& file, bool forWriting) {
    if (!db.open()) return RegisterProblem::Damaged;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // SQLite can open a file without reading it, so this first query is where a file that is no
    // database shows itself.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        return lockError(query.lastError()) ? RegisterProblem::Locked : RegisterProblem::Damaged;
    }
    QString table;
    while (query.next()) {
        const QString name = query.value(0).toString();
        // SQLite ignores case in table names, so any spelling of usr1 will do; the spelling found
        // is the one used below.
        if (name.compare(QLatin1String("usr1"), Qt::CaseInsensitive) == 0) table = name;
    }
    if (table.isEmpty()) return RegisterProblem::Damaged;
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    query.addBindValue(table);
    if (!query.exec()) return RegisterProblem::Damaged;
    QStringList fields;
    while (query.next())
        fields << query.value(0).toString().toLower();
    if (!fields.contains(QLatin1String("login")) || !fields.contains(QLatin1String("password"))) {
        return RegisterProblem::Damaged;
    }
    // The rows must be readable too: a damaged page shows only when read.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next() ||
        query.value(0).toString() != QLatin1String("ok")) {
        return lockError(query.lastError()) ? RegisterProblem::Locked : RegisterProblem::Damaged;
    }
    // Ends the read before the write check begins.
    query.finish();
    if (!forWriting) return RegisterProblem::None;
    const QFileInfo info(file);
    // The folder counts too, because SQLite creates its journal beside the database.
    if (!writable(info) || !writable(QFileInfo(info.absolutePath())))
        return RegisterProblem::ReadOnly;
    // IMMEDIATE takes the write lock now; a plain BEGIN would put that off until the first write
    // and so prove nothing.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        return lockError(query.lastError()) ? RegisterProblem::Locked : RegisterProblem::ReadOnly;
    }
    query.exec(QStringLiteral("ROLLBACK"));
    return RegisterProblem::None;
}

}  // namespace

RegisterProblem diagnoseRegister(const QString& file, bool forWriting) {
    if (!QFileInfo(file).isFile()) return RegisterProblem::Missing;
    // Asked before SQLite sees the file, or a Jet register would be reported as damaged.
    if (storeFileKind(file) == StoreFileKind::Jet) return RegisterProblem::OldFormat;
    // Each call gets a connection name of its own, since addDatabase replaces a connection that
    // has the same name. The counter is atomic so that calls on two threads cannot share a number.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("tavolin.users.health.%1").arg(++counter);
    RegisterProblem problem = RegisterProblem::None;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // No waiting: a lock is reported, not sat out.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0") +
                             (forWriting ? QString() : QStringLiteral(";QSQLITE_OPEN_READONLY")));
        problem = inspect(db, file, forWriting);
        db.close();
    }
    // Qt wants no QSqlDatabase or query left on a connection being removed, hence the block above
    // and the query kept local to inspect.
    QSqlDatabase::removeDatabase(name);
    return problem;
}

QString describeProblem(RegisterProblem problem, const QString& file) {
    switch (problem) {
        case RegisterProblem::None:
            return {};
        case RegisterProblem::Missing:
            return QStringLiteral(
                       "Реестр учеников не найден: %1.\n"
                       "Укажите папку программы: --content ПАПКА.")
                .arg(file);
        case RegisterProblem::Locked:
            return QStringLiteral(
                       "Реестр учеников %1 занят другой программой (идёт запись).\n"
                       "Повторите через минуту. Ничего не изменено.")
                .arg(file);
        case RegisterProblem::Damaged:
            return QStringLiteral(
                       "Реестр учеников %1 повреждён или это не реестр учеников\n"
                       "(нужна база SQLite с таблицей usr1 и полями login и password). "
                       "Ничего не изменено.")
                .arg(file);
        case RegisterProblem::OldFormat:
            return QStringLiteral(
                       "Реестр учеников %1 записан старой программой курса (база Access),\n"
                       "tavolin-users его не читает. Перенесите папку курса программой\n"
                       "tavolin-import: tavolin-import СТАРАЯ_ПАПКА НОВАЯ_ПАПКА. Ничего не "
                       "изменено.")
                .arg(file);
        case RegisterProblem::ReadOnly:
            return QStringLiteral(
                       "Реестр учеников %1 открыт только для чтения (файл или его папка\n"
                       "защищены от записи). Ничего не изменено.")
                .arg(file);
    }
    return {};
}

}  // namespace tavolin::users
