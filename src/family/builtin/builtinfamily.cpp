/*
 * Holds a fixed family as a table and derives from it what the kinship naming works on.
 * builtinPerson reads the table directly for names, pictures and places on screen; makeRecords
 * turns the same rows into person records, and makeTerms runs the naming over those records and
 * then lays the hand-set exceptions on top. Both results are built at the first request and kept
 * for the rest of the program. A row's place in the table is the person's position, to which the
 * exceptions and the first spouse refer, so moving a row changes whom they mean.
 */
#include "family/builtin/builtinfamily.h"

namespace tavolin::family {

namespace {

// clang-format off
const std::array<BuiltinPerson, kBuiltinPersons> kPersons = {{
    {"Мүнхэ-Доржо", "\\men\\", "Munxedorjo", -3, 'm', '+', {2, 255, 255, 255}, {37, 6},
     {28, 48}, {33, 60}, {55, 60}},  // 1
    {"Абармид", "\\men\\", "Abarmid", -3, 'm', '-', {2, 128, 255, 255}, {488, 6},
     {485, 48}, {484, 60}, {505, 60}},  // 2
    {"Гэбаан", "\\men\\", "Gevaan", -2, 'm', '+', {2, 255, 255}, {70, 76},
     {72, 118}, {66, 130}, {86, 130}},  // 3
    {"Гүрэ", "\\men\\", "Gure", -2, 'm', '-', {2, 128, 255}, {451, 76},
     {459, 118}, {447, 130}, {466, 130}},  // 4
    {"Золто", "\\men\\", "Zolto", -1, 'm', '+', {2, 255}, {129, 147},
     {134, 188}, {118, 200}, {146, 200}},  // 5
    {"Ханда", "\\women\\", "Xanda", -1, 'f', '+', {2, 255}, {167, 147},
     {173, 188}, {170, 200}, {185, 200}},  // 6
    {"Цоли", "\\women\\", "Tsoli", -1, 'f', '-', {2, 128}, {345, 147},
     {351, 188}, {334, 200}, {360, 200}},  // 7
    {"Пүнсэг", "\\men\\", "Punseg", -1, 'm', '-', {2, 128}, {383, 147},
     {387, 188}, {386, 200}, {400, 200}},  // 8
    {"Балдан-Доржо", "\\men\\", "Baldandorjo", 0, 'm', '+', {1}, {100, 223},
     {85, 263}, {96, 275}, {116, 275}},  // 9
    {"Барас", "\\men\\", "baras", 0, 'm', '+', {2}, {236, 223},
     {240, 263}, {225, 275}, {252, 275}},  // 10
    {"Балжад", "\\women\\", "Baljad", 0, 'f', '-', {2}, {275, 223},
     {277, 263}, {278, 275}, {292, 275}},  // 11
    {"Должод", "\\women\\", "Doljod", 0, 'f', '-', {1}, {411, 223},
     {412, 263}, {407, 275}, {427, 275}},  // 12
    {"Содном", "\\men\\", "Sodnom", 1, 'm', '+', {2, 1}, {30, 307},
     {26, 346}, {24, 361}, {45, 361}},  // 13
    {"Мэдэгмаа", "\\women\\", "Medegmaa", 1, 'f', '-', {2, 1}, {68, 307},
     {70, 346}, {76, 361}, {90, 361}},  // 14
    {"Сүржэн", "\\women\\", "Surjen", 1, 'f', '+', {2, 2}, {150, 307},
     {152, 346}, {139, 361}, {170, 361}},  // 15
    {"Цэбаан", "\\men\\", "Tsebaan", 1, 'm', '-', {2, 2}, {190, 307},
     {194, 346}, {193, 361}, {210, 361}},  // 16
    {"Сэрэн", "\\men\\", "Seren", 1, 'm', '+', {2, 3}, {321, 307},
     {324, 346}, {310, 361}, {336, 361}},  // 17
    {"Булган", "\\women\\", "Bulgan", 1, 'f', '-', {2, 3}, {360, 307},
     {365, 346}, {363, 361}, {379, 361}},  // 18
    {"Сэлмэг", "\\women\\", "Selmeg", 1, 'f', '+', {2, 4}, {450, 307},
     {451, 346}, {431, 361}, {469, 361}},  // 19
    {"Этигэл", "\\men\\", "Etigel", 1, 'm', '-', {2, 4}, {489, 307},
     {492, 346}, {484, 361}, {508, 361}},  // 20
    {"Мүнхэ", "\\men\\", "Munxe", 2, 'm', '+', {2, 1, 1}, {30, 395},
     {35, 434}, {24, 449}, {48, 449}},  // 21
    {"Валя", "\\women\\", "Valya", 2, 'f', '-', {2, 1, 1}, {70, 395},
     {80, 434}, {76, 449}, {90, 449}},  // 22
    {"Дари", "\\women\\", "Dari", 2, 'f', '+', {2, 2, 1}, {150, 395},
     {158, 434}, {139, 449}, {169, 449}},  // 23
    {"Баяр", "\\men\\", "Bayar", 2, 'm', '-', {2, 2, 1}, {190, 395},
     {198, 434}, {193, 449}, {209, 449}},  // 24
    {"Радна", "\\men\\", "Radna", 2, 'm', '+', {2, 3, 1}, {321, 395},
     {325, 434}, {310, 449}, {339, 449}},  // 25
    {"Санжима", "\\women\\", "Sanjimaa", 2, 'f', '-', {2, 3, 1}, {361, 395},
     {360, 434}, {364, 449}, {380, 449}},  // 26
    {"Димэд", "\\women\\", "Dimed", 2, 'f', '+', {2, 4, 1}, {450, 395},
     {454, 434}, {439, 449}, {468, 449}},  // 27
    {"Очир", "\\men\\", "Ochir", 2, 'm', '-', {2, 4, 1}, {490, 395},
     {496, 434}, {493, 449}, {508, 449}},  // 28
    {"Агбаан", "\\child\\", "Agbaan", 3, 'm', '+', {2, 1, 1, 1}, {50, 483},
     {53, 522}, {45, 537}, {68, 537}},  // 29
    {"Долсон", "\\child\\", "Dolson", 3, 'f', '+', {2, 2, 1, 1}, {140, 483},
     {145, 522}, {139, 537}, {160, 537}},  // 30
    {"Дулма", "\\child\\", "Dulma", 3, 'f', '+', {2, 2, 1, 2}, {205, 483},
     {210, 522}, {204, 537}, {224, 537}},  // 31
    {"Даша", "\\child\\", "Dasha", 3, 'm', '+', {2, 3, 1, 1}, {345, 483},
     {351, 522}, {335, 537}, {363, 537}},  // 32
    {"Ринчин", "\\child\\", "Rinchen", 3, 'm', '+', {2, 4, 1, 1}, {425, 483},
     {427, 522}, {410, 537}, {442, 537}},  // 33
    {"Жаргалмаа", "\\child\\", "Jargalmaa", 3, 'f', '+', {2, 4, 1, 2}, {484, 483},
     {474, 522}, {473, 537}, {502, 537}},  // 34
}};

// Each entry holds the term for b as seen from a, both by position: {11, 12} says elder sister,
// because person 12 is the elder sister of person 11. The direction matters, so a pair may need
// two entries, such as {10, 12} and {12, 10}. No ordered pair occurs twice, so the order of the
// entries is free. The size 39 is repeated in the header; raising it without adding a row would
// leave an entry with positions 0 and a null term.
const std::array<TermException, 39> kExceptions = {{
    {2, 7, "аша бэри"},
    {3, 12, ""},
    {4, 9, ""},
    {7, 2, ""},
    {9, 12, ""},
    {10, 12, "хүр эгэшэ"},
    {11, 12, "эгэшэ"},
    {12, 2, "буурал үбгэ"},
    {12, 9, ""},
    {12, 10, "хүрьгэн"},
    {12, 11, "дүү басаган"},
    {12, 13, "зээ"},
    {12, 15, "зээ"},
    {12, 17, "зээ"},
    {12, 19, "зээ"},
    {12, 14, "зээ бэри"},
    {12, 18, "зээ бэри"},
    {12, 16, "зээ хүрьгэн"},
    {12, 20, "зээ хүрьгэн"},
    {13, 12, "нагаса эгэшэ"},
    {15, 12, "нагаса эгэшэ"},
    {17, 12, "нагаса эгэшэ"},
    {19, 12, "нагаса эгэшэ"},
    {14, 24, "зээ хүрьгэн"},
    {14, 28, "зээ хүрьгэн"},
    {14, 26, "аша бэри"},
    {16, 22, "аша бэри"},
    {16, 26, "аша бэри"},
    {16, 28, "зээ хүрьгэн"},
    {18, 22, "аша бэри"},
    {18, 24, "зээ хүрьгэн"},
    {18, 28, "зээ хүрьгэн"},
    {20, 22, "аша бэри"},
    {20, 26, "аша бэри"},
    {20, 24, "зээ хүрьгэн"},
    {22, 2, ""},
    {26, 2, ""},
    {24, 2, ""},
    {28, 2, ""},
}};
// clang-format on

std::array<PersonRecord, kMaxPersons> makeRecords() {
    // Starts with every record in its default state; the loop fills only the first 34.
    std::array<PersonRecord, kMaxPersons> records{};
    for (int p = 1; p <= kBuiltinPersons; ++p) {
        const BuiltinPerson& person = kPersons[static_cast<std::size_t>(p - 1)];
        PersonRecord& record = records[static_cast<std::size_t>(p - 1)];
        record.generation = person.generation;
        record.sex = person.sex;
        record.line = person.line;
        // Zero bytes are padding and are left out. From generation 0 on, a person of generation g
        // has g + 1 bytes, so path[g] below is the last one: person 31, generation 3 with {2, 2,
        // 1, 2}, gets 2, and person 30 with {2, 2, 1, 1} gets 1 and so counts as older. Persons 13
        // and 14 share a path, so both get 1. Generations below 0 get 0.
        for (std::uint8_t byte : person.path) {
            if (byte != 0) record.appendToPath(byte);
        }
        // the child number stands in for the year of birth
        record.birthYear =
            person.generation >= 0 ? record.path[static_cast<std::size_t>(person.generation)] : 0;
        // The numbers of this family lie between 0 and 4, so the low byte equals the whole value.
        record.birthLow = static_cast<std::uint8_t>(record.birthYear & 0xff);
    }
    return records;
}

TermTable makeTerms() {
    TermTable terms;
    KinshipNaming(builtinKinshipFamily()).fill(terms);
    // Applied after fill, so that the hand-set terms win over those of the rules.
    for (const TermException& entry : kExceptions)
        terms.set(entry.a, entry.b, termFromText(QString::fromUtf8(entry.term)));
    return terms;
}

}  // namespace

// Person 13 gives \men\Sodnom.gif; greyPicture puts bw_ before the stem and portraitFile a 1 after
// it.
QString BuiltinPerson::colourPicture() const {
    return QString::fromLatin1(folder) + QString::fromLatin1(stem) + QStringLiteral(".gif");
}

QString BuiltinPerson::greyPicture() const {
    return QString::fromLatin1(folder) + QStringLiteral("bw_") + QString::fromLatin1(stem) +
           QStringLiteral(".gif");
}

QString BuiltinPerson::portraitFile() const {
    return QString::fromLatin1(folder) + QString::fromLatin1(stem) + QStringLiteral("1.gif");
}

const BuiltinPerson& builtinPerson(int position) {
    // at throws std::out_of_range for a position outside 1 to 34; position 0 turns into a huge
    // index through the cast and is caught as well.
    return kPersons.at(static_cast<std::size_t>(position - 1));
}

const std::array<PersonRecord, kMaxPersons>& builtinRecords() {
    // Built on the first call; the array then stays at one address, which builtinKinshipFamily
    // hands out as a pointer.
    static const std::array<PersonRecord, kMaxPersons> records = makeRecords();
    return records;
}

KinshipFamily builtinKinshipFamily() {
    KinshipFamily family;
    family.persons = &builtinRecords();
    family.personCount = kBuiltinPersons;
    // Has to match the child numbers stored as years of birth, where the eldest child has 1; a
    // real year would not fit them.
    family.earliestBirth.fill(1);
    family.firstSpouse = 11;
    return family;
}

const TermTable& builtinTerms() {
    static const TermTable terms = makeTerms();
    return terms;
}

const std::array<TermException, 39>& builtinTermExceptions() {
    return kExceptions;
}

}  // namespace tavolin::family
