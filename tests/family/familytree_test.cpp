// Adding persons to a family tree: the relations offered, the checks in their
// order, and the records each relation gives.

#include "family/familytree.h"

#include <gtest/gtest.h>

#include "familybuilder.h"

using namespace tavolin::family;
using tavolin::family::testing::add;
using tavolin::family::testing::kFolder;

namespace {

// Builds small family trees person by person and compares the records that come out: generation,
// line, path, flags and stock picture. Persons are numbered from 1 in the order they are added,
// and each new one is given by the person selected, 0 for none, and a relation to that person. The
// add helper sets up a tree, while typed() with AddPerson is used where the refusal itself
// matters. Paths are compared only up to pathLength(), as the array in the record is longer than
// the part in use.
std::vector<std::uint8_t> pathOf(const PersonRecord& record) {
    return {record.path.begin(), record.path.begin() + record.pathLength()};
}

// The years stay text, as a pupil types them, because some refusals concern text that is no
// number. The picture fields keep their defaults; a test that needs them sets them afterwards.
NewPerson typed(const char* name, const char* birth, const char* death = "",
                std::optional<Relation> relation = std::nullopt) {
    NewPerson input;
    input.name = QString::fromUtf8(name);
    input.birthText = QString::fromUtf8(birth);
    input.deathText = QString::fromUtf8(death);
    input.relation = relation;
    return input;
}

TEST(FamilyTreeTest, WithNoPersonSelectedOnlyTheFirstPersonCanBeAdded) {
    FamilyTree tree;
    EXPECT_EQ(tree.AddPerson(typed("Баир", "1950"), 0, kFolder), AddRefusal::None);
    EXPECT_TRUE(tree.FillRelationChoices(0).isEmpty());
    // With the tree no longer empty, a person without a relation is refused, even when nobody is
    // selected.
    EXPECT_EQ(tree.AddPerson(typed("Сэсэг", "1952"), 0, kFolder), AddRefusal::NoRelation);
    EXPECT_EQ(tree.personCount(), 1);
    const PersonRecord& first = tree.person(1);
    EXPECT_EQ(first.generation, 0);
    EXPECT_EQ(first.sex, kMan);
    EXPECT_EQ(first.line, kBloodLine);
    // The first person's path is the single code 1, from which the paths in the tests below grow.
    EXPECT_EQ(pathOf(first), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(tree.earliestBirth()[0], 1950);
    EXPECT_EQ(tree.details(1).photoPathText(), kFolder + "\\design\\Episode V\\2.gif");
}

TEST(FamilyTreeTest, ChecksRunInTheirOrderAndARefusalChangesNothing) {
    struct Case {
        NewPerson input;
        AddRefusal expected;
    };
    // A picture that is wanted but has no path is what a cancelled choice of file leaves behind.
    NewPerson pictureCancelled = typed("Дулма", "1980", "", Relation::Daughter);
    pictureCancelled.pictureWanted = true;
    // Carries two faults, an early death and a missing picture; the death must be the one
    // reported.
    NewPerson deathFirst = typed("Дулма", "1980", "1979", Relation::Daughter);
    deathFirst.pictureWanted = true;
    // Several inputs have more than one fault, and the expected refusal shows which check comes
    // first. The first has a bad birth year, a bad death year and no name, yet only the birth is
    // reported. "Husband" is a real relation, but it is not offered to a man.
    const Case cases[] = {
        {typed("", "19x0", "abc"), AddRefusal::BirthNotNumber},
        {typed("", "", ""), AddRefusal::BirthNotNumber},
        {typed("", "1980", "abc"), AddRefusal::DeathNotNumber},
        {typed("", "1980", ""), AddRefusal::NameEmpty},
        {typed("Дулма", "1980", "1979"), AddRefusal::NoRelation},
        {typed("Дулма", "1980", "", Relation::Husband), AddRefusal::RelationNotOffered},
        {typed("Дулма", "1980", "1979", Relation::Daughter), AddRefusal::DeathBeforeBirth},
        {deathFirst, AddRefusal::DeathBeforeBirth},
        {pictureCancelled, AddRefusal::NoPictureChosen},
        {typed("Аюуша Баиртын Дулмажаб Цыреновна Бальжинимаева", "1980", "", Relation::Daughter),
         AddRefusal::NameTooLong},
    };
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1950);
    // A copy of the records. The same tree serves all the cases, so a refusal that left something
    // behind would also show in the cases after it.
    const auto before = tree.persons();
    for (const Case& c : cases) {
        EXPECT_EQ(tree.AddPerson(c.input, 1, kFolder), c.expected)
            << c.input.name.toStdString() << " " << c.input.birthText.toStdString();
        EXPECT_EQ(tree.personCount(), 1);
        EXPECT_EQ(tree.persons(), before);
    }
}

// The boundary of the check on years: only a death earlier than the birth is refused, as 1979
// after 1980 is above.
TEST(FamilyTreeTest, DeathInTheYearOfBirthIsAccepted) {
    FamilyTree tree;
    EXPECT_EQ(tree.AddPerson(typed("Баир", "1950", "1950"), 0, kFolder), AddRefusal::None);
    EXPECT_EQ(tree.deathYear(1), 1950);
}

TEST(FamilyTreeTest, SpouseCarriesThePartnersYearAndKeepsOnlyTheLowBitsOfTheTypedOne) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1960);
    add(tree, 1, Relation::Wife, "Сэсэг", 1963);
    const PersonRecord& wife = tree.person(2);
    // The year typed was 1963, but the full year in the record is the partner's.
    EXPECT_EQ(wife.birthYear, 1960);
    // The low byte tells the two years apart: 1963 leaves 171, while the partner's 1960 would
    // leave 168.
    EXPECT_EQ(wife.birthLow, 1963 & 0xFF);
    EXPECT_EQ(wife.line, kMarriedLine);
    EXPECT_EQ(wife.sex, kWoman);
    EXPECT_EQ(wife.hasSpouse, 1);
    EXPECT_EQ(tree.person(1).hasSpouse, 1);
    // A spouse has the same path as the partner, so a path alone does not identify a person; the
    // line is needed too.
    EXPECT_EQ(pathOf(wife), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(tree.firstSpouse(), 2);
    EXPECT_EQ(tree.details(2).photoPathText(), kFolder + "\\design\\Episode V\\3.gif");
}

TEST(FamilyTreeTest, FathersGoUpTheFirstPersonsLine) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1960);
    add(tree, 1, Relation::Father, "Дамба", 1930);
    add(tree, 2, Relation::Father, "Жамсо", 1900);
    EXPECT_EQ(tree.person(2).generation, -1);
    EXPECT_EQ(tree.person(3).generation, -2);
    EXPECT_EQ(pathOf(tree.person(2)), (std::vector<std::uint8_t>{1, 255}));
    // Each step up adds one code 255 to the path of the child and lowers the generation by one.
    EXPECT_EQ(pathOf(tree.person(3)), (std::vector<std::uint8_t>{1, 255, 255}));
    EXPECT_EQ(tree.person(1).hasParent, 1);
    EXPECT_EQ(tree.person(2).hasParent, 1);
    EXPECT_EQ(tree.person(3).line, kBloodLine);
    EXPECT_EQ(tree.details(2).photoPathText(), kFolder + "\\design\\Episode V\\1.gif");
}

TEST(FamilyTreeTest, TheWifesFatherGetsCode128AndHerLine) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1960);
    add(tree, 1, Relation::Wife, "Сэсэг", 1963);
    add(tree, 2, Relation::Father, "Дамба", 1935);
    add(tree, 3, Relation::Father, "Жамсо", 1905);
    // The wife shares the path {1} with her husband, so a code of 255 would give her father the
    // path of her husband's father. 128 keeps the two apart.
    EXPECT_EQ(pathOf(tree.person(3)), (std::vector<std::uint8_t>{1, 128}));
    EXPECT_EQ(tree.person(3).line, kMarriedLine);
    // Only the step from the wife to her father takes 128; from there on fathers add 255 as on the
    // other side.
    EXPECT_EQ(pathOf(tree.person(4)), (std::vector<std::uint8_t>{1, 128, 255}));
}

TEST(FamilyTreeTest, ChildrenAreNumberedUnderTheirParent) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1950);
    add(tree, 1, Relation::Son, "Булат", 1975);
    add(tree, 1, Relation::Daughter, "Дулма", 1972);
    add(tree, 1, Relation::Son, "Тимур", 1980);
    EXPECT_EQ(pathOf(tree.person(2)), (std::vector<std::uint8_t>{1, 1}));
    // Numbers follow the order of adding, not of birth: Дулма, born in 1972, comes after Булат,
    // born in 1975, and gets 2.
    EXPECT_EQ(pathOf(tree.person(3)), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(pathOf(tree.person(4)), (std::vector<std::uint8_t>{1, 3}));
    EXPECT_EQ(tree.person(1).childCount, 3);
    EXPECT_EQ(tree.person(3).generation, 1);
    EXPECT_EQ(tree.person(3).hasParent, 1);
    // The first child of generation 1 set its entry; an earlier-born later one lowered it.
    EXPECT_EQ(tree.earliestBirth()[1], 1972);
    EXPECT_EQ(tree.details(2).photoPathText(), kFolder + "\\design\\Episode V\\6.gif");
    EXPECT_EQ(tree.details(3).photoPathText(), kFolder + "\\design\\Episode V\\4.gif");
}

TEST(FamilyTreeTest, RelationChoicesFitTheSelectedPerson) {
    FamilyTree tree;
    // The order of these calls matters, since the numbers on the right are used both by later
    // calls and by the cases below.
    add(tree, 0, std::nullopt, "Баир", 1950);         // 1
    add(tree, 1, Relation::Daughter, "Дулма", 1975);  // 2
    add(tree, 2, Relation::Husband, "Саян", 1974);    // 3
    add(tree, 1, Relation::Wife, "Сэсэг", 1952);      // 4
    add(tree, 4, Relation::Father, "Дамба", 1925);    // 5
    add(tree, 5, Relation::Wife, "Ханда", 1927);      // 6
    add(tree, 1, Relation::Son, "Булат", 1978);       // 7
    struct Case {
        int selected;
        const char* words;
    };
    const Case cases[] = {
        {1, "хүбүүн басаган эсэгэ"},   // has a wife, no father yet
        {2, "хүбүүн басаган"},         // has a husband
        {7, "хүбүүн басаган һамган"},  // a son without a wife
        {3, ""},                       // married in
        {4, ""},                       // the wife, whose father is there
        {5, "эсэгэ"},                  // her father, who has a wife
        {6, ""},                       // a wife of the upper generations
        {0, ""},
    };
    for (const Case& c : cases) {
        // Joining the words checks their order as well as which ones are offered.
        EXPECT_EQ(tree.FillRelationChoices(c.selected).join(' ').toStdString(), c.words)
            << c.selected;
    }
    // A man with neither wife nor father is offered all four relations; each one missing from the
    // cases above is left out because of the tree around that person.
    FamilyTree single;
    add(single, 0, std::nullopt, "Баир", 1950);
    EXPECT_EQ(single.FillRelationChoices(1).join(' ').toStdString(), "хүбүүн басаган эсэгэ һамган");
}

TEST(FamilyTreeTest, FiftyOneIsRefused) {
    FamilyTree tree;
    add(tree, 0, std::nullopt, "Баир", 1950);
    // Person 1 is already there, so the loop starts at 2 and ends with the tree exactly full. The
    // years stay between 1970 and 1999, later than the father's 1950.
    for (int i = 2; i <= kMaxPersons; ++i)
        add(tree, 1, Relation::Son, "Хүбүүн", 1970 + i % 30);
    EXPECT_EQ(tree.personCount(), kMaxPersons);
    // The input is valid in itself, so the full tree is the one reason left to refuse it.
    EXPECT_EQ(tree.AddPerson(typed("Дулма", "1980", "", Relation::Daughter), 1, kFolder),
              AddRefusal::TreeFull);
    EXPECT_FALSE(refusalMessage(AddRefusal::TreeFull).isEmpty());
}

TEST(FamilyTreeTest, ChosenPictureIsKeptAndTooLongAPathRefused) {
    FamilyTree tree;
    NewPerson input = typed("Баир", "1950");
    input.pictureWanted = true;
    // 12 characters of folder, 140 letters and 4 of extension make a path of 156.
    input.picture = QString("/home/pupil/") + QString(140, QLatin1Char('p')) + ".jpg";
    EXPECT_EQ(tree.AddPerson(input, 0, kFolder), AddRefusal::PicturePathTooLong);
    EXPECT_EQ(tree.personCount(), 0);
    input.picture = QStringLiteral("/home/pupil/baba.jpg");
    // The refused attempt left the tree empty, so this is still the first person and needs no
    // relation.
    EXPECT_EQ(tree.AddPerson(input, 0, kFolder), AddRefusal::None);
    // The chosen path takes the place of the stock picture's.
    EXPECT_EQ(tree.details(1).photoPathText(), input.picture);
}

}  // namespace

// A letter the tree files cannot hold is named as such, not as a length:
// in the name, in a chosen picture's path, or in the program folder that
// every stock picture's path begins with.
TEST(FamilyTreeTest, LettersOutsideTheCodePageAreRefusedByNameNotAsTooLong) {
    struct Case {
        NewPerson input;
        QString folder;
        AddRefusal expected;
        QString named;  // the message names this text and its letter
    };
    NewPerson zoe = typed("Zoë", "1950");
    NewPerson picture = typed("Баир", "1950");
    picture.pictureWanted = true;
    picture.picture = QStringLiteral("/home/pupil/Zoë.jpg");
    // In the third case the name is fine and no picture was asked for. The letter sits in the
    // program folder alone and reaches the record through the path of the stock picture.
    const Case cases[] = {
        {zoe, kFolder, AddRefusal::NameNotInCodePage, QStringLiteral("Zoë")},
        {picture, kFolder, AddRefusal::PicturePathNotInCodePage, QStringLiteral("Zoë.jpg")},
        {typed("Баир", "1950"), QStringLiteral("/home/Zoë/Tavolin\\Data"),
         AddRefusal::PicturePathNotInCodePage, QStringLiteral("/home/Zoë/Tavolin")},
    };
    for (const Case& c : cases) {
        FamilyTree tree;
        EXPECT_EQ(tree.AddPerson(c.input, 0, c.folder), c.expected) << c.named.toStdString();
        EXPECT_EQ(tree.personCount(), 0);
        // The input and the folder are passed along because the message quotes the text at fault
        // and the letter in it.
        const QString message = refusalMessage(c.expected, c.input, c.folder);
        EXPECT_TRUE(message.contains(c.named)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("«ë»"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("урта"))) << message.toStdString();
    }
    // An empty result means every letter fits. The Buryat letters Һ and ө belong to the code page,
    // so ordinary names are not refused.
    EXPECT_EQ(letterOutsideCodePage(QStringLiteral("Сэсэг Һөөр")), QString());
}
