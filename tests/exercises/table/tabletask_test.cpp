/*
 * Drives the table exercise through real widgets in a FakeHost, which collects the messages and
 * results the task sends. Build lays out the instruction panel and, below it, a grid whose first
 * row and column hold headers and labels. Answers enter the grid as items or through an open cell
 * editor, and GetScore turns them into a grade, normally handing a result to the host. Release
 * then frees the grid but only empties the panel, which belongs to the host and serves the next
 * exercise.
 */
#include "exercises/table/tabletask.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "exercises/fakehost.h"
#include "exercises/instructionpanel.h"
#include "exercises/tasks.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;

namespace {

const QString kTask = QStringLiteral("Хүснэгтэ дүүргэхэ*1.&Падежэй хэлбэри бэшэхэ*2.\r\n\r\n");
const QString kVars = QStringLiteral("#гэр\r\n# ном\r\n&Түрэлгэ\r\n&Хамта\r\n");
const QString kKey = QStringLiteral("1)гэрэй;2)гэртэй;3)номой;4)номтой;");

// The host is declared before the task because the task is constructed with it; members are
// destroyed in reverse order, so the task goes while its host still exists.
class TableTest : public ::testing::Test {
  protected:
    void build(const QString& key = kKey, int score = 4) {
        task_.Build(exerciseRecord(3, kTask, kVars, key, score));
    }
    // The grid takes ownership of the new item and deletes the one it replaces. Row 0 and column 0
    // are labels, so answers start at (1, 1).
    void fill(int row, int column, const QString& text) {
        task_.grid()->setItem(row, column, new QTableWidgetItem(text));
    }
    QTextEdit* panel() const { return host_.instructionPanel(); }

    FakeHost host_;
    TableTask task_{host_};
};

}  // namespace

TEST_F(TableTest, BuildShowsTheFixedLabelsAndHeadersBelowThePanel) {
    build();
    QTableWidget* grid = task_.grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(panel()->isVisible());
    // The marks * and & and the trailing line breaks of the task text are not shown.
    EXPECT_EQ(panel()->toPlainText(), "Хүснэгтэ дүүргэхэ1.Падежэй хэлбэри бэшэхэ2.");
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    const int panelHeight = panel()->height();
    EXPECT_EQ(panel()->geometry().topLeft(), QPoint(70, 100));
    EXPECT_LE(panelHeight, 150);
    // The grid takes the height the panel leaves, so its lower edge stays at 510. A panel 60 high,
    // for example, puts the grid at 170 with height 340.
    EXPECT_EQ(grid->geometry(), QRect(70, 100 + panelHeight + 10, 660, 400 - panelHeight));
    EXPECT_TRUE(grid->isVisible());
    ASSERT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->item(1, 0)->text(), " гэр");
    EXPECT_EQ(grid->item(2, 0)->text(), " ном");
    EXPECT_EQ(grid->item(0, 1)->text().trimmed(), "Түрэлгэ");
    EXPECT_TRUE(grid->item(0, 1)->text().startsWith(' '));  // centred
    // The longest label is four characters with its leading space, which gives 46; the two header
    // columns then get (660 - 46 - 20) / 2 = 297 each.
    EXPECT_EQ(grid->columnWidth(0), 9 * 4 + 10);
    EXPECT_EQ(grid->columnWidth(1), (660 - 46 - 20) / 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(grid->item(0, i)->flags() & Qt::ItemIsEditable) << i;
        EXPECT_FALSE(grid->item(i, 0)->flags() & Qt::ItemIsEditable) << i;
    }
    EXPECT_TRUE(host_.messages.isEmpty());
}

TEST_F(TableTest, TypedCellsAreGradedAndMarked) {
    build();
    QTableWidget* grid = task_.grid();
    // An item must exist in the cell before editItem can open an editor on it.
    fill(1, 1, QString());
    grid->setCurrentCell(1, 1);
    grid->editItem(grid->item(1, 1));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The typed word is still in the line editor and not yet in the item, so GetScore has to take
    // it over before it reads the cells. Otherwise cell (1, 1) would count as empty.
    testutil::typeKeys(editor, QStringLiteral("ГЭРЭЙ"));  // still open when checked
    fill(1, 2, "гэртэй");
    fill(2, 1, "номой");
    EXPECT_EQ(task_.GetScore(), 4);  // 3 of 4 right: the empty cell is wrong
    ASSERT_EQ(host_.results.size(), 1);
    const FakeHost::Result& result = host_.results.first();
    EXPECT_EQ(result.pupil.plainText(), "1. ГЭРЭЙ, гэртэй\n2. номой, --");
    EXPECT_EQ(result.pupil.textsIn(RunStyle::Wrong), QList<QString>({"--"}));
    EXPECT_EQ(result.key.plainText(), "1. гэрэй, гэртэй\n2. номой, номтой");
}

// A broken key stops before any result is handed over: the host gets the message and the caller
// gets 1.
TEST_F(TableTest, AMissingKeyEntryGivesOneWithoutTheDialog) {
    build(QStringLiteral("1)гэрэй;2)гэртэй;3)номой;"));
    EXPECT_EQ(task_.GetScore(), 1);
    EXPECT_TRUE(host_.results.isEmpty());
    EXPECT_EQ(host_.messages, QStringList({"Error in database"}));
}

// Unlike a missing key entry, a failed estimate still hands over the result besides its message.
TEST_F(TableTest, NoPointsSaysTheEstimateFailed) {
    build(kKey, 0);
    EXPECT_EQ(task_.GetScore(), 2);
    EXPECT_EQ(host_.messages, QStringList({"Error in calculate estimate"}));
    EXPECT_EQ(host_.results.size(), 1);
}

// The pupil types into the highlighted first cell straight away, or clicks it
// and types at once: neither may wait for a double-click interval.
TEST_F(TableTest, TheCurrentCellTakesKeysAtOnce) {
    build();
    QTableWidget* grid = task_.grid();
    // Asking the window for its focus widget works even when the test window is not the active
    // one.
    EXPECT_EQ(grid->window()->focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    const QPoint firstCell = grid->visualRect(grid->model()->index(1, 1)).center();
    // A single click must open the editor. The search below finds it at once because item editors
    // are children of the viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, firstCell);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("gerei"));
    // Moving to another cell closes the editor and commits its text to the item, which is read
    // next.
    grid->setCurrentCell(2, 2);
    EXPECT_EQ(grid->item(1, 1)->text(), "gerei");
}

TEST_F(TableTest, HideAndShowCoverPanelAndGrid) {
    build();
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(task_.grid()->isVisible());
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(task_.grid()->isVisible());
}

TEST_F(TableTest, ReleaseFreesTheGridAndLeavesThePanelNeutral) {
    build();
    // QPointer turns null when the widget is destroyed, so this tells a deleted grid from one that
    // was merely hidden or forgotten.
    QPointer<QTableWidget> grid = task_.grid();
    task_.Release();
    EXPECT_TRUE(grid.isNull());
    EXPECT_EQ(task_.grid(), nullptr);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Bold or italic left in the current format would carry over into the text the next exercise
    // puts in the shared panel.
    EXPECT_EQ(panel()->currentCharFormat().fontWeight(), QFont::Normal);
    EXPECT_FALSE(panel()->currentCharFormat().fontItalic());
    EXPECT_EQ(host_.canvasWidgets(), QList<QWidget*>({panel()}));
    build();  // a second exercise starts from scratch
    EXPECT_EQ(task_.grid()->rowCount(), 3);
}

// The object returned by makeTask lives until the end of the statement, long enough for the cast.
TEST(TableTaskFactory, TheCourseWindowGetsThisTypeFor3) {
    FakeHost host;
    EXPECT_NE(dynamic_cast<TableTask*>(makeTask(3, host).get()), nullptr);
}
