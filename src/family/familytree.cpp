/*
 * Grows a family tree one person at a time and words the refusals the pupil is told about. An add
 * passes checkBeforePicture, then the picture checks, then placeRelative, which derives
 * generation, sex, line and position code from the selected relative; the person count goes up
 * only at the end. relationChoices decides what the relation box offers, and the add is checked
 * against the same list. Positions count from 1 while the arrays count from 0, which index()
 * bridges. The kinship naming reads the records together with the earliest births and the first
 * spouse collected here.
 */
#include "family/familytree.h"

#include "platform/textcodec.h"

#include <QDir>
#include <QImageReader>
#include <algorithm>

namespace tavolin::family {
namespace {

struct RelationName {
    Relation relation;
    const char* word;
};

// Read in both directions: the relation box shows the word, and the word picked there is looked up
// again to get the relation. The words must therefore stay different from one another.
constexpr RelationName kRelationNames[] = {
    {Relation::Son, "хүбүүн"},    {Relation::Daughter, "басаган"}, {Relation::Wife, "һамган"},
    {Relation::Husband, "нүхэр"}, {Relation::Father, "эсэгэ"},
};

// Blanks at the ends are dropped, so " 1950 " gives 1950, while "1950a" and an empty text give
// nullopt. An empty birth is refused for that reason; an empty death text is legal and is not
// passed here.
std::optional<std::int32_t> yearOf(const QString& text) {
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return year;
}

}  // namespace

QString relationWord(Relation relation) {
    for (const RelationName& name : kRelationNames) {
        if (name.relation == relation) return QString::fromUtf8(name.word);
    }
    return {};
}

std::optional<Relation> relationFromWord(const QString& word) {
    for (const RelationName& name : kRelationNames) {
        if (word == QString::fromUtf8(name.word)) return name.relation;
    }
    return std::nullopt;
}

// Goes by whole code points, not UTF-16 units, so a letter stored as a surrogate pair is tested
// and reported as one letter instead of as a broken half.
QString letterOutsideCodePage(const QString& text) {
    for (const char32_t letter : text.toUcs4()) {
        const QString one = QString::fromUcs4(&letter, 1);
        if (!text::encode(one)) return one;
    }
    return {};
}

// canRead is a quick test of the format and does not decode the whole picture, so a file that
// passes can still fail when it is read.
AddRefusal checkPictureFile(const QString& file) {
    return QImageReader(file).canRead() ? AddRefusal::None : AddRefusal::PictureUnreadable;
}

QString refusalMessage(AddRefusal refusal, const NewPerson& input, const QString& familyFolder) {
    const QString picture = QDir::toNativeSeparators(input.picture);
    switch (refusal) {
        case AddRefusal::TreeFull:
            return QStringLiteral("Угай бэшэгтэ 50-һаа олон хүн оруулагдахагүй.");
        case AddRefusal::NameNotInCodePage:
            // Both values go into one arg call, which fills the places in a single pass; a name
            // that itself contains "%2" is not filled in a second time.
            return QStringLiteral(
                       "В имени «%1» есть буква «%2», которую файл дерева не может "
                       "сохранить. Напишите имя без неё.")
                .arg(input.name, letterOutsideCodePage(input.name));
        case AddRefusal::NameTooLong:
            return QStringLiteral("Нэрэ хэтэ урта байна: 45 үсэгһөө үлүүгүй бэшэгты.");
        case AddRefusal::PicturePathNotInCodePage:
            // With no chosen picture the refused path was that of a stock picture, so the letter
            // at fault is looked for in the program's folder.
            if (input.picture.isEmpty()) {
                const QString folder = QDir::toNativeSeparators(familyFolder);
                return QStringLiteral(
                           "В имени папки программы «%1» есть буква «%2», которую "
                           "файл дерева не может сохранить, и картинки людей не "
                           "записываются. Поставьте программу в папку без таких "
                           "букв.")
                    .arg(folder, letterOutsideCodePage(folder));
            }
            return QStringLiteral(
                       "В имени картинки «%1» есть буква «%2», которую файл дерева не "
                       "может сохранить. Выберите картинку с другим именем.")
                .arg(picture, letterOutsideCodePage(picture));
        case AddRefusal::PicturePathTooLong:
            return QStringLiteral("Зурагай файлай нэрэ хэтэ урта байна: 149 тэмдэгһээ үлүүгүй.");
        case AddRefusal::PictureUnreadable:
            return QStringLiteral("%1 гэжэ зураг уншагдаагүй.").arg(picture);
        default:
            return {};
    }
}

// Needs the generation and sex that placeRelative sets, so it comes after it. Position 1 gets
// 2.gif, a daughter of the first person (generation 1) 4.gif, his wife (generation 0) 3.gif and
// his father (generation -1) 1.gif.
QString stockPicture(int position, const PersonRecord& person) {
    QString stem;
    if (position == 1) {
        stem = QStringLiteral("2");
    } else if (person.generation > 0) {
        stem = person.isMan() ? QStringLiteral("6") : QStringLiteral("4");
    } else {
        stem = person.isMan() ? QStringLiteral("1") : QStringLiteral("3");
    }
    return QStringLiteral("\\design\\Episode V\\") + stem + QStringLiteral(".gif");
}

FamilyTree::FamilyTree() = default;

// The flags hasParent and hasSpouse withdraw a choice once it is used up. Children are offered
// only to the blood line from generation 0 down to the descendants; ancestors can gain only a
// father or a wife, and women among them nothing. Someone married into generation 0 can still get
// a father, which opens the wife's side.
std::vector<Relation> FamilyTree::relationChoices(int selected) const {
    if (selected < 1 || selected > personCount_) return {};
    const PersonRecord& s = person(selected);
    std::vector<Relation> choices;
    if (s.generation > 0 && s.line == kBloodLine) {
        choices = {Relation::Son, Relation::Daughter};
        if (s.hasSpouse == 0) choices.push_back(s.isMan() ? Relation::Wife : Relation::Husband);
    } else if (s.generation == 0 && s.line == kBloodLine) {
        choices = {Relation::Son, Relation::Daughter};
        if (s.hasParent == 0) choices.push_back(Relation::Father);
        if (s.hasSpouse == 0) choices.push_back(Relation::Wife);
    } else if (s.generation == 0 && s.line == kMarriedLine && s.hasParent == 0) {
        choices = {Relation::Father};
    } else if (s.generation < 0 && s.isMan()) {
        if (s.hasParent == 0) choices.push_back(Relation::Father);
        if (s.hasSpouse == 0) choices.push_back(Relation::Wife);
    }
    return choices;
}

QStringList FamilyTree::FillRelationChoices(int selected) const {
    QStringList words;
    for (Relation relation : relationChoices(selected))
        words << relationWord(relation);
    return words;
}

// Changes nothing, so the screen can call it before the picture dialog and AddPerson can run it
// again afterwards.
AddRefusal FamilyTree::checkBeforePicture(const NewPerson& input, int selected) const {
    const int n = personCount_ + 1;
    if (n > kMaxPersons) return AddRefusal::TreeFull;
    const auto birth = yearOf(input.birthText);
    if (!birth) return AddRefusal::BirthNotNumber;
    std::optional<std::int32_t> death;
    if (!input.deathText.isEmpty()) {
        death = yearOf(input.deathText);
        if (!death) return AddRefusal::DeathNotNumber;
    }
    if (input.name.isEmpty()) return AddRefusal::NameEmpty;
    if (!letterOutsideCodePage(input.name).isEmpty()) return AddRefusal::NameNotInCodePage;
    if (!PersonDetails::fitsName(input.name)) return AddRefusal::NameTooLong;
    // The first person has nobody to relate to. From the second on a selection is needed: with
    // selected 0 the offered list is empty and every relation is refused.
    if (n > 1) {
        if (!input.relation) return AddRefusal::NoRelation;
        const auto offered = relationChoices(selected);
        if (std::find(offered.begin(), offered.end(), *input.relation) == offered.end()) {
            return AddRefusal::RelationNotOffered;
        }
    }
    // Equal years pass: born 1950 and died 1950 is accepted.
    if (death && *death < *birth) return AddRefusal::DeathBeforeBirth;
    return AddRefusal::None;
}

AddRefusal FamilyTree::AddPerson(const NewPerson& input, int selected,
                                 const QString& familyFolder) {
    if (const AddRefusal refusal = checkBeforePicture(input, selected);
        refusal != AddRefusal::None) {
        return refusal;
    }
    if (input.pictureWanted && input.picture.isEmpty()) return AddRefusal::NoPictureChosen;
    if (!input.picture.isEmpty() && !letterOutsideCodePage(input.picture).isEmpty()) {
        return AddRefusal::PicturePathNotInCodePage;
    }
    if (!input.picture.isEmpty() && !PersonDetails::fitsPhotoPath(input.picture)) {
        return AddRefusal::PicturePathTooLong;
    }

    const int n = personCount_ + 1;
    PersonRecord record;
    // The text can be read without a test here, because checkBeforePicture has already refused a
    // birth that is not a number.
    const std::int32_t birth = *yearOf(input.birthText);
    record.birthYear = birth;
    // The low byte of the year: 1950 is 7 * 256 + 158, so 158 is kept.
    record.birthLow = static_cast<std::uint8_t>(birth & 0xFF);
    PersonDetails details;
    details.setName(input.name);

    // The relation is worked out on copies, so that a stock picture path that
    // does not fit still leaves the tree as it was.
    const auto savedPersons = persons_;
    const auto savedEarliest = earliestBirth_;
    const auto savedEarliestSet = earliestBirthSet_;
    const int savedFirstSpouse = firstSpouse_;
    // The record goes in before placeRelative, which reads its birth year from the array. A
    // missing relation is possible only for person 1, where it is ignored.
    persons_[index(n)] = record;
    placeRelative(n, input.relation.value_or(Relation::Son), selected);

    // The stock picture depends on the generation and sex just worked out, so the path can be
    // tested only after the person has been placed.
    const QString photo = input.picture.isEmpty()
                              ? familyFolder + stockPicture(n, persons_[index(n)])
                              : input.picture;
    if (!details.setPhotoPath(photo)) {
        persons_ = savedPersons;
        earliestBirth_ = savedEarliest;
        earliestBirthSet_ = savedEarliestSet;
        firstSpouse_ = savedFirstSpouse;
        return letterOutsideCodePage(photo).isEmpty() ? AddRefusal::PicturePathTooLong
                                                      : AddRefusal::PicturePathNotInCodePage;
    }
    details_[index(n)] = details;
    deathYears_[index(n)] = input.deathText.isEmpty() ? 0 : *yearOf(input.deathText);
    // Raised last, so that a refusal above leaves the slot outside the counted persons.
    personCount_ = n;
    return AddRefusal::None;
}

// Generation, sex, line and position code of new person n from the relation
// to person s (the first person stands alone).
void FamilyTree::placeRelative(int n, Relation relation, int s) {
    PersonRecord& p = persons_[index(n)];
    if (n == 1) {
        p.generation = 0;
        p.sex = kMan;
        p.line = kBloodLine;
        p.path = {};
        p.path[0] = 1;
        earliestBirth_[0] = p.birthYear;
        earliestBirthSet_[0] = true;
        return;
    }
    PersonRecord& partner = persons_[index(s)];
    switch (relation) {
        case Relation::Son:
        case Relation::Daughter:
            p.sex = relation == Relation::Daughter ? kWoman : kMan;
            p.generation = partner.generation + 1;
            p.line = kBloodLine;
            p.hasParent = 1;
            // Counted up before use, so the first child gets number 1. The child's code is the
            // parent's plus that number: the second child of the first person, whose code is 1,
            // gets 1, 2.
            partner.childCount = static_cast<std::uint8_t>(partner.childCount + 1);
            p.path = partner.path;
            p.appendToPath(partner.childCount);
            noteChildBirth(p);
            break;
        case Relation::Wife:
        case Relation::Husband:
            if (s == 1) firstSpouse_ = n;
            p.generation = partner.generation;
            // An ancestor's wife keeps the ancestor's line, so the two sides of the family stay
            // apart; from generation 0 on a spouse belongs to the married line.
            p.line = partner.generation < 0 ? partner.line : kMarriedLine;
            p.sex = relation == Relation::Husband ? kMan : kWoman;
            p.hasSpouse = 1;
            partner.hasSpouse = 1;
            p.path = partner.path;
            p.birthYear = partner.birthYear;
            break;
        case Relation::Father:
            p.generation = partner.generation - 1;
            partner.hasParent = 1;
            p.sex = kMan;
            p.line = partner.line;
            p.path = partner.path;
            // The first person's wife shares his one-byte code, so both fathers would get the same
            // code if the byte appended did not differ.
            p.appendToPath(partner.pathLength() == 1 && partner.line == kMarriedLine
                               ? kWifesFatherByte
                               : kFatherByte);
            break;
    }
}

// Ancestors and generations past the end of the array are left out. The set flag tells a real year
// from the initial 0; children born in 1975 and then 1972 leave 1972.
void FamilyTree::noteChildBirth(const PersonRecord& child) {
    if (child.generation < 0 || child.generation >= static_cast<int>(earliestBirth_.size())) {
        return;
    }
    const auto g = static_cast<std::size_t>(child.generation);
    if (!earliestBirthSet_[g] || child.birthYear < earliestBirth_[g]) {
        earliestBirth_[g] = child.birthYear;
        earliestBirthSet_[g] = true;
    }
}

void FamilyTree::replacePersons(const std::vector<PersonRecord>& persons,
                                const std::vector<PersonDetails>& details) {
    // The shortest of the three limits wins, so no record is kept without its details and the
    // arrays are not overrun.
    const int count = static_cast<int>(std::min<std::size_t>(
        {persons.size(), details.size(), static_cast<std::size_t>(kMaxPersons)}));
    persons_.fill(PersonRecord{});
    details_.fill(PersonDetails{});
    deathYears_.fill(0);
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        persons_[at] = persons[at];
        details_[at] = details[at];
        deathYears_[at] = details[at].deathYear;
    }
    personCount_ = count;
}

KinshipFamily FamilyTree::kinshipFamily() const {
    // The address of persons_ is passed, not a copy, so the result is to be used while this tree
    // exists.
    return KinshipFamily{&persons_, personCount_, earliestBirth_, firstSpouse_};
}

}  // namespace tavolin::family
