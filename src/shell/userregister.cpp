/*
 * Signs pupils in and keeps their register records by moving the filter of one shared dataset.
 * open() must succeed before the other dataset work; it checks the login and password fields and
 * parks the dataset on no record. Sign-in and the changes to existing records first scan for
 * matching logins with recordsOf(), then filter to one record with placeOn(). A successful sign-in
 * leaves the dataset standing on the pupil's record, while registration, changes and listing
 * finish by calling leaveNoRecord(). New passwords go through hashPassword(), and verifyPassword()
 * accepts both hashes and older plain values.
 */
#include "shell/userregister.h"

#include <sodium.h>

#include <QList>
#include <QPair>
#include <cstring>

#include "platform/serveraddress.h"
#include "platform/tabledataset.h"
#include "platform/textcodec.h"
#include "shell/registerlocation.h"

namespace tavolin {
namespace {

const QString kTable = QStringLiteral("usr1");
const QString kLogin = QStringLiteral("login");
const QString kPassword = QStringLiteral("password");
// On a register server: the login as logins are compared (case-folded), a
// unique column, so that one login registered on two computers at once
// makes one record.
const QString kLoginKey = QStringLiteral("login_key");
// Marks a stored value as a hash; isHashed() tests for nothing else, and a value without it is
// compared as a plain password.
const QLatin1String kHashPrefix("$argon2id$");

// Argon2id at the recommended minimum for interactive logins: 19 MiB of
// memory, 2 passes (libsodium's Argon2id uses one lane). Guessing stays
// expensive on any hardware, while a sign-in takes a few tens of milliseconds
// and a school machine does not swap for it. Hashes made with other limits
// still verify (the limits are in the hash string) and are rehashed at the
// pupil's next sign-in.
constexpr unsigned long long kOpsLimit = 2;
// 19 * 1024 * 1024 = 19,922,368 bytes, which the hash string records in KiB as m=19456. Changing
// this or kOpsLimit makes needsRehash() true for existing hashes, so each is replaced when its
// pupil next signs in.
constexpr size_t kMemLimit = size_t{19} * 1024 * 1024;

// sodium_init() gives 0 on first success, 1 when already initialised and -1 on failure, hence the
// test for >= 0. The static local runs it once and keeps the answer, so a failure also lasts for
// the rest of the run.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The result fields: exercises, control tests and dictations of the four
// course sub-parts.
QStringList resultFields() {
    // Three kinds times four parts give 12 names, in the order e1..e4, c1..c4, d1..d4.
    // createRegister() makes these columns and addRecord() fills them; pupils() builds the same
    // names itself, so a change here must be repeated there.
    QStringList fields;
    for (const char* kind : {"e", "c", "d"}) {
        for (int part = 1; part <= 4; ++part)
            fields << QLatin1String(kind) + QString::number(part);
    }
    return fields;
}

// Lets callers pass null for a message they do not want.
void say(QString* out, const QString& text) {
    if (out) *out = text;
}

// Wipes a copy of a password once it has been used.
class SecretBytes {
  public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    // The non-const data() would detach a shared QByteArray and wipe only the fresh copy. Copying
    // is therefore deleted below, so that this object's buffer stays unshared. The QString it was
    // made from is not touched.
    ~SecretBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return bytes_.constData(); }
    qsizetype size() const { return bytes_.size(); }

  private:
    QByteArray bytes_;
};

}  // namespace

// Keeps a reference only: the dataset belongs to the caller and must outlive the register.
UserRegister::UserRegister(TableDataset& dataset) : data_(dataset) {}

bool UserRegister::isOpen() const {
    return data_.isOpen();
}

bool UserRegister::open(QString* error) {
    // Cleared before anything can fail, so a failed reopening does not leave the name of an
    // earlier pupil behind.
    signedInLogin_.clear();
    QString why;
    if (!RegisterLocation::current().open(data_, &why)) {
        say(error, why);
        return false;
    }
    // Later code reads and filters on both fields without asking again, so a table lacking either
    // is closed here. The optional fields, login_key and the results, are instead tested with
    // hasField() where they are used.
    for (const QString& field : {kLogin, kPassword}) {
        if (!data_.hasField(field)) {
            say(error, QStringLiteral("The user register \"%1\" has no field \"%2\".")
                           .arg(data_.storeFile(), field));
            data_.close();
            return false;
        }
    }
    if (!leaveNoRecord()) {
        say(error, data_.lastError());
        data_.close();
        return false;
    }
    return true;
}

UserRegister::SignIn UserRegister::signIn(const QString& login, const QString& password,
                                          QString* error, QString* warning) {
    // Empties a string the caller may reuse, so that an old warning is not taken for one about
    // this sign-in.
    say(warning, QString());
    if (!isOpen()) {
        say(error, QStringLiteral("The user register is not open."));
        return SignIn::NotOpen;
    }
    if (login.isEmpty() || password.isEmpty()) {
        leaveNoRecord();
        say(error, QStringLiteral("The login or the password is empty."));
        return SignIn::WrongLoginOrPassword;
    }
    // The matching records are gathered before any is tried, because placeOn() replaces the filter
    // that a scan would still be walking under.
    bool ok = false;
    const QVector<Candidate> candidates = recordsOf(login, &ok);
    if (!ok) {
        say(error, data_.lastError());
        return SignIn::StoreError;
    }
    // Records can share a login apart from letter case, and then the password decides. With "Саша"
    // and "саша" registered under different passwords, typing "САША" with the second one's
    // password skips the first and signs in to the second.
    for (const Candidate& candidate : candidates) {
        const QString stored = candidate.password.toString();
        if (!verifyPassword(stored, password)) continue;
        if (!placeOn(candidate, error)) {
            leaveNoRecord();
            return SignIn::StoreError;
        }
        // A failed upgrade of a plain password is reported because the password stays readable in
        // the store. In either case the sign-in goes on, since the password has already been
        // verified.
        if (!isHashed(stored))
            upgradePassword(candidate, password, warning);
        else if (needsRehash(stored))
            upgradePassword(candidate, password, nullptr);  // the old hash still protects it
        // Read from the record and not from the argument: a pupil registered as "Саша" who types
        // "саша" gets "Саша" here.
        signedInLogin_ = data_.asString(kLogin);
        return SignIn::Ok;
    }
    leaveNoRecord();
    say(error, QStringLiteral("No pupil is registered with that login and password."));
    return SignIn::WrongLoginOrPassword;
}

UserRegister::Registration UserRegister::registerUser(const QString& login, const QString& password,
                                                      const QString& confirmation, QString* error,
                                                      QString* letter) {
    if (!isOpen()) {
        say(error, QStringLiteral("The user register is not open."));
        return Registration::NotOpen;
    }
    // Trimming serves only the test for a blank login; the login is stored as typed, outer spaces
    // included. A password made of spaces is accepted. This check and the next one come before any
    // scan, so input refused by them does not move the dataset.
    if (login.trimmed().isEmpty() || password.isEmpty() || password != confirmation) {
        say(error, QStringLiteral("A field is empty or the password was not repeated exactly."));
        return Registration::MissingFieldOrMismatch;
    }
    if (const std::optional<QString> outside = text::firstUnencodable(login)) {
        if (letter) *letter = *outside;
        say(error, QStringLiteral("The login holds \"%1\", which the course code page lacks.")
                       .arg(*outside));
        return Registration::LetterOutsideCodePage;
    }
    bool ok = false;
    const QVector<Candidate> existing = recordsOf(login, &ok);
    if (!ok) {
        say(error, data_.lastError());
        return Registration::StoreError;
    }
    // Any match blocks the login, whatever its case. Exact spellings come first in the list, so
    // the message names an identical login if there is one.
    if (!existing.isEmpty()) {
        leaveNoRecord();
        say(error, QStringLiteral("The login \"%1\" is already registered as \"%2\".")
                       .arg(login, existing.first().login.toString()));
        return Registration::LoginTaken;
    }
    const bool added = addRecord(login, password, error);
    // Two computers can both pass the scan above before either writes. On a server the unique
    // login_key then refuses the second record, and that counts as a taken login, not as a store
    // error. The failure kind is read before leaveNoRecord() uses the dataset again.
    const bool taken = !added && data_.lastFailure() == TableDataset::Failure::Taken;
    leaveNoRecord();
    if (taken) {
        say(error, QStringLiteral("The login \"%1\" was registered meanwhile.").arg(login));
        return Registration::LoginTaken;
    }
    return added ? Registration::Ok : Registration::StoreError;
}

// Every record whose login is `login` in any letter case, the ones spelled
// exactly so first. Leaves the dataset unfiltered.
QVector<UserRegister::Candidate> UserRegister::recordsOf(const QString& login, bool* ok) {
    // Walks the whole table once and sorts matches into two lists, keeping register order within
    // each. When the filter cannot be cleared, `ok` is false and the result is empty, so callers
    // must test `ok` before taking an empty result to mean that nobody has the login.
    QVector<Candidate> exact;
    QVector<Candidate> otherCase;
    *ok = data_.clearFilter();
    for (bool more = *ok && data_.first(); more; more = data_.next()) {
        const QString stored = data_.asString(kLogin);
        if (!sameLogin(stored, login)) continue;
        // The values are kept as QVariant so that placeOn() can filter on them as they were read,
        // without a detour through text.
        const Candidate candidate{data_.value(kLogin), data_.value(kPassword)};
        (stored == login ? exact : otherCase) << candidate;
    }
    return exact + otherCase;
}

// Filters the dataset to the record with exactly these stored values.
bool UserRegister::placeOn(const Candidate& record, QString* error) {
    // Filtering on the password as well as the login notices a change made since the scan: if
    // another computer has stored a new password, no record matches and first() fails. The filter
    // stays in place then, so signIn() and placeOnLogin() call leaveNoRecord() after a failure.
    if (!data_.setFilter({{kLogin, record.login}, {kPassword, record.password}})) {
        say(error, data_.lastError());
        return false;
    }
    if (!data_.first()) {
        say(error, QStringLiteral("The record of \"%1\" was changed or removed meanwhile.")
                       .arg(record.login.toString()));
        return false;
    }
    return true;
}

// A record can hold NULL or the empty text in a field, never both, so this
// filter leaves the dataset on no record: nothing can be written into some
// pupil's results while nobody is signed in.
bool UserRegister::leaveNoRecord() {
    return data_.setFilter({{kLogin, QVariant()}, {kLogin, QString(QLatin1String(""))}});
}

bool UserRegister::upgradePassword(const Candidate& record, const QString& password,
                                   QString* warning) {
    const QString hash = hashPassword(password);
    // Needs the dataset to stand on `record` already. The chain stops at the first failing step,
    // so with an empty hash the record is not even opened for editing.
    const bool stored =
        !hash.isEmpty() && data_.edit() && data_.setValue(kPassword, hash) && data_.post();
    if (!stored) {
        // The reason is fetched before cancel(), which is another call on the same dataset. After
        // a failure the record keeps its old password and so still matches the filter, and
        // signIn() can read the login from it.
        const QString why = hash.isEmpty() ? QStringLiteral("the password could not be hashed.")
                                           : data_.lastError();
        data_.cancel();
        say(warning, QStringLiteral("The password of \"%1\" is still stored as typed: %2")
                         .arg(record.login.toString(), why));
        return false;
    }
    // The posted record no longer matches the filter on its old password.
    placeOn({record.login, hash}, nullptr);
    return true;
}

bool UserRegister::addRecord(const QString& login, const QString& password, QString* error) {
    // Hashing comes before insert(), so a failure here leaves no half-made record to cancel.
    const QString hash = hashPassword(password);
    if (hash.isEmpty()) {
        say(error, QStringLiteral("The password could not be hashed; nothing was stored."));
        return false;
    }
    bool ok = data_.insert() && data_.setValue(kLogin, login) && data_.setValue(kPassword, hash);
    // Only a table made on a server has this column. Asking for the field lets the same code serve
    // both layouts.
    if (ok && data_.hasField(kLoginKey)) ok = data_.setValue(kLoginKey, loginKey(login));
    for (const QString& field : resultFields()) {
        // Once a step has failed, `ok` keeps the remaining ones from running, and the failure ends
        // in the cancel() below, which drops the pending record.
        if (ok && data_.hasField(field)) ok = data_.setValue(field, QString(QLatin1String("")));
    }
    if (ok && data_.post()) return true;
    say(error, data_.lastError());
    data_.cancel();
    return false;
}

QString UserRegister::hashPassword(const QString& password) {
    if (!sodiumReady()) return {};
    const SecretBytes typed(password);
    char hash[crypto_pwhash_STRBYTES] = {};
    // libsodium draws a new random salt on each call, so hashing one password twice gives two
    // different strings. A password must therefore be checked with verifyPassword(), not by
    // comparing hashes. The salt and limits travel inside the string.
    if (crypto_pwhash_str(hash, typed.data(), static_cast<unsigned long long>(typed.size()),
                          kOpsLimit, kMemLimit) != 0) {
        return {};
    }
    return QString::fromLatin1(hash);
}

bool UserRegister::sameLogin(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool UserRegister::isHashed(const QString& stored) {
    return stored.startsWith(kHashPrefix);
}

bool UserRegister::needsRehash(const QString& stored) {
    if (!sodiumReady() || !isHashed(stored)) return false;
    const QByteArray text = stored.toLatin1();
    // Anything but a well-formed hash of the current limits (1) or an
    // unreadable one (-1) is rehashed; an unreadable one never verifies anyway.
    return crypto_pwhash_str_needs_rehash(text.constData(), kOpsLimit, kMemLimit) == 1;
}

bool UserRegister::verifyPassword(const QString& stored, const QString& typed) {
    if (!sodiumReady()) return false;
    const SecretBytes given(typed);
    if (isHashed(stored)) {
        const QByteArray text = stored.toLatin1();
        char hash[crypto_pwhash_STRBYTES] = {};
        // The verifier wants a zero-terminated string. With crypto_pwhash_STRBYTES at 128, at most
        // 127 bytes are copied into the zeroed array, so a terminator always remains; a longer
        // value cannot be a valid hash and is refused.
        if (text.size() >= qsizetype{crypto_pwhash_STRBYTES}) return false;
        std::memcpy(hash, text.constData(), static_cast<size_t>(text.size()));
        return crypto_pwhash_str_verify(hash, given.data(),
                                        static_cast<unsigned long long>(given.size())) == 0;
    }
    const SecretBytes plain(stored);
    // The sizes are compared first because sodium_memcmp() reads the same number of bytes from
    // both buffers and would run past the end of a shorter stored value. Sizes are in UTF-8 bytes,
    // so a Cyrillic letter counts as two.
    return plain.size() == given.size() &&
           sodium_memcmp(plain.data(), given.data(), static_cast<size_t>(given.size())) == 0;
}

bool UserRegister::createRegister(const QString& file, QString* error) {
    const bool server = ServerAddress::isServerUri(file);
    QList<QPair<QString, QString>> columns{{kLogin, QStringLiteral("TEXT")},
                                           {kPassword, QStringLiteral("TEXT")}};
    // The login column itself is not unique in either layout. In a file, only the scan in
    // registerUser() and renameUser() keeps logins apart; on a server this column also does so at
    // the moment of writing.
    if (server) columns.append({kLoginKey, QStringLiteral("TEXT NOT NULL UNIQUE")});
    for (const QString& field : resultFields())
        columns.append(
            {field, server ? QStringLiteral("TEXT DEFAULT ''") : QStringLiteral("TEXT")});
    return TableDataset::createTable(file, kTable, columns, error);
}

std::optional<QVector<UserRegister::PupilResults>> UserRegister::pupils(QString* error) {
    if (!isOpen()) {
        say(error, QStringLiteral("The user register is not open."));
        return std::nullopt;
    }
    if (!data_.clearFilter()) {
        say(error, data_.lastError());
        return std::nullopt;
    }
    // A register without some result field still lists; the missing result comes out as empty
    // text.
    auto text = [this](const QString& field) {
        return data_.hasField(field) ? data_.asString(field) : QString();
    };
    QVector<PupilResults> all;
    // An empty register gives an empty list, which callers can tell from nullopt, the sign of a
    // failure.
    for (bool more = data_.first(); more; more = data_.next()) {
        PupilResults pupil;
        pupil.login = text(kLogin);
        for (int part = 0; part < 4; ++part) {
            // Arrays count from 0 and fields from 1: part 0 reads e1, c1 and d1.
            const QString number = QString::number(part + 1);
            pupil.exercises[part] = text(QLatin1Char('e') + number);
            pupil.controls[part] = text(QLatin1Char('c') + number);
            pupil.dictations[part] = text(QLatin1Char('d') + number);
        }
        all << pupil;
    }
    leaveNoRecord();
    return all;
}

UserRegister::Change UserRegister::setPassword(const QString& login, const QString& password,
                                               QString* error) {
    if (password.isEmpty()) {
        say(error, QStringLiteral("The password is empty."));
        return Change::InvalidInput;
    }
    // The slow hashing is done before changeField() looks up the record, which keeps the time
    // between finding and writing it short.
    const QString hash = hashPassword(password);
    if (hash.isEmpty()) {
        say(error, QStringLiteral("The password could not be hashed; nothing was stored."));
        return Change::StoreError;
    }
    return changeField(login, kPassword, hash, error);
}

UserRegister::Change UserRegister::renameUser(const QString& login, const QString& newLogin,
                                              QString* error) {
    if (newLogin.trimmed().isEmpty()) {
        say(error, QStringLiteral("The new login is empty."));
        return Change::InvalidInput;
    }
    if (!isOpen()) {
        say(error, QStringLiteral("The user register is not open."));
        return Change::NotOpen;
    }
    bool ok = false;
    const QVector<Candidate> named = recordsOf(newLogin, &ok);
    if (!ok) {
        say(error, data_.lastError());
        return Change::StoreError;
    }
    // A record may take another spelling of its own login.
    for (const Candidate& other : named) {
        // Renaming "Саша" to "саша" finds the record itself, which matches its old login, and goes
        // on. Renaming "Саша" to "Оля" while "оля" exists finds a different login and is refused.
        if (!sameLogin(other.login.toString(), login)) {
            leaveNoRecord();
            say(error, QStringLiteral("The login \"%1\" is already registered as \"%2\".")
                           .arg(newLogin, other.login.toString()));
            return Change::LoginTaken;
        }
    }
    return changeField(login, kLogin, newLogin, error);
}

UserRegister::Change UserRegister::changeField(const QString& login, const QString& field,
                                               const QString& value, QString* error) {
    const Change placed = placeOnLogin(login, error);
    if (placed != Change::Ok) return placed;
    bool stored = data_.edit() && data_.setValue(field, value);
    // login_key must follow the login in the same post. Otherwise the old key would go on blocking
    // the old name, and the new name would not be guarded.
    if (stored && field == kLogin && data_.hasField(kLoginKey))
        stored = data_.setValue(kLoginKey, loginKey(value));
    stored = stored && data_.post();
    // Read straight after the failed step, before cancel() and leaveNoRecord() use the dataset
    // again. A login taken by another computer since the check in renameUser() is reported here.
    const bool taken = !stored && data_.lastFailure() == TableDataset::Failure::Taken;
    if (!stored) {
        say(error, data_.lastError());
        data_.cancel();
    }
    leaveNoRecord();
    if (taken) return Change::LoginTaken;
    return stored ? Change::Ok : Change::StoreError;
}

UserRegister::Change UserRegister::removeUser(const QString& login, QString* error) {
    const Change placed = placeOnLogin(login, error);
    if (placed != Change::Ok) return placed;
    const bool removed = data_.remove();
    if (!removed) say(error, data_.lastError());
    leaveNoRecord();
    return removed ? Change::Ok : Change::StoreError;
}

UserRegister::Change UserRegister::placeOnLogin(const QString& login, QString* error) {
    // The lookup moves the dataset off a signed-in pupil's record, so that sign-in ends here even
    // if the change later fails.
    signedInLogin_.clear();
    if (!isOpen()) {
        say(error, QStringLiteral("The user register is not open."));
        return Change::NotOpen;
    }
    bool ok = false;
    const QVector<Candidate> found = recordsOf(login, &ok);
    if (!ok) {
        say(error, data_.lastError());
        return Change::StoreError;
    }
    // recordsOf() puts exact spellings first, so two entries are enough to decide. With "Саша" and
    // "саша" stored, "Саша" picks the first, while "САША" matches both only by case and is
    // ambiguous. Two records both spelled "Саша" are ambiguous too, but a lone "Саша" is found by
    // any casing.
    const bool exact = !found.isEmpty() && found.first().login.toString() == login;
    const bool secondExact = found.size() > 1 && found[1].login.toString() == login;
    if (found.isEmpty() || (!exact && found.size() > 1) || secondExact) {
        leaveNoRecord();
        say(error, found.isEmpty()
                       ? QStringLiteral("No pupil is registered as \"%1\".").arg(login)
                       : QStringLiteral("Several pupils are registered as \"%1\".").arg(login));
        return found.isEmpty() ? Change::NoSuchLogin : Change::Ambiguous;
    }
    if (!placeOn(found.first(), error)) {
        leaveNoRecord();
        return Change::StoreError;
    }
    return Change::Ok;
}

}  // namespace tavolin
