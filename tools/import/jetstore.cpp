#include "jetstore.h"

#include <fcntl.h>
#include <mdbtools.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/textcodec.h"

namespace tavolin::import {
namespace {

// libmdb tells of damage on the error output in English, for developers;
// the importer says what it found in its own words, so that output is
// silenced while libmdb reads.
class QuietLibraryErrors {
  public:
    QuietLibraryErrors() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietLibraryErrors() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietLibraryErrors(const QuietLibraryErrors&) = delete;
    QuietLibraryErrors& operator=(const QuietLibraryErrors&) = delete;

  private:
    int saved_;
};

JetTable::Kind kindOf(int type) {
    switch (type) {
        case MDB_BOOL:
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC:
        case MDB_COMPLEX:
            return JetTable::Kind::Number;
        case MDB_TEXT:
        case MDB_MEMO:
            return JetTable::Kind::Text;
        default:
            return JetTable::Kind::Other;
    }
}

// A number as libmdb writes it; a whole number stays whole.
QVariant numberOf(const QByteArray& text) {
    bool whole = false;
    const qlonglong n = text.toLongLong(&whole);
    if (whole) return n;
    QByteArray point = text;
    point.replace(',', '.');
    bool ok = false;
    const double d = point.toDouble(&ok);
    return ok ? QVariant(d) : QVariant(QString::fromUtf8(text));
}

// Every byte of a Jet 3 text arrives as the character of the same number,
// so that the code page 1251 bytes can be had back and decoded as the course
// decodes its files (libmdb's default would be the Western code page).
void readJet3TextsAsBytes() {
    ::setenv("MDB_JET3_CHARSET", "ISO-8859-1", 1);
    ::setenv("MDBICONV", "UTF-8", 1);
    ::setenv("MDB_ICONV", "UTF-8", 1);
}

constexpr int kBindSize = 4 * JetStore::kLongestText + 64;

}  // namespace

int JetTable::column(const QString& wanted) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString courseTextOfJet4(const QString& stored) {
    static const QString oldLetters = QStringLiteral("їћєЇЋЄ");
    static const QString letters = QStringLiteral("үһөҮҺӨ");
    QString text = stored;
    for (QChar& c : text) {
        const auto at = oldLetters.indexOf(c);
        if (at >= 0) c = letters[at];
    }
    return text;
}

QString courseTextOfJet3(const QByteArray& stored) {
    return text::decode(stored);
}

struct JetStore::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle() {
        if (mdb) mdb_close(mdb);
    }
};

JetStore::JetStore(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
JetStore::~JetStore() = default;

std::unique_ptr<JetStore> JetStore::open(const QString& file, QString* error) {
    readJet3TextsAsBytes();
    QuietLibraryErrors quiet;
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
    if (!handle->mdb) {
        *error = QStringLiteral("файл не открывается как база Access");
        return nullptr;
    }
    // A Jet file is a whole number of pages; a shorter one lost its end.
    const qint64 pageSize = handle->mdb->fmt->pg_size;
    if (pageSize <= 0 || QFileInfo(file).size() % pageSize != 0) {
        *error = QStringLiteral("файл обрезан, его конец потерян");
        return nullptr;
    }
    mdb_set_bind_size(handle->mdb, kBindSize);
    if (!mdb_read_catalog(handle->mdb, MDB_TABLE)) {
        *error = QStringLiteral("список таблиц базы не читается");
        return nullptr;
    }
    return std::unique_ptr<JetStore>(new JetStore(std::move(handle)));
}

bool JetStore::isJet3() const {
    return IS_JET3(handle_->mdb);
}

QStringList JetStore::tables() const {
    QStringList names;
    MdbHandle* mdb = handle_->mdb;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

namespace {

struct TableReader {
    MdbTableDef* table = nullptr;
    ~TableReader() {
        if (table) mdb_free_tabledef(table);
    }
};

// Which fields of the record just fetched are empty: libmdb's bound values
// give an empty text for both, so the record is cracked again for its null
// flags.
bool nullFlags(MdbTableDef* table, std::vector<bool>* isNull) {
    MdbHandle* mdb = table->entry->mdb;
    int start = 0;
    size_t size = 0;
    if (table->cur_row == 0 ||
        mdb_find_row(mdb, static_cast<int>(table->cur_row) - 1, &start, &size) != 0)
        return false;
    std::vector<MdbField> fields(256);
    const int count = mdb_crack_row(table, start & 0x1fff, size, fields.data());
    if (count < 0 || static_cast<unsigned>(count) > table->num_cols) return false;
    isNull->assign(table->num_cols, true);
    for (int i = 0; i < count; ++i) {
        const int column = fields[static_cast<size_t>(i)].colnum;
        if (column < 0 || static_cast<unsigned>(column) >= table->num_cols) return false;
        (*isNull)[static_cast<size_t>(column)] = fields[static_cast<size_t>(i)].is_null != 0;
    }
    return true;
}

// Whether a memo's text was lost on the way: libmdb gives an empty or short
// text when the pages holding it are damaged. The memo's own header tells
// how many bytes it stores; its text, decoded, is never under half of that.
bool memoLost(MdbHandle* mdb, const MdbColumn* column, int textLength) {
    if (column->col_type != MDB_MEMO || column->cur_value_len < MDB_MEMO_OVERHEAD) return false;
    const auto header = static_cast<quint32>(mdb_get_int32(mdb->pg_buf, column->cur_value_start));
    const qint64 stored = header & 0x3fffffffu;
    return 2 * qint64{textLength} + 2 < stored;
}

}  // namespace

std::optional<JetTable> JetStore::read(const QString& name, QString* error) const {
    QuietLibraryErrors quiet;
    MdbHandle* mdb = handle_->mdb;
    QString stored;
    for (const QString& table : tables())
        if (table.compare(name, Qt::CaseInsensitive) == 0) stored = table;
    if (stored.isEmpty()) {
        *error = QStringLiteral("в нём нет таблицы %1").arg(name);
        return std::nullopt;
    }
    QByteArray storedName = stored.toUtf8();
    TableReader reader;
    reader.table = mdb_read_table_by_name(mdb, storedName.data(), MDB_TABLE);
    if (!reader.table || !mdb_read_columns(reader.table)) {
        *error = QStringLiteral("таблица %1 не читается").arg(stored);
        return std::nullopt;
    }
    MdbTableDef* table = reader.table;
    JetTable result;
    result.name = stored;
    const unsigned columns = table->num_cols;
    std::vector<QByteArray> bound(columns);
    std::vector<int> lengths(columns, 0);
    for (unsigned c = 0; c < columns; ++c) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        const JetTable::Kind kind = kindOf(column->col_type);
        result.columns.append({QString::fromUtf8(column->name), kind});
        if (kind == JetTable::Kind::Other) continue;
        bound[c].resize(kBindSize + 1);
        mdb_bind_column(table, static_cast<int>(c) + 1, bound[c].data(), &lengths[c]);
    }
    const bool jet3 = isJet3();
    mdb_rewind_table(table);
    std::vector<bool> isNull;
    while (mdb_fetch_row(table)) {
        if (!nullFlags(table, &isNull)) {
            *error = QStringLiteral("таблица %1 повреждена: запись %2 не читается")
                         .arg(stored)
                         .arg(result.records.size() + 1);
            return std::nullopt;
        }
        QVariantList record;
        record.reserve(static_cast<qsizetype>(columns));
        for (unsigned c = 0; c < columns; ++c) {
            const JetTable::Kind kind = result.columns[static_cast<qsizetype>(c)].kind;
            if (kind == JetTable::Kind::Other || isNull[c]) {
                record.append(QVariant());
                continue;
            }
            const int length = std::clamp(lengths[c], 0, kBindSize);
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            // A text that filled the buffer was cut for being too long, which the
            // conversion refuses as such; only a whole one can tell of lost pages.
            const bool cut = length >= kBindSize - 8;
            if (!cut && memoLost(mdb, column, length)) {
                *error = QStringLiteral("таблица %1 повреждена: запись %2, поле %3 не читается")
                             .arg(stored)
                             .arg(result.records.size() + 1)
                             .arg(result.columns[static_cast<qsizetype>(c)].name);
                return std::nullopt;
            }
            const QByteArray value(bound[c].constData(), length);
            if (kind == JetTable::Kind::Number) {
                record.append(value.isEmpty() ? QVariant() : numberOf(value));
            } else if (jet3) {
                record.append(courseTextOfJet3(QString::fromUtf8(value).toLatin1()));
            } else {
                record.append(courseTextOfJet4(QString::fromUtf8(value)));
            }
        }
        result.records.append(record);
    }
    if (static_cast<unsigned>(result.records.size()) != table->num_rows) {
        *error = QStringLiteral("таблица %1 повреждена: прочитано %2 записей из %3")
                     .arg(stored)
                     .arg(result.records.size())
                     .arg(table->num_rows);
        return std::nullopt;
    }
    return result;
}

}  // namespace tavolin::import
