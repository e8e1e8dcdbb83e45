#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace tavolin::import {

// One table of a Jet store as read: its columns in the store's order and its
// records in the store's order. A value is null (QVariant()) when the field
// is empty, a qlonglong or a double for a number column, and otherwise the
// text as the course reads it (ү һ ө for the Buryat letters, CR LF kept).
struct JetTable {
    enum class Kind { Number, Text, Other };
    struct Column {
        QString name;
        Kind kind = Kind::Other;
    };
    QString name;
    QVector<Column> columns;
    QVector<QVariantList> records;

    // The column of that name regardless of letter case, or -1.
    int column(const QString& name) const;
};

// A Jet 3 or Jet 4 database file (the old course's stores), read through
// libmdb. Texts are decoded as the course decodes its files: Jet 4 keeps
// Unicode in which the old program stored ї ћ є Ї Ћ Є for the Buryat
// letters; Jet 3 keeps the code page 1251 bytes themselves.
class JetStore {
  public:
    ~JetStore();
    JetStore(const JetStore&) = delete;
    JetStore& operator=(const JetStore&) = delete;

    // nullopt-like: null when the file is no readable Jet store; `error`
    // says why (in Russian, for the administrator).
    static std::unique_ptr<JetStore> open(const QString& file, QString* error);

    bool isJet3() const;
    // The user tables (system tables left out).
    QStringList tables() const;
    // The table of that name regardless of case; nullopt when it is missing
    // or cannot be read whole, with `error` saying which.
    std::optional<JetTable> read(const QString& table, QString* error) const;

    // Texts longer than this are cut by libmdb; the reader reads up to it,
    // so that any text the course accepts arrives whole.
    static constexpr int kLongestText = 64 * 1024;

  private:
    struct Handle;
    explicit JetStore(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

// The text of a Jet 4 field as the course reads it: the old program's
// ї ћ є Ї Ћ Є become ү һ ө Ү Һ Ө.
QString courseTextOfJet4(const QString& stored);
// The text of a Jet 3 field from its code page 1251 bytes.
QString courseTextOfJet3(const QByteArray& stored);

}  // namespace tavolin::import
