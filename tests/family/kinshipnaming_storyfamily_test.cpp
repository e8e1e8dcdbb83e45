// The naming rules on a family of 34 persons over seven generations: the
// family of the section's stories, whose term table is known (700 entries
// once 39 of them are set by hand). Every rule block is reached here.

#include "family/kinshipnaming.h"

#include <gtest/gtest.h>

using namespace tavolin::family;

namespace {

// The records are written out directly instead of through AddPerson, so the rules are tested on
// exact codes. The test fills an empty table, checks that the rules differ from the known table at
// each hand-set entry, puts those entries in, and then counts the result.
TEST(KinshipNamingStoryFamilyTest, RulesGiveTheKnownTableBesideThe39HandSetEntries) {
    // generation, sex, line, code; the child number stands for the year of birth.
    struct P {
        int g;
        char s;
        char l;
        // One byte per step, with one more step than the distance from generation 0: generation 3
        // has four bytes and generation -2 has three.
        std::vector<int> path;
    };
    // The order fixes the positions used below, the first row being person 1. A couple shares one
    // code and differs in sex and line: persons 10 and 11 are both {2}, the man '+' and the woman
    // '-'. In the codes of the older generations 128 marks the step to the wife's father.
    std::vector<P> ps = {{-3, 'm', '+', {2, 255, 255, 255}},
                         {-3, 'm', '-', {2, 128, 255, 255}},
                         {-2, 'm', '+', {2, 255, 255}},
                         {-2, 'm', '-', {2, 128, 255}},
                         {-1, 'm', '+', {2, 255}},
                         {-1, 'f', '+', {2, 255}},
                         {-1, 'f', '-', {2, 128}},
                         {-1, 'm', '-', {2, 128}},
                         {0, 'm', '+', {1}},
                         {0, 'm', '+', {2}},
                         {0, 'f', '-', {2}},
                         {0, 'f', '-', {1}},
                         {1, 'm', '+', {2, 1}},
                         {1, 'f', '-', {2, 1}},
                         {1, 'f', '+', {2, 2}},
                         {1, 'm', '-', {2, 2}},
                         {1, 'm', '+', {2, 3}},
                         {1, 'f', '-', {2, 3}},
                         {1, 'f', '+', {2, 4}},
                         {1, 'm', '-', {2, 4}},
                         {2, 'm', '+', {2, 1, 1}},
                         {2, 'f', '-', {2, 1, 1}},
                         {2, 'f', '+', {2, 2, 1}},
                         {2, 'm', '-', {2, 2, 1}},
                         {2, 'm', '+', {2, 3, 1}},
                         {2, 'f', '-', {2, 3, 1}},
                         {2, 'f', '+', {2, 4, 1}},
                         {2, 'm', '-', {2, 4, 1}},
                         {3, 'm', '+', {2, 1, 1, 1}},
                         {3, 'f', '+', {2, 2, 1, 1}},
                         {3, 'f', '+', {2, 2, 1, 2}},
                         {3, 'm', '+', {2, 3, 1, 1}},
                         {3, 'm', '+', {2, 4, 1, 1}},
                         {3, 'f', '+', {2, 4, 1, 2}}};
    // The array has room for 50 persons; the 34 that are filled are the ones counted in the family
    // below.
    std::array<PersonRecord, 50> recs{};
    for (size_t i = 0; i < ps.size(); ++i) {
        auto& r = recs[i];
        r.generation = ps[i].g;
        r.sex = ps[i].s;
        r.line = ps[i].l;
        for (size_t k = 0; k < ps[i].path.size(); ++k)
            r.path[k] = (uint8_t)ps[i].path[k];
        // The last byte of the code serves as the year, so person 13 with {2, 1} gets 1 and counts
        // as older than person 17 with {2, 3}. Generations below 0 get 0, since a negative
        // generation cannot index the path.
        r.birthYear = r.generation >= 0 ? r.path[r.generation] : 0;
    }
    // The family refers to recs by address, so the array has to stay alive while the terms are
    // filled.
    KinshipFamily f{&recs, 34, {}, 11};
    // Child numbers stand in for years, and 1 is the lowest number in each of the generations 0 to
    // 3.
    f.earliestBirth.fill(1);
    TermTable t;
    KinshipNaming(f).fill(t);
    struct E {
        int a;
        std::vector<int> b;
        const char* v;
    };
    // One row can cover several entries: {12, {13, 15, 17, 19}, "зээ"} sets four, which is how 30
    // rows make 39 entries. An empty text means that the known table has no term there.
    std::vector<E> ex = {{2, {7}, "аша бэри"},
                         {3, {12}, ""},
                         {4, {9}, ""},
                         {7, {2}, ""},
                         {9, {12}, ""},
                         {10, {12}, "хүр эгэшэ"},
                         {11, {12}, "эгэшэ"},
                         {12, {2}, "буурал үбгэ"},
                         {12, {9}, ""},
                         {12, {10}, "хүрьгэн"},
                         {12, {11}, "дүү басаган"},
                         {12, {13, 15, 17, 19}, "зээ"},
                         {12, {14, 18}, "зээ бэри"},
                         {12, {16, 20}, "зээ хүрьгэн"},
                         {13, {12}, "нагаса эгэшэ"},
                         {15, {12}, "нагаса эгэшэ"},
                         {17, {12}, "нагаса эгэшэ"},
                         {19, {12}, "нагаса эгэшэ"},
                         {14, {24, 28}, "зээ хүрьгэн"},
                         {14, {26}, "аша бэри"},
                         {16, {22, 26}, "аша бэри"},
                         {16, {28}, "зээ хүрьгэн"},
                         {18, {22}, "аша бэри"},
                         {18, {24, 28}, "зээ хүрьгэн"},
                         {20, {22, 26}, "аша бэри"},
                         {20, {24}, "зээ хүрьгэн"},
                         {22, {2}, ""},
                         {26, {2}, ""},
                         {24, {2}, ""},
                         {28, {2}, ""}};
    // The rules alone give something else at each hand-set entry.
    for (const E& e : ex) {
        // The rule's own term is compared before it is overwritten. If a rule change makes an
        // entry come out right by itself, the check fails and shows that the entry need not be set
        // by hand.
        for (int b : e.b) {
            EXPECT_NE(std::string(termUtf8(t.at(e.a, b))), e.v) << e.a << " " << b;
            // An empty text stores kNoTerm, which removes the rule's term and so lowers the count
            // below.
            t.set(e.a, b, e.v[0] ? termFromText(QString::fromUtf8(e.v)) : kNoTerm);
        }
    }
    int nonEmpty = 0;
    for (int a = 1; a <= 34; ++a) {
        for (int b = 1; b <= 34; ++b)
            nonEmpty += t.isEmpty(a, b) ? 0 : 1;
    }
    // The count runs over 34 by 34 entries, so a term gained in one place and lost in another
    // would cancel out; the single entries below guard against part of that.
    EXPECT_EQ(nonEmpty, 700);
    // None of these six entries was set by hand, so they show the rules' own result. Person 9 has
    // child number 1 and person 10 has 2, which makes 9 the elder brother.
    EXPECT_EQ(termUtf8(t.at(10, 9)), "аха");
    EXPECT_EQ(termUtf8(t.at(9, 10)), "дүү хүбүүн");
    EXPECT_EQ(termUtf8(t.at(13, 10)), "эсэгэ");
    EXPECT_EQ(termUtf8(t.at(13, 11)), "эхэ");
    EXPECT_EQ(termUtf8(t.at(21, 10)), "үбгэ эсэгэ");
    EXPECT_EQ(termUtf8(t.at(29, 10)), "буурал үбгэ");
}

}  // namespace
