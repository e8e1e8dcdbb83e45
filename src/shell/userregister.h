#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>

namespace tavolin {

class TableDataset;

// The user register behind the sign-in screen: table "usr1" of the store
// RegisterLocation names (the file "./data/usr" or a server), one record per pupil with login,
// password and the result fields e1..e4, c1..c4, d1..d4. It works on the main window's register
// dataset, so that after a sign-in that dataset is left filtered to the pupil's record, where the
// course stores and reads the pupil's results.
//
// Logins are compared without regard to letter case (QString's Unicode case
// folding, so Cyrillic and the Buryat letters Ү Һ Ө fold too): "Саша" and
// "саша" are one pupil, and registration refuses a login that differs from
// an existing one only in case. A pupil who types another case is signed in
// to the record as it was registered; signedInLogin() gives that spelling.
// Passwords are compared exactly. Both are matched literally: quotes and
// wildcard characters are ordinary characters.
//
// Passwords are stored as Argon2id hashes (libsodium crypto_pwhash_str, 19 MiB,
// 2 passes, 1 lane; the limits are part of the stored string). A hash made
// with other limits still verifies and is replaced by one of the current
// limits on the pupil's next successful sign-in. A stored value that is not
// such a hash is a plain password left by an older register; it is compared
// exactly and replaced by its hash on the first successful sign-in, when the
// register can be written.
class UserRegister {
  public:
    enum class SignIn { Ok, WrongLoginOrPassword, NotOpen, StoreError };
    enum class Registration {
        Ok,
        MissingFieldOrMismatch,
        LetterOutsideCodePage,
        LoginTaken,
        StoreError,
        NotOpen
    };

    explicit UserRegister(TableDataset& dataset);

    // Opens table "usr1" where RegisterLocation::current() says; opening it again while it is open
    // is fine. A register without login and password fields is refused and the dataset left closed.
    // The dataset stands on a record only after a successful sign-in: opening, a refused sign-in
    // and a registration leave it filtered to no record, so that no result can be written into some
    // other pupil's record while nobody is signed in.
    bool open(QString* error = nullptr);
    bool isOpen() const;

    // On Ok the dataset is filtered to the pupil's record and stands on it.
    // `warning` (may be null) says when a plain stored password could not be
    // replaced by its hash (a read-only register); the sign-in still counts.
    // An empty login or password never signs in. `error` says why a result
    // other than Ok came about.
    SignIn signIn(const QString& login, const QString& password, QString* error = nullptr,
                  QString* warning = nullptr);
    // The login of the last successful sign-in as the register spells it.
    QString signedInLogin() const { return signedInLogin_; }

    // Adds a pupil; does not sign in. Refuses an empty (or blank) login, an
    // empty password, a confirmation that differs and a login already there.
    // A login with a letter the course code page lacks is refused too: the
    // tables of results (the games' "res.txt", the quizzes' "res.sav") and
    // the family trees store logins in that page, so every pupil of the
    // register must be nameable there; `letter` (may be null) gets the letter.
    // When the record cannot be written the register stays as it was.
    Registration registerUser(const QString& login, const QString& password,
                              const QString& confirmation, QString* error = nullptr,
                              QString* letter = nullptr);

    // An Argon2id hash in libsodium's string form; empty if hashing failed
    // (out of memory).
    static QString hashPassword(const QString& password);
    // Whether `typed` is the password `stored` holds: an Argon2id hash, or
    // else a plain password compared exactly in constant time.
    static bool verifyPassword(const QString& stored, const QString& typed);
    static bool isHashed(const QString& stored);
    // Whether the register takes the two logins as one pupil's.
    static bool sameLogin(const QString& a, const QString& b);
    // The login as the register compares logins (case-folded): what the
    // unique column login_key of a register on a server holds, so that two
    // logins sameLogin() takes as one can never both be there.
    static QString loginKey(const QString& login) { return login.toCaseFolded(); }
    // Whether `stored` is an Argon2id hash made with limits other than the current ones.
    static bool needsRehash(const QString& stored);

    // Creates the table usr1 with every field in `file` (made when missing).
    // With a server's URI, the table is made there when missing, with the
    // unique column login_key (the login case-folded) beside the fields.
    static bool createRegister(const QString& file, QString* error = nullptr);

    // The administration of the register (tavolin-users). Each change is one
    // committed write, so the register is never left half-changed; each
    // leaves the dataset on no record. A login names the record spelled
    // exactly so, else the one record spelled so in another case.
    enum class Change { Ok, NoSuchLogin, Ambiguous, InvalidInput, LoginTaken, StoreError, NotOpen };

    struct PupilResults {
        QString login;
        std::array<QString, 4> exercises;   // e1..e4
        std::array<QString, 4> controls;    // c1..c4
        std::array<QString, 4> dictations;  // d1..d4
    };
    // Every record in register order; nullopt when the register cannot be read.
    std::optional<QVector<PupilResults>> pupils(QString* error = nullptr);
    // Stores the Argon2id hash of `password`; an empty password is refused.
    Change setPassword(const QString& login, const QString& password, QString* error = nullptr);
    // Refuses a blank new login and one another record already has (in any case).
    Change renameUser(const QString& login, const QString& newLogin, QString* error = nullptr);
    // Deletes the record with all its results.
    Change removeUser(const QString& login, QString* error = nullptr);

  private:
    struct Candidate {
        QVariant login;
        QVariant password;
    };

    QVector<Candidate> recordsOf(const QString& login, bool* ok);
    bool placeOn(const Candidate& record, QString* error);
    bool leaveNoRecord();
    bool upgradePassword(const Candidate& record, const QString& password, QString* warning);
    bool addRecord(const QString& login, const QString& password, QString* error);
    Change placeOnLogin(const QString& login, QString* error);
    Change changeField(const QString& login, const QString& field, const QString& value,
                       QString* error);

    TableDataset& data_;
    QString signedInLogin_;
};

}  // namespace tavolin
