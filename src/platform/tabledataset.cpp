/*
 * Gives a cursor over one table of an SQLite file or a PostgreSQL server. Opening a table sets up
 * a Connection, reads the field names and loads the rows into rows_; moving and reading then work
 * on that copy in memory, with pos_ as the current record. edit() or insert() fills buffer_,
 * setValue() marks what changed, and post() writes it in a transaction of its own and reads the
 * rows again. Filtering, sorting, refreshing and moving post a pending edit first and stop if that
 * fails. Messages and kinds of failure are kept by fail().
 */
#include "platform/tabledataset.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>

#include "platform/contentpaths.h"
#include "platform/serveraddress.h"
#include "platform/storefile.h"

namespace tavolin {
namespace {

// How long a statement waits for another program's lock before giving up.
constexpr int kBusyTimeoutMs = 2000;

// SQLite primary result codes (the low byte of an extended code).
enum SqliteCode {
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kNotADatabase = 26,
};

// Bounds on a server's waits, so that a slow or stuck server never holds the
// screen: a statement, a wait for another program's row lock, a transaction
// left open by a program that stopped answering.
constexpr int kStatementTimeoutMs = 5000;
// Shorter than the statement bound, so a wait for a row lock ends first, with the lock's own
// error; serverKindOf() reports both time-outs as Busy.
constexpr int kLockTimeoutMs = 3000;
constexpr int kIdleInTransactionMs = 10000;

// Qt keeps its connections by name for the whole process, and adding a name twice replaces the
// first connection. The counter gives each Connection its own name: the first ends in 1, the
// second in 2.
QString nextConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("tavolin.tabledataset.%1").arg(++counter);
}

// Doubles an inner quote, so a name stays one identifier whatever it holds: a"b becomes "a""b".
// SQL cannot bind table and column names as values, so the statements below put them in through
// this function.
QString quoted(const QString& identifier) {
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// The index of `name` in `names`: the exact spelling first, then any case.
int matchName(const QStringList& names, const QString& name) {
    // With the names "Name" and "NAME", asking for "NAME" gives 1 through the exact match, while
    // "name" gives 0, the first that differs only in case.
    const qsizetype exact = names.indexOf(name);
    if (exact >= 0) return static_cast<int>(exact);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

// A QString is text even when it is null; Qt would bind a null QString as
// SQL NULL, which no text equals.
QVariant bindable(const QVariant& value) {
    if (value.typeId() == QMetaType::QString && value.toString().isNull()) {
        return QVariant(QStringLiteral(""));
    }
    return value;
}

// Root may write whatever the mode bits say, so the bits are checked as well:
// a store somebody made read-only stays read-only for every user.
bool writable(const QFileInfo& info) {
    const auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

// The folder counts too: SQLite makes its journal beside the store, so a writable file in a
// read-only folder still cannot be changed.
bool storeWritable(const QString& file) {
    const QFileInfo info(file);
    return writable(info) && writable(QFileInfo(info.absolutePath()));
}

QString readOnlyMessage(const QString& file) {
    return QStringLiteral(
               "The store \"%1\" is read-only (the file or its folder cannot be written).")
        .arg(file);
}

QString notStored(const QString& why) {
    return why + QStringLiteral(" The record was not stored.");
}

QString noFieldMessage(const QString& table, const QString& field) {
    return QStringLiteral("The table \"%1\" has no field \"%2\".").arg(table, field);
}

// A server's SQLSTATE, or none when the connection itself failed.
TableDataset::Failure serverKindOf(const QSqlError& error) {
    using Failure = TableDataset::Failure;
    // The driver has no SQLSTATE to give when the connection attempt itself fails, so the message
    // text is what tells a refused sign-in from a server that is away. 57014, a cancelled
    // statement, does not start with 57P and goes on to Busy below.
    const QString state = error.nativeErrorCode();
    if (state.isEmpty() || state.startsWith(QLatin1String("08")) ||
        state.startsWith(QLatin1String("57P"))) {
        const QString text = error.text();
        if (text.contains(QLatin1String("password")) ||
            text.contains(QLatin1String("authentication")))
            return Failure::Refused;
        return Failure::Unreachable;
    }
    if (state.startsWith(QLatin1String("28"))) return Failure::Refused;
    if (state == QLatin1String("23505")) return Failure::Taken;
    // statement or lock time-out, deadlock, serialization
    if (state == QLatin1String("57014") || state == QLatin1String("55P03") ||
        state.startsWith(QLatin1String("40")))
        return Failure::Busy;
    if (state == QLatin1String("42501") || state == QLatin1String("25006"))
        return Failure::ReadOnly;
    if (state == QLatin1String("53100")) return Failure::DiskFull;
    if (state.startsWith(QLatin1String("XX"))) return Failure::Damaged;
    return Failure::Other;
}

// Kinds without a sentence of their own here, such as ReadOnly and DiskFull, fall to the default,
// which passes on the server's own text.
QString serverDescribe(const QSqlError& error, const QString& server) {
    using Failure = TableDataset::Failure;
    switch (serverKindOf(error)) {
        case Failure::Unreachable:
            return QStringLiteral("The register server \"%1\" cannot be reached: %2")
                .arg(server, error.text());
        case Failure::Refused:
            return QStringLiteral("The register server \"%1\" refused the sign-in: %2")
                .arg(server, error.text());
        case Failure::Taken:
            return QStringLiteral("The register server \"%1\" already holds that login.")
                .arg(server);
        case Failure::Busy:
            return QStringLiteral(
                       "The record on the register server \"%1\" stayed locked by another "
                       "program, or the server did not answer in time. Try again in a moment.")
                .arg(server);
        default:
            return QStringLiteral("Database error on the register server \"%1\": %2")
                .arg(server, error.text());
    }
}

TableDataset::Failure kindOf(const QSqlError& error) {
    using Failure = TableDataset::Failure;
    // The low byte is the primary code: the extended busy code 261 gives 261 & 0xff = 5, which is
    // kBusy. An error without a number reads as 0 and becomes Other.
    switch (error.nativeErrorCode().toInt() & 0xff) {
        case kBusy:
        case kLocked:
            return Failure::Busy;
        case kNotADatabase:
        case kCorrupt:
            return Failure::Damaged;
        case kReadOnly:
        case kPerm:
        case kCantOpen:
            return Failure::ReadOnly;
        case kFull:
            return Failure::DiskFull;
        default:
            return Failure::Other;
    }
}

// Tests the same codes as kindOf(); a code added to one needs a case in the other, or the sentence
// and the kind would disagree.
QString describe(const QSqlError& error, const QString& file) {
    switch (error.nativeErrorCode().toInt() & 0xff) {
        case kBusy:
        case kLocked:
            return QStringLiteral(
                       "The store \"%1\" is locked by another program and stayed locked for "
                       "more than %2 seconds. Try again in a moment.")
                .arg(file)
                .arg(kBusyTimeoutMs / 1000);
        case kNotADatabase:
            return QStringLiteral("The file \"%1\" is not a database.").arg(file);
        case kCorrupt:
            return QStringLiteral("The store \"%1\" is damaged.").arg(file);
        case kReadOnly:
        case kPerm:
            return readOnlyMessage(file);
        case kCantOpen:
            return QStringLiteral(
                       "The store \"%1\" could not be opened or written (is the file or its "
                       "folder read-only?).")
                .arg(file);
        case kFull:
            return QStringLiteral("The disk holding the store \"%1\" is full.").arg(file);
        default:
            return QStringLiteral("Database error in \"%1\": %2").arg(file, error.text());
    }
}

std::optional<QString> resolveStore(const QString& store, QString* error) {
    const QFileInfo direct(store);
    // A relative name goes to ContentPaths even when such a file stands in the working directory.
    // The error pointer is written without a test, so a caller must pass one.
    if (QDir::isAbsolutePath(store) && direct.isFile()) return direct.absoluteFilePath();
    const auto resolved = ContentPaths::current().resolve(store);
    if (!resolved) {
        *error = QStringLiteral("The store file \"%1\" was not found.").arg(store);
        return std::nullopt;
    }
    if (!QFileInfo(*resolved).isFile()) {
        *error = QStringLiteral("\"%1\" is a folder, not a store file.").arg(*resolved);
        return std::nullopt;
    }
    return *resolved;
}

// Words, numbers, "(n)" or "(n, m)" and quoted texts only, so a column type
// can carry NOT NULL, DEFAULT 0 or DEFAULT '' but never end the statement.
bool plainColumnType(const QString& type) {
    // "TEXT NOT NULL DEFAULT 0" and "VARCHAR(40)" match. "TEXT); x" does not, since brackets are
    // taken only around one or two numbers and a semicolon only inside a quoted text. An empty
    // type matches as well, and SQLite accepts a column without one.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:(?:[A-Za-z_]\w*|\(\s*\d+\s*(?:,\s*\d+\s*)?\)|[-+]?\d+(?:\.\d+)?|'(?:[^']|'')*')\s*)*$)"));
    return pattern.match(type).hasMatch();
}

}  // namespace

// One named Qt Sql connection of its own, to an SQLite file or to a
// PostgreSQL server; the name is removed again when the connection goes,
// after the last handle to it is gone (else Qt warns).
class TableDataset::Connection {
  public:
    // Registers the file under the new name and no more; the file is first touched by open().
    explicit Connection(const QString& file) : name_(nextConnectionName()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
    }
    explicit Connection(const ServerAddress& server) : name_(nextConnectionName()), server_(true) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(server.database);
        db.setUserName(server.user);
        db.setConnectOptions(server.connectOptions());
    }
    ~Connection() {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool onServer() const { return server_; }

    // Opens, or opens again, for reading only or for reading and writing.
    std::optional<QSqlError> open(bool readOnly) {
        // The wish for reading only has no effect on a server, and readOnly_ stays false there;
        // what the user may write is decided by the server, statement by statement.
        if (server_) return openServer();
        QSqlDatabase db = database();
        // Connect options count from the next opening on, so a connection that changes between
        // reading and writing must be closed first.
        db.close();
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) return db.lastError();
        readOnly_ = readOnly;
        // A commit returns only once the record is on the disk.
        QSqlQuery pragma(db);
        if (!pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"))) return pragma.lastError();
        return std::nullopt;
    }

    bool readOnly() const { return readOnly_; }
    // The false keeps Qt from opening a closed connection by itself, which would bypass the
    // settings that open() and openServer() make after connecting.
    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }

    // The server's connection broke; the next statement connects again.
    void markLost() { lost_ = server_; }
    // Connects again when the server was lost; the failure when it still is away.
    std::optional<QSqlError> reconnectIfLost() {
        // lost_ stays set while the server is away, so each later call tries again; the first
        // attempt that succeeds clears it.
        if (!lost_) return std::nullopt;
        auto error = openServer();
        lost_ = error.has_value();
        return error;
    }

    // Starts a write transaction. On SQLite IMMEDIATE takes the write lock
    // now, so a busy store fails here, before anything is written, rather
    // than at the commit; on the server each written row is locked instead.
    // On the server, ends a transaction a failed statement aborted while that
    // statement's query still lives: the driver frees the statement when the
    // query goes, which the server refuses inside an aborted transaction.
    void abandonFailed() const {
        // The caller's own ROLLBACK still follows. On the server it then finds no transaction,
        // which PostgreSQL answers with a warning and not an error. On SQLite nothing is done
        // here, and that later ROLLBACK is the one that ends the transaction.
        QSqlError ignored;
        if (server_) run(QStringLiteral("ROLLBACK"), &ignored);
    }

    // After a true result the caller has to run COMMIT or ROLLBACK on every path, since a
    // transaction left open would keep its locks from other programs.
    bool begin(QSqlError* error) const {
        return run(server_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), error);
    }

    // Runs one statement that returns no rows; on failure says why.
    bool run(const QString& sql, QSqlError* error) const {
        QSqlQuery query(database());
        if (query.exec(sql)) return true;
        *error = query.lastError();
        return false;
    }

  private:
    std::optional<QSqlError> openServer() {
        QSqlDatabase db = database();
        db.close();
        if (!db.open()) return db.lastError();
        QSqlError error;
        // These settings belong to the session and are gone when it ends, so each new connection
        // sends them again. PostgreSQL reads the plain numbers as milliseconds.
        for (const QString& bound :
             {QStringLiteral("SET client_min_messages = error"),
              QStringLiteral("SET statement_timeout = %1").arg(kStatementTimeoutMs),
              QStringLiteral("SET lock_timeout = %1").arg(kLockTimeoutMs),
              QStringLiteral("SET idle_in_transaction_session_timeout = %1")
                  .arg(kIdleInTransactionMs)}) {
            if (!run(bound, &error)) return error;
        }
        return std::nullopt;
    }

    QString name_;
    bool readOnly_ = false;
    bool server_ = false;
    bool lost_ = false;
};

TableDataset::TableDataset() = default;

TableDataset::~TableDataset() {
    close();
}

bool TableDataset::isOpen() const {
    return connection_ != nullptr;
}

// An SQLSTATE must not reach describe() or kindOf(): the server's permission error 42501 taken as
// an SQLite code gives 42501 & 0xff = 5, which is kBusy. Until connection_ is set, the SQLite side
// is chosen, which is why openServer() calls the server's functions directly for a failed
// connection.
QString TableDataset::explain(const QSqlError& error) const {
    if (connection_ && connection_->onServer()) return serverDescribe(error, file_);
    return describe(error, file_);
}

TableDataset::Failure TableDataset::classify(const QSqlError& error) const {
    if (connection_ && connection_->onServer()) return serverKindOf(error);
    return kindOf(error);
}

bool TableDataset::onServer() const {
    return connection_ && connection_->onServer();
}

bool TableDataset::openServer(const QString& uri, const QString& table) {
    QString message;
    const auto address = ServerAddress::parse(uri, &message);
    if (!address) return fail(message, Failure::Refused);
    auto connection = std::make_unique<Connection>(*address);
    file_ = address->display();
    if (auto error = connection->open(false)) {
        const Failure kind = serverKindOf(*error);
        // Cleared before fail(): with connection_ not set yet, fail() would look for the server's
        // name as a file on the disk, not find it and report Missing in place of the real kind.
        file_.clear();
        return fail(serverDescribe(*error, address->display()), kind);
    }
    connection_ = std::move(connection);
    // On failure close() forgets the half-opened table but leaves error_ and failure_ alone, so
    // the reason that readSchema() or requery() gave is still there for the caller.
    if (!readSchema(table) || !requery({}, std::nullopt, std::nullopt)) {
        close();
        return false;
    }
    state_ = State::Browse;
    return true;
}

bool TableDataset::open(const QString& store, const QString& table) {
    // Comes first, so a failed open leaves the dataset closed and not on the earlier table. An
    // edit that was not posted is dropped with it.
    close();
    if (ServerAddress::isServerUri(store)) return openServer(store, table);
    QString message;
    const auto file = resolveStore(store, &message);
    if (!file) return fail(message, Failure::Missing);
    // Asked before SQLite gets the file, because SQLite could only say that it is not a database,
    // while this message names the program that converts it. A leading "./" is cut, so "./data/ex"
    // is named as data/ex.
    if (storeFileKind(*file) == StoreFileKind::Jet) {
        const QString name = store.startsWith(QLatin1String("./")) ? store.mid(2) : store;
        return fail(oldStoreText(name), Failure::OldFormat);
    }
    auto connection = std::make_unique<Connection>(*file);
    // A store that cannot be written is still opened, for reading only; ensureWritable() opens it
    // again for writing if the rights have changed by the time a write comes.
    if (auto error = connection->open(!storeWritable(*file))) {
        return fail(describe(*error, *file), classify(*error));
    }
    connection_ = std::move(connection);
    file_ = *file;
    if (!readSchema(table) || !requery({}, std::nullopt, std::nullopt)) {
        close();
        return false;
    }
    state_ = State::Browse;
    return true;
}

void TableDataset::close() {
    // Destroying the Connection closes the database and removes its name from Qt's list, so no
    // query on it may be alive at this point.
    connection_.reset();
    file_.clear();
    table_.clear();
    rowidName_.clear();
    fields_.clear();
    filter_.clear();
    sort_.reset();
    rows_.clear();
    pos_ = 0;
    bof_ = eof_ = true;
    state_ = State::Inactive;
    buffer_.clear();
    changed_.clear();
}

bool TableDataset::fail(const QString& message, Failure kind) const {
    // Marks the server as lost, so that the next reachable() connects again before anything is
    // sent. For an SQLite connection markLost() changes nothing.
    if (kind == Failure::Unreachable && connection_) connection_->markLost();
    error_ = message;
    // A store removed while it was open fails in SQLite's words for a file it
    // cannot write; what happened is that the store is gone.
    const bool gone = kind != Failure::None && !onServer() && !file_.isEmpty() &&
                      !QFileInfo::exists(file_);
    failure_ = gone ? Failure::Missing : kind;
    return false;
}

bool TableDataset::checkOpen() const {
    return connection_ ? true : fail(QStringLiteral("The table is not open."));
}

// Needs an open table, as connection_ is used without a test. It belongs before a transaction, not
// inside one: a new connection knows nothing of what the old one had begun.
bool TableDataset::reachable() const {
    if (auto error = connection_->reconnectIfLost()) return fail(explain(*error), classify(*error));
    return true;
}

// A failed post() leaves state_ and buffer_ as they were, so the caller stays on the record being
// edited and can correct it, try again or cancel().
bool TableDataset::checkBrowse() {
    if (!checkOpen()) return false;
    if (state_ == State::Edit || state_ == State::Insert) return post();
    return true;
}

int TableDataset::fieldIndex(const QString& name) const {
    return matchName(fields_, name);
}

// On the server a table is the register's when it has the row number
// column "id" the table was made with; the other columns are its fields.
bool TableDataset::readServerSchema(const QString& table) {
    const QSqlDatabase db = connection_->database();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The exact spelling sorts first. With tables "Users" and "users", asking for "users" brings
    // that table's columns before the other's; the loop keeps the columns of the first table it
    // meets and skips the rest. The name is bound twice because it fills two marks.
    query.prepare(
        QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                       "WHERE table_schema = current_schema() AND lower(table_name) = lower(?) "
                       "ORDER BY table_name = ? DESC, table_name, ordinal_position"));
    query.addBindValue(table);
    query.addBindValue(table);
    if (!query.exec()) return fail(explain(query.lastError()), classify(query.lastError()));
    QString found;
    QStringList fields;
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (found.isEmpty()) found = name;
        if (name == found) fields << query.value(1).toString();
    }
    if (found.isEmpty()) {
        return fail(
            QStringLiteral("The register server \"%1\" has no table \"%2\".").arg(file_, table),
            Failure::Missing);
    }
    // The row number is taken out of the fields, so asking for "id" by name finds no field and
    // setValue() cannot change it.
    if (!fields.removeOne(QStringLiteral("id")))
        return fail(QStringLiteral("The table \"%1\" has no row number.").arg(found));
    rowidName_ = QStringLiteral("id");
    table_ = found;
    fields_ = fields;
    return true;
}

bool TableDataset::readSchema(const QString& table) {
    if (connection_->onServer()) return readServerSchema(table);
    const QSqlDatabase db = connection_->database();
    QStringList tables;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            return fail(explain(query.lastError()), classify(query.lastError()));
        }
        while (query.next())
            tables << query.value(0).toString();
    }
    const int found = matchName(tables, table);
    // Names that start with sqlite_ are SQLite's own tables and are treated as not there.
    if (found < 0 || tables[found].startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
        return fail(QStringLiteral("The store \"%1\" has no table \"%2\".").arg(file_, table),
                    Failure::Damaged);
    }
    QStringList fields;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        query.addBindValue(tables[found]);
        if (!query.exec()) return fail(explain(query.lastError()), classify(query.lastError()));
        while (query.next())
            fields << query.value(0).toString();
    }
    // A column may itself be called rowid; SQLite offers three names for it.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        // A column called rowid hides the row number behind that name, so the first of the three
        // names that no column uses is taken. The test after the loop counts on close() having
        // emptied rowidName_ before.
        if (matchName(fields, QLatin1String(name)) < 0) {
            rowidName_ = QLatin1String(name);
            break;
        }
    }
    if (rowidName_.isEmpty()) {
        return fail(QStringLiteral("The table \"%1\" has no row number.").arg(tables[found]));
    }
    table_ = tables[found];
    fields_ = fields;
    return true;
}

std::optional<QVector<TableDataset::Row>> TableDataset::select(
    const QList<Condition>& filter, const std::optional<Sort>& sort) const {
    // Column 0 is the row number and the fields follow from 1 on. With fields Name and Class, a
    // filter on Class and a sort by Name, the statement becomes SELECT rowid, "Name", "Class" FROM
    // "T" WHERE "Class" = ? ORDER BY "Name" ASC, rowid ASC.
    QStringList columns{rowidName_};
    for (const QString& field : fields_)
        columns << quoted(field);
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1String(", ")), quoted(table_));
    QStringList conditions;
    QVariantList values;
    for (const Condition& condition : filter) {
        const QString field = quoted(fields_[condition.field]);
        // In SQL nothing equals NULL, not even NULL, so a null needs IS NULL. It has no mark and
        // adds no value, which keeps the marks and the bound values in step.
        if (condition.value.isNull()) {
            conditions << field + QStringLiteral(" IS NULL");
        } else {
            conditions << field + QStringLiteral(" = ?");
            values << condition.value;
        }
    }
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(" AND ");
    sql += QStringLiteral(" ORDER BY ");
    if (sort) {
        sql += quoted(fields_[sort->field]) + (sort->order == Qt::DescendingOrder
                                                   ? QStringLiteral(" DESC, ")
                                                   : QStringLiteral(" ASC, "));
    }
    // The row number settles ties in the sort field and is the whole order when no sort is set;
    // without it, equal rows could change places from one read to the next.
    sql += rowidName_ + QStringLiteral(" ASC");

    if (!reachable()) return std::nullopt;
    QSqlQuery query(connection_->database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(explain(query.lastError()), classify(query.lastError()));
        return std::nullopt;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        fail(explain(query.lastError()), classify(query.lastError()));
        return std::nullopt;
    }
    QVector<Row> rows;
    while (query.next()) {
        Row row;
        row.rowid = query.value(0).toLongLong();
        row.values.reserve(fields_.size());
        for (int i = 1; i <= fields_.size(); ++i)
            row.values << query.value(i);
        rows << row;
    }
    // next() returns false at the end of the rows and also when reading breaks off. Without this
    // test a partly read table would pass for the whole one.
    if (query.lastError().isValid()) {
        fail(explain(query.lastError()), classify(query.lastError()));
        return std::nullopt;
    }
    return rows;
}

std::optional<TableDataset::Row> TableDataset::selectRow(qint64 rowid, bool lock,
                                                         QSqlError* error) const {
    QStringList columns;
    for (const QString& field : fields_)
        columns << quoted(field);
    QSqlQuery query(connection_->database());
    query.setForwardOnly(true);
    // On the server the row stays locked until the transaction ends, so a
    // second program merging into the same record waits for this one.
    const QString locking =
        lock && connection_->onServer() ? QStringLiteral(" FOR UPDATE") : QString();
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                      .arg(columns.join(QLatin1String(", ")), quoted(table_), rowidName_, locking));
    query.addBindValue(rowid);
    if (!query.exec() || !query.next()) {
        // A row that is gone and a query that failed both give nullopt; the caller tells them
        // apart by whether the error is valid. The transaction is abandoned only for a locking
        // read, since afterPost() reads without one being open.
        if (error) *error = query.lastError();
        if (lock && query.lastError().isValid()) connection_->abandonFailed();
        return std::nullopt;
    }
    Row row{rowid, {}};
    for (int i = 0; i < fields_.size(); ++i)
        row.values << query.value(i);
    return row;
}

bool TableDataset::requery(const QList<Condition>& filter, const std::optional<Sort>& sort,
                           std::optional<qint64> stayOn) {
    // The rows, the filter and the sort are replaced together and only after a good read, so a
    // failure leaves the earlier view as it was.
    auto rows = select(filter, sort);
    if (!rows) return false;
    rows_ = std::move(*rows);
    filter_ = filter;
    sort_ = sort;
    placeOn(stayOn, stayOn ? pos_ : 0);
    // placeOn() sets bof_ for an empty result only; a fresh query stands at the beginning even
    // when it has rows.
    if (!stayOn) bof_ = true;
    return true;
}

void TableDataset::placeOn(std::optional<qint64> rowid, int fallback) {
    int index = fallback;
    for (int i = 0; rowid && i < rows_.size(); ++i) {
        if (rows_[i].rowid == *rowid) index = i;
    }
    // The fallback may lie beyond the new end: index 4 with 3 rows left becomes 2. With no rows
    // pos_ is 0, which is no valid index, so users of rows_[pos_] must test for an empty list
    // first.
    pos_ = std::clamp(index, 0, std::max(0, recordCount() - 1));
    bof_ = eof_ = rows_.isEmpty();
}

bool TableDataset::setFilter(const QList<FieldFilter>& conditions) {
    if (!checkOpen()) return false;
    QList<Condition> resolved;
    for (const FieldFilter& condition : conditions) {
        const int field = fieldIndex(condition.field);
        if (field < 0) return fail(noFieldMessage(table_, condition.field));
        resolved << Condition{field, bindable(condition.value)};
    }
    // The names are resolved before this point, so a misspelled field is refused without posting
    // the pending edit or touching the rows.
    return checkBrowse() && requery(resolved, sort_, std::nullopt);
}

bool TableDataset::setFilter(const QString& field, const QVariant& value) {
    return setFilter(QList<FieldFilter>{{field, value}});
}

bool TableDataset::clearFilter() {
    return setFilter(QList<FieldFilter>{});
}

bool TableDataset::setSort(const QString& field, Qt::SortOrder order) {
    if (!checkOpen()) return false;
    const int index = fieldIndex(field);
    if (index < 0) return fail(noFieldMessage(table_, field));
    return checkBrowse() && requery(filter_, Sort{index, order}, std::nullopt);
}

bool TableDataset::clearSort() {
    return checkBrowse() && requery(filter_, std::nullopt, std::nullopt);
}

bool TableDataset::refresh() {
    if (!checkBrowse()) return false;
    std::optional<qint64> current;
    // Kept as a row number and not as an index, since other programs may have added or deleted
    // rows. If the row itself is gone, the cursor stays at the same index, or at the last row when
    // fewer are left.
    if (!rows_.isEmpty()) current = rows_[pos_].rowid;
    return requery(filter_, sort_, current);
}

bool TableDataset::first() {
    if (!checkBrowse()) return false;
    // With rows present bof_ is set and eof_ cleared; an empty table has both set and the call
    // returns false. last() does the same from the other end.
    pos_ = 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
    return !rows_.isEmpty();
}

bool TableDataset::last() {
    if (!checkBrowse()) return false;
    pos_ = std::max(0, recordCount() - 1);
    eof_ = true;
    bof_ = rows_.isEmpty();
    return !rows_.isEmpty();
}

bool TableDataset::next() {
    // At the last record moveBy(1) gives 0, so a loop on next() ends there with eof_ set.
    return moveBy(1) == 1;
}

bool TableDataset::prior() {
    return moveBy(-1) == -1;
}

int TableDataset::moveBy(int n) {
    // checkBrowse() stands first, so a pending edit is posted even when n is 0 or there is nowhere
    // to go.
    if (!checkBrowse() || rows_.isEmpty() || n == 0) return 0;
    // The sum is made in 64 bits, so a very large n cannot overflow. With 10 rows, pos_ 8 and n =
    // 5 the target is 9, moved is 1 and eof_ is set because the move was cut short. With n = 1 the
    // cursor lands on the same last row and eof_ stays false.
    const qint64 target = std::clamp<qint64>(qint64{pos_} + n, 0, recordCount() - 1);
    const int moved = static_cast<int>(target - pos_);
    pos_ = static_cast<int>(target);
    bof_ = n < 0 && moved != n;
    eof_ = n > 0 && moved != n;
    return moved;
}

const QVariantList* TableDataset::currentValues() const {
    // During an edit or insert, readers see the pending values and not the stored ones. The
    // pointer leads into buffer_ or rows_, so it must not be kept past a call that changes them.
    if (state_ == State::Edit || state_ == State::Insert) return &buffer_;
    if (rows_.isEmpty()) return nullptr;
    return &rows_[pos_].values;
}

QVariant TableDataset::value(const QString& name, bool* ok) const {
    // Set to false before the first way out, so that ok tells a failure from a field that really
    // holds null; the value alone looks the same in both cases.
    if (ok) *ok = false;
    if (!checkOpen()) return {};
    const int field = fieldIndex(name);
    if (field < 0) {
        fail(noFieldMessage(table_, name));
        return {};
    }
    const QVariantList* values = currentValues();
    if (!values) {
        fail(QStringLiteral("The table \"%1\" has no current record.").arg(table_));
        return {};
    }
    if (ok) *ok = true;
    return values->at(field);
}

int TableDataset::asInt(const QString& name, bool* ok) const {
    bool found = false;
    const QVariant field = value(name, &found);
    bool converted = found;
    int number = 0;
    // A null field counts as the number 0 with ok true. Text that is not a number gives 0 too, but
    // with ok false and a message.
    if (found && !field.isNull()) number = field.toInt(&converted);
    if (!converted && found) {
        fail(QStringLiteral("The field \"%1\" does not hold a number.").arg(name));
    }
    if (ok) *ok = converted;
    return converted ? number : 0;
}

QString TableDataset::asString(const QString& name, bool* ok) const {
    const QVariant field = value(name, ok);
    return field.isNull() ? QString() : field.toString();
}

bool TableDataset::insert() {
    if (!checkBrowse()) return false;
    // The buffer starts with nulls, but writeRecord() sends only fields marked as changed, so the
    // table's own defaults apply to the others. rows_ and pos_ are not touched, and cancel()
    // therefore returns to the record that was current before.
    buffer_ = QVariantList(fields_.size());
    changed_.fill(false, fields_.size());
    state_ = State::Insert;
    return true;
}

bool TableDataset::edit() {
    if (!checkOpen()) return false;
    // A second edit() keeps the pending values; filling the buffer again would lose what
    // setValue() has put there.
    if (state_ == State::Edit || state_ == State::Insert) return true;
    if (rows_.isEmpty()) {
        return fail(QStringLiteral("The table \"%1\" has no record to edit.").arg(table_));
    }
    buffer_ = rows_[pos_].values;
    changed_.fill(false, fields_.size());
    state_ = State::Edit;
    return true;
}

bool TableDataset::setValue(const QString& name, const QVariant& value) {
    if (!checkOpen()) return false;
    if (state_ != State::Edit && state_ != State::Insert) {
        return fail(QStringLiteral("No record is being edited; call edit() or insert() first."));
    }
    const int field = fieldIndex(name);
    if (field < 0) return fail(noFieldMessage(table_, name));
    buffer_[field] = bindable(value);
    // Marked even when the new value equals the old one, so setting a field always leads to a
    // write of it at post().
    changed_[field] = true;
    return true;
}

void TableDataset::cancel() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    state_ = State::Browse;
    buffer_.clear();
    changed_.clear();
}

bool TableDataset::post() {
    if (!checkOpen()) return false;
    if (state_ != State::Edit && state_ != State::Insert) {
        return fail(QStringLiteral("No record is being edited; call edit() or insert() first."));
    }
    // An edit that changed nothing ends without touching the store. An insert with nothing set
    // goes on, since it still has to make a new row. It also means an UPDATE in writeRecord() has
    // at least one column.
    if (state_ == State::Edit && !changed_.contains(true)) {
        cancel();
        return true;
    }
    if (!ensureWritable()) return false;
    const auto rowid = writeRecord();
    if (!rowid) return false;
    afterPost(*rowid);
    return true;
}

bool TableDataset::ensureWritable() {
    if (connection_->onServer()) return reachable();
    // Asked before each write and not just at opening, since the rights of the file or its folder
    // can change while the store is open.
    if (!storeWritable(file_)) return fail(notStored(readOnlyMessage(file_)), Failure::ReadOnly);
    if (!connection_->readOnly()) return true;
    // Opened while the store was read-only; it has become writable since.
    if (auto error = connection_->open(false)) {
        // open() has already closed the earlier connection, so it is opened for reading again;
        // otherwise a refused write would also end the reading.
        connection_->open(true);
        return fail(notStored(explain(*error)), classify(*error));
    }
    return true;
}

std::optional<qint64> TableDataset::writeRecord() {
    const QSqlDatabase db = connection_->database();
    QSqlError error;
    // IMMEDIATE takes the write lock now, so a busy store fails here, before
    // anything is written, rather than at the commit.
    if (!connection_->begin(&error)) {
        fail(notStored(explain(error)), classify(error));
        return std::nullopt;
    }
    QStringList names;
    QVariantList values;
    for (int i = 0; i < fields_.size(); ++i) {
        // Columns that were not set stay out of the statement, so an edit does not write old
        // values over what another program has stored in them since the rows were read.
        if (!changed_[i]) continue;
        names << quoted(fields_[i]);
        values << buffer_[i];
    }
    const bool inserting = state_ == State::Insert;
    QString sql;
    // SQL allows no INSERT with an empty column list, so a new record with nothing set needs this
    // form.
    if (inserting && names.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_));
    } else if (inserting) {
        const QStringList marks(names.size(), QStringLiteral("?"));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(table_), names.join(", "), marks.join(", "));
    } else {
        // Joining puts " = ?, " between the names and the pattern supplies the last " = ?". With A
        // and C changed this gives SET "A" = ?, "C" = ? WHERE rowid = ?, and the row number goes
        // in as the last value, for the last mark.
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                  .arg(quoted(table_), names.join(QStringLiteral(" = ?, ")), rowidName_);
        values << rows_[pos_].rowid;
    }
    // On the server the INSERT itself hands back the new row number as a result row; for SQLite
    // the driver's lastInsertId() gives it.
    const bool returning = inserting && connection_->onServer();
    if (returning) sql += QStringLiteral(" RETURNING ") + rowidName_;

    std::optional<qint64> rowid;
    QString why;
    Failure kind = Failure::Other;
    {
        // The query lives in this block only, so its statement is finished before COMMIT or
        // ROLLBACK runs. The one exception is abandonFailed(), which has to run while the query is
        // still there.
        QSqlQuery query(db);
        const bool done = query.prepare(sql) && [&] {
            for (const QVariant& value : values)
                query.addBindValue(value);
            return query.exec();
        }();
        if (!done) {
            why = explain(query.lastError());
            kind = classify(query.lastError());
            connection_->abandonFailed();
        } else if (returning) {
            if (query.next()) rowid = query.value(0).toLongLong();
        } else if (inserting) {
            rowid = query.lastInsertId().toLongLong();
        } else if (query.numRowsAffected() == 1) {
            rowid = rows_[pos_].rowid;
        } else {
            // The UPDATE ran but matched no row: the record has been deleted since it was read.
            why = QStringLiteral("The record is no longer in the store \"%1\".").arg(file_);
        }
    }
    // A row number is set only after the statement has worked, so it also decides whether to
    // commit. A COMMIT can still fail, and then the ROLLBACK below is needed to end the
    // transaction.
    if (rowid && connection_->run(QStringLiteral("COMMIT"), &error)) return rowid;
    if (rowid) {
        why = explain(error);
        kind = classify(error);
    }
    // ROLLBACK may overwrite the error, so why and kind have to be filled in before it.
    connection_->run(QStringLiteral("ROLLBACK"), &error);
    fail(notStored(why), kind);
    return std::nullopt;
}

// The record is committed; make it current. If it does not match the filter,
// or the rows cannot be read again now, it is kept in the rows as posted.
void TableDataset::afterPost(qint64 rowid) {
    // Taken first, because the next lines reset the state and empty the buffer that both values
    // come from.
    const bool inserted = state_ == State::Insert;
    const Row posted{rowid, buffer_};
    state_ = State::Browse;
    buffer_.clear();
    changed_.clear();

    const QString earlierError = error_;
    // Saved before requery(), which moves pos_ when the record no longer matches the filter.
    const int oldPos = pos_;
    const bool reread = requery(filter_, sort_, rowid);
    if (reread && !rows_.isEmpty() && rows_[pos_].rowid == rowid) return;
    error_ = earlierError;

    // Read back from the store, so the row shows what is really there, defaults included; if that
    // fails, the posted values stand in, with nulls for the fields an insert left unset.
    const Row row = selectRow(rowid, false, nullptr).value_or(posted);
    int at = -1;
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].rowid == rowid) at = i;
    }
    if (at >= 0) {
        rows_[at] = row;
    } else {
        // A new record goes to the end and an edited one back to its old place as far as that
        // exists: from index 4, with 3 rows now matching, it goes in at index 3, behind them. It
        // stays until the next query that leaves it out.
        at = inserted ? recordCount() : std::min(oldPos, recordCount());
        rows_.insert(at, row);
    }
    pos_ = at;
    bof_ = eof_ = false;
}

bool TableDataset::updateField(const QString& name,
                               const std::function<QVariant(const QVariant&)>& change) {
    if (!checkBrowse()) return false;
    const int field = fieldIndex(name);
    if (field < 0) return fail(noFieldMessage(table_, name));
    if (rows_.isEmpty())
        return fail(QStringLiteral("The table \"%1\" has no current record.").arg(table_));
    if (!ensureWritable()) return false;
    const qint64 rowid = rows_[pos_].rowid;
    QSqlError error;
    if (!connection_->begin(&error)) return fail(notStored(explain(error)), classify(error));

    // The change starts from the value stored now, read under the lock, and not from the loaded
    // row. If the row was loaded with 5 and another program has stored 7 since, a change that adds
    // 1 stores 8 and not 6.
    std::optional<Row> stored = selectRow(rowid, true, &error);
    bool written = false;
    // Stands as the reason when the row is not found or the UPDATE matches none; neither case
    // brings an error from the database to explain it.
    QString why = QStringLiteral("The record is no longer in the store \"%1\".").arg(file_);
    Failure kind = Failure::Other;
    if (!stored && error.isValid()) {
        why = explain(error);
        kind = classify(error);
    }
    if (stored) {
        // The caller's function runs while the lock is held, so it should be quick: another
        // program gives up after 2 seconds on SQLite or 3 on the server, and the server ends a
        // transaction left idle for 10 seconds.
        const QVariant value = bindable(change(stored->values[field]));
        QSqlQuery query(connection_->database());
        query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                          .arg(quoted(table_), quoted(fields_[field]), rowidName_));
        query.addBindValue(value);
        query.addBindValue(rowid);
        written = query.exec() && query.numRowsAffected() == 1;
        if (query.lastError().isValid()) {
            why = explain(query.lastError());
            kind = classify(query.lastError());
            connection_->abandonFailed();
        }
        stored->values[field] = value;
    }
    if (written && connection_->run(QStringLiteral("COMMIT"), &error)) {
        // The whole row is replaced, so its other fields also show what the store holds now. The
        // rows are not filtered or sorted again: the record keeps its place even if the new value
        // would move it.
        rows_[pos_] = *stored;
        return true;
    }
    if (written) {
        why = explain(error);
        kind = classify(error);
    }
    connection_->run(QStringLiteral("ROLLBACK"), &error);
    return fail(notStored(why), kind);
}

bool TableDataset::remove() {
    if (!checkOpen()) return false;
    if (state_ == State::Insert)
        return fail(QStringLiteral("A record being inserted has nothing to delete yet."));
    if (rows_.isEmpty())
        return fail(QStringLiteral("The table \"%1\" has no record to delete.").arg(table_));
    // A pending edit of the record does not stand in the way. It is dropped once the deletion is
    // committed, and kept when the deletion fails.
    if (!ensureWritable()) return false;
    QSqlError error;
    if (!connection_->begin(&error)) return fail(explain(error), classify(error));
    const qint64 rowid = rows_[pos_].rowid;
    QString why;
    Failure kind = Failure::Other;
    {
        QSqlQuery query(connection_->database());
        query.prepare(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(table_), rowidName_));
        query.addBindValue(rowid);
        if (!query.exec()) {
            why = explain(query.lastError());
            kind = classify(query.lastError());
            connection_->abandonFailed();
        } else if (query.numRowsAffected() != 1)
            why = QStringLiteral("The record is no longer in the store \"%1\".").arg(file_);
    }
    // An empty reason means that exactly one row was deleted. The row leaves rows_ only after the
    // commit, so a failure leaves the list as it was.
    if (why.isEmpty() && connection_->run(QStringLiteral("COMMIT"), &error)) {
        cancel();
        rows_.removeAt(pos_);
        // The following record has moved up to this index and becomes current. After deleting the
        // last of 3 rows, index 2 is brought down to 1; after deleting the only row, bof_ and eof_
        // are both set.
        placeOn(std::nullopt, pos_);
        return true;
    }
    if (why.isEmpty()) {
        why = explain(error);
        kind = classify(error);
    }
    connection_->run(QStringLiteral("ROLLBACK"), &error);
    return fail(why, kind);
}

bool TableDataset::createTable(const QString& storeFile, const QString& table,
                               const QList<QPair<QString, QString>>& columns, QString* error) {
    auto refuse = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    if (table.trimmed().isEmpty()) return refuse(QStringLiteral("A table needs a name."));
    if (columns.isEmpty()) {
        return refuse(QStringLiteral("The table \"%1\" needs at least one column.").arg(table));
    }
    QStringList names;
    QStringList definitions;
    for (const auto& [name, type] : columns) {
        if (name.trimmed().isEmpty()) return refuse(QStringLiteral("A column needs a name."));
        // "Name" and "name" count as the same column, because fields are looked up without regard
        // to case and the second could be missed.
        if (matchName(names, name) >= 0) {
            return refuse(QStringLiteral("The column \"%1\" is given twice.").arg(name));
        }
        if (!plainColumnType(type)) {
            return refuse(QStringLiteral("\"%1\" is not a plain column type.").arg(type));
        }
        names << name;
        definitions << quoted(name) + QLatin1Char(' ') + type;
    }
    if (ServerAddress::isServerUri(storeFile))
        return createServerTable(storeFile, table, definitions, error);
    const QFileInfo info(storeFile);
    if (info.isDir()) return refuse(QStringLiteral("\"%1\" is a folder.").arg(storeFile));
    // The result is not looked at: if the folder cannot be made, opening the file below fails and
    // gives the message.
    QDir().mkpath(info.absolutePath());
    const QString file = info.absoluteFilePath();

    Connection connection(file);
    // Opening for writing makes the file when there is none, so a table can be created in a store
    // that does not exist yet.
    if (auto failure = connection.open(false)) return refuse(describe(*failure, file));
    QSqlError failure;
    const QString sql = QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(quoted(table), definitions.join(QLatin1String(", ")));
    // Unlike on the server, a table of that name that is already there is an error here, and the
    // statement leaves it as it is.
    if (!connection.run(sql, &failure)) return refuse(describe(failure, file));
    return true;
}

// The table gets the row number column "id" first. Programs starting at once
// each make it when missing: an advisory lock lets one make it while the
// others wait and then find it made.
bool TableDataset::createServerTable(const QString& uri, const QString& table,
                                     const QStringList& definitions, QString* error) {
    auto refuse = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    QString message;
    const auto address = ServerAddress::parse(uri, &message);
    if (!address) return refuse(message);
    Connection connection(*address);
    if (auto failure = connection.open(false))
        return refuse(serverDescribe(*failure, address->display()));
    // readServerSchema() needs the "id" column to accept the table, and writeRecord() leaves it to
    // the server to number new rows. IF NOT EXISTS goes by the name alone: a table already there
    // keeps the columns it has.
    const QString sql =
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (id bigint GENERATED BY DEFAULT AS IDENTITY "
            "PRIMARY KEY, %2)")
            .arg(quoted(table), definitions.join(QLatin1String(", ")));
    QSqlError failure;
    // The chain stops at the first statement that fails, so the error is that statement's. The
    // lock works only among programs that ask for the same number, and it is released when the
    // transaction ends.
    const bool made =
        connection.run(QStringLiteral("BEGIN"), &failure) &&
        connection.run(QStringLiteral("SELECT pg_advisory_xact_lock(20250628)"), &failure) &&
        connection.run(sql, &failure) && connection.run(QStringLiteral("COMMIT"), &failure);
    if (made) return true;
    QSqlError ignored;
    // Its outcome goes into a separate variable, so the message below still tells why the table
    // could not be made.
    connection.run(QStringLiteral("ROLLBACK"), &ignored);
    return refuse(serverDescribe(failure, address->display()));
}

}  // namespace tavolin
