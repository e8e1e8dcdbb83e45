/*
 * Drives the tick-list exercise on real widgets in a FakeHost. Build fills the instruction panel
 * and a scroll box below it, holding for each statement a tick box and a text field that acts as a
 * larger click target. GetScore gathers the ticked numbers, compares them with the key and hands
 * the result to the host, leaving the ticks in place so that it can be called again. Release frees
 * the list, after which the same task can be built anew.
 */
#include "exercises/ticklist/ticklisttask.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTextEdit>

#include "exercises/fakehost.h"
#include "exercises/tasks.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;

namespace {

const QString kTask = QStringLiteral("Зүб хэлэлгэнүүдые тэмдэглэхэ.&Буряад үсэгүүдэй тухай.");
const QString kVars = QStringLiteral(
    "1)Буряад алфавит ү, һ, ө үсэгүүдтэй.#\r\n2)Һ үсэг эгшэг абяан тэмдэглэнэ.#\r\n"
    "3)Ү ба ө — зөөлэн эгшэгүүд.#\r\n4)Буряад алфавит 30 үсэгтэй.#");

class TickListTest : public ::testing::Test {
  protected:
    // The score in the record is 0, yet grade 5 can be reached: this exercise is graded without
    // points.
    void build(const QString& key = QStringLiteral("1,3")) {
        task_.Build(exerciseRecord(9, kTask, kVars, key, 0));
    }
    // Statements are counted from 1. The event goes straight to the viewport, where a text edit
    // receives its mouse input, and no release follows, so the toggle must happen on the press
    // itself.
    void press(int k) {
        QWidget* viewport = task_.statement(k)->viewport();
        const QPoint point(10, 5);
        QMouseEvent event(QEvent::MouseButtonPress, point, viewport->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    QTextEdit* panel() const { return host_.instructionPanel(); }

    FakeHost host_;
    TickListTask task_{host_};
};

}  // namespace

TEST_F(TickListTest, MakeTaskGivesTheTickListForType9) {
    EXPECT_NE(dynamic_cast<TickListTask*>(makeTask(9, host_).get()), nullptr);
}

TEST_F(TickListTest, BuildListsNumberedStatementsWithTickBoxesBelowThePanel) {
    build();
    EXPECT_EQ(panel()->toPlainText(), "Зүб хэлэлгэнүүдые тэмдэглэхэ.Буряад үсэгүүдэй тухай.");
    EXPECT_EQ(panel()->geometry().top(), 110);
    ASSERT_EQ(task_.statementCount(), 4);
    EXPECT_EQ(task_.statement(1)->toPlainText(), "1. Буряад алфавит ү, һ, ө үсэгүүдтэй.");
    EXPECT_EQ(task_.statement(4)->toPlainText(), "4. Буряад алфавит 30 үсэгтэй.");
    QScrollArea* box = task_.scrollBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // QRect::bottom() is top + height - 1, hence the + 1 before the gap of 10. A panel 60 high at
    // 110 has bottom 169, so the box starts at 180 and is 310 high, ending at 490.
    EXPECT_EQ(box->geometry(), QRect(70, panel()->geometry().bottom() + 1 + 10, 660,
                                     490 - (panel()->geometry().bottom() + 1 + 10)));
    EXPECT_EQ(task_.tickBox(1)->geometry(), QRect(30, 5, 14, 14));
    for (int k = 1; k <= 4; ++k) {
        const QRect memo = task_.statement(k)->geometry();
        EXPECT_EQ(memo.left(), 50);
        EXPECT_EQ(memo.width(), 600);
        // Each text starts 2 above its box. With the first box at 5, the first text is at 3; if it
        // is 20 high, the second box goes to 25 and the second text to 23, exactly where the first
        // one ends.
        EXPECT_EQ(memo.top(), task_.tickBox(k)->geometry().top() - 2);
        EXPECT_EQ(memo.height() % 20, 0);
        if (k > 1) {
            const QRect previous = task_.statement(k - 1)->geometry();
            EXPECT_EQ(task_.tickBox(k)->geometry().top(), previous.top() + previous.height() + 2);
        }
        EXPECT_FALSE(task_.tickBox(k)->isChecked());
    }
}

TEST_F(TickListTest, PressOnStatementTogglesItsBox) {
    build();
    press(2);
    EXPECT_TRUE(task_.tickBox(2)->isChecked());
    EXPECT_FALSE(task_.tickBox(1)->isChecked());
    press(2);
    EXPECT_FALSE(task_.tickBox(2)->isChecked());
}

// One tick is made through the text and one through the box, in falling order. Both ways must
// count equally and the answer must still read "1,3".
TEST_F(TickListTest, TickedInAnyOrderGradesFiveAgainstTheKey) {
    build();
    press(3);
    task_.tickBox(1)->click();
    EXPECT_EQ(task_.GetScore(), 5);
    ASSERT_EQ(host_.results.size(), 1);
    EXPECT_EQ(host_.results[0].pupil.plainText(), "1,3");
    EXPECT_EQ(host_.results[0].key.plainText(), "1,3");
    EXPECT_EQ(host_.results[0].grade, 5);
}

// The first check runs with nothing ticked and gives an empty answer. The second follows without a
// rebuild and adds its own result, so both can be examined.
TEST_F(TickListTest, WrongOrEmptyTicksGradeTwo) {
    build();
    EXPECT_EQ(task_.GetScore(), 2);
    press(1);
    press(4);
    EXPECT_EQ(task_.GetScore(), 2);
    ASSERT_EQ(host_.results.size(), 2);
    EXPECT_EQ(host_.results[0].pupil.plainText(), "");
    EXPECT_EQ(host_.results[1].pupil.plainText(), "1,4");
}

TEST_F(TickListTest, HideAllAndShowAllHideAndShowPanelAndList) {
    build();
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(task_.scrollBox()->isVisible());
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(task_.scrollBox()->isVisible());
}

TEST_F(TickListTest, ReleaseFreesTheListAndEmptiesThePanel) {
    build();
    // The count may drop by one only: the scroll box takes its statements and tick boxes with it,
    // while the panel stays on the canvas.
    const int before = int(host_.canvasWidgets().size());
    task_.Release();
    EXPECT_EQ(task_.scrollBox(), nullptr);
    EXPECT_EQ(task_.statementCount(), 0);
    // After Release, asking for a tick box by number must yield null, not a stale pointer.
    EXPECT_EQ(task_.tickBox(1), nullptr);
    EXPECT_EQ(int(host_.canvasWidgets().size()), before - 1);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(TickListTest, RebuildStartsFromScratch) {
    build();
    press(1);
    task_.Release();
    build(QStringLiteral("2"));
    EXPECT_EQ(task_.statementCount(), 4);
    EXPECT_FALSE(task_.tickBox(1)->isChecked());
    press(2);
    EXPECT_EQ(task_.GetScore(), 5);
    // A leftover list from the first build would show up here as a second scroll area.
    EXPECT_EQ(host_.canvas()->findChildren<QScrollArea*>().size(), 1);
}

// A field listed as unreadable is reported to the host but does not stop Build: the statements
// come from another field and are still listed.
TEST_F(TickListTest, UnreadableTaskSaysSoAndGoesOn) {
    ExerciseRecord record = exerciseRecord(9, QString(), kVars, QStringLiteral("1"), 0);
    record.unreadable = QStringList{QStringLiteral("Task")};
    task_.Build(record);
    EXPECT_EQ(host_.messages, QStringList{QStringLiteral("Database not accessable")});
    EXPECT_EQ(task_.statementCount(), 4);
}
