// The 32-byte person record and the 216-byte detail record, byte for byte.

#include "family/personrecord.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace tavolin::family;

namespace {

// A son's son of the first person: generation 2, code (1, 2, 1), born 1990
// (0x07C6), one child.
const std::uint8_t kGrandsonBytes[32] = {
    0x02, 0x00, 0x00, 0x00, 'm', '+', 1, 2, 1,    0,    0,    0,    0, 0, 0, 0,
    0,    0,    0,    0,    0,   0,   0, 0, 0xC6, 0x07, 0x00, 0x00, 1, 1, 1, 0xC6,
};

TEST(PersonRecordTest, PacksEveryFieldAtItsByte) {
    PersonRecord record;
    record.generation = 2;
    record.sex = kMan;
    record.line = kBloodLine;
    record.path = {1, 2, 1};
    record.birthYear = 1990;
    record.hasSpouse = 1;
    record.hasParent = 1;
    record.childCount = 1;
    // The low byte of the year is stored a second time in byte 31: 1990 is 0x07C6, which gives
    // 0xC6.
    record.birthLow = 0xC6;
    const auto bytes = record.pack();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), std::begin(kGrandsonBytes)));
    EXPECT_EQ(PersonRecord::unpack(std::span<const std::uint8_t, 32>(kGrandsonBytes)), record);
}

TEST(PersonRecordTest, NegativeGenerationAndTheWifesFatherCode) {
    // The numbers are stored low byte first: FE FF FF FF is -2 as a signed 32-bit value, and 81 07
    // is 0x0781, or 1921.
    const std::uint8_t bytes[32] = {
        0xFE, 0xFF, 0xFF, 0xFF, 'm', '-', 1, 128, 255,  0,    0, 0, 0, 0, 0, 0,
        0,    0,    0,    0,    0,   0,   0, 0,   0x81, 0x07, 0, 0, 0, 1, 0, 0x81,
    };
    const PersonRecord record = PersonRecord::unpack(std::span<const std::uint8_t, 32>(bytes));
    EXPECT_EQ(record.generation, -2);
    EXPECT_EQ(record.line, kMarriedLine);
    // The code has no stored length; it ends at the first zero byte, here after 1, 128, 255.
    EXPECT_EQ(record.pathLength(), 3);
    EXPECT_EQ(record.path[1], kWifesFatherByte);
    EXPECT_EQ(record.birthYear, 1921);
    EXPECT_EQ(record.hasParent, 1);
    const auto packed = record.pack();
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), std::begin(bytes)));
}

TEST(PersonRecordTest, EmptyPositionIsBlankSexAndLineAndZeros) {
    const auto bytes = PersonRecord{}.pack();
    // Bytes 4 and 5 hold a space (0x20) in an empty record, so an unused position is not a run of
    // 32 zeros.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(bytes[static_cast<std::size_t>(i)], (i == 4 || i == 5) ? 0x20 : 0) << i;
    }
}

TEST(PersonRecordTest, FullCodeTakesNoFurtherByte) {
    PersonRecord record;
    // The values run from 1 to 20 and skip 0, because a zero would end the code. Only the first 15
    // fit; the last place still holds 15, so later bytes are dropped and do not overwrite it.
    for (int i = 0; i < 20; ++i)
        record.appendToPath(static_cast<std::uint8_t>(i + 1));
    EXPECT_EQ(record.pathLength(), kPathBytes);
    EXPECT_EQ(record.path[14], 15);
}

// The path starts at byte 0, the name at 150 and five 4-byte numbers at 196, which together fill
// the 216 bytes.
TEST(PersonDetailsTest, PacksNameAndPathInTheCoursePageWithTheirNumbers) {
    PersonDetails details;
    ASSERT_TRUE(
        details.setPhotoPath(QStringLiteral("C:\\Tavolin\\Data\\design\\Episode V\\2.gif")));
    ASSERT_TRUE(details.setName(QString::fromUtf8("Түмэн-Өлзы")));
    details.top = 10;
    details.left = -5;
    details.width = 100;
    details.height = 100;
    details.deathYear = 2001;
    const auto bytes = details.pack();

    QByteArray expected(216, '\0');
    const QByteArray path = "C:\\Tavolin\\Data\\design\\Episode V\\2.gif";
    // Replacing as many bytes as are put in keeps the array at 216 and leaves zeros behind the
    // text.
    expected.replace(0, path.size(), path);
    // Т ї м э н - Є л з ы in code page 1251 with ї and є for ү and ө.
    const QByteArray name = "\xD2\xBF\xEC\xFD\xED-\xAA\xEB\xE7\xFB";
    expected.replace(150, name.size(), name);
    // In order: top 10, left -5 as FB FF FF FF, width 100, height 100 and the year of death 2001,
    // which is 0x07D1.
    const char numbers[] = {10, 0, 0,   0, '\xFB', '\xFF', '\xFF', '\xFF', 100, 0,
                            0,  0, 100, 0, 0,      0,      '\xD1', 0x07,   0,   0};
    expected.replace(196, 20, QByteArray(numbers, 20));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), 216), expected);

    const PersonDetails back =
        PersonDetails::unpack(std::span<const std::uint8_t, 216>(bytes.data(), 216));
    EXPECT_EQ(back, details);
    // The code page has no ү and ө, so they are stored as ї and є; reading has to turn them back.
    EXPECT_EQ(back.nameText(), QString::fromUtf8("Түмэн-Өлзы"));
    EXPECT_EQ(back.left, -5);
}

// The name field has 46 bytes and the path field 150. With one byte per letter and one for the
// closing zero, 45 and 149 letters are the longest texts accepted.
TEST(PersonDetailsTest, FieldLimitsLeaveRoomForTheZeroByte) {
    PersonDetails details;
    EXPECT_TRUE(details.setName(QString(45, QChar(u'а'))));
    EXPECT_FALSE(details.setName(QString(46, QChar(u'а'))));
    EXPECT_EQ(details.nameText().size(), 45);
    EXPECT_TRUE(details.setPhotoPath(QString(149, QLatin1Char('x'))));
    EXPECT_FALSE(details.setPhotoPath(QString(150, QLatin1Char('x'))));
    // A letter the course code page cannot hold is refused, not mangled.
    EXPECT_FALSE(details.setName(QString::fromUtf8("Дамба\u4E2D")));
    // Still 45 letters: a refused name leaves the earlier one in place.
    EXPECT_EQ(details.nameText().size(), 45);
}

TEST(PersonDetailsTest, TextEndsAtTheFirstZeroWhateverFollows) {
    std::array<std::uint8_t, 216> bytes{};
    const char stored[] = {'\xC1', '\xE0', '\xE8', '\xF0', 0, 'x', 'y'};  // "Баир", then rest
    // Byte 150 is the start of the name, so the zero falls on byte 154 and "xy" stays behind it
    // inside the field.
    std::copy(std::begin(stored), std::end(stored), bytes.begin() + 150);
    const PersonDetails details = PersonDetails::unpack(bytes);
    EXPECT_EQ(details.nameText(), QString::fromUtf8("Баир"));
    // The bytes behind the zero are not shown but are written back, so reading and saving a record
    // does not alter it.
    EXPECT_EQ(details.pack(), bytes);  // kept byte for byte
}

}  // namespace
