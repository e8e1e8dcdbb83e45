/*
 * Writes converted tables into a new SQLite file or adds the pupils to a register on a PostgreSQL
 * server. Both ways build their SQL from the table schema, bind the values by position and work in
 * a single transaction on a connection opened for that one call. The SQLite way creates its
 * tables, commits inside writeTables and removes the file after a failure. The server way expects
 * the table to exist, locks it, and goes on only when it is empty; writeServer commits what
 * insertPupils has inserted.
 */
#include "storewriter.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>

#include "platform/serveraddress.h"
#include "shell/userregister.h"

namespace tavolin::import {
namespace {

// Makes an SQL identifier that keeps its letter case and may hold any character; a quote inside is
// doubled, so a"b becomes "a""b".
QString quoted(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// For the dictation table this gives CREATE TABLE "dict" ("theme" INTEGER, "sound" INTEGER, and so
// on in the order of the schema's fields.
QString createStatement(const TableSchema& schema) {
    QStringList columns;
    for (const FieldSpec& field : schema.fields)
        columns << quoted(field.name) + QLatin1Char(' ') + field.column;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(schema.name), columns.join(", "));
}

// The marks follow the order of the schema's fields, so value f of a record belongs to mark f.
QString insertStatement(const TableSchema& schema) {
    QStringList names;
    QStringList marks;
    for (const FieldSpec& field : schema.fields) {
        names << quoted(field.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(schema.name), names.join(", "), marks.join(", "));
}

QString failureText(const QSqlError& error) {
    constexpr int kFull = 13;
    // SQLite's extended codes keep the primary code in the low byte: 778 & 0xff is 10, a plain
    // write error, while 13 means that the disk is full.
    if ((error.nativeErrorCode().toInt() & 0xff) == kFull) return QStringLiteral("диск заполнен");
    return QStringLiteral("файл не удалось записать (%1)").arg(error.databaseText());
}

bool writeTables(QSqlDatabase& db, const QVector<StoreTable>& tables, QString* error) {
    QSqlQuery query(db);
    auto failed = [&](const QSqlError& why) {
        *error = failureText(why);
        return false;
    };
    // Must come before the transaction, because SQLite does not change this setting inside one.
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL"))) return failed(query.lastError());
    if (!db.transaction()) return failed(db.lastError());
    for (const StoreTable& table : tables) {
        if (!query.exec(createStatement(table.schema))) return failed(query.lastError());
        // Prepared once per table and run for each record. A record must hold one value for each
        // field of the schema, in the same order.
        if (!query.prepare(insertStatement(table.schema))) return failed(query.lastError());
        for (const QVariantList& record : table.records) {
            for (int f = 0; f < record.size(); ++f)
                query.bindValue(f, record[f]);
            if (!query.exec()) return failed(query.lastError());
        }
    }
    // Releases the last statement so that it is not still active at the commit.
    query.finish();
    if (!db.commit()) return failed(db.lastError());
    return true;
}

// Qt replaces an open connection when its name is used again, so each call gets a number of its
// own.
QString connectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("tavolin.import.%1").arg(++counter);
}

// Like insertStatement, but with login_key as the first column, so field f of a record is bound at
// f + 1.
QString insertWithKey(const TableSchema& schema) {
    QStringList names{quoted(QStringLiteral("login_key"))};
    QStringList marks{QStringLiteral("?")};
    for (const FieldSpec& field : schema.fields) {
        names << quoted(field.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(schema.name), names.join(", "), marks.join(", "));
}

// The whole register in the transaction already begun on `db`; the table is
// locked first, so no program adds a pupil between the count and the rows.
StoreWriter::ServerWrite insertPupils(QSqlDatabase& db, const StoreTable& usr, int* pupils,
                                      QString* error) {
    QSqlQuery query(db);
    // Ended while the failed statement's query lives: the driver frees the
    // statement when the query goes, which the server refuses inside an
    // aborted transaction. The server's own text would show the record.
    auto failed = [&](const QSqlError& why) {
        *error = QStringLiteral("сервер не принял записи (код %1)").arg(why.nativeErrorCode());
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return StoreWriter::ServerWrite::Failed;
    };
    const QString table = quoted(usr.schema.name);
    if (!query.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table)))
        return failed(query.lastError());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) || !query.next())
        return failed(query.lastError());
    *pupils = query.value(0).toInt();
    if (*pupils > 0) {
        // The count's result is released before the rollback, which also gives up the table lock.
        query.finish();
        db.rollback();
        return StoreWriter::ServerWrite::Occupied;
    }
    if (!query.prepare(insertWithKey(usr.schema))) return failed(query.lastError());
    for (const QVariantList& record : usr.records) {
        // The key is computed from the login, which registerTable puts first in the record.
        query.bindValue(0, UserRegister::loginKey(record.value(0).toString()));
        for (int f = 0; f < record.size(); ++f)
            query.bindValue(f + 1, record[f]);
        if (!query.exec()) return failed(query.lastError());
    }
    // Nothing is committed yet; the caller still has to do it and may see it fail.
    return StoreWriter::ServerWrite::Written;
}

}  // namespace

StoreWriter::ServerWrite StoreWriter::writeServer(const QString& uri, const StoreTable& usr,
                                                  int* pupils, QString* error) {
    const auto address = ServerAddress::parse(uri, error);
    if (!address) return ServerWrite::Failed;
    const QString name = connectionName();
    // Failed from the start, so the branch where the transaction does not begin only has to set
    // the error text.
    ServerWrite result = ServerWrite::Failed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(address->host);
        db.setPort(address->port);
        db.setDatabaseName(address->database);
        db.setUserName(address->user);
        db.setConnectOptions(address->connectOptions());
        if (!db.open()) {
            *error = db.lastError().text();
            result = ServerWrite::Unreachable;
        } else if (!db.transaction()) {
            *error = QStringLiteral("сервер не начал запись (код %1)")
                         .arg(db.lastError().nativeErrorCode());
        } else {
            // insertPupils ends the transaction itself when it fails.
            result = insertPupils(db, usr, pupils, error);
            if (result == ServerWrite::Written && !db.commit()) {
                *error = QStringLiteral("сервер не принял записи (код %1)")
                             .arg(db.lastError().nativeErrorCode());
                // The rows count as written only once the commit has succeeded, whatever
                // insertPupils returned.
                result = ServerWrite::Failed;
            }
        }
        db.close();
    }
    // Qt wants no QSqlDatabase object left when a connection is removed; the block above exists to
    // destroy `db` and its queries first.
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool StoreWriter::writeSqlite(const QString& file, const QVector<StoreTable>& tables,
                              QString* error) {
    const QString name = connectionName();
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) {
            *error = failureText(db.lastError());
        } else {
            written = writeTables(db, tables, error);
            // writeTables returns from a failure with its transaction possibly still open, unlike
            // insertPupils, which ends its own.
            if (!written) db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Comes after the connection is closed and removed. It also runs when opening failed, so
    // `file` must never name a store worth keeping.
    if (!written) QFile::remove(file);
    return written;
}

}  // namespace tavolin::import
