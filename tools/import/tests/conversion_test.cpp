/*
 * Tests the conversion from old tables to new ones: choosing and checking fields, decoding the
 * Buryat letters, refusing pupils the register would not take, and hashing passwords. oldExercises
 * and pupils build good input in memory, and most tests change one value in it and look at the
 * status and the words of the failure. No database is opened. The hashing tests make real hashes
 * and check them with the sign-in's own functions.
 */
#include "conversion.h"

#include <gtest/gtest.h>

#include "exercises/recordcheck.h"
#include "shell/userregister.h"

namespace tavolin::import {
namespace {

std::string str(const QString& text) {
    return text.toStdString();
}

using Kind = JetTable::Kind;

// An old exercise table as a school's store may hold it: other spellings of
// the field names, an AutoNumber key and a remark the program does not read.
JetTable oldExercises() {
    // The tests reach into this table by position: column 4 is ExType, 6 is vars and 7 is answear,
    // so a new column belongs at the end.
    JetTable table;
    table.name = QStringLiteral("EX1");
    table.columns = {{"ID", Kind::Number},      {"num", Kind::Number},    {"Theme", Kind::Text},
                     {"Control", Kind::Number}, {"ExType", Kind::Number}, {"task", Kind::Text},
                     {"vars", Kind::Text},      {"answear", Kind::Text},  {"SCORE", Kind::Number},
                     {"Remark", Kind::Text}};
    // The two records differ on purpose: the first has an empty SCORE field, the second an empty
    // text in vars, a theme with a leading space and a text with a line break.
    table.records = {{7LL, 1LL, "5", 255LL, 2LL, "Үсэг табиха.", "М*рин.", "Морин.", QVariant(),
                      "teacher's note"},
                     {8LL, 2LL, " 12", 0LL, 3LL, "a\r\nb", "", "x", 3LL, QVariant()}};
    return table;
}

TEST(ConvertTable, TakesTheFieldsTheProgramReadsWhateverTheirCaseAndLeavesTheRestOut) {
    ImportFailure failure;
    const auto table = convertTable(oldExercises(), exerciseTable(1), "data/ex", &failure);
    ASSERT_TRUE(table) << str(failure.message);
    ASSERT_EQ(table->records.size(), 2);
    const QVariantList first = table->records[0];
    ASSERT_EQ(first.size(), 8);  // Num theme control exType Task Vars Answear Score
    // The result follows the schema's order, not the old table's: the ID 7 is gone and Num stands
    // first.
    EXPECT_EQ(first[0], QVariant(1LL));
    EXPECT_EQ(first[1], QVariant(5LL));  // a text theme holding a number
    // The old store's 255 is carried over as it is, not turned into 1.
    EXPECT_EQ(first[2], QVariant(255LL));
    EXPECT_EQ(first[3], QVariant(2LL));
    EXPECT_EQ(str(first[4].toString()), "Үсэг табиха.");
    EXPECT_TRUE(first[7].isNull());  // an empty Score stays empty
    const QVariantList second = table->records[1];
    // The space in " 12" does not keep the theme from being read as a number.
    EXPECT_EQ(second[1], QVariant(12LL));
    EXPECT_EQ(str(second[4].toString()), "a\r\nb");
    EXPECT_EQ(second[5], QVariant(QString()));
    EXPECT_FALSE(second[5].isNull());  // an empty text is not an empty field
}

TEST(ConvertTable, AMissingColumnIsADamagedStoreNamingTableAndColumn) {
    JetTable table = oldExercises();
    // Only letter case is forgiven: "answear" is found as Answear, but "Answer" is another name.
    table.columns[7].name = QStringLiteral("Answer");
    ImportFailure failure;
    EXPECT_FALSE(convertTable(table, exerciseTable(1), "data/ex", &failure));
    EXPECT_EQ(failure.status, kDamaged);
    // The table appears under the old store's spelling, EX1, and the column under the schema's,
    // Answear.
    for (const char* part : {"data/ex", "EX1", "Answear"})
        EXPECT_TRUE(failure.message.contains(QLatin1String(part))) << str(failure.message);
}

TEST(ConvertTable, ATextLongerThanTheProgramTakesIsRefusedNamingTheRecord) {
    JetTable table = oldExercises();
    // A text of exactly the limit still passes; one character more, below, is refused.
    table.records[1][6] = QString(RecordCheck::kMaxFieldChars, QLatin1Char('a'));
    ImportFailure failure;
    ASSERT_TRUE(convertTable(table, exerciseTable(1), "data/ex", &failure));
    table.records[1][6] = QString(RecordCheck::kMaxFieldChars + 1, QLatin1Char('a'));
    EXPECT_FALSE(convertTable(table, exerciseTable(1), "data/ex", &failure));
    EXPECT_EQ(failure.status, kRefused);
    // Records are counted from 1 in messages, so records[1] is named as record 2.
    for (const char* part : {"data/ex", "EX1", "запись 2", "Vars"})
        EXPECT_TRUE(failure.message.contains(QString::fromUtf8(part))) << str(failure.message);
}

TEST(ConvertTable, ANumberFieldHoldingAWordIsRefused) {
    JetTable table = oldExercises();
    // The column becomes a text column so that it can hold a word at all. Text alone is no reason
    // to refuse, as the theme "5" shows; a text that is no number is.
    table.columns[4].kind = Kind::Text;
    table.records[0][4] = QStringLiteral("два");
    ImportFailure failure;
    EXPECT_FALSE(convertTable(table, exerciseTable(1), "data/ex", &failure));
    EXPECT_EQ(failure.status, kRefused);
    EXPECT_TRUE(failure.message.contains(QStringLiteral("exType"))) << str(failure.message);
    EXPECT_TRUE(failure.message.contains(QStringLiteral("запись 1"))) << str(failure.message);
}

TEST(CourseText, OldLettersOfJet4AndCodePageBytesOfJet3BecomeTheBuryatLetters) {
    // Only the six borrowed letters change; р, ё and the line break pass through.
    EXPECT_EQ(str(courseTextOfJet4(QStringLiteral("ћїрєЋЇЄ ё\r\n"))), "һүрөҺҮӨ ё\r\n");
    // ї ћ є Ї Ћ Є in code page 1251, and а, Я, ё.
    const QByteArray bytes("\xbf\x9e\xba\xaf\x8e\xaa\xe0\xdf\xb8\r\n", 11);
    // The first three bytes, bf 9e ba, become ү һ ө, and the next three their capitals; the rest
    // decode as ordinary code page 1251.
    EXPECT_EQ(str(courseTextOfJet3(bytes)), "үһөҮҺӨаЯё\r\n");
}

// Builds register records from logins and passwords, which must be equally long lists. The other
// 12 of the 14 fields, e1 to d4, are filled with empty texts.
StoreTable pupils(const QStringList& logins, const QStringList& passwords) {
    StoreTable table{registerTable(), {}};
    for (int i = 0; i < logins.size(); ++i) {
        QVariantList record{logins[i], passwords[i]};
        while (record.size() < table.schema.fields.size())
            record << QString();
        table.records << record;
    }
    return table;
}

TEST(RefusedPupils, WhatTheRegisterWouldRefuseStopsNamingTheRecords) {
    struct Case {
        QStringList logins;
        QStringList passwords;
        QStringList named;  // none: accepted
    };
    // In turn: two good pupils, logins differing only in case, the same with the Buryat letter Һ,
    // identical logins, a blank login and an empty password. Logins that clash are both named,
    // with their record numbers counted from 1, as 1 and 3 in the second case.
    const Case cases[] = {
        {{"Сэсэг", "Баир"}, {"a", "b"}, {}},
        {{"Сэсэг", "Баир", "сэсэг"}, {"a", "b", "c"}, {"записи 1", "«Сэсэг»", "3", "«сэсэг»"}},
        {{"Һэсэгмэ", "һэсэгмэ"}, {"a", "b"}, {"«Һэсэгмэ»", "«һэсэгмэ»"}},
        {{"Баир", "Баир"}, {"a", "b"}, {"записи 1", "2"}},
        {{"Баир", "  "}, {"a", "b"}, {"запись 2"}},
        {{"Баир", "Дулма"}, {"a", ""}, {"запись 2", "«Дулма»"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.logins.join(", ")));
        const auto refused = refusedPupils(pupils(c.logins, c.passwords), "data/usr");
        // A value means refusal, so a case that names nothing expects none.
        EXPECT_EQ(refused.has_value(), !c.named.isEmpty());
        if (!refused) continue;
        EXPECT_EQ(refused->status, kRefused);
        for (const QString& part : c.named + QStringList{"data/usr", "usr1"})
            EXPECT_TRUE(refused->message.contains(part)) << str(refused->message);
    }
}

TEST(HashPasswords, EveryPasswordBecomesAHashTheSignInVerifies) {
    // Five passwords for three workers, so the shares are uneven. The repeated first password is
    // there for the salt check at the end.
    const QStringList passwords{"наран", "12345", "һарана", "'; DROP", "наран"};
    StoreTable table = pupils({"a", "b", "c", "d", "e"}, passwords);
    int lastDone = -1;
    ASSERT_TRUE(hashPasswords(&table, 3, [&](int done) { lastDone = done; }));
    // The last report must be the full count, not the one before the final hashes came in.
    EXPECT_EQ(lastDone, 5);
    for (int i = 0; i < passwords.size(); ++i) {
        const QString stored = table.records[i][1].toString();
        EXPECT_TRUE(UserRegister::isHashed(stored));
        EXPECT_FALSE(UserRegister::needsRehash(stored));
        // Checking each hash against the password of the same row also proves that the results
        // went back to their own records.
        EXPECT_TRUE(UserRegister::verifyPassword(stored, passwords[i]));
        EXPECT_FALSE(UserRegister::verifyPassword(stored, passwords[i] + "x"));
    }
    // The same password twice gets two different salts.
    EXPECT_NE(table.records[0][1], table.records[4][1]);
}

}  // namespace
}  // namespace tavolin::import

namespace tavolin::import {
namespace {

// `stop` answers true from the first question on. The whole records are compared, so even one
// replaced password would show.
TEST(HashPasswords, AStopLeavesThePasswordsAsTheyWere) {
    StoreTable table = pupils({"a", "b", "c", "d"}, {"1", "2", "3", "4"});
    const StoreTable before = table;
    EXPECT_FALSE(hashPasswords(&table, 2, nullptr, [] { return true; }));
    EXPECT_EQ(table.records, before.records);
}

}  // namespace
}  // namespace tavolin::import
