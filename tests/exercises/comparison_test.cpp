/*
 * Checks the letter rules on which answers are compared: folding case, equality of words, which
 * characters belong to a word, and the search for a free-standing token. Most tests run a table of
 * UTF-16 literals through one function and print the input on failure, since the rows share the
 * same assertion line.
 */
#include "exercises/comparison.h"

#include <gtest/gtest.h>

using namespace tavolin;

TEST(FoldCase, FoldsCyrillicAndBuryatLettersOnly) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Folding goes to upper case. The letters ё, ү, һ and ө have their own rows because Unicode
    // places them outside the unbroken run from а to я, so simple range arithmetic would miss
    // them.
    const Case cases[] = {
        {u"а", u"А"},
        {u"я", u"Я"},
        {u"ё", u"Ё"},
        {u"ү", u"Ү"},
        {u"һ", u"Һ"},
        {u"ө", u"Ө"},
        {u"Ү", u"Ү"},
        {u"ЖЭШЭЭ", u"ЖЭШЭЭ"},
        {u"һургуули", u"ҺУРГУУЛИ"},
        {u"зөөлэн", u"ЗӨӨЛЭН"},
        {u"abc", u"abc"},
        {u"Tavolin", u"Tavolin"},  // Latin stays
        {u"і ї є ў", u"і ї є ў"},  // Ukrainian and Belarusian letters stay
        {u"1, 2 - ?", u"1, 2 - ?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FoldCase(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    }
}

TEST(SameWord, IgnoresCyrillicCaseButNothingElse) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool same;
    };
    // Both sides may mix cases freely, as in Зөөлэн and зӨӨлэн. Nothing is trimmed or dropped
    // before comparing, so callers must remove spaces and punctuation themselves if those should
    // not count.
    const Case cases[] = {
        {u"Үдэр", u"үдэр", true},     {u"ҺАРА", u"һара", true},
        {u"Зөөлэн", u"зӨӨлэн", true}, {u"Ёһоор", u"ёҺоор", true},
        {u"Book", u"book", false},  // Latin case counts
        {u"үдэр", u"удэр", false},  // ү is not у
        {u"һара", u"хара", false},    {u"өдөр", u"одор", false},
        {u"гэр", u"гэр ", false},  // a space counts like any character
        {u"гэр,", u"гэр", false},     {u"", u"", true},
        {u"гэр", u"гэрэй", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameWord(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.same)
            << QString::fromUtf16(c.a).toStdString() << " / "
            << QString::fromUtf16(c.b).toStdString();
    }
}

TEST(CourseLetters, AreCyrillicWithTheBuryatLetters) {
    for (QChar c : QStringLiteral("АяЁёҮүҺһӨө"))
        EXPECT_TRUE(isCourseLetter(c)) << int(c.unicode());
    // і is Cyrillic too, but not a letter of this course, so testing for the Cyrillic script would
    // be too wide.
    for (QChar c : QStringLiteral("aZ1-«і"))
        EXPECT_FALSE(isCourseLetter(c)) << int(c.unicode());
    // Word characters are wider than letters: a digit belongs to a word, a bracket does not.
    EXPECT_TRUE(isCourseWordChar(QLatin1Char('7')));
    EXPECT_FALSE(isCourseWordChar(QLatin1Char('(')));
}

TEST(FindToken, FindsOnlyFreeStandingOccurrences) {
    // position counts from 1, and 0 means not found. set names the characters that may not touch
    // the token on either side.
    struct Case {
        const char16_t* token;
        const char16_t* text;
        TokenSet set;
        int position;
    };
    // In "11) 1) 2)" the characters at 1 and 2 touch each other and are passed over; the 1 at
    // position 5 stands between a space and a bracket and matches. An empty token is never found,
    // so callers need no check of their own.
    const Case cases[] = {
        {u"1", u"11) 1) 2)", TokenSet::Digits, 5},  // not inside 11
        {u"1", u"11", TokenSet::Digits, 0},
        {u"1", u"1", TokenSet::Digits, 1},    // the text's ends count as outside
        {u"2", u"а2б", TokenSet::Digits, 2},  // letters are outside the digits
        {u"гэр", u"гэрэй гэр", TokenSet::WordChars, 7},
        {u"гэр", u"гэр.", TokenSet::WordChars, 1},
        {u"гэр", u"үгэр гэрһээ", TokenSet::WordChars, 0},  // ү and һ are letters
        {u"ном", u"ном2 ном", TokenSet::WordChars, 6},
        {u"", u"ном", TokenSet::WordChars, 0},
        {u"ном", u"", TokenSet::WordChars, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindToken(QString::fromUtf16(c.token), QString::fromUtf16(c.text), c.set),
                  c.position)
            << QString::fromUtf16(c.token).toStdString() << " in "
            << QString::fromUtf16(c.text).toStdString();
    }
}
