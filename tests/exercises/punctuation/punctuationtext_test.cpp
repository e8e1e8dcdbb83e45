/*
 * Checks the punctuation rules on plain strings, without an editor. A PunctuationText is made from
 * the shown text, the key and the points, and grade() takes the pupil's text and returns errors,
 * grade, both coloured panes and the checked places. Words are matched first and a mismatch ends
 * the check, because marks are compared by the word they follow. The static functions stand apart
 * from this: some tidy spaces and dashes, the others decide which edits are allowed at a caret
 * position.
 */
#include "exercises/punctuation/punctuationtext.h"

#include <gtest/gtest.h>

#include "exercises/exerciserecord.h"

using namespace tavolin;

namespace {

const QString kVars = QStringLiteral("Би гэртээ ошоноб тиигээд ном уншаб\r\n\r\n");
const QString kKey = QStringLiteral("Би гэртээ ошоноб, тиигээд ном уншаб.");

}  // namespace

TEST(PunctuationParse, ShownTextAndTheKeysPlaces) {
    ExerciseRecord record;
    record.Vars = kVars;
    record.Answear = kKey;
    record.Score = 2;
    // Vars becomes the shown text without its closing line breaks, Answear the key and Score the
    // points.
    const PunctuationText t = PunctuationText::fromRecord(record);
    EXPECT_EQ(t.text(), QStringLiteral("Би гэртээ ошоноб тиигээд ном уншаб"));
    EXPECT_EQ(t.points(), 2);
    const QList<MarkPlace> places = t.keyPlaces();
    // One place for each word of the key, also where no mark follows. The size is asserted because
    // the loop below indexes the list.
    ASSERT_EQ(places.size(), 6);
    const QStringList words = {"Би", "гэртээ", "ошоноб", "тиигээд", "ном", "уншаб"};
    // Runs in step with words: the comma belongs to the third word and the stop to the last, and
    // an empty string means no mark.
    const QStringList marks = {"", "", ",", "", "", "."};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(places[i].word, words[i]) << i;
        EXPECT_EQ(places[i].marks, marks[i]) << i;
    }
}

TEST(PunctuationGrade, PupilTextsTable) {
    struct Case {
        const char* pupil;
        int errors;
        int grade;  // Score 2
    };
    // With two points, no errors give 5, one gives 3 and two give 2. Spaces around marks and the
    // case of letters cost nothing. A stop for a comma counts as two errors, while a stop added to
    // a right comma counts as one.
    const Case cases[] = {
        {"Би гэртээ ошоноб, тиигээд ном уншаб.", 0, 5},
        {"Би гэртээ ошоноб , тиигээд ном уншаб.", 0, 5},     // space before the comma
        {"Би гэртээ  ошоноб,   тиигээд ном уншаб .", 0, 5},  // runs of spaces
        {"Би гэртээ ошоноб тиигээд ном уншаб.", 1, 3},       // a missing comma
        {"Би, гэртээ ошоноб, тиигээд ном уншаб.", 1, 3},     // an extra comma
        {"Би гэртээ ошоноб. тиигээд ном уншаб.", 2, 2},      // a stop for a comma
        {"Би гэртээ ошоноб,. тиигээд ном уншаб.", 1, 3},     // a comma and a stop for a comma
        {"Би гэртээ ошоноб тиигээд ном уншаб", 2, 2},
        {"БИ ГЭРТЭЭ ошоноб, тиигээд ном уншаб.", 0, 5},  // words compare without case
    };
    // One object serves all rows, so grade() must not carry anything over from one pupil text to
    // the next.
    const PunctuationText t(kVars, kKey, 2);
    for (const Case& c : cases) {
        const PunctuationResult r = t.grade(QString::fromUtf8(c.pupil));
        EXPECT_FALSE(r.wordsDisagree) << c.pupil;
        EXPECT_EQ(r.errors, c.errors) << c.pupil;
        EXPECT_EQ(r.grade, c.grade) << c.pupil;
    }
}

TEST(PunctuationGrade, MarkStringsCostOneForAMissingMarkAndTwoForAWrongOne) {
    struct Case {
        const char* pupilMarks;
        const char* keyMarks;
        int errors;
    };
    // The numbers fit a comparison position by position: each differing pair costs two and each
    // mark left over on one side costs one. So "!?" for "?!" costs 4 although both marks are
    // present, and ",." for "," costs 1.
    const Case cases[] = {
        {",", ",", 0},   {"", ",", 1},    {".", ",", 2}, {",.", ",", 1},
        {"!?", "?!", 4}, {"?", "?\"", 1}, {":", ",", 2},
    };
    for (const Case& c : cases) {
        const QString key = QStringLiteral("Һайн%1 гэжэ").arg(QString::fromUtf8(c.keyMarks));
        const QString pupil = QStringLiteral("Һайн%1 гэжэ").arg(QString::fromUtf8(c.pupilMarks));
        // Only the errors are checked here, so the ten points have no influence on the outcome.
        const PunctuationResult r = PunctuationText(pupil, key, 10).grade(pupil);
        EXPECT_EQ(r.errors, c.errors) << c.pupilMarks << " for " << c.keyMarks;
    }
}

TEST(PunctuationGrade, WrongGroupsAreRedAndUnderlinedAndListedAsPlaces) {
    const PunctuationText t(kVars, kKey, 2);
    const PunctuationResult r = t.grade(QStringLiteral("Би гэртээ ошоноб. тиигээд ном уншаб."));
    // The red run takes in the space after the wrong stop, because the whole group up to the next
    // word is marked.
    EXPECT_EQ(r.pupil.textsIn(RunStyle::WrongUnderlined), QList<QString>{QStringLiteral(". ")});
    EXPECT_EQ(r.pupil.plainText(), QStringLiteral("Би гэртээ ошоноб. тиигээд ном уншаб."));
    EXPECT_EQ(r.key.plainText(), kKey);
    QList<CheckedPlace> wrong;
    // The list also holds the places that are right, so they are filtered out before counting.
    for (const CheckedPlace& p : r.places) {
        if (!p.right()) wrong.append(p);
    }
    ASSERT_EQ(wrong.size(), 1);
    EXPECT_EQ(wrong[0].word, QStringLiteral("ошоноб"));
    EXPECT_EQ(wrong[0].pupilMarks, QStringLiteral("."));
    EXPECT_EQ(wrong[0].keyMarks, QStringLiteral(","));
    EXPECT_EQ(wrong[0].errors, 2);
}

TEST(PunctuationGrade, WordsThatDisagreeStopTheCheckWithZero) {
    const PunctuationText t(kVars, kKey, 2);
    // The second word has lost its last letter. The grade is 0 and not 2, which keeps a failed
    // comparison apart from a poor answer.
    const PunctuationResult r = t.grade(QStringLiteral("Би гэртэ ошоноб, тиигээд ном уншаб."));
    EXPECT_TRUE(r.wordsDisagree);
    EXPECT_EQ(r.grade, 0);
}

TEST(PunctuationGrade, HyphensAndDashes) {
    struct Case {
        const char* key;
        const char* pupil;
        int errors;
    };
    // A dash counts as the same mark whether it has a space on both sides or on one, and leaving
    // it out costs one error. A hyphen with letters on both sides raises no error and does not
    // break the match of words.
    const Case cases[] = {
        {"Хэн-нэгэн ерэбэ.", "Хэн-нэгэн ерэбэ.", 0},  // a hyphen inside a word
        {"Би - багша.", "Би- багша.", 0},             // a dash glued on the left
        {"Би - багша.", "Би -багша.", 0},             // glued on the right
        {"Би - багша.", "Би багша.", 1},
    };
    for (const Case& c : cases) {
        // The shown text can stay empty because grade() gets the pupil's text as its argument and
        // compares it with the key.
        const PunctuationResult r = PunctuationText(QString(), QString::fromUtf8(c.key), 4)
                                        .grade(QString::fromUtf8(c.pupil));
        EXPECT_FALSE(r.wordsDisagree) << c.pupil;
        EXPECT_EQ(r.errors, c.errors) << c.pupil;
    }
}

TEST(PunctuationGrade, LineBreaksAreKeptInBothPanes) {
    const PunctuationText t(QStringLiteral("Нэгэ\r\nХоёр"), QStringLiteral("Нэгэ.\r\nХоёр."), 2);
    // Both texts come in with \r\n and both panes give back \n. The only error is the missing stop
    // at the end of the second line.
    const PunctuationResult r = t.grade(QStringLiteral("Нэгэ.\r\nХоёр"));
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.pupil.plainText(), QStringLiteral("Нэгэ.\nХоёр"));
    EXPECT_EQ(r.key.plainText(), QStringLiteral("Нэгэ.\nХоёр."));
}

TEST(PunctuationGrade, SemicolonsAndForeignCharactersAreGradedWithoutStalling) {
    struct Case {
        const char* key;
        const char* pupil;
        int errors;
    };
    // Quotation marks, a long dash and Latin letters go through the comparison like the rest, so a
    // missing final stop next to them still costs exactly one. A comma for a semicolon costs two
    // and no mark at all costs one.
    const Case cases[] = {
        {"Һайн; муу.", "Һайн; муу.", 0},
        {"Һайн; муу.", "Һайн, муу.", 2},
        {"Һайн; муу.", "Һайн муу.", 1},
        {"«Һайн», гэжэ хэлэбэ.", "«Һайн», гэжэ хэлэбэ", 1},
        {"Tavolin программа — һайн.", "Tavolin программа — һайн.", 0},
        {"Tavolin программа — һайн.", "Tavolin программа — һайн", 1},
    };
    for (const Case& c : cases) {
        const PunctuationResult r = PunctuationText(QString(), QString::fromUtf8(c.key), 4)
                                        .grade(QString::fromUtf8(c.pupil));
        EXPECT_FALSE(r.wordsDisagree) << c.pupil;
        EXPECT_EQ(r.errors, c.errors) << c.pupil;
    }
}

TEST(PunctuationGrade, ScoreOfTenWithTwoErrorsGivesFour) {
    const PunctuationText t(kVars, kKey, 10);
    // The comma and the stop are both missing. The same text gives 2 when the exercise has two
    // points.
    EXPECT_EQ(t.grade(QStringLiteral("Би гэртээ ошоноб тиигээд ном уншаб")).grade, 4);
}

TEST(PunctuationGrade, NoPointsGivesTwoAndAnEstimateFailure) {
    // The key is graded against itself, so there are no errors. estimateFailed tells this 2 from a
    // 2 earned by mistakes.
    const PunctuationResult r = PunctuationText(kVars, kKey, 0).grade(kKey);
    EXPECT_EQ(r.grade, 2);
    EXPECT_TRUE(r.estimateFailed);
}

TEST(PunctuationNormalise, SpacesAndDashesTable) {
    struct Case {
        const char* in;
        const char* normalised;
        const char* dashes;
    };
    // The first step drops spaces before a mark and shortens runs of spaces, but leaves one-sided
    // dashes alone. The second gives such a dash its other space: "а- б" stays as it is and then
    // becomes "а - б", while "а-б" is never touched. No space is added after a mark, so "а ;б"
    // ends as "а;б".
    const Case cases[] = {
        {"а  ,  б", "а, б", "а, б"}, {"а ;б", "а;б", "а;б"},    {"а  б", "а б", "а б"},
        {"а - б", "а - б", "а - б"}, {"а- б", "а- б", "а - б"}, {"а -б", "а -б", "а - б"},
        {"а-б", "а-б", "а-б"},       {"1-", "1-", "1 -"},       {"а ?!", "а?!", "а?!"},
        {"а .", "а.", "а."},
    };
    for (const Case& c : cases) {
        const QString normalised = PunctuationText::normalise(QString::fromUtf8(c.in));
        EXPECT_EQ(normalised, QString::fromUtf8(c.normalised)) << c.in;
        // The second step gets the output of the first and not the raw input.
        EXPECT_EQ(PunctuationText::spaceDashes(normalised), QString::fromUtf8(c.dashes)) << c.in;
    }
}

TEST(PunctuationEditing, OnlyMarksAndSpacesMayChange) {
    // The comma is at offset 3, the space at 4, and the length is 8. Backspace is judged by the
    // character before the caret and Delete by the one at it, so 4 and 3 both mean the comma.
    const QString text = QStringLiteral("гэр, ном");
    EXPECT_TRUE(PunctuationText::mayBackspace(text, 4));   // after the comma
    EXPECT_FALSE(PunctuationText::mayBackspace(text, 5));  // after the space
    EXPECT_FALSE(PunctuationText::mayBackspace(text, 3));  // after a letter
    // There is nothing before the caret at 0, and likewise nothing to delete at 8, so both ends
    // must be refused without reading outside the text.
    EXPECT_FALSE(PunctuationText::mayBackspace(text, 0));
    EXPECT_TRUE(PunctuationText::mayDelete(text, 3));      // the comma
    EXPECT_FALSE(PunctuationText::mayDelete(text, 4));     // a space cannot be deleted
    EXPECT_FALSE(PunctuationText::mayDelete(text, 8));     // the end
    EXPECT_FALSE(PunctuationText::mayTypeSpace(text, 1));  // inside a word
    EXPECT_TRUE(PunctuationText::mayTypeSpace(text, 4));   // after the comma
    EXPECT_TRUE(PunctuationText::mayTypeSpace(text, 8));   // at the end
    // Position 4 is the caret just after the added character, so that character is the one judged.
    for (QChar c : QStringLiteral(",.!?-:;\""))
        EXPECT_TRUE(PunctuationText::keepsChange(QStringLiteral("гэр") + c, 4)) << int(c.unicode());
    // An opening quotation mark is refused here although a key may contain one and is graded with
    // it.
    for (QChar c : QStringLiteral("аZ5\n«("))
        EXPECT_FALSE(PunctuationText::keepsChange(QStringLiteral("гэр") + c, 4))
            << int(c.unicode());
    EXPECT_TRUE(PunctuationText::keepsChange(QStringLiteral("гэр "), 4));
}
