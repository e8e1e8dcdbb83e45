#include "storewriter.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>

namespace tavolin::import {
namespace {

QString quoted(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString createStatement(const TableSchema& schema) {
    QStringList columns;
    for (const FieldSpec& field : schema.fields)
        columns << quoted(field.name) + QLatin1Char(' ') + field.column;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(schema.name), columns.join(", "));
}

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
    if ((error.nativeErrorCode().toInt() & 0xff) == kFull) return QStringLiteral("диск заполнен");
    return QStringLiteral("файл не удалось записать (%1)").arg(error.databaseText());
}

bool writeTables(QSqlDatabase& db, const QVector<StoreTable>& tables, QString* error) {
    QSqlQuery query(db);
    auto failed = [&](const QSqlError& why) {
        *error = failureText(why);
        return false;
    };
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL"))) return failed(query.lastError());
    if (!db.transaction()) return failed(db.lastError());
    for (const StoreTable& table : tables) {
        if (!query.exec(createStatement(table.schema))) return failed(query.lastError());
        if (!query.prepare(insertStatement(table.schema))) return failed(query.lastError());
        for (const QVariantList& record : table.records) {
            for (int f = 0; f < record.size(); ++f)
                query.bindValue(f, record[f]);
            if (!query.exec()) return failed(query.lastError());
        }
    }
    query.finish();
    if (!db.commit()) return failed(db.lastError());
    return true;
}

}  // namespace

bool StoreWriter::writeSqlite(const QString& file, const QVector<StoreTable>& tables,
                              QString* error) {
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("tavolin.import.%1").arg(++counter);
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) {
            *error = failureText(db.lastError());
        } else {
            written = writeTables(db, tables, error);
            if (!written) db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!written) QFile::remove(file);
    return written;
}

}  // namespace tavolin::import
