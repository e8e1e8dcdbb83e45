/*
 * Checks how GapText pairs a text with gaps with its key and grades what the pupil wrote. The
 * constructor finds the gaps and their keys; fill puts answers into the gaps, grade judges a list
 * of answers, and gradeText judges a finished text, with gap ranges where these are known. Words
 * are compared one by one, and the errors are weighed against the points given as the third
 * argument. The result carries the errors, the grade, a flag for each gap and the two panes to
 * show.
 */
#include "exercises/gaptext/gaptext.h"

#include <gtest/gtest.h>

#include "exercises/exerciserecord.h"

using namespace tavolin;

namespace {

// Letter gaps: the Buryat letters of a sentence left out.
const QString kLetterVars =
    QStringLiteral("*дэр бүри би *ургуулида ошоноб. Х*бүүн з*өлэн хилээмэн эдинэ.\r\n\r\n");
const QString kLetterKey =
    QStringLiteral("Үдэр бүри би һургуулида ошоноб. Хүбүүн зөөлэн хилээмэн эдинэ.");

// Word gaps.
const QString kWordVars = QStringLiteral("Би ... ошоноб. Хүбүүн ... хилээмэн эдинэ.");
const QString kWordKey = QStringLiteral("Би һургуулида ошоноб. Хүбүүн зөөлэн хилээмэн эдинэ.");

}  // namespace

TEST(GapTextParse, LetterGapsAndTheirKeys) {
    const GapText t(kLetterVars, kLetterKey, 4);
    ASSERT_TRUE(t.isValid());
    EXPECT_EQ(t.mode(), GapText::Mode::Letters);
    EXPECT_EQ(t.text(), kLetterVars.trimmed());  // no empty lines, no final break
    ASSERT_EQ(t.gaps().size(), 4);
    // The keys keep the case of the key text, hence the capital first one; ignoring case is left
    // to the grading.
    const QStringList keys = {QStringLiteral("Ү"), QStringLiteral("һ"), QStringLiteral("ү"),
                              QStringLiteral("ө")};
    for (int g = 0; g < 4; ++g) {
        const GapText::Gap& gap = t.gaps()[g];
        EXPECT_EQ(t.text().mid(gap.start, gap.end - gap.start), QStringLiteral("*"));
        EXPECT_EQ(gap.key, keys[g]) << g;
    }
    EXPECT_TRUE(t.keyFits());
}

TEST(GapTextParse, WordGapsAndTheirKeys) {
    const GapText t(kWordVars, kWordKey, 2);
    ASSERT_TRUE(t.isValid());
    EXPECT_EQ(t.mode(), GapText::Mode::Words);
    ASSERT_EQ(t.gaps().size(), 2);
    EXPECT_EQ(t.gaps()[0].start, 3);
    EXPECT_EQ(t.gaps()[0].end, 6);
    EXPECT_EQ(t.gaps()[0].key, QStringLiteral("һургуулида"));
    EXPECT_EQ(t.gaps()[1].key, QStringLiteral("зөөлэн"));
}

TEST(GapTextParse, RefusesATextWithBothKindsOfGap) {
    const GapText t(QStringLiteral("*дэр бүри би ... ошоноб."), kLetterKey, 2);
    // A star and stops together leave no single mode for the text, so it is refused as a whole.
    EXPECT_FALSE(t.isValid());
}

TEST(GapTextParse, AKeyThatDoesNotFitLeavesTheGapsWithoutKeys) {
    // The short key does cover the first gap, yet that gap gets no key either: keys are given to
    // all gaps or to none.
    const GapText t(kLetterVars, QStringLiteral("Үдэр бүри."), 4);
    EXPECT_FALSE(t.keyFits());
    EXPECT_EQ(t.gaps().size(), 4);
    for (const GapText::Gap& gap : t.gaps())
        EXPECT_TRUE(gap.key.isEmpty());
}

TEST(GapTextParse, FromARecord) {
    ExerciseRecord r;
    r.Vars = kWordVars;
    r.Answear = kWordKey;
    // Score is what becomes the points of the task.
    r.Score = 2;
    const GapText t = GapText::fromRecord(r);
    EXPECT_EQ(t.points(), 2);
    EXPECT_EQ(t.gaps().size(), 2);
}

TEST(GapTextGrade, LetterAnswersTable) {
    struct Case {
        const char* name;
        QStringList answers;
        int errors;
        int grade;
        QList<bool> gapRight;
    };
    // With 4 points, one error gives 4 and two give 3. Case and surrounding spaces do not count,
    // but the Latin h is a different letter from the Cyrillic one. Answers missing at the end of
    // the list count like empty ones.
    const Case cases[] = {
        {"all right", {"ү", "һ", "ү", "ө"}, 0, 5, {true, true, true, true}},
        {"capitals", {"Ү", "Һ", "Ү", "Ө"}, 0, 5, {true, true, true, true}},
        {"one wrong", {"ү", "х", "ү", "ө"}, 1, 4, {true, false, true, true}},
        {"two wrong", {"у", "х", "ү", "ө"}, 2, 3, {false, false, true, true}},
        {"spaces around answers", {" ү", "һ  ", "\tү ", " ө "}, 0, 5, {true, true, true, true}},
        {"empty answer", {"ү", "", "ү", "ө"}, 1, 4, {true, false, true, true}},
        {"missing answers", {"ү", "һ"}, 2, 3, {true, true, false, false}},
        {"two letters in a gap", {"ү", "һһ", "ү", "ө"}, 1, 4, {true, false, true, true}},
        {"Latin look-alike", {"ү", "h", "ү", "ө"}, 1, 4, {true, false, true, true}},
    };
    const GapText t(kLetterVars, kLetterKey, 4);
    for (const Case& c : cases) {
        const GapResult r = t.grade(c.answers);
        EXPECT_EQ(r.errors, c.errors) << c.name;
        EXPECT_EQ(r.grade, c.grade) << c.name;
        EXPECT_EQ(r.gapRight, c.gapRight) << c.name;
        EXPECT_FALSE(r.estimateFailed) << c.name;
    }
}

TEST(GapTextGrade, WordAnswersTable) {
    struct Case {
        const char* name;
        QStringList answers;
        int errors;
        int grade;
        QList<bool> gapRight;
    };
    // With 2 points, a single error is already half of them and gives 3, as two of four do above;
    // two errors give 2.
    const Case cases[] = {
        {"right", {"һургуулида", "зөөлэн"}, 0, 5, {true, true}},
        {"case", {"ҺУРГУУЛИДА", "Зөөлэн"}, 0, 5, {true, true}},
        {"trailing spaces", {"һургуулида  ", "  зөөлэн "}, 0, 5, {true, true}},
        {"one wrong", {"һургуули", "зөөлэн"}, 1, 3, {false, true}},
        {"unfilled", {"", "зөөлэн"}, 1, 3, {false, true}},
        {"both wrong", {"гэртэ", "хатуу"}, 2, 2, {false, false}},
    };
    const GapText t(kWordVars, kWordKey, 2);
    for (const Case& c : cases) {
        const GapResult r = t.grade(c.answers);
        EXPECT_EQ(r.errors, c.errors) << c.name;
        EXPECT_EQ(r.grade, c.grade) << c.name;
        EXPECT_EQ(r.gapRight, c.gapRight) << c.name;
    }
}

TEST(GapTextGrade, WrongWordsAreRedInThePupilsPane) {
    const GapText t(kLetterVars, kLetterKey, 4);
    const GapResult r = t.grade({"ү", "х", "ү", "ө"});
    // The whole word turns red, not only the letter that was typed, and the right words stay out
    // of the list.
    EXPECT_EQ(r.pupil.textsIn(RunStyle::Wrong), QList<QString>{QStringLiteral("хургуулида")});
    EXPECT_EQ(r.pupil.plainText(), t.fill({"ү", "х", "ү", "ө"}));
    EXPECT_EQ(r.key.plainText(), kLetterKey);
    EXPECT_TRUE(r.key.textsIn(RunStyle::Wrong).isEmpty());
}

TEST(GapTextGrade, AnUnfilledGapKeepsItsMarkAndIsWrong) {
    const GapText t(kLetterVars, kLetterKey, 4);
    QList<GapText::Gap> ranges;
    // The second argument receives the gap ranges as they lie in the filled text, in the order of
    // the gaps. An unfilled gap keeps a range over its star, so the ranges still match the answers
    // by index.
    const QString filled = t.fill({"ү", "", "ү", "ө"}, &ranges);
    EXPECT_TRUE(filled.contains(QStringLiteral(" *ургуулида ")));
    EXPECT_EQ(filled.mid(ranges[1].start, ranges[1].end - ranges[1].start), QStringLiteral("*"));
    const GapResult r = t.grade({"ү", "", "ү", "ө"});
    EXPECT_EQ(r.pupil.textsIn(RunStyle::Wrong), QList<QString>{QStringLiteral("*ургуулида")});
}

TEST(GapTextGrade, TextEndingInSpacesIsGradedByItsWords) {
    // The material ends in spaces after its last word: a right answer must
    // still be graded 5, and a wrong one by its words.
    const GapText t(QStringLiteral("Би ... ошоноб   \r\n"), QStringLiteral("Би гэртээ ошоноб"), 1);
    const GapResult r = t.grade({"гэртээ"});
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.grade, 5);
    EXPECT_EQ(r.gapRight, QList<bool>{true});
    const GapResult wrong = t.grade({"гэртэ"});
    EXPECT_EQ(wrong.errors, 1);
    // With a single point, one error is all of it and gives 2.
    EXPECT_EQ(wrong.grade, 2);
    // The same from an editor whose text ends in a space.
    EXPECT_EQ(t.gradeText(QStringLiteral("Би гэртээ ошоноб ")).grade, 5);
}

TEST(GapTextGrade, ASpaceBeforeAMarkMakesNoWordWrong) {
    // Split at spaces, "Би , багша" has one piece more than "Би, багша" in the key, so each later
    // word would meet the wrong partner if the lone comma counted as a word.
    const GapText t(QStringLiteral("Би , багша ... ."), QStringLiteral("Би, багша ном."), 1);
    const GapResult r = t.grade({"ном"});
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.grade, 5);
    EXPECT_EQ(t.gradeText(QStringLiteral("Би , багша ном ,")).errors, 0);  // marks are not compared
}

TEST(GapTextGrade, WordsBeyondTheKeyAreErrors) {
    // The pupil's text has two words and the key one. The second word has no partner and counts as
    // an error, which against 2 points gives 3.
    const GapText t(QStringLiteral("*дэр бүри"), QStringLiteral("Үдэр"), 2);
    const GapResult r = t.grade({"ү"});
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.grade, 3);
    EXPECT_EQ(r.pupil.textsIn(RunStyle::Wrong), QList<QString>{QStringLiteral("бүри")});
}

TEST(GapTextGrade, KeyWordsBeyondThePupilsTextAreNotCompared) {
    // The other way round, surplus key words cost nothing. A gap emptied at the end of the text is
    // different: it is still an error, as a test of GapTextTask shows.
    const GapText t(QStringLiteral("*дэр"), QStringLiteral("Үдэр бүри"), 1);
    EXPECT_EQ(t.grade({"ү"}).errors, 0);
}

TEST(GapTextGrade, NoPointsGivesTwoAndAnEstimateFailure) {
    // With 0 points there is nothing to weigh the errors against, so the grade is 2 even for right
    // answers, and estimateFailed tells this case from a grade that was earned.
    const GapText t(kWordVars, kWordKey, 0);
    const GapResult r = t.grade({"һургуулида", "зөөлэн"});
    EXPECT_EQ(r.grade, 2);
    EXPECT_TRUE(r.estimateFailed);
}

TEST(GapTextGrade, EditorTextWithAnEmptiedGap) {
    // The pupil typed into the first gap and deleted it again: a gap of width 0.
    const GapText t(kLetterVars, kLetterKey, 4);
    // The ranges are moved by hand as an editor would do it: the first becomes {0, 0}, and the
    // others go back by one for the removed letter. They must be passed to gradeText, since a gap
    // of width 0 leaves no trace in the text.
    QList<GapText::Gap> ranges;
    QString text = t.fill({"ү", "һ", "ү", "ө"}, &ranges);
    text.remove(0, 1);
    ranges[0].end = 0;
    for (int g = 1; g < ranges.size(); ++g) {
        --ranges[g].start;
        --ranges[g].end;
    }
    const GapResult r = t.gradeText(text, ranges);
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.gapRight, (QList<bool>{false, true, true, true}));
}

TEST(GapTextNormalise, MovesSpacesBehindMarksButNotWordGaps) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The spaces move behind the mark and none is dropped: "гэр , ном" has 9 characters before and
    // after, so the text behind the mark keeps its offset. Three stops are a gap and must keep the
    // space before them; a dash is left alone too.
    const Case cases[] = {
        {"гэр , ном", "гэр,  ном"}, {"гэр  , ном", "гэр,   ном"}, {"гэр ?", "гэр? "},
        {"гэр .", "гэр. "},         {"гэр ...", "гэр ..."},       {"гэр :ном", "гэр: ном"},
        {"гэр - ном", "гэр - ном"}, {"гэр ,, ном", "гэр,,  ном"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GapText::normalise(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
