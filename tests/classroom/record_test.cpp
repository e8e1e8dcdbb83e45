/*
 * Checks the 102-byte record of the classroom link in both directions: byte 0 is the code, byte 1
 * the text length, and 100 bytes of text space follow. A table of cases runs encodeRecord and
 * looks at each part of that layout. The other tests give decodeRecord encoder output, damaged
 * copies of it and a record filled by hand, so a change of layout has to reach both functions
 * together.
 */
#include "classroom/record.h"

#include <gtest/gtest.h>

namespace tavolin::classroom {
namespace {

// The name becomes part of the generated test's name, so it must differ from case to case and hold
// no spaces or punctuation.
struct EncodeCase {
    const char* name;
    quint8 code;
    QString text;
    QByteArray expectedText;  // the bytes that must travel
};

QByteArray latin(int count, char c = 'a') {
    return QByteArray(count, c);
}

class RecordEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(RecordEncode, LaysOutCodeLengthTextAndZeros) {
    const EncodeCase& c = GetParam();
    const QByteArray record = encodeRecord(c.code, c.text);
    ASSERT_EQ(record.size(), kRecordSize);
    EXPECT_EQ(static_cast<quint8>(record[0]), c.code);
    EXPECT_EQ(static_cast<quint8>(record[1]), c.expectedText.size());
    EXPECT_EQ(record.mid(2, c.expectedText.size()), c.expectedText);
    // Zeros fill what the text leaves free: one byte of text is followed by 99 of them, a full
    // hundred by none.
    EXPECT_EQ(record.mid(2 + c.expectedText.size()),
              QByteArray(kRecordTextSize - c.expectedText.size(), '\0'));
}

// The letter ї gets a question mark because ү already uses its byte, and the pupil's ї would come
// back as ү. An emoji is two UTF-16 units but must give one question mark, so "x😀y" is three
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordEncode,
    ::testing::Values(
        EncodeCase{"Empty", 6, QString(), QByteArray()},
        EncodeCase{"OneByte", 5, QStringLiteral("a"), QByteArray("a")},
        EncodeCase{"ExactlyHundred", 6, QString(latin(100)), latin(100)},
        EncodeCase{"HundredTwentyCutToHundred", 6, QString(latin(100)) + QString(latin(20, 'z')),
                   latin(100)},
        // ү һ ө Ү Һ Ө travel as the bytes of ї ћ є Ї Ћ Є.
        EncodeCase{"BuryatLetters", 6, QStringLiteral("үһөҮҺӨ"),
                   QByteArray("\xBF\x9E\xBA\xAF\x8E\xAA")},
        EncodeCase{"CyrillicAndDigits", 3, QStringLiteral("Сайн 5/0:01:02/"),
                   QByteArray("\xD1\xE0\xE9\xED 5/0:01:02/")},
        // A character with no byte is replaced, not a reason to lose the report.
        EncodeCase{"NoByteBecomesQuestionMark", 6, QStringLiteral("a中b"), QByteArray("a?b")},
        EncodeCase{"UkrainianYiHasNoByte", 6, QStringLiteral("ї"), QByteArray("?")},
        EncodeCase{"EmojiIsOneQuestionMark", 6, QStringLiteral("x😀y"), QByteArray("x?y")},
        // The cut is made on the encoded bytes.
        EncodeCase{"CutCountsBytesOfBuryatText", 6, QStringLiteral("ү").repeated(120),
                   QByteArray(100, '\xBF')}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Record, DecodesWhatWasEncoded) {
    const QString text = QStringLiteral("Һалбаринууд::фонетикэ");
    const std::optional<Record> record = decodeRecord(encodeRecord(5, text));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->code, 5);
    EXPECT_EQ(record->text, text);
}

TEST(Record, ReadsOnlyTheLengthGiven) {
    QByteArray bytes = encodeRecord('5', QStringLiteral("abc"));
    // The text fills indexes 2 to 4, so the garbage starts at 5. Ten bytes replace ten, which
    // keeps the size at 102.
    bytes.replace(5, 10, QByteArray(10, 'X'));  // garbage after the text
    const std::optional<Record> record = decodeRecord(bytes);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->code, '5');
    EXPECT_EQ(record->text, QStringLiteral("abc"));
}

TEST(Record, ReadsTheFullHundredBytes) {
    // With every text byte in use no zero ends the text, so the decoder has to rely on the length
    // byte.
    QByteArray bytes(kRecordSize, 'q');
    bytes[0] = '5';
    bytes[1] = static_cast<char>(100);
    const std::optional<Record> record = decodeRecord(bytes);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->text, QString(100, QLatin1Char('q')));
}

TEST(Record, RefusesAnythingButOneRecord) {
    const QByteArray good = encodeRecord('5', QStringLiteral("hi"));
    for (int size : {0, 1, 2, 101, 103, 204}) {
        // Cuts or pads to exactly this size. At 101 and 103 the code and length bytes are still
        // good, so the size alone must cause the refusal.
        QByteArray bytes = good.leftJustified(size, '\0', true);
        EXPECT_FALSE(decodeRecord(bytes).has_value()) << size << " bytes";
    }
}

TEST(Record, RefusesALengthAboveHundred) {
    for (int length : {101, 102, 200, 255}) {
        QByteArray bytes = encodeRecord('5', QStringLiteral("hi"));
        // Where char is signed, 200 is stored as -56 and 255 as -1, so the decoder must read this
        // byte as unsigned or both would pass a check against 100.
        bytes[1] = static_cast<char>(length);
        EXPECT_FALSE(decodeRecord(bytes).has_value()) << "length " << length;
    }
}

}  // namespace
}  // namespace tavolin::classroom
