/*
 * Turns tables read from the old Jet stores into records the new program accepts, and prepares the
 * pupils' register for writing. convertTable() picks the schema's columns out of each old record
 * and converts the values one by one, stopping at the first it cannot take. The register then goes
 * through refusedPupils(), which needs the passwords still in plain text, and after that through
 * hashPasswords(), which overwrites them. Failures carry an exit status and a message that leads
 * to the faulty record.
 */
#include "conversion.h"

#include <vector>

#include "exercises/recordcheck.h"
#include "passwordhashing.h"
#include "shell/userregister.h"

namespace tavolin::import {
namespace {

static_assert(JetStore::kLongestText == RecordCheck::kMaxFieldChars,
              "the reader reads every text up to the longest the program takes");

constexpr qsizetype kLongestText = RecordCheck::kMaxFieldChars;

// Records are counted from 0 in the code and from 1 in messages, so index 0 is shown as record 1.
QString where(const QString& store, const QString& table, qsizetype record) {
    return QStringLiteral("%1, таблица %2, запись %3").arg(store, table).arg(record + 1);
}

// A number field from a text column: the old program read "12" as 12.
std::optional<QVariant> asInteger(const QVariant& value) {
    // Two kinds of nothing are told apart here: an optional holding a null QVariant is an empty
    // field and is accepted, while nullopt means the value is not a whole number.
    if (value.isNull()) return QVariant();
    if (value.typeId() == QMetaType::LongLong) return value;
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // A double passes only if the cast loses nothing: 12.0 becomes 12, but 12.5 is cut to 12,
        // differs from the original and gives nullopt.
        if (d == static_cast<double>(static_cast<qlonglong>(d))) return static_cast<qlonglong>(d);
        return std::nullopt;
    }
    const QString text = value.toString().trimmed();
    // Blank text counts as an empty field, not as a faulty number.
    if (text.isEmpty()) return QVariant();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    return ok ? std::optional<QVariant>(n) : std::nullopt;
}

QString asText(const QVariant& value) {
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble());
    return value.toString();
}

// Only the Integer type can end in nullopt for a listed type; the two text types have a fallback
// for what is not a number.
std::optional<QVariant> fieldValue(const QVariant& value, FieldSpec::Type type) {
    switch (type) {
        case FieldSpec::Type::Integer:
            return asInteger(value);
        case FieldSpec::Type::IntegerOrText:
            // The test is whether the optional is filled, so "12" is stored as the number 12, a
            // null stays null, and "12a" falls through to text.
            if (auto number = asInteger(value)) return number;
            return QVariant(asText(value));
        case FieldSpec::Type::Text:
            return value.isNull() ? QVariant() : QVariant(asText(value));
    }
    return std::nullopt;
}

}  // namespace

std::optional<StoreTable> convertTable(const JetTable& jet, const TableSchema& schema,
                                       const QString& store, ImportFailure* failure) {
    // Column positions are looked up once, in schema order, so that columns[f] belongs to
    // schema.fields[f] in the loop over the records.
    QVector<int> columns;
    for (const FieldSpec& field : schema.fields) {
        const int column = jet.column(field.name);
        if (column < 0) {
            *failure = {kDamaged, QStringLiteral("%1, таблица %2: нет столбца %3, его читает "
                                                 "программа курса.")
                                      .arg(store, jet.name, field.name)};
            return std::nullopt;
        }
        columns << column;
    }
    StoreTable table{schema, {}};
    table.records.reserve(jet.records.size());
    for (qsizetype r = 0; r < jet.records.size(); ++r) {
        const QVariantList& old = jet.records[r];
        QVariantList record;
        record.reserve(columns.size());
        for (int f = 0; f < columns.size(); ++f) {
            const FieldSpec& field = schema.fields[f];
            const QVariant& stored = old[columns[f]];
            // The limit applies to any stored string, whatever the field's type, and is checked
            // before conversion so that no overlong text is parsed as a number.
            if (stored.typeId() == QMetaType::QString && stored.toString().size() > kLongestText) {
                *failure = {kRefused, QStringLiteral("%1: поле %2 длиннее %3 знаков, такого "
                                                     "программа курса не принимает.")
                                          .arg(where(store, jet.name, r), field.name)
                                          .arg(kLongestText)};
                return std::nullopt;
            }
            const auto value = fieldValue(stored, field.type);
            // Only a missing optional is refused; a null value inside it is an empty field and
            // goes into the record.
            if (!value) {
                *failure = {kRefused, QStringLiteral("%1: в поле %2 не число: «%3».")
                                          .arg(where(store, jet.name, r), field.name,
                                               stored.toString().left(40))};
                return std::nullopt;
            }
            record.append(*value);
        }
        table.records.append(record);
    }
    return table;
}

std::optional<ImportFailure> refusedPupils(const StoreTable& usr, const QString& store) {
    const QString table = usr.schema.name;
    QStringList logins;
    for (qsizetype r = 0; r < usr.records.size(); ++r) {
        // Fields 0 and 1 are taken as login and password by position, so this depends on the order
        // of fields in the register's schema.
        const QString login = usr.records[r][0].toString();
        // The login is trimmed for the test but the password is not: a login of blanks is refused,
        // a password of blanks is accepted.
        if (login.trimmed().isEmpty() || usr.records[r][1].toString().isEmpty()) {
            return ImportFailure{
                kRefused,
                QStringLiteral("%1 (ученик «%2»): пустое имя или пустой пароль, такую запись "
                               "реестр учеников не принимает.")
                    .arg(where(store, table, r), login)};
        }
        // Compares with each earlier login through the register's own sameLogin(), so both sides
        // agree on what counts as one pupil. At record r the list holds exactly r logins, which
        // keeps logins[earlier] in range.
        for (qsizetype earlier = 0; earlier < r; ++earlier) {
            if (!UserRegister::sameLogin(logins[earlier], login)) continue;
            return ImportFailure{
                kRefused,
                QStringLiteral("%1, таблица %2: записи %3 («%4») и %5 («%6») — для программы "
                               "один и тот же ученик (имена различаются только регистром букв "
                               "или совпадают). Исправьте одну из них в старой программе и "
                               "повторите перенос.")
                    .arg(store, table)
                    .arg(earlier + 1)
                    .arg(logins[earlier])
                    .arg(r + 1)
                    .arg(login)};
        }
        logins << login;
    }
    return std::nullopt;
}

bool hashPasswords(StoreTable* usr, unsigned workers, const std::function<void(int)>& done,
                   const std::function<bool()>& stop) {
    // The passwords are copied out first and the records touched only after every hash is there,
    // so a stop or a failure leaves the register as it was.
    std::vector<QString> passwords;
    passwords.reserve(static_cast<size_t>(usr->records.size()));
    for (const QVariantList& record : std::as_const(usr->records))
        passwords.push_back(record.at(1).toString());
    const auto hashes = hashInWorkers(passwords, workers, done, stop);
    if (!hashes) return false;
    // Hash i goes to record i, so hashInWorkers() has to return its results in the order of the
    // passwords.
    for (qsizetype i = 0; i < usr->records.size(); ++i)
        usr->records[i][1] = (*hashes)[static_cast<size_t>(i)];
    return true;
}

}  // namespace tavolin::import
