// The kinship terms of trees built through AddPerson, checked by hand.

#include "family/kinshipnaming.h"

#include <gtest/gtest.h>

#include <set>

#include "familybuilder.h"

using namespace tavolin::family;
using namespace tavolin::family::testing;

namespace {

// The vocabulary has to stay free of repeats, because a text is turned back into its term by
// termFromText.
TEST(KinshipVocabularyTest, NinetyNineDistinctTermsOfAtMostThreeWords) {
    // A set drops repeated texts, so a duplicate in place of another term would bring the size
    // below 99.
    std::set<std::string_view> distinct(kKinshipVocabulary.begin(), kKinshipVocabulary.end());
    EXPECT_EQ(distinct.size(), 99u);
    for (std::string_view text : kKinshipVocabulary) {
        // Words are counted by their spaces: "хадам дүү хүбүүн" has two and is as long as a term
        // may get.
        EXPECT_LE(std::count(text.begin(), text.end(), ' '), 2) << text;
        // The length is taken after decoding, in letters and not in bytes: "аха" has three letters
        // but six bytes in UTF-8.
        EXPECT_GE(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).size(), 3);
    }
    EXPECT_EQ(termText(term("һамган")), QString::fromUtf8("һамган"));
    EXPECT_EQ(termFromText(QString::fromUtf8("үеэлэ бэри")), term("үеэлэ бэри"));
    // The Latin letters "aha" look like the Cyrillic term "аха" but are a different text, so no
    // term is found.
    EXPECT_EQ(termFromText(QStringLiteral("aha")), kNoTerm);
}

// First person (1950), his wife, a son (1975) and a daughter (1978).
TEST(KinshipNamingTest, ParentsAndTheirTwoChildren) {
    FamilyTree tree;
    // The first person is added with position 0 and no relation. Later calls name the position the
    // new person stands beside, and positions follow the order of adding.
    add(tree, 0, std::nullopt, "Баир", 1950);
    add(tree, 1, Relation::Wife, "Сэсэг", 1952);
    add(tree, 1, Relation::Son, "Булат", 1975);
    add(tree, 1, Relation::Daughter, "Дулма", 1978);
    // The key {a, b} holds what a calls b. Four persons give 12 ordered pairs and all of them are
    // listed.
    const TermMap expected = {
        {{1, 2}, "һамган"},      {{1, 3}, "хүбүүн"},  {{1, 4}, "басаган"}, {{2, 1}, "нүхэр"},
        {{2, 3}, "хүбүүн"},      {{2, 4}, "басаган"}, {{3, 1}, "эсэгэ"},   {{3, 2}, "эхэ"},
        {{3, 4}, "дүү басаган"}, {{4, 1}, "эсэгэ"},   {{4, 2}, "эхэ"},     {{4, 3}, "аха"},
    };
    // Only filled entries are collected, so the comparison catches an unexpected extra term as
    // well as a missing or wrong one.
    EXPECT_EQ(nonEmptyTerms(namedTerms(tree), 4), expected);
}

// First person, his wife, her father and three children.
TEST(KinshipNamingTest, TheWifesFatherAndThreeChildren) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1950);
    add(tree, 1, Relation::Wife, "Сэсэг", 1952);
    // He is added beside person 2, the wife, and not beside person 1. That makes him "хадам эсэгэ"
    // to the husband, "эсэгэ" to her and "нагаса үбгэ" to the children.
    add(tree, 2, Relation::Father, "Дамба", 1925);
    add(tree, 1, Relation::Son, "Булат", 1975);
    add(tree, 1, Relation::Daughter, "Дулма", 1978);
    add(tree, 1, Relation::Son, "Тимур", 1980);
    // Among the children the birth year decides: person 5, born 1978, calls person 4 of 1975 "аха"
    // and person 6 of 1980 "дүү хүбүүн".
    const TermMap expected = {
        {{1, 2}, "һамган"},      {{1, 3}, "хадам эсэгэ"}, {{1, 4}, "хүбүүн"},
        {{1, 5}, "басаган"},     {{1, 6}, "хүбүүн"},      {{2, 1}, "нүхэр"},
        {{2, 3}, "эсэгэ"},       {{2, 4}, "хүбүүн"},      {{2, 5}, "басаган"},
        {{2, 6}, "хүбүүн"},      {{3, 1}, "хүрьгэн"},     {{3, 2}, "басаган"},
        {{3, 4}, "зээ"},         {{3, 5}, "зээ"},         {{3, 6}, "зээ"},
        {{4, 1}, "эсэгэ"},       {{4, 2}, "эхэ"},         {{4, 3}, "нагаса үбгэ"},
        {{4, 5}, "дүү басаган"}, {{4, 6}, "дүү хүбүүн"},  {{5, 1}, "эсэгэ"},
        {{5, 2}, "эхэ"},         {{5, 3}, "нагаса үбгэ"}, {{5, 4}, "аха"},
        {{5, 6}, "дүү хүбүүн"},  {{6, 1}, "эсэгэ"},       {{6, 2}, "эхэ"},
        {{6, 3}, "нагаса үбгэ"}, {{6, 4}, "аха"},         {{6, 5}, "эгэшэ"},
    };
    EXPECT_EQ(nonEmptyTerms(namedTerms(tree), 6), expected);
}

// First person, a son and a daughter with a son each, and the first
// person's father.
TEST(KinshipNamingTest, CousinsAndTheGreatGrandfather) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1940);
    add(tree, 1, Relation::Son, "Булат", 1965);
    add(tree, 1, Relation::Daughter, "Дулма", 1968);
    add(tree, 2, Relation::Son, "Аюур", 1990);
    add(tree, 3, Relation::Son, "Саян", 1992);
    // The oldest person is added last, so his position 6 says nothing about his generation; the
    // terms have to come from the record and not from the order.
    add(tree, 1, Relation::Father, "Дамба", 1915);
    // The line through the son and the line through the daughter get different terms. Person 1
    // calls the son's son "аша" and the daughter's son "зээ", and the cousins call each other
    // "үеэлэ" and "бүлэ". Seen from person 6 the difference is gone: both boys are "гуша".
    const TermMap expected = {
        {{1, 2}, "хүбүүн"},      {{1, 3}, "басаган"},     {{1, 4}, "аша"},
        {{1, 5}, "зээ"},         {{1, 6}, "эсэгэ"},       {{2, 1}, "эсэгэ"},
        {{2, 3}, "дүү басаган"}, {{2, 4}, "хүбүүн"},      {{2, 5}, "зээ"},
        {{2, 6}, "үбгэ эсэгэ"},  {{3, 1}, "эсэгэ"},       {{3, 2}, "аха"},
        {{3, 4}, "аша"},         {{3, 5}, "хүбүүн"},      {{3, 6}, "үбгэ эсэгэ"},
        {{4, 1}, "үбгэ эсэгэ"},  {{4, 2}, "эсэгэ"},       {{4, 3}, "абга эгэшэ"},
        {{4, 5}, "үеэлэ"},       {{4, 6}, "буурал үбгэ"}, {{5, 1}, "нагаса үбгэ"},
        {{5, 2}, "нагаса"},      {{5, 3}, "эхэ"},         {{5, 4}, "бүлэ"},
        {{5, 6}, "уг нагаса"},   {{6, 1}, "хүбүүн"},      {{6, 2}, "аша"},
        {{6, 3}, "аша"},         {{6, 4}, "гуша"},        {{6, 5}, "гуша"},
    };
    EXPECT_EQ(nonEmptyTerms(namedTerms(tree), 6), expected);
}

TEST(KinshipNamingTest, TheSonsGrandfathersOnBothSides) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1950);       // 1
    add(tree, 1, Relation::Wife, "Сэсэг", 1952);    // 2
    add(tree, 1, Relation::Father, "Дамба", 1925);  // 3
    // Ханда is added as the wife of person 3, not as a mother of person 1, yet the grandson must
    // find her as "хүгшэн эжы".
    add(tree, 3, Relation::Wife, "Ханда", 1927);    // 4
    add(tree, 2, Relation::Father, "Жамсо", 1924);  // 5
    add(tree, 1, Relation::Son, "Булат", 1975);     // 6
    const TermTable terms = namedTerms(tree);
    // Persons 3 and 5 are both grandfathers of person 6, but the son's son is "аша" to the one and
    // the daughter's son "зээ" to the other, and he answers with two different terms as well.
    EXPECT_EQ(termAt(terms, 3, 6), "аша");
    EXPECT_EQ(termAt(terms, 6, 3), "үбгэ эсэгэ");
    EXPECT_EQ(termAt(terms, 6, 4), "хүгшэн эжы");
    EXPECT_EQ(termAt(terms, 5, 6), "зээ");
    EXPECT_EQ(termAt(terms, 6, 5), "нагаса үбгэ");
    EXPECT_EQ(termAt(terms, 3, 4), "һамган");
    EXPECT_EQ(termAt(terms, 2, 4), "хадам эжы");
}

TEST(KinshipNamingTest, BrothersBornInTheSameYearHaveNoTermForEachOther) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1950);
    add(tree, 1, Relation::Son, "Булат", 1975);
    add(tree, 1, Relation::Son, "Баяр", 1975);
    const TermTable terms = namedTerms(tree);
    // The terms between brothers depend on who is older. With 1975 on both sides neither is, so
    // the entry stays empty in both directions, while the father is still named.
    EXPECT_TRUE(terms.isEmpty(2, 3));
    EXPECT_TRUE(terms.isEmpty(3, 2));
    EXPECT_EQ(termAt(terms, 2, 1), "эсэгэ");
}

// The same family is built twice so that the aunt stands before her nephew in one tree, at 3 and
// 5, and after him in the other, at 5 and 4. The terms must not depend on which of the two has the
// lower position.
TEST(KinshipNamingTest, TheUnclesWifeAndHerNephewWhateverHerPosition) {
    FamilyTree early;  // she is added before the nephew
    add(early, 0, std::nullopt, "Баир", 1940);
    add(early, 1, Relation::Son, "Булат", 1965);
    add(early, 2, Relation::Wife, "Сэсэг", 1966);
    add(early, 1, Relation::Son, "Баяр", 1968);
    add(early, 4, Relation::Son, "Саян", 1992);
    FamilyTree late;  // she is added last
    add(late, 0, std::nullopt, "Баир", 1940);
    add(late, 1, Relation::Son, "Булат", 1965);
    add(late, 1, Relation::Son, "Баяр", 1968);
    add(late, 3, Relation::Son, "Саян", 1992);
    add(late, 2, Relation::Wife, "Сэсэг", 1966);
    const TermTable a = namedTerms(early);
    EXPECT_EQ(termAt(a, 3, 5), "аша");
    EXPECT_EQ(termAt(a, 5, 3), "абгайхан");
    const TermTable b = namedTerms(late);
    EXPECT_EQ(termAt(b, 5, 4), "аша");
    EXPECT_EQ(termAt(b, 4, 5), "абгайхан");
}

// The daughter calls the wife of the eldest brother "бэрьгэн", the younger
// brother's wife "абгайхан".
TEST(KinshipNamingTest, TheEldestBrothersWife) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1940);
    add(tree, 1, Relation::Son, "Булат", 1965);       // 2, the eldest
    add(tree, 1, Relation::Son, "Баяр", 1968);        // 3
    add(tree, 1, Relation::Daughter, "Дулма", 1972);  // 4
    add(tree, 2, Relation::Wife, "Сэсэг", 1966);      // 5
    add(tree, 3, Relation::Wife, "Туяна", 1970);      // 6
    const TermTable terms = namedTerms(tree);
    // Person 2, born 1965, is older than person 3, born 1968, and this decides the term for their
    // wives. The wives' own birth years, 1966 and 1970, are not what the sister's term is meant to
    // show.
    EXPECT_EQ(termAt(terms, 4, 5), "бэрьгэн");
    EXPECT_EQ(termAt(terms, 4, 6), "абгайхан");
    EXPECT_EQ(termAt(terms, 3, 5), "бэрьгэн");
    EXPECT_EQ(termAt(terms, 5, 3), "хадам дүү хүбүүн");
    // The two wives use one term for each other, whichever of them is married to the elder
    // brother.
    EXPECT_EQ(termAt(terms, 5, 6), "абиһаалин");
    EXPECT_EQ(termAt(terms, 6, 5), "абиһаалин");
}

// Cousins and a nephew are named through their parents; parents beyond
// position 34 are not searched.
TEST(KinshipNamingTest, IntermediatePersonsAfterPosition34AreNotFound) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1940);
    // The loop adds 33 daughters at positions 2 to 34, so the two sons that follow land at 35 and
    // 36, just past the searched range.
    for (int i = 2; i <= 34; ++i)
        add(tree, 1, Relation::Daughter, "Дулма", 1960);
    add(tree, 1, Relation::Son, "Булат", 1965);  // 35
    add(tree, 1, Relation::Son, "Баяр", 1968);   // 36
    add(tree, 35, Relation::Son, "Аюур", 1990);  // 37
    add(tree, 36, Relation::Son, "Саян", 1992);  // 38
    add(tree, 2, Relation::Son, "Тимур", 1985);  // 39, a son of position 2
    const TermTable terms = namedTerms(tree);
    EXPECT_TRUE(terms.isEmpty(37, 38));  // cousins through 35 and 36
    EXPECT_TRUE(terms.isEmpty(35, 38));  // uncle: the nephew's father is 36
    // Brothers are still named beyond position 34, because no third person has to be found between
    // them.
    EXPECT_EQ(termAt(terms, 35, 36), "дүү хүбүүн");
    // The father of 37 stands at 35 and is out of reach, but the mother of 39 stands at 2, and
    // that is enough for this direction.
    EXPECT_EQ(termAt(terms, 39, 37), "бүлэ");  // through position 2
    EXPECT_EQ(termAt(terms, 3, 39), "зээ");
    EXPECT_EQ(termAt(terms, 39, 3), "нагаса эгэшэ");
}

// An entry that is filled before the run is treated as settled. This lets terms be set by hand
// first and the rest be named around them.
TEST(KinshipNamingTest, EntriesAlreadySetAreKeptAndASecondRunChangesNothing) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1950);
    add(tree, 1, Relation::Wife, "Сэсэг", 1952);
    add(tree, 1, Relation::Son, "Булат", 1975);
    TermTable terms;
    // The rules would give "хүбүүн" here, so a different term shows whether the entry was left
    // alone.
    terms.set(1, 3, term("аха"));
    KinshipNaming naming(tree.kinshipFamily());
    naming.fill(terms);
    EXPECT_EQ(termAt(terms, 1, 3), "аха");
    // The son's "эсэгэ" comes from the pair (1, 3), which was skipped.
    EXPECT_TRUE(terms.isEmpty(3, 1));
    // This entry belongs to the pair (2, 3), which was empty at the start and therefore was named
    // in both directions.
    EXPECT_EQ(termAt(terms, 3, 2), "эхэ");
    const auto once = nonEmptyTerms(terms, 3);
    naming.fill(terms);
    // After the first run the filled entries are kept by the same rule, and the empty entry (3, 1)
    // has to stay empty on the second run too.
    EXPECT_EQ(nonEmptyTerms(terms, 3), once);
    terms.clear(3);
    EXPECT_TRUE(nonEmptyTerms(terms, 3).empty());
}

}  // namespace
