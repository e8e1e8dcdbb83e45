/*
 * Checks registration and sign-in against a real store file in a temporary folder. Most tests put
 * records in first, then open the register, act through it, and compare three things: the returned
 * result, the shared dataset that signing in narrows to one record, and what the file then holds.
 * That dataset must show no record until someone has signed in, since results are written to
 * whatever record it stands on. Plain passwords and hashes with other limits are replaced during a
 * successful sign-in, so a test's first sign-in can change what its later ones are compared with.
 */
#include "shell/userregister.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <QFile>
#include <optional>

#include "platform/contentpaths.h"
#include "platform/tabledataset.h"
#include "support/testfiles.h"

using namespace tavolin;

namespace {

using SignIn = UserRegister::SignIn;
using Registration = UserRegister::Registration;

// The result is UTF-8, so Cyrillic logins and errors stay readable in failure messages.
std::string str(const QString& text) {
    return text.toStdString();
}

// A program folder with an empty register, the main window's register
// dataset and the register over it. Records are added and read back through
// datasets of their own, as another program would see the store.
class UserRegisterTest : public ::testing::Test {
  protected:
    // The register is created but not opened, which leaves each test free to add older records
    // first. A fatal failure here keeps the test body from running.
    void SetUp() override {
        ContentPaths::setCurrent(folder.path());
        store = folder.path() + "/data/usr";
        QString error;
        ASSERT_TRUE(UserRegister::createRegister(store, &error)) << str(error);
    }

    // A record as an older register holds it: the password as typed.
    void addPlain(const QString& login, const QString& password) {
        // Writing past UserRegister skips both its hashing and its check for taken logins. Tests
        // rely on this to store a ready-made hash, or two logins that differ only in case.
        TableDataset data;
        ASSERT_TRUE(data.open(store, "usr1")) << str(data.lastError());
        ASSERT_TRUE(data.insert());
        ASSERT_TRUE(data.setValue("login", login));
        ASSERT_TRUE(data.setValue("password", password));
        ASSERT_TRUE(data.post()) << str(data.lastError());
    }

    // The stored field of every record whose login is exactly `login`.
    QStringList stored(const QString& login, const QString& field = "password") {
        // A store that can't be read gives a marker no test expects, so it can't pass for a
        // missing record, which gives an empty list.
        TableDataset data;
        QStringList values;
        if (!data.open(store, "usr1") || !data.setFilter("login", login)) return {"<unreadable>"};
        for (bool more = data.first(); more; more = data.next())
            values << data.asString(field);
        return values;
    }

    // A failed open gives -1, which no expected count can equal.
    int storedCount() {
        TableDataset data;
        return data.open(store, "usr1") ? data.recordCount() : -1;
    }

    // Opening leaves the dataset without a record, also when somebody was signed in before.
    void openRegister() {
        QString error;
        ASSERT_TRUE(users.open(&error)) << str(error);
    }

    // Signs in and checks the dataset then stands on that one record.
    void expectSignedIn(const QString& login, const QString& password, const QString& as) {
        // The login may be typed in another case than it is stored in; `as` is the stored
        // spelling. The warning must be empty because a password that could not be upgraded is
        // reported there while the result is still Ok.
        QString error;
        QString warning;
        ASSERT_EQ(users.signIn(login, password, &error, &warning), SignIn::Ok) << str(error);
        EXPECT_TRUE(warning.isEmpty()) << str(warning);
        EXPECT_EQ(usrtable.recordCount(), 1);
        EXPECT_EQ(str(usrtable.asString("login")), str(as));
        EXPECT_EQ(str(users.signedInLogin()), str(as));
    }

    // The order matters: users works on usrtable and is destroyed before it, and the folder
    // outlives both.
    testutil::TempFolder folder;
    QString store;
    TableDataset usrtable;
    UserRegister users{usrtable};
};

// One plain record is there beforehand, so the count of 2 shows that registering added a record
// and replaced none.
TEST_F(UserRegisterTest, ARegisteredPupilSignsInAndTheDatasetStandsOnTheirRecord) {
    addPlain("Баир", "x");
    openRegister();
    QString error;
    ASSERT_EQ(users.registerUser("Сэсэг", "нюуса 1", "нюуса 1", &error), Registration::Ok)
        << str(error);
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(usrtable.recordCount(), 0) << "registering does not sign in";

    expectSignedIn("Сэсэг", "нюуса 1", "Сэсэг");
    EXPECT_TRUE(usrtable.isFiltered());
}

TEST_F(UserRegisterTest, WrongPasswordOrUnknownLoginDoesNotSignIn) {
    openRegister();
    ASSERT_EQ(users.registerUser("Сэсэг", "нюуса", "нюуса"), Registration::Ok);

    // In turn: a trailing space, a capital first letter, no password, a login cut short, no login,
    // and a login nobody has. Nothing is trimmed or completed on the way.
    const struct {
        const char* login;
        const char* password;
    } refused[] = {{"Сэсэг", "нюуса "}, {"Сэсэг", "Нюуса"}, {"Сэсэг", ""},
                   {"Сэсэ", "нюуса"},   {"", "нюуса"},      {"Баир", "нюуса"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.login) + " / " + c.password);
        QString error;
        EXPECT_EQ(users.signIn(c.login, c.password, &error), SignIn::WrongLoginOrPassword);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(usrtable.recordCount(), 0);
        EXPECT_TRUE(users.signedInLogin().isEmpty());
    }
}

// Quotes and the wildcards of SQL and of Jet are ordinary characters in
// logins and passwords. Each case gets a fresh register.
struct LiteralCase {
    const char* name;
    const char* login;
    const char* password;
    // Otherwise the login as stored, which the dataset must show afterwards.
    const char* signsInAs;  // empty: refused
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const LiteralCase& c, std::ostream* out) {
    *out << c.name;
}

class UserRegisterLiteralTest : public UserRegisterTest,
                                public ::testing::WithParamInterface<LiteralCase> {};

// The records are paired so that a pattern match would let the wrong one in. Read as a pattern,
// "a%" also matches "ab", whose password is "b"; "a_c" also matches "abc", whose password is
// "xzy". Those pairs must be refused, while each login with its own password works.
TEST_P(UserRegisterLiteralTest, MatchesAsTyped) {
    addPlain("o'brien", "it's");
    addPlain("a%", "100%");
    addPlain("ab", "b");
    addPlain("a_c", "x_y");
    addPlain("abc", "xzy");
    addPlain("a*", "st*r");
    addPlain("a?", "q?");
    addPlain("a'b", "' OR '1'='1");
    openRegister();

    const LiteralCase& c = GetParam();
    const QString expected = QString::fromUtf8(c.signsInAs);
    // A refusal must also leave the dataset empty, not merely return the right code.
    if (expected.isEmpty()) {
        EXPECT_EQ(users.signIn(c.login, c.password), SignIn::WrongLoginOrPassword);
        EXPECT_EQ(usrtable.recordCount(), 0);
    } else {
        expectSignedIn(c.login, c.password, expected);
    }
}

// The last argument names each case after its first field, so these names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserRegisterLiteralTest,
    ::testing::Values(LiteralCase{"Quotes", "o'brien", "it's", "o'brien"},
                      LiteralCase{"Percent", "a%", "100%", "a%"},
                      LiteralCase{"PercentIsNoWildcard", "a%", "b", ""},
                      LiteralCase{"LonePercent", "%", "b", ""},
                      LiteralCase{"UnderscoreIsNoWildcard", "a_c", "xzy", ""},
                      LiteralCase{"Star", "a*", "st*r", "a*"},
                      LiteralCase{"StarIsNoWildcard", "a*", "b", ""},
                      LiteralCase{"Question", "a?", "q?", "a?"},
                      LiteralCase{"QuestionIsNoWildcard", "a?", "b", ""},
                      LiteralCase{"PercentPasswordIsNoWildcard", "ab", "%", ""},
                      LiteralCase{"InjectionLikeTextIsAPassword", "a'b", "' OR '1'='1", "a'b"},
                      LiteralCase{"InjectionLikeTextOpensNothing", "ab", "' OR '1'='1", ""}),
    [](const auto& param) { return std::string(param.param.name); });

// Case has to be folded for the Buryat letters too, such as Һ and Ү. The first sign-in replaces
// "pw" with its hash, so the later tries for that login, "PW" included, are checked against the
// hash.
TEST_F(UserRegisterTest, LoginsIgnoreLetterCasePasswordsDoNot) {
    addPlain("Саша", "pw");
    addPlain("Һүүхэн", "Өндөр");
    openRegister();

    expectSignedIn("саша", "pw", "Саша");
    expectSignedIn("САША", "pw", "Саша");
    expectSignedIn("һүүхэн", "Өндөр", "Һүүхэн");
    expectSignedIn("ҺҮҮХЭН", "Өндөр", "Һүүхэн");
    EXPECT_EQ(users.signIn("Һүүхэн", "өндөр"), SignIn::WrongLoginOrPassword);
    EXPECT_EQ(users.signIn("саша", "PW"), SignIn::WrongLoginOrPassword);

    // A login that differs only in case counts as taken, so registering can't create the pairs
    // that the next test has to add by hand.
    EXPECT_EQ(users.registerUser("сАшА", "new", "new"), Registration::LoginTaken);
    EXPECT_EQ(users.registerUser("һҮҮхэн", "new", "new"), Registration::LoginTaken);
    EXPECT_EQ(storedCount(), 2);
}

// Registers written elsewhere may hold logins that differ only in case; each
// password still leads to its own record.
TEST_F(UserRegisterTest, LoginsDifferingOnlyInCaseKeepTheirOwnRecords) {
    addPlain("Саша", "one");
    addPlain("саша", "two");
    openRegister();

    // Any spelling reaches both records and the password decides. "Саша" with "two" opens the
    // record "саша" although another record is spelled exactly as typed, so the search may not
    // stop at the exact spelling.
    expectSignedIn("саша", "two", "саша");
    expectSignedIn("САША", "one", "Саша");
    expectSignedIn("Саша", "two", "саша");
    expectSignedIn("Саша", "one", "Саша");
}

struct RefusalCase {
    const char* name;
    const char* login;
    const char* password;
    const char* confirmation;
    // Each kind of refusal has its own result, so a case fails if it is refused for another reason
    // than the one it stands for.
    Registration result;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class UserRegisterRefusalTest : public UserRegisterTest,
                                public ::testing::WithParamInterface<RefusalCase> {};

// Besides the count, the old password is compared, because a taken login must not overwrite its
// record. The Browse state shows that no half-finished insert is left on the shared dataset.
TEST_P(UserRegisterRefusalTest, AddsNothing) {
    addPlain("Бата", "old");
    addPlain("Өлзы", "old");
    openRegister();
    const RefusalCase& c = GetParam();
    QString error;
    EXPECT_EQ(users.registerUser(c.login, c.password, c.confirmation, &error), c.result);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(stored("Бата"), QStringList{"old"});
    EXPECT_EQ(usrtable.state(), TableDataset::State::Browse);
    EXPECT_EQ(usrtable.recordCount(), 0);
}

// A login of three blanks counts as missing, and two empty passwords are refused although they
// match. The confirmation is compared with case, the login without: "p" and "P" differ, while
// "бАТА" is taken by "Бата".
INSTANTIATE_TEST_SUITE_P(
    Cases, UserRegisterRefusalTest,
    ::testing::Values(
        RefusalCase{"EmptyLogin", "", "p", "p", Registration::MissingFieldOrMismatch},
        RefusalCase{"BlankLogin", "   ", "p", "p", Registration::MissingFieldOrMismatch},
        RefusalCase{"EmptyPassword", "Нима", "", "", Registration::MissingFieldOrMismatch},
        RefusalCase{"NoConfirmation", "Нима", "p", "", Registration::MissingFieldOrMismatch},
        RefusalCase{"Mismatch", "Нима", "p1", "p2", Registration::MissingFieldOrMismatch},
        RefusalCase{"MismatchInCase", "Нима", "p", "P", Registration::MissingFieldOrMismatch},
        RefusalCase{"Taken", "Бата", "new", "new", Registration::LoginTaken},
        RefusalCase{"TakenInOtherCase", "бАТА", "new", "new", Registration::LoginTaken},
        RefusalCase{"TakenBuryatLetters", "өлзы", "new", "new", Registration::LoginTaken},
        // letters the course code page lacks: the tables of results could
        // not name the pupil
        RefusalCase{"KazakhLetter", "Әли", "p", "p", Registration::LetterOutsideCodePage},
        RefusalCase{"LatinWithDiaeresis", "Zoë", "p", "p", Registration::LetterOutsideCodePage},
        RefusalCase{"Emoji", "Бата😀", "p", "p", Registration::LetterOutsideCodePage}),
    [](const auto& param) { return std::string(param.param.name); });

// The emoji takes two UTF-16 units in a QString, so the letter must come back as the whole pair
// and not as its first half. Both trailing pointers are optional.
TEST_F(UserRegisterTest, ARefusedLetterIsNamed) {
    openRegister();
    QString letter;
    EXPECT_EQ(users.registerUser("Бата😀", "p", "p", nullptr, &letter),
              Registration::LetterOutsideCodePage);
    EXPECT_EQ(letter, QStringLiteral("😀"));
    // the Buryat letters and the Russian ones are all in the page
    EXPECT_EQ(users.registerUser("Үлзы-Һэсэг Ёлкина", "p", "p"), Registration::Ok);
}

// Two pupils share one password, so equal stored values would show a missing salt.
TEST_F(UserRegisterTest, PasswordsAreStoredAsArgon2idHashesOnly) {
    const QString secret = "Нюуса-Үгэ-7319";
    openRegister();
    ASSERT_EQ(users.registerUser("Дулма", secret, secret), Registration::Ok);
    ASSERT_EQ(users.registerUser("Долгор", secret, secret), Registration::Ok);

    const QString first = stored("Дулма").value(0);
    const QString second = stored("Долгор").value(0);
    EXPECT_TRUE(first.startsWith("$argon2id$")) << str(first);
    EXPECT_NE(first, second) << "each hash has its own salt";
    EXPECT_TRUE(UserRegister::verifyPassword(first, secret));
    EXPECT_FALSE(UserRegister::verifyPassword(first, secret + "x"));

    // The file is searched as raw bytes, which also reaches text no query would return. Finding
    // the login first proves that this is the right file and that its text is UTF-8; without that,
    // not finding the password would mean little.
    QFile raw(store);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.contains(QString("Дулма").toUtf8())) << "the file is the register";
    EXPECT_FALSE(bytes.contains(secret.toUtf8()));
    // The digits have the same bytes in UTF-8 and in a single-byte code page, so this also finds a
    // copy stored in another encoding.
    EXPECT_FALSE(bytes.contains(QByteArray("7319")));
}

// The fields must hold an empty text, not null, and asString alone might not show the difference.
// Four of the twelve result fields are sampled, at least one of each letter.
TEST_F(UserRegisterTest, NewRecordsHaveEmptyResultFields) {
    openRegister();
    ASSERT_EQ(users.registerUser("Дулма", "p", "p"), Registration::Ok);
    for (const char* field : {"e1", "e4", "c2", "d3"}) {
        TableDataset data;
        ASSERT_TRUE(data.open(store, "usr1"));
        ASSERT_TRUE(data.first());
        EXPECT_FALSE(data.value(field).isNull()) << field;
        EXPECT_EQ(data.asString(field), "") << field;
    }
}

// The sign-in rewrites the very field it has just compared. If the filter depended on the old
// password, the record would vanish at the next refresh, so the count is checked before and after
// one.
TEST_F(UserRegisterTest, APlainPasswordSignsInAndIsReplacedByItsHash) {
    addPlain("Оюуна", "тайна%");
    openRegister();
    expectSignedIn("Оюуна", "тайна%", "Оюуна");

    const QString hash = stored("Оюуна").value(0);
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << str(hash);
    EXPECT_TRUE(UserRegister::verifyPassword(hash, "тайна%"));
    EXPECT_EQ(str(usrtable.asString("password")), str(hash)) << "still on the record";
    EXPECT_EQ(usrtable.recordCount(), 1);
    ASSERT_TRUE(usrtable.refresh());
    EXPECT_EQ(usrtable.recordCount(), 1) << "the filter still finds the upgraded record";
    EXPECT_EQ(usrtable.asString("login"), "Оюуна");
    // The old text must be gone from the whole file, not only from the record.
    QFile raw(store);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains(QString("тайна%").toUtf8()));

    // This time the stored value is the hash. Dropping the "%" is enough to be refused.
    expectSignedIn("оюуна", "тайна%", "Оюуна");
    EXPECT_EQ(users.signIn("Оюуна", "тайна"), SignIn::WrongLoginOrPassword);
}

// A hash as an earlier register made it: libsodium's "interactive" limits.
QString oldLimitsHash(const QString& password) {
    // sodium_init gives 1 when the library is already set up, so only a negative value is a
    // failure. Failures return an empty string, which the caller's check of the prefix catches.
    if (sodium_init() < 0) return {};
    const QByteArray typed = password.toUtf8();
    // The size includes the closing zero, so the result can be read as a C string.
    char hash[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(hash, typed.constData(), static_cast<unsigned long long>(typed.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

// The memory in the hash is counted in KiB: 19 × 1024 = 19456. A plain password gives false from
// needsRehash, so a caller has to ask isHashed to find those that need a first hash.
TEST_F(UserRegisterTest, NewHashesUseNineteenMebibytesAndTwoPasses) {
    const QString hash = UserRegister::hashPassword("Нюуса");
    EXPECT_TRUE(hash.startsWith("$argon2id$v=19$m=19456,t=2,p=1$")) << str(hash);
    EXPECT_FALSE(UserRegister::needsRehash(hash));
    EXPECT_FALSE(UserRegister::needsRehash("тайна")) << "a plain password is not a hash";
}

TEST_F(UserRegisterTest, AHashOfOtherLimitsSignsInAndIsRehashed) {
    const QString old = oldLimitsHash("Һара-Үдэр");
    // 65536 KiB is 64 MiB, more than new hashes use. So needsRehash asks whether the limits differ
    // from the current ones, not whether they are lower.
    ASSERT_TRUE(old.startsWith("$argon2id$v=19$m=65536,t=2,p=1$")) << str(old);
    ASSERT_TRUE(UserRegister::needsRehash(old));
    addPlain("Сэсэг", old);
    openRegister();

    // The wrong password differs in the case of one letter and is tried first, while the old hash
    // is still stored. The upgrade must wait until the password has matched.
    EXPECT_EQ(users.signIn("Сэсэг", "Һара-үдэр"), SignIn::WrongLoginOrPassword);
    EXPECT_EQ(stored("Сэсэг"), QStringList{old}) << "a refused sign-in changes nothing";

    expectSignedIn("сэсэг", "Һара-Үдэр", "Сэсэг");
    const QString renewed = stored("Сэсэг").value(0);
    EXPECT_TRUE(renewed.startsWith("$argon2id$v=19$m=19456,t=2,p=1$")) << str(renewed);
    EXPECT_TRUE(UserRegister::verifyPassword(renewed, "Һара-Үдэр"));
    EXPECT_EQ(str(usrtable.asString("password")), str(renewed)) << "still on the record";
    ASSERT_TRUE(usrtable.refresh());
    EXPECT_EQ(usrtable.recordCount(), 1) << "the filter still finds the rehashed record";
    EXPECT_EQ(storedCount(), 1);

    // Every new hash gets a new salt, so finding the same text again proves that this sign-in
    // wrote nothing.
    expectSignedIn("Сэсэг", "Һара-Үдэр", "Сэсэг");
    EXPECT_EQ(stored("Сэсэг"), QStringList{renewed}) << "a current hash is left as it is";
}

// The last try is only the prefix of a hash: typed text that looks like one gets no special
// treatment. Afterwards the stored password is still plain, since only a match replaces it.
TEST_F(UserRegisterTest, AWrongPasswordLeavesAPlainPasswordAlone) {
    addPlain("Оюуна", "тайна");
    openRegister();
    for (const char* wrong : {"ТАЙНА", "тайн", "тайна ", "$argon2id$"})
        EXPECT_EQ(users.signIn("Оюуна", wrong), SignIn::WrongLoginOrPassword) << wrong;
    EXPECT_EQ(stored("Оюуна"), QStringList{"тайна"});
}

// The pupil in the middle signs in, so a result written to the first or the last record would
// show. The other two must keep an empty field.
TEST_F(UserRegisterTest, TheSignedInRecordIsTheOneThatGetsResults) {
    addPlain("Аюуша", "a");
    addPlain("Баир", "b");
    addPlain("Сэсэг", "c");
    openRegister();
    expectSignedIn("баир", "b", "Баир");
    ASSERT_TRUE(usrtable.edit());
    ASSERT_TRUE(usrtable.setValue("e1", "t5^/1;4^"));
    ASSERT_TRUE(usrtable.post()) << str(usrtable.lastError());
    EXPECT_EQ(stored("Баир", "e1"), QStringList{"t5^/1;4^"});
    EXPECT_EQ(stored("Аюуша", "e1"), QStringList{""});
    EXPECT_EQ(stored("Сэсэг", "e1"), QStringList{""});

    // Signing in again looks at the whole register, not the last pupil only.
    expectSignedIn("Сэсэг", "c", "Сэсэг");
    // The empty field belongs to the second pupil; the value written above would mean the dataset
    // still stood on the first.
    EXPECT_EQ(usrtable.asString("e1"), "");
}

// A refused sign-in must leave the dataset just as opening did: no record, so edit() fails and
// nothing can be written.
TEST_F(UserRegisterTest, NobodyStandsOnARecordUntilSignedIn) {
    addPlain("Баир", "b");
    openRegister();
    EXPECT_EQ(usrtable.recordCount(), 0);
    EXPECT_FALSE(usrtable.edit()) << "a result would land in some pupil's record";

    EXPECT_EQ(users.signIn("Баир", "wrong"), SignIn::WrongLoginOrPassword);
    EXPECT_EQ(usrtable.recordCount(), 0);
    EXPECT_FALSE(usrtable.edit());
}

// Root writes whatever the mode bits say; the dataset honours the bits.
struct ReadOnlyCase {
    const char* name;
    // True takes write access from the data folder, false from the store file itself.
    bool folder;
    // Whether the access goes before the register is opened or after, when it is already in use.
    bool beforeOpen;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

class UserRegisterReadOnlyTest : public UserRegisterTest,
                                 public ::testing::WithParamInterface<ReadOnlyCase> {
  protected:
    QString target() const { return GetParam().folder ? folder.path() + "/data" : store; }
    void makeReadOnly() {
        // The old permissions are kept so they can be put back exactly. The execute bits stay set
        // because a folder without them could not be entered, and the store inside could not even
        // be read.
        saved = QFile::permissions(target());
        ASSERT_TRUE(QFile::setPermissions(target(), QFile::ReadOwner | QFile::ReadGroup |
                                                        QFile::ReadOther | QFile::ExeOwner |
                                                        QFile::ExeGroup | QFile::ExeOther));
    }
    // Nothing happens if no permissions were saved, and a second call sets the same ones again, so
    // TearDown may follow a test that has already restored them.
    void restore() {
        if (saved) QFile::setPermissions(target(), *saved);
    }
    // The temporary folder is removed only after this, when the members are destroyed, and its
    // contents can't be deleted from a read-only folder.
    void TearDown() override { restore(); }
    std::optional<QFile::Permissions> saved;
};

TEST_P(UserRegisterReadOnlyTest, NothingIsLostAndPupilsStillSignIn) {
    addPlain("Оюуна", "тайна");
    if (GetParam().beforeOpen) makeReadOnly();
    openRegister();
    if (!GetParam().beforeOpen) makeReadOnly();

    QString error;
    // The refusal must leave no open insert behind, because the sign-in below uses the same
    // dataset.
    EXPECT_EQ(users.registerUser("Нима", "p", "p", &error), Registration::StoreError);
    EXPECT_TRUE(error.contains("read-only")) << str(error);
    EXPECT_EQ(usrtable.state(), TableDataset::State::Browse);
    EXPECT_EQ(storedCount(), 1);

    // The password matches but its hash can't be written. That must not keep the pupil out: the
    // result is Ok, the reason goes into the warning, and the stored password stays as it was.
    QString warning;
    ASSERT_EQ(users.signIn("Оюуна", "тайна", &error, &warning), SignIn::Ok) << str(error);
    EXPECT_TRUE(warning.contains("read-only")) << str(warning);
    EXPECT_EQ(usrtable.recordCount(), 1);
    EXPECT_EQ(usrtable.asString("login"), "Оюуна");
    EXPECT_EQ(usrtable.state(), TableDataset::State::Browse);
    EXPECT_EQ(stored("Оюуна"), QStringList{"тайна"});

    // Once the register can be written again, the next sign-in upgrades it.
    restore();
    // The register is not opened again in between, so write access has to be looked at anew for
    // each write. The helper also demands an empty warning, which shows the upgrade went through.
    expectSignedIn("Оюуна", "тайна", "Оюуна");
    EXPECT_TRUE(UserRegister::isHashed(stored("Оюуна").value(0)));
}

INSTANTIATE_TEST_SUITE_P(Stores, UserRegisterReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"FileBeforeOpen", false, true},
                                           ReadOnlyCase{"FolderAfterOpen", true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The table and its fields are spelled with capitals here and still found, so names are matched
// without case. With only two fields, registering must not insist on filling the result fields.
TEST(UserRegisterStoreTest, ARegisterWithoutResultFieldsStillWorks) {
    testutil::TempFolder folder;
    ContentPaths::setCurrent(folder.path());
    QString error;
    ASSERT_TRUE(TableDataset::createTable(folder.path() + "/data/usr", "USR1",
                                          {{"Login", "TEXT"}, {"Password", "TEXT"}}, &error))
        << str(error);
    TableDataset usrtable;
    UserRegister users(usrtable);
    ASSERT_TRUE(users.open(&error)) << str(error);
    ASSERT_EQ(users.registerUser("Баир", "b", "b", &error), Registration::Ok) << str(error);
    EXPECT_EQ(users.signIn("баир", "b", &error), SignIn::Ok) << str(error);
    EXPECT_EQ(usrtable.asString("login"), "Баир");
}

// The missing field is named in the error, and the dataset is closed again, so a failed open
// leaves nothing half open.
TEST(UserRegisterStoreTest, ARegisterWithoutPasswordsIsNotOpened) {
    testutil::TempFolder folder;
    ContentPaths::setCurrent(folder.path());
    QString error;
    ASSERT_TRUE(TableDataset::createTable(folder.path() + "/data/usr", "usr1",
                                          {{"login", "TEXT"}, {"e1", "TEXT"}}, &error));
    TableDataset usrtable;
    UserRegister users(usrtable);
    EXPECT_FALSE(users.open(&error));
    EXPECT_TRUE(error.contains("password")) << str(error);
    EXPECT_FALSE(usrtable.isOpen());
}

// Calls made after a failed open are answered with NotOpen, so a caller who ignored the failure
// gets a plain refusal.
TEST(UserRegisterStoreTest, AMissingRegisterIsNotOpenAndRefusesEverything) {
    testutil::TempFolder folder;
    ContentPaths::setCurrent(folder.path());
    TableDataset usrtable;
    UserRegister users(usrtable);
    QString error;
    EXPECT_FALSE(users.open(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(users.isOpen());
    EXPECT_EQ(users.signIn("a", "b", &error), SignIn::NotOpen);
    EXPECT_EQ(users.registerUser("a", "b", "b", &error), Registration::NotOpen);
}

// Opening again signs the pupil out: the count goes from 1 back to 0. The password was hashed by
// the first sign-in, so the second one checks it against the hash.
TEST_F(UserRegisterTest, OpeningAnOpenRegisterAgainIsFine) {
    addPlain("Баир", "b");
    openRegister();
    expectSignedIn("Баир", "b", "Баир");
    openRegister();
    EXPECT_EQ(usrtable.recordCount(), 0);
    expectSignedIn("Баир", "b", "Баир");
}

// Two fields and 3 × 4 result fields make 14. Both lists are sorted, so the order in the table is
// free, but a missing, extra or doubled field fails.
TEST_F(UserRegisterTest, CreateRegisterMakesEveryFieldOnce) {
    TableDataset data;
    ASSERT_TRUE(data.open(store, "usr1"));
    QStringList expected{"login", "password"};
    for (const char* kind : {"e", "c", "d"}) {
        for (int part = 1; part <= 4; ++part)
            expected << QString(kind) + QString::number(part);
    }
    QStringList fields = data.fieldNames();
    fields.sort();
    expected.sort();
    EXPECT_EQ(fields, expected);

    // SetUp has already made this register, so a second call must fail and not replace the one
    // with pupils in it.
    QString error;
    EXPECT_FALSE(UserRegister::createRegister(store, &error)) << "already there";
    EXPECT_FALSE(error.isEmpty());
}

// No store is needed, as the comparison takes only the two texts. The last case is the surprising
// one: "$argon2id$junk" does not match itself, because text with a hash's prefix is checked as a
// hash and not compared as a plain password.
TEST(UserRegisterPasswordTest, PlainPasswordsCompareExactly) {
    const struct {
        const char* stored;
        const char* typed;
        bool same;
    } cases[] = {{"abc", "abc", true},          {"abc", "ABC", false},
                 {"abc", "abc ", false},        {"abc", "ab", false},
                 {"ab", "abc", false},          {"һ", "Һ", false},
                 {"тайна", "тайна", true},      {"a%", "ab", false},
                 {"$argon2i$v=19", "x", false}, {"$argon2id$junk", "$argon2id$junk", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(UserRegister::verifyPassword(c.stored, c.typed), c.same)
            << c.stored << " / " << c.typed;
    }
}

}  // namespace
