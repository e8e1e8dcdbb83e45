// The family of the section's stories and its term table.

#include "family/builtin/builtinfamily.h"
#include "family/kincommand.h"

#include <gtest/gtest.h>

using namespace tavolin::family;

namespace {

// Reads the word person a uses for person b. The order matters: (10, 9) is the elder brother, (9,
// 10) the younger.
std::string term(int a, int b) {
    return std::string(termUtf8(builtinTerms().at(a, b)));
}

// Walks each ordered pair, so both directions count separately, and requires that nobody has a
// term for themselves.
TEST(BuiltinFamilyTest, TheTableHoldsSevenHundredTerms) {
    int nonEmpty = 0;
    for (int a = 1; a <= kBuiltinPersons; ++a) {
        EXPECT_TRUE(builtinTerms().isEmpty(a, a)) << a;
        for (int b = 1; b <= kBuiltinPersons; ++b)
            nonEmpty += builtinTerms().isEmpty(a, b) ? 0 : 1;
    }
    EXPECT_EQ(nonEmpty, 700);
}

// The hand-set entries have to win over the computed naming. Some of them are empty, which removes
// a term instead of replacing it, as for 9 and 12 in both directions.
TEST(BuiltinFamilyTest, EveryHandSetEntryHoldsItsValue) {
    for (const TermException& entry : builtinTermExceptions())
        EXPECT_EQ(term(entry.a, entry.b), entry.term) << entry.a << " " << entry.b;
}

// One ordered pair and the expected word; an empty string means that a has no word for b.
struct Entry {
    int a;
    int b;
    const char* term;
};

class BuiltinTermTest : public ::testing::TestWithParam<Entry> {};

TEST_P(BuiltinTermTest, NamesThePairAsTheFamilyDoes) {
    const Entry& e = GetParam();
    EXPECT_EQ(term(e.a, e.b), e.term) << e.a << " " << e.b;
}

INSTANTIATE_TEST_SUITE_P(KnownPairs, BuiltinTermTest,
                         ::testing::Values(
                             // computed by the naming
                             Entry{10, 9, "аха"}, Entry{9, 10, "дүү хүбүүн"},
                             Entry{13, 10, "эсэгэ"}, Entry{13, 11, "эхэ"},
                             Entry{21, 10, "үбгэ эсэгэ"}, Entry{29, 10, "буурал үбгэ"},
                             // who is who: what Барас (10) calls the others
                             Entry{10, 11, "һамган"}, Entry{10, 13, "хүбүүн"},
                             Entry{10, 17, "хүбүүн"}, Entry{10, 15, "басаган"},
                             Entry{10, 19, "басаган"}, Entry{10, 5, "эсэгэ"}, Entry{10, 6, "эжы"},
                             // set by hand
                             Entry{13, 12, "нагаса эгэшэ"}, Entry{12, 13, "зээ"}, Entry{9, 12, ""},
                             Entry{12, 9, ""}, Entry{11, 12, "эгэшэ"},
                             Entry{12, 11, "дүү басаган"}));

// The naming tells elder from younger siblings by birth year, and the child number is enough for
// that order. Records are indexed from 0, so person n is at n - 1.
TEST(BuiltinFamilyTest, RecordsCarryTheChildNumberAsYearOfBirth) {
    const auto& records = builtinRecords();
    EXPECT_EQ(records[8].birthYear, 1);   // 9, the elder brother
    EXPECT_EQ(records[9].birthYear, 2);   // 10
    EXPECT_EQ(records[30].birthYear, 2);  // 31, the younger twin
    EXPECT_EQ(records[0].birthYear, 0);   // 1, an ancestor
    EXPECT_EQ(records[32].pathLength(), 4);
    EXPECT_EQ(records[34].sex, kBlank);  // the positions after 34 are empty
}

// Person numbers start at 1 here. The grey picture puts "bw_" before the stem and the portrait
// adds "1" after it.
TEST(BuiltinFamilyTest, PicturesAreFormedFromFolderAndStem) {
    EXPECT_EQ(builtinPerson(10).colourPicture(), "\\men\\baras.gif");
    EXPECT_EQ(builtinPerson(30).greyPicture(), "\\child\\bw_Dolson.gif");
    EXPECT_EQ(builtinPerson(26).portraitFile(), "\\women\\Sanjimaa1.gif");
    EXPECT_EQ(builtinPerson(1).nameText(), QStringLiteral("Мүнхэ-Доржо"));
}

TEST(BuiltinFamilyTest, TheCommandLinePrintsTheTableLikeASavedTree) {
    const QStringList lines =
        formatTerms(builtinTerms(), kBuiltinPersons).split('\n', Qt::SkipEmptyParts);
    // The final line break leaves an empty piece that is skipped above, so the count equals the
    // 700 non-empty terms.
    EXPECT_EQ(lines.size(), 700);
    EXPECT_EQ(lines.first(), QStringLiteral("1\t3\tхүбүүн"));
    EXPECT_TRUE(lines.contains(QStringLiteral("13\t12\tнагаса эгэшэ")));
    // A pair without a term must produce no line at all, not one ending in a bare tab.
    EXPECT_FALSE(lines.contains(QStringLiteral("9\t12\t")));
}

}  // namespace
