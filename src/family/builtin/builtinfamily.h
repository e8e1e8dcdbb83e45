#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

#include "family/kinshipnaming.h"
#include "family/personrecord.h"

namespace tavolin::family {

// The family of the section's stories: 34 persons over seven generations,
// shown as one family picture on the presentation, who-is-who and quiz
// stages. Positions count from 1 and are the same on every stage.
inline constexpr int kBuiltinPersons = 34;

struct BuiltinPerson {
    const char* name;    // UTF-8
    const char* folder;  // picture folder after the family folder, "\men\"
    const char* stem;    // picture stem, "Sodnom"
    std::int32_t generation;
    char sex;
    char line;
    std::array<std::uint8_t, 4> path;  // position code, zero-padded
    QPoint picture;                    // top-left of the 40 x 40 picture
    QPoint nameLabel;                  // top-left of the name
    QPoint terms;                      // top-left of the three term lines of who-is-who
    QPoint mark;                       // top-left of the question mark of the kinship quiz

    QString nameText() const { return QString::fromUtf8(name); }
    // Pictures after the family folder: small colour, small black-and-white
    // and the large colour portrait.
    QString colourPicture() const;
    QString greyPicture() const;
    QString portraitFile() const;
};

// Person `position` (1 to 34).
const BuiltinPerson& builtinPerson(int position);

// The person records of the family, positions 1 to 34 filled and the rest
// empty. No year of birth is kept for this family: the child number (the
// last byte of the position code, generations 0 and below) stands in for it,
// so a smaller number means older.
const std::array<PersonRecord, kMaxPersons>& builtinRecords();

// What the naming of the tree builder needs to know of the family: person
// 11 is the first person's wife and the eldest child of every generation has
// child number 1.
KinshipFamily builtinKinshipFamily();

// The term table of the family: what the tree builder's naming gives for
// these records, with the 39 entries the rules get wrong for this family set
// by hand (person 12 is the elder sister of person 11; persons 9 and 12 have
// no spouse terms for each other; the in-laws of generation 1 name the
// spouses of each other's children). Computed once.
const TermTable& builtinTerms();

// One hand-set entry of the table; an empty term leaves the entry empty.
struct TermException {
    int a;
    int b;
    const char* term;  // UTF-8, "" for none
};
const std::array<TermException, 39>& builtinTermExceptions();

}  // namespace tavolin::family
