/*
 * Checks the matching exercise on screen, driven by mouse presses on its text boxes. Build fills
 * the instruction panel and puts a box of questions beside a box of options. A press on a question
 * makes it current, and a press on an option toggles it there and updates the option's frame and
 * the question's bracket label. GetScore hands a graded result to the host, and Release takes the
 * boxes down so that Build can run again.
 */
#include "exercises/matching/matchingtask.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTextEdit>

#include "exercises/fakehost.h"
#include "exercises/tasks.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;

namespace {

const QString kTask =
    QStringLiteral("Үгэнүүдые үенүүдэй тоогоор холбохо.&Зүүн талаһаа үгэ шэлэхэ.");
const QString kVars = QStringLiteral(
    "&гэр\r\n&һургуули\r\nолон үетэй\r\n&морин\r\n#Нэгэ үе\r\n#Хоёр үе\r\n#Гурбан үе\r\n");
// In option numbers: question 1 takes option 1, question 2 option 3 and question 3 option 2.
const QString kKey = QStringLiteral("1-а;2-в;\r\n3-б;");

class MatchingTest : public ::testing::Test {
  protected:
    void build() { task_.Build(exerciseRecord(4, kTask, kVars, kKey, 0)); }
    void press(QTextEdit* memo) {
        // A text edit gets its mouse input through its viewport, so the event has to go there and
        // not to the edit itself.
        QWidget* viewport = memo->viewport();
        const QPoint point(10, 5);
        QMouseEvent event(QEvent::MouseButtonPress, point, viewport->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so a test can check the result straight after press returns.
        QApplication::sendEvent(viewport, &event);
    }
    // Both the frame and the background colour must be set, so a half-applied highlight does not
    // count.
    bool highlighted(int q) const {
        return task_.question(q)->frameShape() == QFrame::Box &&
               task_.question(q)->styleSheet().contains("200,240,240");
    }
    bool framed(int j) const { return task_.option(j)->frameShape() == QFrame::Box; }
    QTextEdit* panel() const { return host_.instructionPanel(); }

    // Must be declared before task_, which is built with a reference to it; members are destroyed
    // in reverse order, so the host also outlives the task.
    FakeHost host_;
    MatchingTask task_{host_};
};

}  // namespace

TEST_F(MatchingTest, MakeTaskGivesTheMatchingForType4) {
    EXPECT_NE(dynamic_cast<MatchingTask*>(makeTask(4, host_).get()), nullptr);
}

TEST_F(MatchingTest, BuildPlacesQuestionsAndOptionsSideBySideWithQuestionOneCurrent) {
    build();
    // QRect::bottom() is the last row inside the rectangle, so the edge below it is one more.
    const int panelBottom = panel()->geometry().bottom() + 1;
    EXPECT_EQ(panel()->geometry().top(), 110);
    // Top and height balance out: the box starts at 110 + h + 10 and is 390 - h high, so it ends
    // at 510 whatever the panel height h is.
    EXPECT_EQ(task_.questionBox()->geometry(),
              QRect(70, panelBottom + 10, 320, 390 - panel()->height()));
    EXPECT_EQ(task_.optionBox()->geometry(),
              QRect(410, panelBottom + 10, 320, 390 - panel()->height()));
    EXPECT_TRUE(task_.questionBox()->isVisible());
    EXPECT_TRUE(task_.optionBox()->isVisible());
    EXPECT_EQ(task_.question(2)->toPlainText(), "һургуули\nолон үетэй");
    EXPECT_EQ(task_.option(3)->toPlainText(), "Гурбан үе");
    // Questions and options are numbered from 1, and a number past the last one gives null.
    EXPECT_EQ(task_.question(4), nullptr);
    EXPECT_EQ(task_.option(4), nullptr);
    EXPECT_EQ(task_.question(1)->geometry(), QRect(20, 0, 280, 27));
    // The second line of this question adds 20 to the 27 of a question with one line.
    EXPECT_EQ(task_.question(2)->geometry().height(), 47);
    EXPECT_EQ(task_.option(2)->geometry().top(), task_.option(1)->geometry().bottom() + 1 + 3);
    // The bracket label of question 1 lies between the two questions, so question 2 has to start
    // below it.
    EXPECT_GT(task_.question(2)->geometry().top(), task_.bracketLabel(1)->geometry().bottom());
    EXPECT_EQ(task_.matching().current(), 1);
    EXPECT_TRUE(highlighted(1));
    EXPECT_FALSE(highlighted(2));
}

TEST_F(MatchingTest, OptionsClickedGoToTheCurrentQuestionAndShowInBrackets) {
    build();
    press(task_.question(2));
    EXPECT_TRUE(highlighted(2));
    EXPECT_FALSE(highlighted(1));
    // Pressed in the order 3, 1 to show that the label sorts by option.
    press(task_.option(3));
    press(task_.option(1));
    EXPECT_TRUE(framed(1));
    EXPECT_FALSE(framed(2));
    EXPECT_EQ(task_.bracketLabel(2)->text(), "(а, в)");
    // Question boxes start at 20 and are 280 wide; the label ends at the same right edge, 300.
    EXPECT_EQ(task_.bracketLabel(2)->geometry().right() + 1, 300);
    EXPECT_EQ(task_.bracketLabel(1)->text(), "");
    press(task_.option(1));
    EXPECT_FALSE(framed(1));
    EXPECT_EQ(task_.bracketLabel(2)->text(), "(в)");
}

TEST_F(MatchingTest, PickingAnotherQuestionShowsItsOwnOptions) {
    build();
    press(task_.option(1));
    press(task_.question(3));
    // Frames show the options of the current question only. Question 3 has none yet, so the frame
    // goes, although question 1 keeps its choice.
    EXPECT_FALSE(framed(1));
    press(task_.option(2));
    press(task_.question(1));
    EXPECT_TRUE(framed(1));
    EXPECT_FALSE(framed(2));
}

TEST_F(MatchingTest, TheKeysMatchingGradesFiveAndAnyOtherTwo) {
    build();
    press(task_.option(1));
    press(task_.question(2));
    press(task_.option(3));
    press(task_.question(3));
    press(task_.option(2));
    EXPECT_EQ(task_.GetScore(), 5);
    // Question 3 is still current, so this adds a second letter to its right one. One extra letter
    // is enough for a 2, and only that letter is struck out.
    press(task_.option(1));
    EXPECT_EQ(task_.GetScore(), 2);
    // Each GetScore call reports its own result to the host, and the first one is not changed by
    // the later press.
    ASSERT_EQ(host_.results.size(), 2);
    EXPECT_EQ(host_.results[0].pupil.plainText(), "1-а;\n2-в;\n3-б;\n");
    EXPECT_EQ(host_.results[0].key.plainText(), "1-а;\n2-в;\n3-б;\n");
    EXPECT_EQ(host_.results[1].pupil.textsIn(RunStyle::StruckOut), QList<QString>{"а"});
}

TEST_F(MatchingTest, HideAllAndShowAllCoverPanelAndBothBoxes) {
    build();
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(task_.questionBox()->isVisible());
    EXPECT_FALSE(task_.optionBox()->isVisible());
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(task_.questionBox()->isVisible());
    EXPECT_TRUE(task_.optionBox()->isVisible());
}

TEST_F(MatchingTest, ReleaseFreesBothBoxesAndRebuildStartsFresh) {
    build();
    press(task_.option(2));
    task_.Release();
    EXPECT_EQ(task_.questionBox(), nullptr);
    EXPECT_EQ(task_.optionBox(), nullptr);
    EXPECT_EQ(task_.question(1), nullptr);
    // Release also empties the matching, and 0 means that there is no current question.
    EXPECT_EQ(task_.matching().current(), 0);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    build();
    EXPECT_FALSE(task_.matching().chosen(1, 2));
    // Two boxes after the second Build show that the first two are gone from the canvas. The
    // search does not count the text edits, because they are not derived from QScrollArea.
    EXPECT_EQ(host_.canvas()->findChildren<QScrollArea*>().size(), 2);
}

TEST_F(MatchingTest, UnreadableFieldsSaySoAndGoOn) {
    ExerciseRecord record = exerciseRecord(4, kTask, kVars, QString(), 0);
    // A field listed as unreadable leads to one message, after which the questions are still built
    // from the rest of the record.
    record.unreadable = QStringList{QStringLiteral("Answear")};
    task_.Build(record);
    EXPECT_EQ(host_.messages, QStringList{QStringLiteral("Database not accessable")});
    EXPECT_NE(task_.question(3), nullptr);
}
