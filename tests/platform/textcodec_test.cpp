/*
 * Tests the conversion between QString and a single-byte course page, which is Windows-1251 with
 * some letters replaced by Buryat ones. decode() accepts any byte and encode() reverses it, or
 * returns no value for a character without a byte. decodeEditable() has to tell that page from
 * UTF-8 by content alone, so its tests feed it both kinds.
 */
#include "platform/textcodec.h"

#include <gtest/gtest.h>

using namespace tavolin;

// One character per byte and an exact way back mean that no two bytes may decode to the same
// character.
TEST(TextCodec, EveryByteSurvivesDecodeThenEncode) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString decoded = text::decode(all);
    ASSERT_EQ(decoded.size(), 256);
    auto encoded = text::encode(decoded);
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(*encoded, all);
}

TEST(TextCodec, BuryatLettersTakeTheBytesOfTheirStandIns) {
    struct Case {
        unsigned char byte;
        char16_t letter;
    };
    const Case cases[] = {{0xBF, u'ү'}, {0x9E, u'һ'}, {0xBA, u'ө'},
                          {0xAF, u'Ү'}, {0x8E, u'Һ'}, {0xAA, u'Ө'}};
    for (const Case& c : cases) {
        // The cast is needed because QByteArray holds char, which is signed on many platforms. In
        // the messages int() prints the byte as a number instead of a raw character.
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(text::decode(byte), QString(QChar(c.letter))) << int(c.byte);
        EXPECT_EQ(text::encode(QString(QChar(c.letter))), byte) << int(c.byte);
    }
}

TEST(TextCodec, DecodesRussianAndPunctuationAsCp1251) {
    // The digit 1 is written as \x31 because a hex escape takes in as many hex digits as follow; a
    // plain 1 after \xb9 would become part of that escape.
    const QByteArray bytes("\xcf\xf0\xee\xe3\xf0\xe0\xec\xec\xe0 \xab\xb9\x31\xbb \xa8\xb8 \x96");
    EXPECT_EQ(text::decode(bytes), QString::fromUtf8("Программа «№1» Ёё –"));
}

TEST(TextCodec, QuotedCourseTextRoundTrips) {
    const QString question = QString::fromUtf8("         Программа сооһоо гарахашни гү?");
    auto bytes = text::encode(question);
    ASSERT_TRUE(bytes.has_value());
    // One byte per character, including the leading spaces, which must not be trimmed.
    EXPECT_EQ(bytes->size(), question.size());
    EXPECT_EQ(text::decode(*bytes), question);
}

TEST(TextCodec, RefusesCharactersWithoutAByte) {
    // The Ukrainian letters lost their bytes to the Buryat ones; the others
    // never had one.
    const char16_t refused[] = {u'ї', u'є', u'ћ', u'Ї', u'é', u'中', 0x0080};
    for (char16_t c : refused) {
        QString error;
        // Positions in the error count from 1: after "ab" the refused character is the third.
        const QString input = QStringLiteral("ab") + QChar(c);
        EXPECT_FALSE(text::encode(input, &error).has_value()) << int(c);
        EXPECT_TRUE(error.contains(QStringLiteral("на месте 3"))) << error.toStdString();
        EXPECT_FALSE(text::canEncode(QChar(c)));
    }
    // The emoji lies outside the 16-bit range and takes two QChars, so encode() must refuse
    // surrogate halves as well.
    EXPECT_FALSE(text::encode(QString::fromUtf8("сайн 😀")).has_value());
}

// Text files a teacher edits may come back from a modern editor as UTF-8.
TEST(TextCodec, EditableFilesAreReadAsUtf8WhenTheyAreAndAsTheCoursePageOtherwise) {
    const QString buryat = QStringLiteral("Үнэгэн ба тогоруу, Һэсэг, Өөдэ");
    const QString russian = QStringLiteral("Буряад хэлэн (5-9 классуд) — ёжик «Щ»");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    // In the cut case the first letter takes two bytes and the third byte only starts the next
    // letter, so the text is not valid UTF-8 and is read as three course-page characters. The
    // UTF-8 mark must not appear in the result.
    const Case cases[] = {
        {"course page, Buryat", *text::encode(buryat), buryat},
        {"course page, Russian", *text::encode(russian), russian},
        {"UTF-8", buryat.toUtf8(), buryat},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + russian.toUtf8(), russian},
        {"ASCII", "1. Lesson\r\n", QStringLiteral("1. Lesson\r\n")},
        {"empty", QByteArray(), QString()},
        // Broken UTF-8 (a cut sequence) is the course page.
        {"cut UTF-8", buryat.toUtf8().left(3), text::decode(buryat.toUtf8().left(3))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::decodeEditable(c.bytes), c.expected) << c.what;
}

// Course-page Cyrillic is practically never valid UTF-8: every word of the
// alphabet, in both cases, reads back as the course page meant it.
TEST(TextCodec, CoursePageCyrillicIsNeverTakenForUtf8) {
    // The letters from А to я take bytes C0 to FF, while UTF-8 needs bytes 80 to BF after a
    // leading byte, so two such letters in a row break the encoding.
    QString alphabet;
    for (char16_t c = 0x0410; c <= 0x044F; ++c)
        alphabet += QChar(c);
    alphabet += QStringLiteral("ЁёҮүҺһӨө");
    // Slides a three-letter window over the 72 letters and adds a second word of one to five
    // letters from the start: the first text is "АБВ А", the fifth "ДЕЖ АБВГД".
    for (qsizetype i = 0; i + 3 <= alphabet.size(); ++i) {
        const QString word = alphabet.mid(i, 3) + QStringLiteral(" ") + alphabet.mid(0, i % 5 + 1);
        EXPECT_EQ(text::decodeEditable(*text::encode(word)), word) << word.toStdString();
    }
}
