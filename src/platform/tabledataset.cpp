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

QString nextConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("tavolin.tabledataset.%1").arg(++counter);
}

QString quoted(const QString& identifier) {
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// The index of `name` in `names`: the exact spelling first, then any case.
int matchName(const QStringList& names, const QString& name) {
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

TableDataset::Failure kindOf(const QSqlError& error) {
    using Failure = TableDataset::Failure;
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
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:(?:[A-Za-z_]\w*|\(\s*\d+\s*(?:,\s*\d+\s*)?\)|[-+]?\d+(?:\.\d+)?|'(?:[^']|'')*')\s*)*$)"));
    return pattern.match(type).hasMatch();
}

}  // namespace

// One named Qt Sql connection of its own; the name is removed again when the
// connection goes, after the last handle to it is gone (else Qt warns).
class TableDataset::Connection {
  public:
    explicit Connection(const QString& file) : name_(nextConnectionName()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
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

    // Opens, or opens again, for reading only or for reading and writing.
    std::optional<QSqlError> open(bool readOnly) {
        QSqlDatabase db = database();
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
    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }

    // Runs one statement that returns no rows; on failure says why.
    bool run(const QString& sql, QSqlError* error) const {
        QSqlQuery query(database());
        if (query.exec(sql)) return true;
        *error = query.lastError();
        return false;
    }

  private:
    QString name_;
    bool readOnly_ = false;
};

TableDataset::TableDataset() = default;

TableDataset::~TableDataset() {
    close();
}

bool TableDataset::isOpen() const {
    return connection_ != nullptr;
}

bool TableDataset::open(const QString& store, const QString& table) {
    close();
    QString message;
    const auto file = resolveStore(store, &message);
    if (!file) return fail(message, Failure::Missing);
    if (storeFileKind(*file) == StoreFileKind::Jet) {
        const QString name = store.startsWith(QLatin1String("./")) ? store.mid(2) : store;
        return fail(oldStoreText(name), Failure::OldFormat);
    }
    auto connection = std::make_unique<Connection>(*file);
    if (auto error = connection->open(!storeWritable(*file))) {
        return fail(describe(*error, *file), kindOf(*error));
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
    error_ = message;
    failure_ = kind;
    return false;
}

bool TableDataset::checkOpen() const {
    return connection_ ? true : fail(QStringLiteral("The table is not open."));
}

bool TableDataset::checkBrowse() {
    if (!checkOpen()) return false;
    if (state_ == State::Edit || state_ == State::Insert) return post();
    return true;
}

int TableDataset::fieldIndex(const QString& name) const {
    return matchName(fields_, name);
}

bool TableDataset::readSchema(const QString& table) {
    const QSqlDatabase db = connection_->database();
    QStringList tables;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            return fail(describe(query.lastError(), file_), kindOf(query.lastError()));
        }
        while (query.next())
            tables << query.value(0).toString();
    }
    const int found = matchName(tables, table);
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
        if (!query.exec())
            return fail(describe(query.lastError(), file_), kindOf(query.lastError()));
        while (query.next())
            fields << query.value(0).toString();
    }
    // A column may itself be called rowid; SQLite offers three names for it.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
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
    QStringList columns{rowidName_};
    for (const QString& field : fields_)
        columns << quoted(field);
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1String(", ")), quoted(table_));
    QStringList conditions;
    QVariantList values;
    for (const Condition& condition : filter) {
        const QString field = quoted(fields_[condition.field]);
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
    sql += rowidName_ + QStringLiteral(" ASC");

    QSqlQuery query(connection_->database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(describe(query.lastError(), file_), kindOf(query.lastError()));
        return std::nullopt;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        fail(describe(query.lastError(), file_), kindOf(query.lastError()));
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
    if (query.lastError().isValid()) {
        fail(describe(query.lastError(), file_), kindOf(query.lastError()));
        return std::nullopt;
    }
    return rows;
}

std::optional<TableDataset::Row> TableDataset::selectRow(qint64 rowid) const {
    QStringList columns;
    for (const QString& field : fields_)
        columns << quoted(field);
    QSqlQuery query(connection_->database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(columns.join(QLatin1String(", ")), quoted(table_), rowidName_));
    query.addBindValue(rowid);
    if (!query.exec() || !query.next()) return std::nullopt;
    Row row{rowid, {}};
    for (int i = 0; i < fields_.size(); ++i)
        row.values << query.value(i);
    return row;
}

bool TableDataset::requery(const QList<Condition>& filter, const std::optional<Sort>& sort,
                           std::optional<qint64> stayOn) {
    auto rows = select(filter, sort);
    if (!rows) return false;
    rows_ = std::move(*rows);
    filter_ = filter;
    sort_ = sort;
    placeOn(stayOn, stayOn ? pos_ : 0);
    if (!stayOn) bof_ = true;
    return true;
}

void TableDataset::placeOn(std::optional<qint64> rowid, int fallback) {
    int index = fallback;
    for (int i = 0; rowid && i < rows_.size(); ++i) {
        if (rows_[i].rowid == *rowid) index = i;
    }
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
    if (!rows_.isEmpty()) current = rows_[pos_].rowid;
    return requery(filter_, sort_, current);
}

bool TableDataset::first() {
    if (!checkBrowse()) return false;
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
    return moveBy(1) == 1;
}

bool TableDataset::prior() {
    return moveBy(-1) == -1;
}

int TableDataset::moveBy(int n) {
    if (!checkBrowse() || rows_.isEmpty() || n == 0) return 0;
    const qint64 target = std::clamp<qint64>(qint64{pos_} + n, 0, recordCount() - 1);
    const int moved = static_cast<int>(target - pos_);
    pos_ = static_cast<int>(target);
    bof_ = n < 0 && moved != n;
    eof_ = n > 0 && moved != n;
    return moved;
}

const QVariantList* TableDataset::currentValues() const {
    if (state_ == State::Edit || state_ == State::Insert) return &buffer_;
    if (rows_.isEmpty()) return nullptr;
    return &rows_[pos_].values;
}

QVariant TableDataset::value(const QString& name, bool* ok) const {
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
    buffer_ = QVariantList(fields_.size());
    changed_.fill(false, fields_.size());
    state_ = State::Insert;
    return true;
}

bool TableDataset::edit() {
    if (!checkOpen()) return false;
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
    if (!storeWritable(file_)) return fail(notStored(readOnlyMessage(file_)), Failure::ReadOnly);
    if (!connection_->readOnly()) return true;
    // Opened while the store was read-only; it has become writable since.
    if (auto error = connection_->open(false)) {
        connection_->open(true);
        return fail(notStored(describe(*error, file_)), kindOf(*error));
    }
    return true;
}

std::optional<qint64> TableDataset::writeRecord() {
    const QSqlDatabase db = connection_->database();
    QSqlError error;
    // IMMEDIATE takes the write lock now, so a busy store fails here, before
    // anything is written, rather than at the commit.
    if (!connection_->run(QStringLiteral("BEGIN IMMEDIATE"), &error)) {
        fail(notStored(describe(error, file_)), kindOf(error));
        return std::nullopt;
    }
    QStringList names;
    QVariantList values;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!changed_[i]) continue;
        names << quoted(fields_[i]);
        values << buffer_[i];
    }
    const bool inserting = state_ == State::Insert;
    QString sql;
    if (inserting && names.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_));
    } else if (inserting) {
        const QStringList marks(names.size(), QStringLiteral("?"));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(table_), names.join(", "), marks.join(", "));
    } else {
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                  .arg(quoted(table_), names.join(QStringLiteral(" = ?, ")), rowidName_);
        values << rows_[pos_].rowid;
    }

    std::optional<qint64> rowid;
    QString why;
    Failure kind = Failure::Other;
    {
        QSqlQuery query(db);
        const bool done = query.prepare(sql) && [&] {
            for (const QVariant& value : values)
                query.addBindValue(value);
            return query.exec();
        }();
        if (!done) {
            why = describe(query.lastError(), file_);
            kind = kindOf(query.lastError());
        } else if (inserting) {
            rowid = query.lastInsertId().toLongLong();
        } else if (query.numRowsAffected() == 1) {
            rowid = rows_[pos_].rowid;
        } else {
            why = QStringLiteral("The record is no longer in the store \"%1\".").arg(file_);
        }
    }
    if (rowid && connection_->run(QStringLiteral("COMMIT"), &error)) return rowid;
    if (rowid) {
        why = describe(error, file_);
        kind = kindOf(error);
    }
    connection_->run(QStringLiteral("ROLLBACK"), &error);
    fail(notStored(why), kind);
    return std::nullopt;
}

// The record is committed; make it current. If it does not match the filter,
// or the rows cannot be read again now, it is kept in the rows as posted.
void TableDataset::afterPost(qint64 rowid) {
    const bool inserted = state_ == State::Insert;
    const Row posted{rowid, buffer_};
    state_ = State::Browse;
    buffer_.clear();
    changed_.clear();

    const QString earlierError = error_;
    const int oldPos = pos_;
    const bool reread = requery(filter_, sort_, rowid);
    if (reread && !rows_.isEmpty() && rows_[pos_].rowid == rowid) return;
    error_ = earlierError;

    const Row row = selectRow(rowid).value_or(posted);
    int at = -1;
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].rowid == rowid) at = i;
    }
    if (at >= 0) {
        rows_[at] = row;
    } else {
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
    if (!connection_->run(QStringLiteral("BEGIN IMMEDIATE"), &error))
        return fail(notStored(describe(error, file_)), kindOf(error));

    std::optional<Row> stored = selectRow(rowid);
    bool written = false;
    QString why = QStringLiteral("The record is no longer in the store \"%1\".").arg(file_);
    Failure kind = Failure::Other;
    if (stored) {
        const QVariant value = bindable(change(stored->values[field]));
        QSqlQuery query(connection_->database());
        query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                          .arg(quoted(table_), quoted(fields_[field]), rowidName_));
        query.addBindValue(value);
        query.addBindValue(rowid);
        written = query.exec() && query.numRowsAffected() == 1;
        if (query.lastError().isValid()) {
            why = describe(query.lastError(), file_);
            kind = kindOf(query.lastError());
        }
        stored->values[field] = value;
    }
    if (written && connection_->run(QStringLiteral("COMMIT"), &error)) {
        rows_[pos_] = *stored;
        return true;
    }
    if (written) {
        why = describe(error, file_);
        kind = kindOf(error);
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
    if (!ensureWritable()) return false;
    QSqlError error;
    if (!connection_->run(QStringLiteral("BEGIN IMMEDIATE"), &error))
        return fail(describe(error, file_));
    const qint64 rowid = rows_[pos_].rowid;
    QString why;
    {
        QSqlQuery query(connection_->database());
        query.prepare(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(table_), rowidName_));
        query.addBindValue(rowid);
        if (!query.exec())
            why = describe(query.lastError(), file_);
        else if (query.numRowsAffected() != 1)
            why = QStringLiteral("The record is no longer in the store \"%1\".").arg(file_);
    }
    if (why.isEmpty() && connection_->run(QStringLiteral("COMMIT"), &error)) {
        cancel();
        rows_.removeAt(pos_);
        placeOn(std::nullopt, pos_);
        return true;
    }
    if (why.isEmpty()) why = describe(error, file_);
    connection_->run(QStringLiteral("ROLLBACK"), &error);
    return fail(why);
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
        if (matchName(names, name) >= 0) {
            return refuse(QStringLiteral("The column \"%1\" is given twice.").arg(name));
        }
        if (!plainColumnType(type)) {
            return refuse(QStringLiteral("\"%1\" is not a plain column type.").arg(type));
        }
        names << name;
        definitions << quoted(name) + QLatin1Char(' ') + type;
    }
    const QFileInfo info(storeFile);
    if (info.isDir()) return refuse(QStringLiteral("\"%1\" is a folder.").arg(storeFile));
    QDir().mkpath(info.absolutePath());
    const QString file = info.absoluteFilePath();

    Connection connection(file);
    if (auto failure = connection.open(false)) return refuse(describe(*failure, file));
    QSqlError failure;
    const QString sql = QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(quoted(table), definitions.join(QLatin1String(", ")));
    if (!connection.run(sql, &failure)) return refuse(describe(failure, file));
    return true;
}

}  // namespace tavolin
