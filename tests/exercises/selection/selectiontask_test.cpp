/*
 * Runs the selection exercise in a real text panel supplied by a fake host, selecting either with
 * mouse events sent to the panel or by calling the task directly. Each test builds an exercise
 * first, because word positions are looked up in the panel's text afterwards. Effects are then
 * read back in several places that must agree: the task's selections, the list widget below the
 * panel, the character formats in the text, and the results and messages the host has collected.
 * The last tests cover releasing the task, which has to leave the host's panel as it was for
 * another exercise, and creating it by type number.
 */
#include "exercises/selection/selectiontask.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

#include "exercises/fakehost.h"
#include "exercises/instructionpanel.h"
#include "exercises/tasks.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;

namespace {

const QString kTask = QStringLiteral("Олон удхатай һара гэжэ үгэ шэлэхэ.&\r\n");
const QString kVars = QStringLiteral("Тэнгэридэ һара гараба. Нэгэ һара үнгэрбэ.");
// Occurrences are counted over the whole panel, instruction included. The instruction holds "һара"
// once, so the two in the text are numbers 2 and 3.
const QString kKey = QStringLiteral("#һара*2\r\n#һара*3\r\n");

class SelectionTest : public ::testing::Test {
  protected:
    void build() { task_.Build(exerciseRecord(6, kTask, kVars, kKey, 0)); }
    QTextEdit* panel() const { return host_.instructionPanel(); }
    // Gives -1 when the part is absent. A search meant for the text has to pass a `from` beyond
    // the instruction, which shares words with it.
    int at(const QString& part, int from = 0) const {
        return int(panel()->toPlainText().indexOf(part, from));
    }
    // The middle of the character at `position`, in viewport coordinates.
    QPoint pointAt(int position) const {
        // The caret has no width to aim at, so the point lies halfway between the carets before
        // and after the character. This needs both carets on the same visual line.
        QTextCursor cursor(panel()->document());
        cursor.setPosition(position);
        const QRect before = panel()->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect after = panel()->cursorRect(cursor);
        return QPoint((before.left() + after.left()) / 2, before.center().y());
    }
    // `buttons` is the state after the event, hence none on release. The event goes to the
    // viewport, where a text edit gets its mouse input, and is handled before the call returns.
    void send(QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
        QWidget* viewport = panel()->viewport();
        QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // A drag with the left button from the character at `from` to the one
    // at `to`.
    void drag(int from, int to) {
        send(QEvent::MouseButtonPress, pointAt(from), Qt::LeftButton);
        send(QEvent::MouseMove, pointAt(to), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, pointAt(to), Qt::NoButton);
    }
    // A cursor reports the format of the character before it, so it is placed one past the
    // character asked about.
    QTextCharFormat formatAt(int position) const {
        QTextCursor cursor(panel()->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    // Weight alone would not do, because the instruction is bold as well; underline and colour
    // tell a selection apart.
    bool highlighted(int position) const {
        const QTextCharFormat format = formatAt(position);
        return format.fontWeight() == QFont::Bold && format.fontUnderline() &&
               format.foreground().color() == markColour();
    }
    QStringList listed() const {
        QStringList items;
        for (int i = 0; i < task_.selectionList()->count(); ++i)
            items.append(task_.selectionList()->item(i)->text());
        return items;
    }

    // The host is declared before the task that keeps using it, so it is constructed first and
    // destroyed last.
    FakeHost host_;
    SelectionTask task_{host_};
};

}  // namespace

TEST_F(SelectionTest, BuildShowsInstructionAndTextWithTheListBelow) {
    build();
    EXPECT_EQ(panel()->toPlainText(), "Олон удхатай һара гэжэ үгэ шэлэхэ.\n" + kVars);
    EXPECT_EQ(task_.selectableStart(), at("Тэнгэридэ"));
    EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(0).fontItalic());
    EXPECT_FALSE(formatAt(at("гараба")).fontItalic());
    EXPECT_EQ(panel()->geometry().topLeft(), QPoint(70, 100));
    // The list starts 10 pixels below the panel and fills the space down to 500: a panel 200 high
    // puts it at 310 with a height of 190.
    const int top = 100 + panel()->height() + 10;
    ASSERT_NE(task_.selectionList(), nullptr);
    EXPECT_EQ(task_.selectionList()->geometry(), QRect(70, top, 660, 500 - top));
    EXPECT_TRUE(task_.selectionList()->isVisible());
}

TEST_F(SelectionTest, DragFromMidWordToMidWordSelectsBothWhole) {
    build();
    // Neither end of the drag is on a word boundary, so the whole words in the result come from
    // snapping.
    drag(at("Тэнгэридэ") + 4, at("һара", at("Тэнгэридэ")) + 2);
    ASSERT_EQ(task_.selections().size(), 1);
    const WordInf& selection = task_.selections().first();
    EXPECT_EQ(selection.text, "Тэнгэридэ һара");
    EXPECT_EQ(selection.start, at("Тэнгэридэ"));
    EXPECT_EQ(selection.occurrence, 1);
    EXPECT_EQ(listed(), QStringList({"Тэнгэридэ һара"}));
    EXPECT_TRUE(highlighted(at("Тэнгэридэ")));
    // The selected phrase has 9 + 1 + 4 = 14 characters, so offset 13 is its last one.
    EXPECT_TRUE(highlighted(at("Тэнгэридэ") + 13));
    EXPECT_FALSE(highlighted(at("гараба")));
    // The panel's own selection is dropped, leaving the task's highlight as the only mark.
    EXPECT_FALSE(panel()->textCursor().hasSelection());
}

TEST_F(SelectionTest, DraggingInTheInstructionDoesNothing) {
    build();
    drag(at("гэжэ") + 1, at("шэлэхэ") + 2);
    EXPECT_TRUE(task_.selections().isEmpty());
    EXPECT_EQ(task_.selectionList()->count(), 0);
}

TEST_F(SelectionTest, SelectingTheKeyWordsGradesFive) {
    build();
    // Searching from the first word of the text skips the "һара" in the instruction.
    const int second = at("һара", at("Тэнгэридэ"));
    const int third = at("һара", second + 1);
    drag(second + 1, second + 2);
    drag(third + 3, third + 1);  // dragged backwards
    drag(third + 1, third + 2);  // the same word again is listed once
    // Two items read the same because they are different places in the text; only the repeated
    // place was left out.
    EXPECT_EQ(listed(), QStringList({"һара", "һара"}));
    EXPECT_EQ(task_.selections()[1].occurrence, 3);
    EXPECT_TRUE(highlighted(third));
    EXPECT_FALSE(highlighted(second));  // no longer current
    EXPECT_EQ(task_.GetScore(), 5);
    ASSERT_EQ(host_.results.size(), 1);
    EXPECT_EQ(host_.results.first().pupil.plainText(), "-- һара\n-- һара");
    EXPECT_EQ(host_.results.first().key.plainText(), "-- һара\n-- һара");
}

TEST_F(SelectionTest, AWrongSelectionIsMarkedAndTheMissedKeyShown) {
    build();
    // The end of a range is the last character itself, so a word of 6 letters ends at +5.
    task_.selectRange(at("гараба"), at("гараба") + 5);
    const int second = at("һара", at("Тэнгэридэ"));
    task_.selectRange(second, second + 3);
    EXPECT_EQ(task_.GetScore(), 2);
    const FakeHost::Result& result = host_.results.first();
    // One of the two key words was selected. The other is added to the pupil's pane as a missing
    // line, with the line break that parts it from the lines before.
    EXPECT_EQ(result.pupil.textsIn(RunStyle::StruckOut), QList<QString>({"гараба"}));
    EXPECT_EQ(result.pupil.textsIn(RunStyle::Missing), QList<QString>({"\n-- һара"}));
}

TEST_F(SelectionTest, ListClicksChooseAndDoubleClicksTakeBack) {
    build();
    const int second = at("һара", at("Тэнгэридэ"));
    const int third = at("һара", second + 1);
    // Half a word is enough, since a range given directly is snapped like a drag.
    task_.selectRange(second, second + 1);
    task_.selectRange(at("Нэгэ"), at("Нэгэ") + 1);
    task_.selectRange(third, third + 1);
    task_.clickItem(0);
    // List rows count from 0 but the current selection counts from 1, which leaves 0 to mean none.
    EXPECT_EQ(task_.currentSelection(), 1);
    EXPECT_TRUE(highlighted(second));
    EXPECT_FALSE(highlighted(third));
    task_.doubleClickItem(0);
    EXPECT_EQ(listed(), QStringList({"Нэгэ", "һара"}));
    // The entry moves up a row but keeps its start and its occurrence number 3: that number
    // describes the text, not the list.
    EXPECT_EQ(task_.selections()[1], (WordInf{"һара", third, 3}));
    EXPECT_EQ(task_.currentSelection(), 2);
    EXPECT_FALSE(highlighted(second));
    EXPECT_TRUE(highlighted(third));
}

TEST_F(SelectionTest, TheThirtyFirstSelectionIsRefusedWithAMessage) {
    // The blank after each number keeps a search for "үгэ1 " from stopping at "үгэ10 ".
    QString text;
    for (int i = 0; i < 31; ++i)
        text += QStringLiteral("үгэ%1 ").arg(i);
    task_.Build(exerciseRecord(6, kTask, text, kKey, 0));
    const int start = task_.selectableStart();
    for (int i = 0; i < 31; ++i) {
        const int word = at(QStringLiteral("үгэ%1 ").arg(i), start);
        task_.selectRange(word, word + 1);
    }
    EXPECT_EQ(task_.selections().size(), 30);
    EXPECT_EQ(task_.selectionList()->count(), 30);
    EXPECT_EQ(task_.selections().first().text, "үгэ0");
    EXPECT_EQ(task_.selections().last().text, "үгэ29");
    // One message in all: the first 30 were accepted silently and the refused one did not displace
    // any of them.
    ASSERT_EQ(host_.messages.size(), 1);
    EXPECT_TRUE(host_.messages.first().contains("30"));
    task_.doubleClickItem(0);  // room again
    const int last = at(QStringLiteral("үгэ30"), start);
    task_.selectRange(last, last + 1);
    EXPECT_EQ(task_.selections().last().text, "үгэ30");
}

TEST_F(SelectionTest, HideShowAndRelease) {
    build();
    task_.selectRange(at("гараба"), at("гараба") + 1);
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(task_.selectionList()->isVisible());
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(task_.selectionList()->isVisible());

    // The guarded pointer turns null once the widget is destroyed, which shows that Release
    // deletes the list at once.
    QPointer<QListWidget> list = task_.selectionList();
    task_.Release();
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(task_.selections().isEmpty());
    EXPECT_EQ(task_.currentSelection(), 0);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    // The panel belongs to the host and outlives the task, so its scroll bar and typing format
    // must be reset or they would carry over to whatever is shown next.
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->currentCharFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(panel()->currentCharFormat().foreground().color(), QColor(Qt::black));
    EXPECT_EQ(host_.canvasWidgets(), QList<QWidget*>({panel()}));

    // The panel no longer selects for a released exercise.
    panel()->setPlainText(kVars);
    // The panel has text again, so the drag crosses real characters and an empty list means that
    // the task no longer listens.
    drag(1, 5);
    EXPECT_TRUE(task_.selections().isEmpty());
}

TEST(SelectionTaskFactory, TheCourseWindowGetsThisTypeFor6) {
    // The cast gives null both for no task and for a task of another type, so one check covers the
    // two.
    FakeHost host;
    EXPECT_NE(dynamic_cast<SelectionTask*>(makeTask(6, host).get()), nullptr);
}
