/*
 * Runs GapTextTask as the pupil meets it: Build lays out the instruction panel and the answer
 * editor from a record, real key and mouse events fill the gaps, GetScore grades and passes the
 * result to the host, and Release takes the controls away again. FakeHost collects the messages
 * and results, so the tests can check what would be shown. Gap ranges must follow each edit,
 * because the colours, the jumps with the space key and the grading depend on them. The keyboard
 * translation is global and is bypassed except in the one test that needs it.
 */
#include "exercises/gaptext/gaptexttask.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>

#include "exercises/fakehost.h"
#include "exercises/instructionpanel.h"
#include "platform/coursekeyboard.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;
using testutil::typeKeys;

namespace {

// The line breaks at the end must not reach the panel, whose height is reckoned for two lines.
const QString kTask = QStringLiteral("Үгэнүүдые гүйсэдхэгты.\r\nҮсэгүүдые табигты.\r\n\r\n");
const QString kLetters = QStringLiteral("*дэр бүри би *ургуулида\r\n\r\n");
const QString kLettersKey = QStringLiteral("Үдэр бүри би һургуулида");

QTextCharFormat formatAt(QTextEdit* edit, int position) {
    QTextCursor cursor(edit->document());
    // At the start of a block Qt reports the format of the character after the cursor instead, so
    // asking for a line break would describe the next line.
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat();
}

// Both signs are required: bold text in another colour, or the colour without bold, is not a mark.
bool shownAsMark(QTextEdit* edit, int position) {
    const QTextCharFormat format = formatAt(edit, position);
    return format.fontWeight() == QFont::Bold && format.foreground().color() == markColour();
}

class GapTextTest : public ::testing::Test {
  protected:
    // The bypass is shared by the whole process. It is set before and after each test, so a test
    // that turns it off cannot affect the next one, even when it stops early at a failed ASSERT.
    void SetUp() override { CourseKeyboard::setBypass(true); }
    void TearDown() override { CourseKeyboard::setBypass(true); }

    void build(const QString& vars, const QString& key, int score) {
        task_.Build(exerciseRecord(2, kTask, vars, key, score));
    }
    // Ask again after each Build or Release and do not keep the pointer: Release leaves no editor
    // behind.
    AnswerEdit* edit() const { return task_.answerEditor(); }
    QTextEdit* panel() const { return host_.instructionPanel(); }
    // The key goes through Qt's event handling, so filters and the editor's own key handling take
    // part, which a direct call would skip.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(edit(), key, modifiers);
    }

    // The order matters: the task is built with a reference to the host, so the host must be made
    // first and destroyed last.
    FakeHost host_;
    GapTextTask task_{host_};
};

TEST_F(GapTextTest, BuildLaysOutTheBoldInstructionAndTheGappedText) {
    build(kLetters, kLettersKey, 2);
    ASSERT_NE(edit(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->isReadOnly());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->toPlainText(), QStringLiteral("Үгэнүүдые гүйсэдхэгты.\nҮсэгүүдые табигты."));
    const int panelHeight = InstructionText::panelHeight(16, 2);
    EXPECT_EQ(panel()->geometry(), QRect(70, 110, 660, panelHeight));
    for (int i = 0; i < panel()->toPlainText().size(); ++i) {
        if (panel()->toPlainText()[i] == QLatin1Char('\n')) continue;
        EXPECT_EQ(formatAt(panel(), i).fontWeight(), QFont::Bold) << i;
        EXPECT_TRUE(formatAt(panel(), i).fontItalic()) << i;
    }

    EXPECT_TRUE(edit()->isVisible());
    EXPECT_FALSE(edit()->isReadOnly());  // the course keyboard translates only writable inputs
    // The editor starts where the panel ends and fills the rest down to 500: its top is 110 +
    // panelHeight and its height 500 - top, so a taller instruction makes it shorter.
    const int top = 110 + panelHeight;
    EXPECT_EQ(edit()->geometry(), QRect(70, top, 660, 500 - top));
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("*дэр бүри би *ургуулида"));
    EXPECT_TRUE(shownAsMark(edit(), 0));
    EXPECT_TRUE(shownAsMark(edit(), 13));
    EXPECT_FALSE(shownAsMark(edit(), 1));
    EXPECT_EQ(formatAt(edit(), 5).foreground().color(), QColor(Qt::black));
    EXPECT_EQ(edit()->caret(), 0);  // at the first gap
    EXPECT_TRUE(host_.messages.isEmpty());
}

TEST_F(GapTextTest, TypingFillsTheGapsAndSpaceJumpsBetweenThem) {
    build(kLetters, kLettersKey, 2);
    typeKeys(edit(), QStringLiteral("Ү"));
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("Үдэр бүри би *ургуулида"));
    // The space is not typed; it moves the caret from 1, behind the first letter, to the second
    // gap at 13.
    typeKeys(edit(), QStringLiteral(" "));
    EXPECT_EQ(edit()->caret(), 13);
    typeKeys(edit(), QStringLiteral("һ"));
    EXPECT_EQ(edit()->toPlainText(), kLettersKey);
    EXPECT_TRUE(shownAsMark(edit(), 0));
    EXPECT_TRUE(shownAsMark(edit(), 13));
    typeKeys(edit(), QStringLiteral(" "));
    EXPECT_EQ(edit()->caret(), 0);  // from the last gap back to the first
}

TEST_F(GapTextTest, SecondLetterWidensTheGapAndBackspaceTakesItBack) {
    build(kLetters, kLettersKey, 2);
    typeKeys(edit(), QStringLiteral("ҮҮ"));
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("ҮҮдэр бүри би *ургуулида"));
    // The second letter widened the first gap to {0, 2} and pushed the star from 13 to 14.
    EXPECT_EQ(task_.gaps()[1].start, 14);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("дэр бүри би *ургуулида"));
    press(Qt::Key_Backspace);  // the gap is empty: nothing before it may go
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("дэр бүри би *ургуулида"));
    typeKeys(edit(), QStringLiteral("Ү"));  // an emptied gap still takes typing
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("Үдэр бүри би *ургуулида"));
}

TEST_F(GapTextTest, NothingOutsideTheGapsCanBeChanged) {
    build(kLetters, kLettersKey, 2);
    const QString before = edit()->toPlainText();
    // Offset 6 lies inside the fixed word "бүри". The keys below and the paste are different ways
    // by which a text edit changes its text, and each of them has to be stopped.
    edit()->setCaret(6);
    typeKeys(edit(), QStringLiteral("жx1"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Delete);
    press(Qt::Key_Return);
    press(Qt::Key_Tab);
    press(Qt::Key_Z, Qt::ControlModifier);
    edit()->paste();
    EXPECT_EQ(edit()->toPlainText(), before);

    // Enter inserts nothing inside a gap either.
    edit()->setCaret(0);
    press(Qt::Key_Return);
    EXPECT_EQ(edit()->toPlainText(), before);

    // A selection over fixed text is never typed over.
    QTextCursor selection = edit()->textCursor();
    // The selection starts at the end of the first gap and runs over fixed text up to 9; replacing
    // it would remove words that the pupil may not touch.
    selection.setPosition(1);
    selection.setPosition(9, QTextCursor::KeepAnchor);
    edit()->setTextCursor(selection);
    typeKeys(edit(), QStringLiteral("а"));
    press(Qt::Key_Delete);
    EXPECT_EQ(edit()->toPlainText(), before);
}

TEST_F(GapTextTest, ArrowsMoveTheCaretAsUsual) {
    build(kLetters, kLettersKey, 2);
    press(Qt::Key_End);
    // A star takes the place of one letter, so the text with gaps is as long as its key.
    EXPECT_EQ(edit()->caret(), kLettersKey.size());
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    EXPECT_EQ(edit()->caret(), 1);
}

TEST_F(GapTextTest, ClickingIntoAGapPutsTheCaretThere) {
    build(kLetters, kLettersKey, 2);
    QTextCursor atStar(edit()->document());
    atStar.setPosition(13);
    // The cursor rectangle lies at the left edge of the star, and two pixels to the right of it is
    // on the star. Whether the click puts the caret at 13 or 14 does not matter, since typing
    // replaces the star from both sides.
    const QRect star = edit()->cursorRect(atStar);
    QTest::mouseClick(edit()->viewport(), Qt::LeftButton, {}, star.center() + QPoint(2, 0));
    EXPECT_FALSE(edit()->textCursor().hasSelection());
    typeKeys(edit(), QStringLiteral("һ"));
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("*дэр бүри би һургуулида"));
}

TEST_F(GapTextTest, TheCourseKeyboardTranslatesBeforeTheGapTakesTheKeys) {
    CourseKeyboard::install();
    // Only here is the translation live. If the gap took the keys first, it would hold the Latin
    // characters and the answer could not be right.
    CourseKeyboard::setBypass(false);
    build(QStringLiteral("Би ... ошоноб."), QStringLiteral("Би гэр ошоноб."), 1);
    QTest::keyClicks(edit(), QStringLiteral("u'h"));  // г э р on the Russian layout
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("Би гэр ошоноб."));
    EXPECT_EQ(task_.GetScore(), 5);
}

TEST_F(GapTextTest, WordGapsTakeWholeWords) {
    build(QStringLiteral("Би ... ошоноб, ... эдинэ."),
          QStringLiteral("Би гэртээ ошоноб, хилээмэн эдинэ."), 2);
    EXPECT_EQ(edit()->caret(), 3);
    // The space between the words is the jump to the second gap, not a character of the answer.
    typeKeys(edit(), QStringLiteral("гэртээ хилээмэн"));
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("Би гэртээ ошоноб, хилээмэн эдинэ."));
    // These are the first and last letters of the two answers, at 3 to 8 and 18 to 25, so the mark
    // format must cover the whole typed word. Offset 10 begins the fixed word after the first gap.
    for (int i : {3, 8, 18, 25})
        EXPECT_TRUE(shownAsMark(edit(), i)) << i;
    EXPECT_FALSE(shownAsMark(edit(), 10));
    EXPECT_EQ(task_.GetScore(), 5);
}

TEST_F(GapTextTest, RightAnswerGradesFiveAndShowsBothPanes) {
    build(kLetters, kLettersKey, 2);
    typeKeys(edit(), QStringLiteral("Ү һ"));
    // GetScore returns the grade and also shows the result, so one call must leave exactly one
    // entry at the host.
    EXPECT_EQ(task_.GetScore(), 5);
    ASSERT_EQ(host_.results.size(), 1);
    const FakeHost::Result& shown = host_.results.first();
    EXPECT_EQ(shown.grade, 5);
    EXPECT_EQ(shown.pupil.plainText(), kLettersKey);
    EXPECT_EQ(shown.key.plainText(), kLettersKey);
    EXPECT_TRUE(shown.pupil.textsIn(RunStyle::Wrong).isEmpty());
}

TEST_F(GapTextTest, CapitalAndSmallCyrillicLettersCompareEqual) {
    build(kLetters, kLettersKey, 2);
    // Both letters have the opposite case to the key.
    typeKeys(edit(), QStringLiteral("ү Һ"));
    EXPECT_EQ(task_.GetScore(), 5);
}

struct GradeCase {
    const char* name;
    QString letters;  // one per gap; '_' leaves the gap as it is
    int grade;
    QList<QString> red;
};

class GapTextGrades : public GapTextTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(GapTextGrades, WrongWordsLowerTheGradeAndTurnRed) {
    const GradeCase& c = GetParam();
    build(QStringLiteral("*ара *ала *ура *ана"), QStringLiteral("бара гала нура хана"), 4);
    for (QChar letter : c.letters) {
        // For '_' only the space below is sent, which steps over the gap and leaves its star. The
        // space after the last letter wraps to the first gap and changes nothing.
        if (letter != QLatin1Char('_')) typeKeys(edit(), QString(letter));
        typeKeys(edit(), QStringLiteral(" "));
    }
    EXPECT_EQ(task_.GetScore(), c.grade);
    ASSERT_EQ(host_.results.size(), 1);
    EXPECT_EQ(host_.results.first().grade, c.grade);
    EXPECT_EQ(host_.results.first().pupil.textsIn(RunStyle::Wrong), c.red);
}

// Four words against 4 points: one error gives 4, two give 3 and four give 2. A gap left open
// costs as much as a wrong letter, and its word is shown red with the star. The case names become
// parts of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Ratio, GapTextGrades,
    ::testing::Values(GradeCase{"AllRight", QStringLiteral("бгнх"), 5, {}},
                      GradeCase{"OneWrong", QStringLiteral("вгнх"), 4, {QStringLiteral("вара")}},
                      GradeCase{"TwoWrong",
                                QStringLiteral("бвнв"),
                                3,
                                {QStringLiteral("вала"), QStringLiteral("вана")}},
                      GradeCase{"OneLeftOpen", QStringLiteral("бг_х"), 4, {QStringLiteral("*ура")}},
                      GradeCase{"AllWrong",
                                QStringLiteral("аааа"),
                                2,
                                {QStringLiteral("аара"), QStringLiteral("аала"),
                                 QStringLiteral("аура"), QStringLiteral("аана")}}),
    [](const ::testing::TestParamInfo<GradeCase>& param) { return param.param.name; });

TEST_F(GapTextTest, TrailingSpacesDoNotLowerTheGrade) {
    // The three spaces before the line break must not count as another word of the pupil.
    build(QStringLiteral("Мал *ар   \r\n"), QStringLiteral("Мал бар"), 1);
    typeKeys(edit(), QStringLiteral("б"));
    EXPECT_EQ(task_.GetScore(), 5);
    ASSERT_EQ(host_.results.size(), 1);
    EXPECT_TRUE(host_.results.first().pupil.textsIn(RunStyle::Wrong).isEmpty());
}

TEST_F(GapTextTest, AGapEmptiedAtTheEndOfTheTextIsStillAnError) {
    build(QStringLiteral("Би ..."), QStringLiteral("Би гэртээ"), 1);
    // One Delete for each of the three stops leaves a gap of width 0 at the end, where the key has
    // a word and the text has none. Surplus key words are otherwise not compared, so the error has
    // to come from the gap itself; the pupil's pane then shows the missing word.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Delete);
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("Би "));
    EXPECT_EQ(task_.GetScore(), 2);
    ASSERT_EQ(host_.results.size(), 1);
    EXPECT_EQ(host_.results.first().pupil.textsIn(RunStyle::Missing),
              QList<QString>{QStringLiteral("гэртээ")});
}

TEST_F(GapTextTest, MixedGapMarksAreRefusedAndShowNoEditor) {
    build(QStringLiteral("*эр ... би"), QStringLiteral("гэр ошоно би"), 2);
    EXPECT_EQ(host_.messages, QStringList{QStringLiteral("Неизвестный тип упражнения")});
    ASSERT_NE(edit(), nullptr);
    // The editor exists but stays hidden, and ShowAll must not bring it up for a task that was
    // refused.
    EXPECT_FALSE(edit()->isVisible());
    task_.HideAll();
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_FALSE(edit()->isVisible());
}

TEST_F(GapTextTest, UnreadableFieldsAreReportedAndTheExerciseGoesOn) {
    ExerciseRecord record = exerciseRecord(2, kTask, kLetters, kLettersKey, 0);
    record.unreadable = {QStringLiteral("Task"), QStringLiteral("Vars"), QStringLiteral("Score")};
    record.Task.clear();
    record.Vars.clear();
    task_.Build(record);
    // Build reports two messages for three unreadable fields; the one for the score waits until
    // GetScore needs it. There the score of 0 also makes the estimate fail, so the grade is 2. The
    // texts are compared letter for letter and differ between the two calls.
    EXPECT_EQ(host_.messages, QStringList(2, QStringLiteral("DataBase not accesable")));
    host_.messages.clear();
    EXPECT_EQ(task_.GetScore(), 2);
    EXPECT_EQ(host_.messages, (QStringList{QStringLiteral("Database not accessable"),
                                           QStringLiteral("Error in calculate estimate")}));
}

TEST_F(GapTextTest, ReleaseLeavesThePanelNeutralAndTheCanvasAsItWas) {
    // The list is compared as a whole, so Release must remove each widget that Build added and
    // leave the host's own in their order.
    const QList<QWidget*> before = host_.canvasWidgets();
    build(kLetters, kLettersKey, 2);
    typeKeys(edit(), QStringLiteral("Ү"));
    task_.GetScore();
    task_.Release();
    EXPECT_EQ(host_.canvasWidgets(), before);
    EXPECT_EQ(task_.answerEditor(), nullptr);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The panel belongs to the host and outlives the task. Clearing its text is not enough: a bold
    // or italic format left in the cursor would pass to the next text put into it.
    EXPECT_NE(panel()->currentCharFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(panel()->currentCharFormat().fontItalic());
    EXPECT_EQ(panel()->currentCharFormat().foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(panel()->font().bold());

    // The next Build starts from scratch.
    build(kLetters, kLettersKey, 2);
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("*дэр бүри би *ургуулида"));
    // The letter typed before Release must leave nothing behind: the star is back and the second
    // gap is at 13 again.
    EXPECT_EQ(task_.gaps()[1].start, 13);
    task_.Release();
    EXPECT_EQ(host_.canvasWidgets(), before);
}

TEST_F(GapTextTest, HideAllAndShowAllHideAndShowEveryControl) {
    build(kLetters, kLettersKey, 2);
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(edit()->isVisible());
    // Unlike after a refused text, the editor comes back here, because Build accepted the task.
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(edit()->isVisible());
}

}  // namespace
