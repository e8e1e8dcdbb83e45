/*
 * Works out which kinship term one person of a family tree uses for another. The pairs are walked
 * in order, and the difference in generation picks a group of rules; these compare position codes
 * to see where two branches part, then choose by sex, line and sometimes birth year. Many rules
 * write both directions at once, so a pair may be named while its mirror image is visited, and the
 * walk passes over cells already filled. The family is only read and the results go into the
 * caller's TermTable, which has to be cleared before a changed tree is named again.
 */
#include "family/kinshipnaming.h"

#include <algorithm>

namespace tavolin::family {
namespace {

// A term that depends on a sex: the first for a man, the second otherwise.
TermId by(char sex, TermId forMan, TermId otherwise) {
    return sex == kMan ? forMan : otherwise;
}

// The range test comes first because generations can be negative or lie past the end of the array;
// such a generation simply does not match.
bool earliestBorn(const EarliestBirth& earliest, int generation, std::int32_t year) {
    return generation >= 0 && generation < static_cast<int>(earliest.size()) &&
           earliest[static_cast<std::size_t>(generation)] == year;
}

}  // namespace

void TermTable::clear(int count) {
    // Clamping keeps the loops inside the table for a negative or oversized count. Rows and
    // columns beyond `count` keep what they held.
    const int last = std::clamp(count, 0, kMaxPersons);
    for (int a = 1; a <= last; ++a) {
        for (int b = 1; b <= last; ++b)
            set(a, b, kNoTerm);
    }
}

// Cell (a, b) holds the term for b as seen from a, so when b is a's son, ab() takes the word for
// son and ba() the word for father or mother. Both overwrite whatever the cell held.
struct KinshipNaming::Pair {
    TermTable& terms;
    int a;
    int b;
    void ab(TermId id) const { terms.set(a, b, id); }
    void ba(TermId id) const { terms.set(b, a, id); }
};

KinshipNaming::KinshipNaming(const KinshipFamily& family) : family_(family) {}

const PersonRecord& KinshipNaming::person(int position) const {
    // Positions count from 1 and the list from 0. There is no range check, so a position of 0,
    // used here for "nobody", must be sorted out before the call.
    return (*family_.persons)[static_cast<std::size_t>(position - 1)];
}

// Byte k (from 1) of a position code; bytes past the code's end read as 0.
std::uint8_t KinshipNaming::pathByte(int position, int k) const {
    if (k < 1 || k > kPathBytes) return 0;
    return person(position).path[static_cast<std::size_t>(k - 1)];
}

// With `upTo` at 0 or below nothing is compared and the answer is true. Callers looking above
// generation 0 depend on this, as a person of generation g is matched on g + 1 bytes.
bool KinshipNaming::pathsAgree(int x, int y, int upTo) const {
    const int last = std::min(upTo, kPathBytes);
    for (int k = 1; k <= last; ++k) {
        if (pathByte(x, k) != pathByte(y, k)) return false;
    }
    return true;
}

// The first byte at which the codes of a and b part, looking at a's place
// and above; g(a) + 2 when b sits at a's place or below it.
int KinshipNaming::partingByte(int a, int b) const {
    // For two persons of generation 2, bytes 1 to 3 are compared: 4 means the same place (a
    // couple), 3 siblings, 2 cousins and 1 second cousins. The rule groups below test for these
    // distances relative to the generation.
    const int last = person(a).generation + 1;
    for (int k = 1; k <= last; ++k) {
        if (pathByte(a, k) != pathByte(b, k)) return k;
    }
    return last + 1;
}

int KinshipNaming::bloodParent(int x) const {
    const int generation = person(x).generation - 1;
    // The first match wins and 0 means none. The scan runs to kSearchLimit rather than to the
    // person count, so the list must have at least that many entries. For x in generation 0 no
    // bytes are compared, and the first blood-line person of generation -1 is taken.
    for (int o = 1; o <= kSearchLimit; ++o) {
        const PersonRecord& candidate = person(o);
        if (candidate.generation == generation && candidate.line == kBloodLine &&
            pathsAgree(o, x, generation + 1)) {
            return o;
        }
    }
    return 0;
}

int KinshipNaming::bloodGrandparent(int x) const {
    const int generation = person(x).generation - 2;
    for (int w = 1; w <= kSearchLimit; ++w) {
        const PersonRecord& candidate = person(w);
        if (candidate.generation == generation && candidate.line == kBloodLine &&
            pathsAgree(w, x, generation + 1)) {
            return w;
        }
    }
    return 0;
}

// Whether the ancestor `step` generations above x on x's code is a man; the
// reference person's line picks the side when the reference is an ancestor.
bool KinshipNaming::fatherTest(int step, int x, int reference) const {
    const int gx = person(x).generation;
    for (int i = 1; i <= kSearchLimit; ++i) {
        const PersonRecord& candidate = person(i);
        if (candidate.generation + step != gx) continue;
        const bool found =
            gx - step < 0 ||
            (pathsAgree(i, x, candidate.generation + 1) &&
             (person(reference).generation >= 0 || candidate.line == person(reference).line));
        if (found) return candidate.isMan();
    }
    return false;
}

char KinshipNaming::sexOf(int position) const {
    return position == 0 ? kBlank : person(position).sex;
}

void KinshipNaming::fill(TermTable& terms) const {
    const int count = std::clamp(family_.personCount, 0, kMaxPersons);
    for (int a = 1; a <= count; ++a) {
        for (int b = 1; b <= count; ++b) {
            // Skipping filled cells keeps a term that was written from the other side of the pair.
            // It also means that terms left from an earlier run would survive.
            if (b == a || !terms.isEmpty(a, b)) continue;
            Pair pair{terms, a, b};
            const int ga = person(a).generation;
            const int gb = person(b).generation;
            // Ancestors come first, whatever the other person's generation, as their rules fill
            // both directions. For a person of generation 0 or below in the tree, someone two or
            // more generations up gets no call here; that cell is written when the elder one is
            // `a`. Differences that no branch covers stay empty.
            if (ga < 0) {
                nameUpward(pair);
            } else if (gb == ga) {
                nameSameGeneration(pair);
            } else if (ga == gb + 1) {
                nameOneUp(pair);
            } else if (gb == ga + 1) {
                nameOneDown(pair);
            } else if (gb == ga + 2) {
                nameTwoDown(pair);
            } else if (gb == ga + 3) {
                nameThreeDown(pair);
            }
        }
    }
}

// A is one of the fathers (or their wives) above the first person or his
// wife: every rule that holds is applied, in order.
void KinshipNaming::nameUpward(Pair& pair) const {
    const PersonRecord& A = person(pair.a);
    const PersonRecord& B = person(pair.b);
    const int ga = A.generation;
    const int gb = B.generation;
    // In the negative generations the line tells the side of the family, not who married in: two
    // persons of one generation and one line are a couple there, as A3 shows.
    const bool blood = A.line == kBloodLine;

    // The steps are not exclusive and a later one overwrites an earlier one, so their order is
    // part of the result.
    if (gb == ga + 3) {  // A1
        if (ga < -2 && A.line == B.line) {
            pair.ab(term("гуша"));
        } else if (ga >= -2 && B.line == kBloodLine) {
            pair.ab(blood || ga < -1 ? term("гуша") : term("зээнсэр"));
        }
    }
    if (gb == ga + 4 && B.line == kBloodLine && (blood || ga < -1)) pair.ab(term("дүшэ"));  // A2
    if (gb == ga && B.line == A.line) {                                                     // A3
        if (B.isMan()) {
            pair.ab(term("нүхэр"));
            pair.ba(term("һамган"));
        } else if (B.isWoman()) {
            pair.ab(term("һамган"));
            pair.ba(term("нүхэр"));
        }
    }
    if (gb == ga + 1 && B.line == A.line) {  // A4
        // In generation 0 a person of A's line is A's own child, man or woman. Further up, the
        // woman of the couple is the son's wife, so she gets the daughter-in-law term instead.
        if (B.isMan() || gb == 0) {
            pair.ab(by(B.sex, term("хүбүүн"), term("басаган")));
            pair.ba(by(A.sex, term("эсэгэ"), term("эжы")));
        } else if (B.isWoman()) {
            pair.ab(term("бэри"));
            pair.ba(by(A.sex, term("хадам эсэгэ"), term("хадам эжы")));
        }
    }
    // Being on different sides, B is the spouse of A's child, provided the codes agree. For gb ==
    // 0 that is a comparison of byte 1 alone.
    if (gb == ga + 1 && B.line != A.line && pathsAgree(pair.a, pair.b, std::abs(gb) + 1)) {  // A5
        pair.ab(by(B.sex, term("хүрьгэн"), term("бэри")));
        pair.ba(by(A.sex, term("хадам эсэгэ"), term("хадам эжы")));
    }
    if (gb == ga + 2 && gb < 1) {  // A6
        if (B.line != kBloodLine || B.isWoman() || !blood) {
            if (ga == -2) {
                if (B.line == kBloodLine) pair.ab(term("аша хүрьгэн"));
                if (B.line == kMarriedLine) pair.ab(term("аша бэри"));
            } else if (ga < -2 && A.line == B.line) {
                pair.ab(term("аша бэри"));
            }
        } else if (fatherTest(1, pair.b, pair.a)) {
            pair.ba(by(A.sex, term("үбгэ эсэгэ"), term("хүгшэн эжы")));
            pair.ab(term("аша"));
        }
    }
    // Has to follow A6. For two married-line persons in generations -2 and 0, A6 writes "аша
    // бэри", and when the father test holds this step replaces it with "аша" and adds the term for
    // A.
    if (gb == ga + 2 && gb < 1 && A.line == kMarriedLine && B.line == kMarriedLine &&
        fatherTest(1, pair.b, pair.a)) {  // A7
        pair.ba(by(A.sex, term("үбгэ эсэгэ"), term("хүгшэн эжы")));
        pair.ab(term("аша"));
    }
    if (gb == ga + 2 && gb == 1) {  // A8
        const bool bloodB = B.line == kBloodLine;
        // A is in generation -1, so the test finds the person of generation 0 on A's own side. If
        // that is the wife, the test fails: her father becomes "нагаса үбгэ" to the blood-line
        // child, and the child is "зээ" to him.
        if (fatherTest(1, pair.b, pair.a)) {
            if (bloodB) {
                pair.ba(by(A.sex, term("үбгэ эсэгэ"), term("хүгшэн эжы")));
                pair.ab(term("аша"));
            } else {
                pair.ab(by(B.sex, term("аша хүрьгэн"), term("аша бэри")));
            }
        } else if (bloodB) {
            pair.ba(by(A.sex, term("нагаса үбгэ"), term("нагаса эжы")));
            pair.ab(term("зээ"));
        } else {
            pair.ab(by(B.sex, term("зээ хүрьгэн"), term("зээ бэри")));
        }
    }
    // Generation 1 is left to A11, which decides by A's side instead of by the father test.
    if (gb == ga + 3 && blood && B.line == kBloodLine && gb != 1) {  // A9
        pair.ba(fatherTest(1, pair.b, pair.a)
                    ? by(A.sex, term("буурал үбгэ"), term("буурал эмгэ"))
                    : by(A.sex, term("уг нагаса"), term("уг нагаса эмгэ")));
    }
    if (gb == ga + 3 && ga == -3 && A.line == kMarriedLine && family_.firstSpouse != 0) {  // A10
        // The row written is that of the first spouse, not pair.b, hence the check that there is
        // one: 0 is no position in the table.
        pair.terms.set(family_.firstSpouse, pair.a, term("буурал үбгэ"));
    }
    if (gb == ga + 3 && gb == 1 && B.line == kBloodLine) {  // A11
        pair.ba(blood ? by(A.sex, term("буурал үбгэ"), term("буурал эмгэ"))
                      : by(A.sex, term("уг нагаса"), term("уг нагаса эмгэ")));
    }
    if (gb == ga + 4 && (gb < 2 || blood)) {  // A12
        if (blood) {
            if (B.line == kBloodLine) {
                pair.ba(fatherTest(1, pair.b, pair.a)
                            ? by(A.sex, term("үндэр үбгэ"), term("үндэр эмгэ"))
                            : by(A.sex, term("үндэр нагаса"), term("үндэр нагаса эмгэ")));
            }
        } else if ((B.line == kBloodLine && gb == 1) ||
                   (family_.firstSpouse != 0 && pair.b == family_.firstSpouse)) {
            pair.ba(by(A.sex, term("үндэр нагаса"), term("үндэр нагаса эмгэ")));
        }
    }
    // A blood-line child in generation 1 descends from both sides, so ancestors of either line
    // count; for others A and B must be on the same side.
    const bool sideMatches = A.line == B.line || (B.line == kBloodLine && gb == 1);
    if (gb == ga + 5 && sideMatches) {  // A13
        pair.ba(fatherTest(1, pair.b, pair.a)
                    ? by(A.sex, term("элинсэг үбгэ"), term("элинсэг эмгэ"))
                    : by(A.sex, term("элинсэг нагаса"), term("элинсэг нагаса эмгэ")));
    }
    if (gb == ga + 6 && sideMatches) {  // A14
        pair.ba(fatherTest(1, pair.b, pair.a)
                    ? by(A.sex, term("хулинсаг үбгэ"), term("хулинсаг эмгэ"))
                    : by(A.sex, term("хулинсаг нагаса"), term("хулинсаг нагаса эмгэ")));
    }
}

// Same generation: siblings and their spouses, the couple, then cousins and
// second cousins.
void KinshipNaming::nameSameGeneration(Pair& pair) const {
    const PersonRecord& A = person(pair.a);
    const PersonRecord& B = person(pair.b);
    const int d = partingByte(pair.a, pair.b);
    const bool siblings = d == A.generation + 1;
    const bool sameSex = A.sex == B.sex;
    const bool sameLine = A.line == B.line;
    const std::int32_t ya = A.birthYear;
    const std::int32_t yb = B.birthYear;

    // Here and in S5 equal birth years write nothing. A blood-line A facing a married-line B of
    // the same sex is not handled either, as that pair is named when the two are visited the other
    // way round.
    if (sameSex && !sameLine && siblings) {  // S1
        if (A.isMan() && B.line == kBloodLine) {
            if (yb < ya) {
                pair.ab(term("хүр аха"));
                pair.ba(term("хүрьгэн"));
            } else if (ya < yb) {
                pair.ab(term("хүр дүү хүбүүн"));
                pair.ba(term("хуряахай"));
            }
        } else if (A.isWoman() && B.line == kBloodLine) {
            if (yb < ya) {
                pair.ab(term("хадам эгэшэ"));
                pair.ba(term("бэри"));
            } else if (ya < yb) {
                pair.ab(term("хадам дүү басаган"));
                // A brother's wife is "бэрьгэн" when her birth year equals the earliestBirth entry
                // of her generation, otherwise "абгайхан". S5 applies the same test from the man's
                // side.
                pair.ba(earliestBorn(family_.earliestBirth, A.generation, ya) ? term("бэрьгэн")
                                                                              : term("абгайхан"));
            }
        }
    } else if (!sameSex && sameLine && siblings) {  // S2
        if (A.line == kBloodLine && B.isMan()) {
            if (yb < ya) {
                pair.ab(term("аха"));
                pair.ba(term("дүү басаган"));
            } else if (ya < yb) {
                pair.ab(term("дүү хүбүүн"));
                pair.ba(term("эгэшэ"));
            }
        } else if (A.line == kMarriedLine && B.isMan()) {
            if (yb < ya) {
                pair.ab(term("хадам хуряахай"));
                pair.ba(term("хүр бэри"));
            } else {
                pair.ab(term("хадам хүрьгэн"));
                pair.ba(term("хүр абгайхан"));
            }
        }
    } else if (sameSex && sameLine && siblings) {  // S3
        if (A.line == kMarriedLine) {
            const TermId id = by(A.sex, term("база"), term("абиһаалин"));
            pair.ab(id);
            // The term is mutual, so age plays no part. Blood-line siblings below are written from
            // the younger one's visit, which fills both cells.
            pair.ba(id);
        } else if (A.line == kBloodLine && yb < ya) {
            if (A.isMan()) {
                pair.ab(term("аха"));
                pair.ba(term("дүү хүбүүн"));
            } else if (A.isWoman()) {
                pair.ab(term("эгэшэ"));
                pair.ba(term("дүү басаган"));
            }
        }
    } else if (!sameSex && !sameLine) {
        // The codes are identical through A's own byte, which for one generation and different
        // lines means husband and wife. The return skips the cousin rules.
        if (d == A.generation + 2) {  // S4: the couple, nothing more to name
            if (B.isWoman()) {
                pair.ab(term("һамган"));
                pair.ba(term("нүхэр"));
            } else if (B.isMan()) {
                pair.ab(term("нүхэр"));
                pair.ba(term("һамган"));
            }
            return;
        }
        if (siblings && B.isWoman()) {  // S5
            if (yb < ya) {
                if (B.line == kBloodLine) {
                    pair.ab(term("хүр эгэшэ"));
                    pair.ba(term("хүрьгэн"));
                } else if (B.line == kMarriedLine) {
                    pair.ab(earliestBorn(family_.earliestBirth, B.generation, yb)
                                ? term("бэрьгэн")
                                : term("абгайхан"));
                    pair.ba(term("хадам дүү хүбүүн"));
                }
            } else if (ya < yb) {
                if (B.line == kBloodLine) {
                    pair.ab(term("хүр дүү басаган"));
                    pair.ba(term("хуряахай"));
                } else if (B.line == kMarriedLine) {
                    pair.ab(term("бэри"));
                    pair.ba(term("хадам аха"));
                }
            }
        }
    }
    // Siblings get here too, but their codes part at byte ga + 1, which neither distance tested
    // there matches.
    nameCousinsAndSecondCousins(pair, d);
}

// Cousins (their codes part one generation up) and second cousins (two up):
// named by the sex of the parent or grandparent on each one's own code. Each
// loop applies its setting for every match, so the last match decides.
void KinshipNaming::nameCousinsAndSecondCousins(Pair& pair, int d) const {
    const PersonRecord& A = person(pair.a);
    const PersonRecord& B = person(pair.b);
    const int ga = A.generation;

    // The wanted relation of lines picks one partner of the couple above x. A married-line x
    // carries the spouse's code, so asking for the other line leads to the spouse's blood-line
    // parent.
    auto forEachAbove = [this](int x, int up, auto sameLineWanted, auto apply) {
        const PersonRecord& X = person(x);
        for (int o = 1; o <= kSearchLimit; ++o) {
            const PersonRecord& O = person(o);
            if (O.generation == X.generation - up && sameLineWanted(O.line == X.line) &&
                pathsAgree(o, x, O.generation + 1)) {
                apply(O.sex);
            }
        }
    };
    auto same = [](bool equal) { return equal; };
    auto other = [](bool equal) { return !equal; };

    if (d == ga) {
        if (A.line == kBloodLine && B.line == kBloodLine) {  // S6
            // Each direction follows the speaker's own parent. If A's blood-line parent is a man
            // and B's a woman, A says "үеэлэ" of B while B says "бүлэ" of A.
            forEachAbove(pair.a, 1, same,
                         [&](char sex) { pair.ab(by(sex, term("үеэлэ"), term("бүлэ"))); });
            forEachAbove(pair.b, 1, same,
                         [&](char sex) { pair.ba(by(sex, term("үеэлэ"), term("бүлэ"))); });
        } else if (A.line == kBloodLine) {  // S7
            forEachAbove(pair.a, 1, same, [&](char sex) {
                pair.ab(sex == kMan ? by(B.sex, term("үеэлэ хүрьгэн"), term("үеэлэ бэри"))
                                    : by(B.sex, term("бүлэ хүрьгэн"), term("бүлэ бэри")));
            });
        } else if (A.line == kMarriedLine && B.line != A.line) {  // S8
            forEachAbove(pair.a, 1, other, [&](char sex) {
                pair.ab(by(sex, term("хадам үеэлэ"), term("хадам бүлэ")));
            });
        } else if (A.line == kMarriedLine) {  // S9
            forEachAbove(pair.a, 1, other, [&](char sex) {
                pair.ab(sex == kMan
                            ? by(B.sex, term("хадам үеэлэ хүрьгэн"), term("хадам үеэлэ бэри"))
                            : by(B.sex, term("хадам бүлэ хүрьгэн"), term("хадам бүлэ бэри")));
            });
        }
    }
    // The codes part two generations up, so the grandparent decides. As a parting byte is at least
    // 1, this needs generation 2 or lower in the tree.
    if (ga == d + 1 && A.line == kBloodLine && B.line == kBloodLine) {  // S10
        forEachAbove(pair.a, 2, same,
                     [&](char sex) { pair.ab(by(sex, term("хаяала"), term("бүлөөлинсэр"))); });
        forEachAbove(pair.b, 2, same,
                     [&](char sex) { pair.ba(by(sex, term("хаяала"), term("бүлөөлинсэр"))); });
    }
}

// B one generation up, a cousin of A's parent or such a cousin's spouse.
void KinshipNaming::nameOneUp(Pair& pair) const {
    const PersonRecord& A = person(pair.a);
    const PersonRecord& B = person(pair.b);
    // A parent's cousin parts from A two bytes before A's own, for example at byte 1 for A in
    // generation 2. An aunt or uncle parts one byte later and is named from nameOneDown. Only A's
    // term is written here; the reverse comes from D1c.
    if (A.generation != partingByte(pair.a, pair.b) + 1) return;
    const int parent = bloodParent(pair.a);
    const int grandparent = bloodGrandparent(pair.a);
    if (parent == 0 || grandparent == 0) return;

    // Rows: same sex as the parent and B of the blood line, same sex not of
    // the blood line, other sex of the blood line, other sex not of it.
    // Columns: the parent a man, otherwise; first by a grandfather, then by
    // a grandmother.
    static constexpr TermId kCousinsOfParent[2][4][2] = {
        {{term("үеэлэ абга"), term("үеэлэ нагаса эгэшэ")},
         {term("үеэлэ хуряахай"), term("үеэлэ нагаса абгай")},
         {term("үеэлэ абга эгэшэ"), term("үеэлэ нагаса")},
         {term("үеэлэ абгайхан"), term("үеэлэ хуряахай")}},
        {{term("бүлэ абга"), term("бүлэ нагаса эгэшэ")},
         {term("бүлэ хуряахай"), term("бүлэ нагаса абгай")},
         {term("бүлэ абга эгэшэ"), term("бүлэ нагаса")},
         {term("бүлэ абгайхан"), term("бүлэ хуряахай")}},
    };
    const PersonRecord& P = person(parent);
    const int byGrandparent = person(grandparent).isMan() ? 0 : 1;
    // Example: a father's blood-line female cousin through a grandmother gives table 1, row 2
    // (other sex, blood line) and column 0, which is "бүлэ абга эгэшэ".
    const int row = (P.sex == B.sex ? 0 : 2) + (B.line == kBloodLine ? 0 : 1);
    const int column = P.isMan() ? 0 : 1;
    pair.ab(kCousinsOfParent[byGrandparent][row][column]);
}

// B one generation down: a child or child's spouse, a nephew or niece, or a
// cousin's child.
void KinshipNaming::nameOneDown(Pair& pair) const {
    const PersonRecord& A = person(pair.a);
    const PersonRecord& B = person(pair.b);
    const int d = partingByte(pair.a, pair.b);
    const bool bloodB = B.line == kBloodLine;

    // B's code runs through A's place, so B belongs to A's child. A's line is not asked, since
    // both partners of a couple share that place.
    if (d == A.generation + 2) {  // D1a
        if (B.isMan()) pair.ab(bloodB ? term("хүбүүн") : term("хүрьгэн"));
        if (B.isWoman()) pair.ab(bloodB ? term("басаган") : term("бэри"));
        pair.ba(bloodB ? by(A.sex, term("эсэгэ"), term("эхэ"))
                       : by(A.sex, term("хадам эсэгэ"), term("хадам эхэ")));
        return;
    }
    // The codes part at A's own byte, so B's blood-line parent O is a sibling of A, or of A's
    // spouse when A is of the married line. O's sex then chooses between "аша" and "зээ".
    if (d == A.generation + 1) {  // D1b
        const int o = bloodParent(pair.b);
        if (o == 0) return;
        const PersonRecord& O = person(o);
        const bool bothMen = A.sex == O.sex && A.isMan();
        const bool bothWomen = A.sex == O.sex && A.isWoman();
        const bool otherSex = A.sex != O.sex;
        // Whether B is named "аша" (through a man) or "зээ" (through a woman).
        bool viaMan = false;
        TermId bCallsA = kNoTerm;
        if (A.line == kBloodLine) {
            if (bothMen) {
                viaMan = true;
                bCallsA = term("абга");
            } else if (bothWomen) {
                bCallsA = term("нагаса эгэшэ");
            } else if (otherSex && O.isMan()) {
                viaMan = true;
                bCallsA = term("абга эгэшэ");
            } else if (otherSex && O.isWoman()) {
                bCallsA = term("нагаса");
            } else {
                return;
            }
            if (bloodB) {
                pair.ab(viaMan ? term("аша") : term("зээ"));
                pair.ba(bCallsA);
            } else if (B.line == kMarriedLine) {
                // The spouse of a nephew or niece gets a term from A but none is written back. If
                // A is of the married line as well, the pair stays unnamed.
                pair.ab(viaMan ? by(B.sex, term("аша хүрьгэн"), term("аша бэри"))
                               : by(B.sex, term("зээ хүрьгэн"), term("зээ бэри")));
            }
            return;
        }
        if (bothMen) {
            viaMan = true;
            bCallsA = term("хуряахай");
        } else if (bothWomen) {
            bCallsA = term("нагаса абгай");
        } else if (otherSex && O.isMan()) {
            viaMan = true;
            bCallsA = term("абгайхан");
        } else if (otherSex && O.isWoman()) {
            bCallsA = term("хуряахай");
        } else {
            return;
        }
        if (bloodB) {
            pair.ab(viaMan ? term("аша") : term("зээ"));
            pair.ba(bCallsA);
        }
        return;
    }
    // B's parent is A's cousin. The first word follows the sex of A's parent and the second that
    // of the cousin: through a father and a female cousin it is "үеэлэ зээ".
    if (d == A.generation) {  // D1c
        const int o = bloodParent(pair.a);
        const int w = bloodParent(pair.b);
        if (o == 0 || w == 0) return;
        const bool viaMan = person(w).isMan();
        pair.ab(person(o).isMan() ? (viaMan ? term("үеэлэ аша") : term("үеэлэ зээ"))
                                  : (viaMan ? term("бүлэ аша") : term("бүлэ зээ")));
    }
}

// B two generations down on A's code: a grandchild or a grandchild's spouse.
void KinshipNaming::nameTwoDown(Pair& pair) const {
    const PersonRecord& A = person(pair.a);
    const PersonRecord& B = person(pair.b);
    if (!pathsAgree(pair.a, pair.b, A.generation + 1)) return;
    // Without a recorded blood-line parent the sex is kBlank, which differs from a man's or a
    // woman's; a man then takes the daughter's branch and a woman the son's.
    const char parentSex = sexOf(bloodParent(pair.b));
    bool viaSon = false;  // "аша" rather than "зээ"
    TermId bCallsA = kNoTerm;
    if (A.sex == parentSex && A.isMan()) {
        viaSon = true;
        bCallsA = term("үбгэ эсэгэ");
    } else if (A.sex == parentSex && A.isWoman()) {
        bCallsA = term("нагаса эжы");
    } else if (A.isMan()) {
        bCallsA = term("нагаса үбгэ");
    } else {
        viaSon = true;
        bCallsA = term("хүгшэн эжы");
    }
    if (B.line == kBloodLine) {
        pair.ab(viaSon ? term("аша") : term("зээ"));
        pair.ba(bCallsA);
    } else if (B.line == kMarriedLine) {
        // A grandchild's spouse is named by A, but the cell for the way back is left as it was.
        pair.ab(viaSon ? by(B.sex, term("аша хүрьгэн"), term("аша бэри"))
                       : by(B.sex, term("зээ хүрьгэн"), term("зээ бэри")));
    }
}

// B three generations down on A's code: a great-grandchild.
void KinshipNaming::nameThreeDown(Pair& pair) const {
    const PersonRecord& A = person(pair.a);
    if (!pathsAgree(pair.a, pair.b, A.generation + 1)) return;
    // Two steps above B is A's own child: with A in generation 0 and B in 3, the test looks in
    // generation 1. B's line is not asked, so a great-grandchild's spouse gets the same terms.
    if (fatherTest(2, pair.b, pair.a)) {
        pair.ab(term("гуша"));
        pair.ba(by(A.sex, term("буурал үбгэ"), term("буурал эмгэ")));
    } else {
        pair.ab(term("зээнсэр"));
        pair.ba(by(A.sex, term("уг нагаса"), term("уг нагаса эмгэ")));
    }
}

}  // namespace tavolin::family
