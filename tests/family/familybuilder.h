#pragma once

// Builds family trees for the tests through the same AddPerson the screen
// uses, and reads their term tables.

#include "family/familytree.h"
#include "family/kinshipnaming.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tavolin::family::testing {

inline const QString kFolder = QStringLiteral("/school/tavolin\\Data");

// Adds a person; `selected` 0 and no relation for the first person.
inline void add(FamilyTree& tree, int selected, std::optional<Relation> relation, const char* name,
                int birth, const char* death = "") {
    NewPerson input;
    input.name = QString::fromUtf8(name);
    input.birthText = QString::number(birth);
    input.deathText = QString::fromUtf8(death);
    input.relation = relation;
    ASSERT_EQ(tree.AddPerson(input, selected, kFolder), AddRefusal::None) << name;
}

inline TermTable namedTerms(const FamilyTree& tree) {
    TermTable terms;
    KinshipNaming(tree.kinshipFamily()).fill(terms);
    return terms;
}

inline std::string termAt(const TermTable& terms, int a, int b) {
    return std::string(termUtf8(terms.at(a, b)));
}

// Every non-empty entry: (a, b) -> term.
using TermMap = std::map<std::pair<int, int>, std::string>;

inline TermMap nonEmptyTerms(const TermTable& terms, int count) {
    TermMap map;
    for (int a = 1; a <= count; ++a) {
        for (int b = 1; b <= count; ++b) {
            if (!terms.isEmpty(a, b)) map[{a, b}] = termAt(terms, a, b);
        }
    }
    return map;
}

}  // namespace tavolin::family::testing
