/*
 * Builds a word-sorting exercise on a fake host and checks what the pupil sees, what is stored and
 * how it is graded. A stretch of text becomes a selection, through mouse events on the panel or
 * through selectRange. The newest or last clicked selection is the current one, and a category
 * button writes its number into it. GetScore grades the selections against the key and hands two
 * panes to the host, where the tests read them. Build comes first, since it fills the panel and
 * makes the list and buttons that the other steps use.
 */
#include "exercises/classified/classifiedtask.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTextCursor>

#include "exercises/fakehost.h"
#include "exercises/instructionpanel.h"
#include "exercises/tasks.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;

namespace {

// The & does not reach the panel. It marks where selectable text starts, so the first sentence is
// instruction and cannot be picked.
const QString kTask =
    QStringLiteral("Үгэнүүдые нэрэ ба үйлэ үгэдэ хубааха.\r\n&Нохой гүйнэ. Нохой хусана.\r\n");
const QString kVars = QStringLiteral("#Нэрэ үгэ\r\n#Үйлэ үгэ\r\n");
// The number after * tells equal words apart: Нохой*1 is the first Нохой in the text and Нохой*2
// the second. The groups follow the order of the captions in kVars, so words under #а belong to
// button 1.
const QString kKey =
    QStringLiteral("#а\r\n&Нохой*1\r\n&Нохой*2\r\n#б\r\n&гүйнэ*1\r\n&хусана*1\r\n");

class ClassifiedTest : public ::testing::Test {
  protected:
    void build() { task_.Build(exerciseRecord(8, kTask, kVars, kKey, 0)); }
    QTextEdit* panel() const { return host_.instructionPanel(); }
    int at(const QString& part, int from = 0) const {
        return int(panel()->toPlainText().indexOf(part, from));
    }
    // The end position passed to selectRange is inclusive, hence the -1: a five-letter word at 40
    // gives 40 to 44. Pass from to reach a later occurrence of a repeated word.
    void select(const QString& part, int from = 0) {
        const int start = at(part, from);
        task_.selectRange(start, start + int(part.size()) - 1);
    }
    // Takes the middle between the cursor positions before and after the character, so rounding
    // cannot land on a neighbour. Both positions must be on the same line.
    QPoint pointAt(int position) const {
        QTextCursor cursor(panel()->document());
        cursor.setPosition(position);
        const QRect before = panel()->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect after = panel()->cursorRect(cursor);
        return QPoint((before.left() + after.left()) / 2, before.center().y());
    }
    // A QTextEdit gets its mouse events through its viewport, so the event goes there and the
    // point is in viewport coordinates.
    void send(QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
        QWidget* viewport = panel()->viewport();
        QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // The release carries NoButton because Qt's button state describes the moment after the event,
    // when the left button is already up.
    void drag(int from, int to) {
        send(QEvent::MouseButtonPress, pointAt(from), Qt::LeftButton);
        send(QEvent::MouseMove, pointAt(to), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, pointAt(to), Qt::NoButton);
    }
    // Counts from 1 so that the result can be compared with a selection's category; 0 means that
    // no button is checked, as for an unclassified word.
    int checkedButton() const {
        const QList<QRadioButton*> buttons = task_.categoryButtons();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) return i + 1;
        return 0;
    }
    QList<int> categories() const {
        QList<int> result;
        for (const ClassifiedWord& selection : task_.selections())
            result.append(selection.category);
        return result;
    }

    // host_ must be declared before task_: members are destroyed in reverse order, so the host
    // outlives the task that was given a reference to it.
    FakeHost host_;
    ClassifiedTask task_{host_};
};

}  // namespace

TEST_F(ClassifiedTest, BuildShowsTheTextTheListAndDisabledCategoryButtons) {
    build();
    EXPECT_EQ(panel()->toPlainText(),
              "Үгэнүүдые нэрэ ба үйлэ үгэдэ хубааха.\nНохой гүйнэ. Нохой хусана.");
    EXPECT_EQ(task_.selectableStart(), at("Нохой"));
    const int bottom = 100 + panel()->height();
    ASSERT_NE(task_.selectionList(), nullptr);
    // The list starts 10 below the panel and ends at y = 500 whatever the panel's height. It spans
    // x 70 to 395, and the buttons begin 10 further right at 405.
    EXPECT_EQ(task_.selectionList()->geometry(), QRect(70, bottom + 10, 325, 500 - bottom - 10));
    const QList<QRadioButton*> buttons = task_.categoryButtons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Нэрэ үгэ");
    EXPECT_EQ(buttons[1]->text(), "Үйлэ үгэ");
    EXPECT_EQ(buttons[1]->geometry(), QRect(405, bottom + 30, 335, 20));
    for (QRadioButton* button : buttons) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(button->isVisible());
    }
    task_.chooseCategory(1);  // disabled: nothing to classify yet
    EXPECT_EQ(checkedButton(), 0);
}

TEST_F(ClassifiedTest, DraggingSelectsAndTheButtonsClassifyTheCurrentSelection) {
    build();
    // The drag covers just two letters inside the word, yet the stored selection is the whole of
    // гүйнэ: a drag is widened to word limits.
    drag(at("гүйнэ") + 2, at("гүйнэ") + 3);
    drag(at("гэдэ") + 1, at("хубааха") + 2);  // in the instruction: nothing
    ASSERT_EQ(task_.selections().size(), 1);
    EXPECT_EQ(task_.selections()[0].word, (WordInf{"гүйнэ", at("гүйнэ"), 1}));
    EXPECT_TRUE(task_.categoryButtons()[0]->isEnabled());
    EXPECT_EQ(checkedButton(), 0);
    task_.categoryButtons()[1]->click();
    EXPECT_EQ(categories(), QList<int>({2}));
    EXPECT_EQ(checkedButton(), 2);
    // Searching from гүйнэ onwards finds the second Нохой, not the one that opens the sentence.
    select("Нохой", at("гүйнэ"));  // a new selection starts unclassified
    EXPECT_EQ(checkedButton(), 0);
    task_.clickItem(0);
    EXPECT_EQ(checkedButton(), 2);
    EXPECT_EQ(task_.selectionList()->currentRow(), 0);
}

TEST_F(ClassifiedTest, ClassifyingTheKeyGradesFiveAndAMistakeTwo) {
    build();
    select("Нохой");
    task_.chooseCategory(1);
    select("гүйнэ");
    task_.chooseCategory(2);
    select("Нохой", at("гүйнэ"));
    task_.chooseCategory(1);
    select("хусана");
    task_.chooseCategory(2);
    EXPECT_EQ(task_.GetScore(), 5);
    // Rows keep the order of selection, so row 1 is гүйнэ. Choosing again replaces its category 2
    // with 1.
    task_.clickItem(1);
    task_.chooseCategory(1);  // гүйнэ is not a noun
    EXPECT_EQ(task_.GetScore(), 2);
    ASSERT_EQ(host_.results.size(), 2);
    // One misplaced word shows up twice in the pupil's pane: struck out where the pupil put it,
    // and as missing, indented by three spaces, where the key wants it.
    EXPECT_EQ(host_.results[1].pupil.textsIn(RunStyle::StruckOut), QList<QString>({"гүйнэ"}));
    EXPECT_EQ(host_.results[1].pupil.textsIn(RunStyle::Missing), QList<QString>({"   гүйнэ"}));
}

TEST_F(ClassifiedTest, RemovingASelectionKeepsTheOthersCategories) {
    build();
    select("Нохой");
    task_.chooseCategory(1);
    select("гүйнэ");
    task_.chooseCategory(2);
    select("хусана");
    // Before this the categories are 1, 2 and 0. Taking row 0 out must shift words and categories
    // together, which leaves 2 and 0.
    task_.doubleClickItem(0);
    EXPECT_EQ(task_.selectionList()->count(), 2);
    EXPECT_EQ(categories(), QList<int>({2, 0}));
    // currentSelection counts from 1 while clickItem takes a row from 0. With two selections left,
    // 2 is хусана, still unclassified, so no button is checked.
    EXPECT_EQ(task_.currentSelection(), 2);
    EXPECT_EQ(checkedButton(), 0);
    task_.clickItem(0);
    EXPECT_EQ(checkedButton(), 2);
}

TEST_F(ClassifiedTest, TheThirtyFirstSelectionIsRefusedWithAMessage) {
    QString text = QStringLiteral("Үгэнүүд.\r\n&");
    for (int i = 0; i < 31; ++i)
        text += QStringLiteral("үгэ%1 ").arg(i);
    task_.Build(exerciseRecord(8, text, kVars, kKey, 0));
    // The range includes the space after the word, but the stored text does not: the last accepted
    // one is үгэ29. Numbers 0 to 29 fill the thirty slots and үгэ30 is refused.
    for (int i = 0; i < 31; ++i)
        select(QStringLiteral("үгэ%1 ").arg(i).trimmed() + " ");
    EXPECT_EQ(task_.selections().size(), 30);
    EXPECT_EQ(task_.selectionList()->count(), 30);
    EXPECT_EQ(task_.selections().last().word.text, "үгэ29");
    ASSERT_EQ(host_.messages.size(), 1);
    EXPECT_TRUE(host_.messages.first().contains("30"));
}

TEST_F(ClassifiedTest, HideShowAndRelease) {
    build();
    select("гүйнэ");
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(task_.selectionList()->isVisible());
    for (QRadioButton* button : task_.categoryButtons())
        EXPECT_FALSE(button->isVisible());
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(task_.selectionList()->isVisible());
    for (QRadioButton* button : task_.categoryButtons())
        EXPECT_TRUE(button->isVisible());

    task_.Release();
    EXPECT_TRUE(task_.selections().isEmpty());
    EXPECT_TRUE(task_.categoryButtons().isEmpty());
    EXPECT_EQ(task_.selectionList(), nullptr);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->currentCharFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(panel()->currentCharFormat().foreground().color(), QColor(Qt::black));
    // No event loop runs between Release and this check, so the list and buttons must be gone from
    // the canvas when Release returns; deleteLater alone would leave them here.
    EXPECT_EQ(host_.canvasWidgets(), QList<QWidget*>({panel()}));
    // The panel outlives the task's content. New text and a drag on it show that a released task
    // no longer reacts to the panel's mouse events.
    panel()->setPlainText(kTask);
    drag(1, 5);
    EXPECT_TRUE(task_.selections().isEmpty());
}

TEST_F(ClassifiedTest, UnreadableFieldsAreReported) {
    ExerciseRecord record = exerciseRecord(8, kTask, kVars, kKey, 0);
    record.unreadable = QStringList({"Vars"});
    record.Vars.clear();
    task_.Build(record);
    EXPECT_EQ(host_.messages, QStringList({"Database not accessable"}));
    EXPECT_TRUE(task_.categoryButtons().isEmpty());
    EXPECT_EQ(task_.GetScore(), 2);  // nothing could be classified

    record = exerciseRecord(8, kTask, kVars, QString(), 0);
    record.unreadable = QStringList({"Answear"});
    task_.Build(record);
    // Still the one message from the first Build: an unreadable key is not reported while
    // building, but when GetScore needs it.
    EXPECT_EQ(host_.messages.size(), 1);
    task_.GetScore();
    EXPECT_EQ(host_.messages.last(), "Database not accesable");
}

TEST(ClassifiedTaskFactory, TheCourseWindowGetsThisTypeFor8) {
    FakeHost host;
    EXPECT_NE(dynamic_cast<ClassifiedTask*>(makeTask(8, host).get()), nullptr);
}
