/*
 * Types into the punctuation task's editor key by key and checks which keys change the text, then
 * grades the result and reads the grade, the coloured panes and the messages from a fake host. The
 * editor exists only between Build and Release, so each test builds before it touches the text.
 * Offsets refer to the text at that moment: an accepted mark moves everything behind it by one,
 * while a refused key moves nothing. Grading has two outcomes, a result handed to the host or a
 * message with grade 0 and no result.
 */
#include "exercises/punctuation/punctuationtask.h"

#include <gtest/gtest.h>

#include <QTextCursor>

#include "exercises/fakehost.h"
#include "exercises/instructionpanel.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;
using testutil::typeKeys;

namespace {

const QString kTask = QStringLiteral("Хэрэгтэй тэмдэгүүдые табигты.\r\n");
// The same six words as the key, without its comma and full stop, so an untouched text has two
// errors. The line breaks at the end are not shown in the editor.
const QString kVars = QStringLiteral("Би гэртээ ошоноб тиигээд хилээмэн эдинэб\r\n\r\n");
const QString kKey = QStringLiteral("Би гэртээ ошоноб, тиигээд хилээмэн эдинэб.");
// Offsets into kVars: after "ошоноб" and at the end.
constexpr int kAfterOshonob = 16;
// Counted without the closing line breaks. Once a comma stands after "ошоноб", the end of the last
// word is at 41, which is why some calls use kEnd + 1.
constexpr int kEnd = 40;

class PunctuationTest : public ::testing::Test {
  protected:
    void build(const QString& vars = kVars, const QString& key = kKey, int score = 2) {
        task_.Build(exerciseRecord(15, kTask, vars, key, score));
    }
    AnswerEdit* edit() const { return task_.answerEditor(); }
    QTextEdit* panel() const { return host_.instructionPanel(); }
    QString text() const { return edit()->toPlainText(); }
    // The caret is set once and then moves with each accepted key, so a string such as ", " lands
    // as two neighbouring characters.
    void typeAt(int caret, const QString& keys) {
        edit()->setCaret(caret);
        typeKeys(edit(), keys);
    }
    // Backspace acts on the character before the caret and Delete on the one at the caret, so the
    // same offset tests different characters for the two keys.
    void pressAt(int caret, Qt::Key key) {
        edit()->setCaret(caret);
        QTest::keyClick(edit(), key);
    }

    FakeHost host_;
    PunctuationTask task_{host_};
};

TEST_F(PunctuationTest, BuildLaysOutTheInstructionAndTheText) {
    build();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->toPlainText(), QStringLiteral("Хэрэгтэй тэмдэгүүдые табигты."));
    const int panelHeight = InstructionText::panelHeight(16, 1);
    EXPECT_EQ(panel()->geometry(), QRect(70, 100, 660, panelHeight));
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QTextCursor bold(panel()->document());
    // A cursor reports the format of the character before it, so this looks at the third letter of
    // the instruction.
    bold.setPosition(3);
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(bold.charFormat().fontItalic());

    ASSERT_NE(edit(), nullptr);
    EXPECT_TRUE(edit()->isVisible());
    // The editor starts right under the panel without a gap and ends at y = 410.
    const int top = 100 + panelHeight;
    EXPECT_EQ(edit()->geometry(), QRect(70, top, 660, 410 - top));
    EXPECT_EQ(text(), QStringLiteral("Би гэртээ ошоноб тиигээд хилээмэн эдинэб"));
    EXPECT_EQ(edit()->caret(), 0);
}

TEST_F(PunctuationTest, LettersDigitsAndLineBreaksNeverGetIn) {
    build();
    const QString before = text();
    // The start of the text, the end of its first word, the end of a word in the middle and the
    // very end. No key may change the text, so the offsets stay valid through the loop.
    for (int caret : {0, 2, kAfterOshonob, kEnd}) {
        typeAt(caret, QStringLiteral("аБ1xҮ"));
        pressAt(caret, Qt::Key_Return);
        pressAt(caret, Qt::Key_Tab);
    }
    edit()->paste();
    EXPECT_EQ(text(), before);
}

TEST_F(PunctuationTest, MarksAreTypedAndBackspacedOnlyWhereTheRulesAllow) {
    build();
    typeAt(kAfterOshonob, QStringLiteral(","));
    EXPECT_EQ(text(), QStringLiteral("Би гэртээ ошоноб, тиигээд хилээмэн эдинэб"));
    // One further than kEnd because of the comma typed just before.
    typeAt(kEnd + 1, QStringLiteral(".!?-:;\""));
    EXPECT_EQ(text(), QStringLiteral("Би гэртээ ошоноб, тиигээд хилээмэн эдинэб.!?-:;\""));

    // The comma is at offset 16, so the caret has to stand at 17. After this the text is back to
    // its old offsets, and the next presses at 16 and 17 meet a letter and a space.
    pressAt(kAfterOshonob + 1, Qt::Key_Backspace);  // after the comma: it goes
    EXPECT_EQ(text(), QStringLiteral("Би гэртээ ошоноб тиигээд хилээмэн эдинэб.!?-:;\""));
    const QString unchanged = text();
    pressAt(kAfterOshonob, Qt::Key_Backspace);      // after a letter
    pressAt(kAfterOshonob + 1, Qt::Key_Backspace);  // after a space
    pressAt(kAfterOshonob, Qt::Key_Delete);         // before a space
    pressAt(3, Qt::Key_Delete);                     // before a letter
    EXPECT_EQ(text(), unchanged);

    // With the comma gone the full stop is at offset 40 again, directly at the caret.
    pressAt(kEnd, Qt::Key_Delete);  // before the full stop: it goes
    EXPECT_EQ(text(), QStringLiteral("Би гэртээ ошоноб тиигээд хилээмэн эдинэб!?-:;\""));
}

TEST_F(PunctuationTest, ASpaceNeverSplitsAWordButMayFollowAMark) {
    build();
    // Offset 5 is inside "гэртээ", with letters on both sides.
    typeAt(5, QStringLiteral(" "));
    EXPECT_EQ(text(), QStringLiteral("Би гэртээ ошоноб тиигээд хилээмэн эдинэб"));
    // The new space goes between the comma and the space already there, so two spaces in a row are
    // expected.
    typeAt(kAfterOshonob, QStringLiteral(", "));
    EXPECT_EQ(text(), QStringLiteral("Би гэртээ ошоноб,  тиигээд хилээмэн эдинэб"));
}

TEST_F(PunctuationTest, NothingIsTypedOverOrDeletedFromASelection) {
    build(QStringLiteral("Би, гэртээ"), QStringLiteral("Би, гэртээ"), 1);
    QTextCursor selection = edit()->textCursor();
    selection.setPosition(2);
    // With a bare caret this comma could be removed from either side, so the refusals below come
    // from the selection alone. Typing over it would replace it, which is refused as well.
    selection.setPosition(3, QTextCursor::KeepAnchor);  // the comma
    edit()->setTextCursor(selection);
    QTest::keyClick(edit(), Qt::Key_Delete);
    QTest::keyClick(edit(), Qt::Key_Backspace);
    typeKeys(edit(), QStringLiteral("."));
    EXPECT_EQ(text(), QStringLiteral("Би, гэртээ"));
}

TEST_F(PunctuationTest, MarksInTheRightPlacesGradeFive) {
    build();
    typeAt(kAfterOshonob, QStringLiteral(" ,"));  // a space before the comma does not count
    // The length is read again here because the space and the comma have made the text two
    // characters longer.
    typeAt(text().size(), QStringLiteral("."));
    EXPECT_EQ(task_.GetScore(), 5);
    ASSERT_EQ(host_.results.size(), 1);
    EXPECT_EQ(host_.results.first().grade, 5);
    EXPECT_TRUE(host_.results.first().pupil.textsIn(RunStyle::WrongUnderlined).isEmpty());
    EXPECT_EQ(host_.results.first().key.plainText(), kKey);
    EXPECT_TRUE(host_.messages.isEmpty());
}

// One pupil's answer for the two places where the key has a mark, with the grade and the wrong
// groups expected for it.
struct MarkCase {
    const char* name;
    QString comma;  // typed after "ошоноб"
    QString stop;   // typed at the end
    int grade;      // Score 4: one error 4, two errors 3
    // A group is everything between two words, the space included. A missing comma therefore turns
    // just the space red, while a missing stop at the end leaves nothing to colour. That is why
    // BothMissing expects one group and not two.
    QList<QString> red;
};

// The fixture brings the editor helpers and WithParamInterface brings GetParam(), so each row gets
// a new host and task.
class PunctuationGrades : public PunctuationTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(PunctuationGrades, EachWrongGroupCostsItsErrorsAndTurnsRed) {
    const MarkCase& c = GetParam();
    build(kVars, kKey, 4);
    typeAt(kAfterOshonob, c.comma);
    // Must come after the comma is typed, since the end of the text depends on it.
    typeAt(text().size(), c.stop);
    EXPECT_EQ(task_.GetScore(), c.grade);
    ASSERT_EQ(host_.results.size(), 1);
    EXPECT_EQ(host_.results.first().pupil.textsIn(RunStyle::WrongUnderlined), c.red);
}

// A stop in place of the comma counts as two errors and gives 3, while a stop added behind a right
// comma counts as one and gives 4. The names become part of the test names, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Marks, PunctuationGrades,
    ::testing::Values(
        MarkCase{"MissingComma", QString(), QStringLiteral("."), 4, {QStringLiteral(" ")}},
        MarkCase{
            "StopForComma", QStringLiteral("."), QStringLiteral("."), 3, {QStringLiteral(". ")}},
        MarkCase{
            "ExtraStop", QStringLiteral(",."), QStringLiteral("."), 4, {QStringLiteral(",. ")}},
        MarkCase{"BothMissing", QString(), QString(), 3, {QStringLiteral(" ")}}),
    [](const ::testing::TestParamInfo<MarkCase>& param) { return param.param.name; });

TEST_F(PunctuationTest, TenPointsWithTwoMissingMarksGradeFour) {
    build(kVars, kKey, 10);
    // Nothing was typed, so the comma and the stop are both missing. The same two errors give 3
    // when the exercise has four points: the grade depends on errors and points together.
    EXPECT_EQ(task_.GetScore(), 4);
}

TEST_F(PunctuationTest, AHyphenatedWordComparesWordForWord) {
    build(QStringLiteral("Улан-Үдэ хото"), QStringLiteral("Улан-Үдэ хото."), 1);
    // The text has 13 characters, hyphen included, so this is its end. The hyphen is on both sides
    // and must not upset the comparison of words.
    typeAt(13, QStringLiteral("."));
    EXPECT_EQ(task_.GetScore(), 5);
    EXPECT_TRUE(host_.messages.isEmpty());
}

TEST_F(PunctuationTest, WordsThatNoLongerAgreeGiveZeroWithoutTheDialog) {
    build(QStringLiteral("Улан-Үдэ хото"), QStringLiteral("Улан-Үдэ хото."), 1);
    // The hyphen is at offset 4. Without it the two halves run together into a word the key does
    // not have, so there is nothing to compare mark by mark.
    pressAt(5, Qt::Key_Backspace);  // the hyphen is a mark, so it may go
    EXPECT_EQ(text(), QStringLiteral("УланҮдэ хото"));
    EXPECT_EQ(task_.GetScore(), 0);
    EXPECT_TRUE(host_.results.isEmpty());
    EXPECT_EQ(host_.messages, QStringList{QStringLiteral("Неизвестная ошибка")});
}

TEST_F(PunctuationTest, NoPointsSaysSoAndGradesTwo) {
    build(kVars, kKey, 0);
    typeAt(kAfterOshonob, QStringLiteral(","));
    typeAt(text().size(), QStringLiteral("."));
    // The answer is fully right, so the 2 comes from the missing points alone. Unlike a
    // disagreement in words, this case still hands a result to the host.
    EXPECT_EQ(task_.GetScore(), 2);
    EXPECT_EQ(host_.messages, QStringList{QStringLiteral("Error in calculate estimate")});
    ASSERT_EQ(host_.results.size(), 1);
    EXPECT_EQ(host_.results.first().grade, 2);
}

TEST_F(PunctuationTest, UnreadableFieldsAreReported) {
    ExerciseRecord record = exerciseRecord(15, kTask, kVars, kKey, 2);
    // Two fields are named, yet Build reports them with a single message. The second copy expected
    // below comes from GetScore.
    record.unreadable = {QStringLiteral("Task"), QStringLiteral("Answear")};
    record.Task.clear();
    record.Answear.clear();
    task_.Build(record);
    EXPECT_EQ(host_.messages, QStringList{QStringLiteral("Database not accessable")});
    // Without a key nothing can be compared: the error grade, no dialog.
    EXPECT_EQ(task_.GetScore(), 0);
    EXPECT_TRUE(host_.results.isEmpty());
    EXPECT_EQ(host_.messages, QStringList(2, QStringLiteral("Database not accessable")));
}

TEST_F(PunctuationTest, AnEmptyKeyIsNeverGradedFive) {
    // The key is not empty in the record but holds nothing except a line break, so it has no words
    // to match the pupil's.
    build(kVars, QStringLiteral("\r\n"), 2);
    EXPECT_EQ(task_.GetScore(), 0);
    EXPECT_TRUE(host_.results.isEmpty());
    EXPECT_EQ(host_.messages, QStringList{QStringLiteral("Неизвестная ошибка")});
}

TEST_F(PunctuationTest, ReleaseLeavesThePanelNeutralAndTheCanvasAsItWas) {
    // Taken before Build, so the comparison after Release shows that the editor has left the
    // canvas and the host's panel has stayed.
    const QList<QWidget*> before = host_.canvasWidgets();
    build();
    typeAt(kAfterOshonob, QStringLiteral(","));
    task_.GetScore();
    task_.Release();
    EXPECT_EQ(host_.canvasWidgets(), before);
    EXPECT_EQ(task_.answerEditor(), nullptr);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(panel()->currentCharFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(panel()->currentCharFormat().fontItalic());

    // The same task object is used again, so Release must leave it ready for another Build.
    build();  // from scratch: the comma typed before is gone
    EXPECT_EQ(text(), QStringLiteral("Би гэртээ ошоноб тиигээд хилээмэн эдинэб"));
}

TEST_F(PunctuationTest, HideAllAndShowAllHideAndShowEveryControl) {
    build();
    // The panel comes from the host and the editor from the task, so both have to be switched in
    // each direction.
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(edit()->isVisible());
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(edit()->isVisible());
}

}  // namespace
