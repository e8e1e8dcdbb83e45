/*
 * Checks how single fragments are collected into word pairs and graded. add takes fragments
 * alternately as first and second member and reports whether a pair was started, completed,
 * dropped as a duplicate or refused because the list is full. grade compares the pairs with those
 * keyPairs reads from the key, ignoring order and case, and marks wrong and missing ones.
 */
#include "exercises/pairs/pairselection.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

const QString kKey = QStringLiteral("#ула\r\nуула\r\n#хара\r\nхараа\r\n");

// The third member is true for a pair with both fragments; an unfinished one has an empty second
// word and false.
WordPair pair(const QString& first, const QString& second) {
    return WordPair{first, second, true};
}

struct GradeCase {
    const char* name;
    QList<WordPair> pairs;
    int grade;
    QString pupil;
    QList<QString> wrong;
    QList<QString> missing;
};

}  // namespace

TEST(PairSelection, KeyPairsAreAHashLineAndTheLineAfterIt) {
    EXPECT_EQ(PairSelection::keyPairs(kKey),
              (QList<WordPair>{pair("ула", "уула"), pair("хара", "хараа")}));
    // The line after a hash line is the second member even if it has a hash of its own, which then
    // stays in the text. A hash line at the very end gets an empty second member.
    EXPECT_EQ(PairSelection::keyPairs(QStringLiteral("#а\r\n#б\r\n#в")),
              (QList<WordPair>{pair("а", "#б"), pair("в", "")}));
}

TEST(PairSelection, GradesPairsInEitherOrder) {
    // The pupil's pairs come first, in the order they were formed, and key pairs not found follow
    // in key order. In the fourth case one wrong pair uses a word from each key pair, so both are
    // missing. An unfinished pair is shown with ? and struck out, and its key pair is still listed
    // as missing.
    const QList<GradeCase> cases = {
        {"right, one in the opposite order",
         {pair("хараа", "хара"), pair("ула", "уула")},
         5,
         "хараа - хара\nула - уула",
         {},
         {}},
        {"case does not matter",
         {pair("Ула", "УУЛА"), pair("хара", "хараа")},
         5,
         "Ула - УУЛА\nхара - хараа",
         {},
         {}},
        {"an unfinished pair gets ? and is wrong",
         {pair("хара", "хараа"), WordPair{"ула", "", false}},
         2,
         "хара - хараа\nула - ?\nула - уула",
         {"ула - ?"},
         {"ула - уула"}},
        {"a wrong pair is struck out and both key pairs it broke are missing",
         {pair("ула", "хара")},
         2,
         "ула - хара\nула - уула\nхара - хараа",
         {"ула - хара"},
         {"ула - уула", "хара - хараа"}},
        {"nothing formed", {}, 2, "ула - уула\nхара - хараа", {}, {"ула - уула", "хара - хараа"}},
    };
    for (const GradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = PairSelection::grade(c.pairs, kKey);
        EXPECT_EQ(result.grade, c.grade);
        EXPECT_EQ(result.pupil.plainText(), c.pupil);
        EXPECT_EQ(result.pupil.textsIn(RunStyle::StruckOut), c.wrong);
        EXPECT_EQ(result.pupil.textsIn(RunStyle::Missing), c.missing);
        // The key pane depends on the key alone and is the same for every case.
        EXPECT_EQ(result.key.plainText(), "ула - уула\nхара - хараа");
    }
}

TEST(PairSelection, FragmentsAlternateBetweenFirstAndSecondMembers) {
    PairSelection pairs;
    EXPECT_EQ(pairs.add("ула"), PairSelection::Added::Started);
    EXPECT_EQ(pairs.pairs(), (QList<WordPair>{WordPair{"ула", "", false}}));
    EXPECT_EQ(pairs.add("уула"), PairSelection::Added::Completed);
    EXPECT_EQ(pairs.add("хара"), PairSelection::Added::Started);
    EXPECT_EQ(pairs.pairs(), (QList<WordPair>{pair("ула", "уула"), WordPair{"хара", "", false}}));
}

TEST(PairSelection, TheSamePairTwiceInEitherOrderStaysOnce) {
    PairSelection pairs;
    pairs.add("ула");
    pairs.add("уула");
    // The repeat begins with the other word, so it can be recognised only when its second fragment
    // arrives. The whole pair is then dropped, and the next fragment starts a new one.
    pairs.add("уула");
    EXPECT_EQ(pairs.add("ула"), PairSelection::Added::Duplicate);
    pairs.add("ула");
    EXPECT_EQ(pairs.add("уула"), PairSelection::Added::Duplicate);
    // Collecting compares exactly, unlike grading, so a capital letter is enough for a separate
    // pair.
    pairs.add("Ула");  // exact comparison: another pair
    EXPECT_EQ(pairs.add("уула"), PairSelection::Added::Completed);
    EXPECT_EQ(pairs.pairs(), (QList<WordPair>{pair("ула", "уула"), pair("Ула", "уула")}));
}

TEST(PairSelection, TheThirtyFirstPairIsRefusedAndNothingIsLost) {
    PairSelection pairs;
    for (int i = 0; i < PairSelection::kCapacity; ++i) {
        pairs.add(QStringLiteral("а%1").arg(i));
        pairs.add(QStringLiteral("б%1").arg(i));
    }
    // The limit is checked when a pair would start, so the fragment is refused at once and the 30
    // pairs stay untouched.
    EXPECT_EQ(pairs.add("в"), PairSelection::Added::Full);
    EXPECT_EQ(pairs.count(), 30);
    EXPECT_EQ(pairs.pairs().last(), pair("а29", "б29"));
    // Removing the first pair moves the others up, which makes "а1" the first and leaves room for
    // one more.
    pairs.remove(0);
    EXPECT_EQ(pairs.add("в"), PairSelection::Added::Started);
    EXPECT_EQ(pairs.pairs().first(), pair("а1", "б1"));
}
