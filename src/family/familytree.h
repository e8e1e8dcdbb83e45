#pragma once

#include "family/kinshipnaming.h"
#include "family/personrecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace tavolin::family {

// How a new person stands to the selected one, as the relation box words it.
enum class Relation { Son, Daughter, Wife, Husband, Father };

QString relationWord(Relation relation);
std::optional<Relation> relationFromWord(const QString& word);

// What the pupil typed for a new person. `picture` is the chosen picture
// file, or empty for a stock picture; `pictureWanted` says the box "choose a
// picture" was ticked (the choice was then cancelled when `picture` is empty).
struct NewPerson {
    QString name;
    QString birthText;
    QString deathText;
    std::optional<Relation> relation;  // empty when the relation box shows nothing
    bool pictureWanted = false;
    QString picture;
};

// Why an add was refused, in the order the checks run.
enum class AddRefusal {
    None,
    TreeFull,  // 50 persons already
    BirthNotNumber,
    DeathNotNumber,
    NameEmpty,
    NameNotInCodePage,  // a letter the tree files cannot hold
    NameTooLong,        // more than 45 bytes
    NoRelation,
    DeathBeforeBirth,
    NoPictureChosen,
    PicturePathNotInCodePage,  // the picture's path, or the folder of a stock picture
    PicturePathTooLong,        // more than 149 bytes
    PictureUnreadable,         // the chosen file is missing or not a picture
    RelationNotOffered,        // not among the choices for the selected person
};

// A message for the refusals the pupil should be told about; empty for the
// ones refused silently. `input` and `familyFolder` are those of the add:
// the message names the name, the picture or the folder at fault.
QString refusalMessage(AddRefusal refusal, const NewPerson& input = {},
                       const QString& familyFolder = {});

// The first letter of `text` that the course code page has no byte for, or
// empty when every letter has one.
QString letterOutsideCodePage(const QString& text);

// Whether a chosen picture file can be shown: it exists and reads as a
// picture. The screen and tavolin-kin check every chosen picture so.
AddRefusal checkPictureFile(const QString& file);

// The stock picture of a new person without a picture of his or her own, as
// a path after the family folder.
QString stockPicture(int position, const PersonRecord& person);

// The persons of a family tree and how they were added: positions 1 to 50,
// the person and detail records, years of death, and the in-memory facts the
// kinship naming reads (earliest births, the first person's spouse).
class FamilyTree {
  public:
    FamilyTree();

    int personCount() const { return personCount_; }
    const PersonRecord& person(int position) const { return persons_[index(position)]; }
    const PersonDetails& details(int position) const { return details_[index(position)]; }
    PersonDetails& details(int position) { return details_[index(position)]; }
    std::int32_t deathYear(int position) const { return deathYears_[index(position)]; }
    const std::array<PersonRecord, kMaxPersons>& persons() const { return persons_; }
    const EarliestBirth& earliestBirth() const { return earliestBirth_; }
    int firstSpouse() const { return firstSpouse_; }

    // The relations a new person may have to person `selected` (0: none
    // selected), in the order the relation box lists them.
    std::vector<Relation> relationChoices(int selected) const;
    QStringList FillRelationChoices(int selected) const;

    // Adds a person as `input.relation` of person `selected`, after every
    // check in order; on a refusal nothing changes. `familyFolder` prefixes
    // the stock picture paths.
    AddRefusal AddPerson(const NewPerson& input, int selected, const QString& familyFolder);
    // The checks that come before the picture dialog, in order: the screen
    // shows the dialog only when these pass.
    AddRefusal checkBeforePicture(const NewPerson& input, int selected) const;

    // Replaces every person by the records of a tree file pair; positions
    // after them get the empty values. Earliest births and the first spouse
    // are kept, as they live in memory only.
    void replacePersons(const std::vector<PersonRecord>& persons,
                        const std::vector<PersonDetails>& details);

    KinshipFamily kinshipFamily() const;

  private:
    static std::size_t index(int position) { return static_cast<std::size_t>(position - 1); }
    void placeRelative(int n, Relation relation, int selected);
    void noteChildBirth(const PersonRecord& child);

    std::array<PersonRecord, kMaxPersons> persons_{};
    std::array<PersonDetails, kMaxPersons> details_{};
    std::array<std::int32_t, kMaxPersons> deathYears_{};
    int personCount_ = 0;
    EarliestBirth earliestBirth_{};
    std::array<bool, 10> earliestBirthSet_{};
    int firstSpouse_ = 0;
};

}  // namespace tavolin::family
