/*
 * Creates the pupils' store once and leaves any later build to find it. ensure() returns early if
 * the file exists; otherwise createStore() builds the SQLite table in a ".new" draft, which is
 * then renamed to its final name. The table's columns come from fields(), and failures surface as
 * BuildError.
 */
#include "userregister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "contentbuilder.h"

namespace tavolin::contentbuild {

namespace {

// Makes the store under a temporary name and moves it into place, so that a
// build stopped half-way never leaves a register without its table.
void createStore(const QString& file) {
    const QString connection = QStringLiteral("contentbuild-usr-") + QUuid::createUuid().toString();
    // Errors are kept here rather than thrown at once, so close() and removeDatabase() run on
    // failure too.
    QString error;
    {
        // Qt wants every QSqlDatabase and QSqlQuery of a connection gone before removeDatabase(),
        // hence the inner block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QStringList columns;
            for (const QString& field : UserRegister::fields())
                columns.append(field + QStringLiteral(" TEXT"));
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("CREATE TABLE usr1 (%1)").arg(columns.join(", "))))
                error = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!error.isEmpty())
        throw BuildError(QStringLiteral("cannot create the user register %1: %2").arg(file, error));
}

}  // namespace

QString UserRegister::relativePath() {
    return QStringLiteral("data/usr");
}

QStringList UserRegister::fields() {
    QStringList names{QStringLiteral("login"), QStringLiteral("password")};
    // Gives e1..e4, c1..c4, d1..d4 after the two login columns, 14 in all.
    for (const char* group : {"e", "c", "d"}) {
        for (int n = 1; n <= 4; ++n)
            names.append(QStringLiteral("%1%2").arg(QLatin1String(group)).arg(n));
    }
    return names;
}

bool UserRegister::ensure(const QString& outDir) {
    const QString file = QDir(outDir).filePath(relativePath());
    if (QFileInfo::exists(file)) return false;
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw BuildError(QStringLiteral("cannot make the folder of %1").arg(file));
    const QString draft = file + QStringLiteral(".new");
    // A draft left by a stopped build may already hold usr1, and CREATE TABLE would then fail.
    QFile::remove(draft);
    createStore(draft);
    // QFile::rename does not overwrite, so a store that has appeared since the check above is
    // kept.
    if (!QFile::rename(draft, file)) {
        QFile::remove(draft);
        throw BuildError(QStringLiteral("cannot write %1").arg(file));
    }
    return true;
}

}  // namespace tavolin::contentbuild
