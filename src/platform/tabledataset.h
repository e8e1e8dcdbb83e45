#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QSqlError;

namespace tavolin {

// One condition of a filter: the field equals the value, literally. Text
// values match only themselves (no wildcards, quotes are ordinary
// characters); a QString, even a null one, is text, while QVariant() matches
// records whose field is empty (SQL NULL). Numbers and number texts compare
// by the field's declared type, so "5" finds 5 in an INTEGER field.
struct FieldFilter {
    QString field;
    QVariant value;
};

// The table of a store the course reads and writes: exercises (data/ex),
// dictations (data/dict) and the user register (data/usr), each an SQLite
// file, or the user register's table on a PostgreSQL server. The filtered, sorted rows are read
// into memory on open and refresh; every post is written in its own committed transaction before it
// returns.
//
// Table and field names are looked up in the store's schema without regard
// to case; values are always bound, never written into the SQL text.
//
// Navigation follows the course's table component: first() sets bof(),
// last() sets eof(), next() on the last record sets eof() and stays there,
// prior() on the first sets bof() and stays there; an empty table has both.
// recNo() counts from 1 (0 when there is no record).
//
// Leaving a record that is being edited (navigation, refresh, filter, sort,
// insert) posts it first; if that post fails the call fails and the edit
// stays. close() discards an edit that was not posted.
//
// No call throws. A failing call returns false (or an empty value) and
// lastError() says why in words a user can be shown; the dataset keeps its
// previous rows and position and stays usable.
class TableDataset {
  public:
    enum class State { Inactive, Browse, Edit, Insert };
    // What kind of trouble the most recent failing call met, so that callers
    // can tell it in their own words and retry what a lock held back.
    // On a server, Unreachable: the server cannot be reached (the next call
    // connects again); Refused: it refused the sign-in (a wrong password);
    // Taken: a record with that unique value is already there. OldFormat:
    // the file is a store of the old Windows course (Jet), which
    // tavolin-import converts; lastError() then says so in the course's words.
    enum class Failure {
        None,
        Busy,
        ReadOnly,
        Damaged,
        Missing,
        DiskFull,
        OldFormat,
        Unreachable,
        Refused,
        Taken,
        Other
    };

    TableDataset();
    ~TableDataset();
    TableDataset(const TableDataset&) = delete;
    TableDataset& operator=(const TableDataset&) = delete;

    // `store` is a course path ("./data/usr", any case, see ContentPaths),
    // an absolute path of an existing file, or a PostgreSQL server's URI
    // (see ServerAddress). Opens unfiltered, unsorted, on the first record.
    // A store whose file or folder is read-only is opened for reading only.
    //
    // On a server the table's rows are numbered by its column "id", which is
    // not among the fields; a write transaction locks the rows it changes
    // (updateField reads its row with FOR UPDATE), and each statement, lock
    // wait and connection attempt is bounded by a few seconds. A server lost
    // meanwhile fails a call with Failure::Unreachable, and the next call
    // connects again.
    bool open(const QString& store, const QString& table);
    bool onServer() const;
    void close();
    bool isOpen() const;
    State state() const { return state_; }
    // Why the most recent failing call failed; empty until one fails.
    QString lastError() const { return error_; }
    Failure lastFailure() const { return failure_; }
    QString storeFile() const { return file_; }
    QString tableName() const { return table_; }

    bool setFilter(const QList<FieldFilter>& conditions);  // all must hold
    bool setFilter(const QString& field, const QVariant& value);
    bool clearFilter();
    bool isFiltered() const { return !filter_.isEmpty(); }
    // Equal keys keep the order in which the records were added.
    bool setSort(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);
    bool clearSort();
    // Reads the rows again with the same filter and sort, staying on the
    // same record when it is still there.
    bool refresh();

    // Each returns whether it now stands on a record it moved to.
    bool first();
    bool last();
    bool next();
    bool prior();
    // Moves up to n records (negative: back); returns how many it moved.
    int moveBy(int n);
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    int recordCount() const { return static_cast<int>(rows_.size()); }
    int recNo() const { return rows_.isEmpty() ? 0 : pos_ + 1; }
    bool isEmpty() const { return rows_.isEmpty(); }

    QStringList fieldNames() const { return fields_; }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // The current record's field (the edit buffer while editing). A missing
    // field or record gives an invalid value and `ok` false. asInt reads an
    // empty (NULL) field as 0 and sets `ok` false for text that is not a
    // number, the empty text included.
    QVariant value(const QString& name, bool* ok = nullptr) const;
    int asInt(const QString& name, bool* ok = nullptr) const;
    QString asString(const QString& name, bool* ok = nullptr) const;

    // insert() starts a new record whose fields are empty until set; fields
    // left unset get the store's defaults when posted. edit() starts editing
    // the current record. post() writes and commits; afterwards the posted
    // record is current, even when it does not match the filter (it stays
    // in the rows until the next refresh, filter or sort). A failed post
    // rolls back and keeps the edit, so it can be posted again or cancelled.
    bool insert();
    bool edit();
    bool setValue(const QString& name, const QVariant& value);
    bool post();
    void cancel();
    // Deletes the current record in its own committed transaction (an edit
    // of it is dropped) and stands on the record that followed it, or on the
    // new last one. A failed delete rolls back and leaves everything as it was.
    bool remove();

    // Changes one field of the current record starting from what the store
    // holds now, not from the rows read earlier: inside one write transaction
    // the field is read, `change` turns it into the new value, and that is
    // written and committed. What another program wrote into the field
    // meanwhile thus reaches `change` to be merged with. Afterwards the
    // current record shows every field as stored. Not while editing; a
    // failure rolls back and leaves the store as it was.
    bool updateField(const QString& name, const std::function<QVariant(const QVariant&)>& change);

    // Creates `table` with the given (name, SQLite type) columns in the
    // store file (made, with its folders, when missing). A type may carry
    // plain clauses such as "INTEGER NOT NULL DEFAULT 0" or "TEXT DEFAULT ''".
    // With a server's URI for `storeFile`, the table is made there when it
    // is missing, with the row number column "id" before the columns.
    static bool createTable(const QString& storeFile, const QString& table,
                            const QList<QPair<QString, QString>>& columns, QString* error);

  private:
    class Connection;
    struct Row {
        qint64 rowid = 0;
        QVariantList values;
    };
    struct Sort {
        int field = 0;
        Qt::SortOrder order = Qt::AscendingOrder;
    };
    struct Condition {
        int field = 0;
        QVariant value;
    };

    bool fail(const QString& message, Failure kind = Failure::Other) const;
    QString explain(const QSqlError& error) const;
    Failure classify(const QSqlError& error) const;
    bool openServer(const QString& uri, const QString& table);
    bool readServerSchema(const QString& table);
    bool reachable() const;
    static bool createServerTable(const QString& uri, const QString& table,
                                  const QStringList& definitions, QString* error);
    bool checkOpen() const;
    bool checkBrowse();
    int fieldIndex(const QString& name) const;
    bool readSchema(const QString& table);
    std::optional<QVector<Row>> select(const QList<Condition>& filter,
                                       const std::optional<Sort>& sort) const;
    std::optional<Row> selectRow(qint64 rowid, bool lock, QSqlError* error) const;
    bool requery(const QList<Condition>& filter, const std::optional<Sort>& sort,
                 std::optional<qint64> stayOn);
    void placeOn(std::optional<qint64> rowid, int fallback);
    const QVariantList* currentValues() const;
    bool ensureWritable();
    std::optional<qint64> writeRecord();
    void afterPost(qint64 rowid);

    std::unique_ptr<Connection> connection_;
    QString file_;
    QString table_;
    QString rowidName_;
    QStringList fields_;
    QList<Condition> filter_;
    std::optional<Sort> sort_;
    QVector<Row> rows_;
    int pos_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    State state_ = State::Inactive;
    QVariantList buffer_;
    QVector<bool> changed_;
    mutable QString error_;
    mutable Failure failure_ = Failure::None;
};

}  // namespace tavolin
