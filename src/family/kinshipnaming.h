#pragma once

#include "family/kinshipterms.h"
#include "family/personrecord.h"

#include <array>
#include <cstdint>

namespace tavolin::family {

// What every person is to every other: at(a, b) names person b as person a
// calls him or her. Positions count from 1.
class TermTable {
  public:
    TermId at(int a, int b) const { return ids_[index(a)][index(b)]; }
    void set(int a, int b, TermId id) { ids_[index(a)][index(b)] = id; }
    bool isEmpty(int a, int b) const { return at(a, b) == kNoTerm; }
    // Empties every entry of persons 1 to `count`.
    void clear(int count = kMaxPersons);

  private:
    static std::size_t index(int position) { return static_cast<std::size_t>(position); }
    std::array<std::array<TermId, kMaxPersons + 1>, kMaxPersons + 1> ids_{};
};

// Earliest year of birth of the persons added as children in generations 0
// to 9 (entry 0: the first person's year). It tells the wife of the eldest
// brother.
using EarliestBirth = std::array<std::int32_t, 10>;

// The records the naming reads: all 50 positions (empty ones hold the empty
// values), how many are persons, and the two in-memory facts of the tree.
struct KinshipFamily {
    const std::array<PersonRecord, kMaxPersons>* persons = nullptr;
    int personCount = 0;
    EarliestBirth earliestBirth{};
    int firstSpouse = 0;  // position of the first person's spouse; 0 while none
};

// Names the Buryat kinship term of every ordered pair of persons by the rules
// of the tree: generation, sex, line, position code and year of birth.
class KinshipNaming {
  public:
    // Intermediate persons (parents, grandparents, fathers) are looked for
    // only among the first 34 positions.
    static constexpr int kSearchLimit = 34;

    explicit KinshipNaming(const KinshipFamily& family);

    // Fills every empty entry between persons 1 to personCount; entries that
    // are already set are kept, so a second run changes nothing.
    void fill(TermTable& terms) const;

  private:
    struct Pair;

    const PersonRecord& person(int position) const;
    std::uint8_t pathByte(int position, int k) const;
    bool pathsAgree(int x, int y, int upTo) const;
    int partingByte(int a, int b) const;
    int bloodParent(int x) const;
    int bloodGrandparent(int x) const;
    bool fatherTest(int step, int x, int reference) const;
    char sexOf(int position) const;

    void nameUpward(Pair& pair) const;
    void nameSameGeneration(Pair& pair) const;
    void nameCousinsAndSecondCousins(Pair& pair, int d) const;
    void nameOneUp(Pair& pair) const;
    void nameOneDown(Pair& pair) const;
    void nameTwoDown(Pair& pair) const;
    void nameThreeDown(Pair& pair) const;

    KinshipFamily family_;
};

}  // namespace tavolin::family
