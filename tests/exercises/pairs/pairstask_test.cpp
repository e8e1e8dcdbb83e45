/*
 * Drives PairsTask through a fake host by picking words in the instruction panel and reading back
 * what the task made of them. A pick goes in either as a direct selectRange call or as mouse
 * events, and both ways end in the same pair list. Two picks make one pair, so tests call the pick
 * helpers in twos and leave an odd one for the unfinished cases. The record has to be built first,
 * because word positions are looked up in the text the panel shows. Grades, panes and messages are
 * read from what the host collected.
 */
#include "exercises/pairs/pairstask.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTextCursor>

#include "exercises/fakehost.h"
#include "exercises/instructionpanel.h"
#include "exercises/tasks.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;

namespace {

// The closing & and line break do not reach the screen: the panel is expected to show the
// sentence, one line break and then kVars.
const QString kTask = QStringLiteral("Урта ба богони эгшэгтэй үгэнүүдые хосоор холбохо.&\r\n");
// The words lie close together on purpose: "хара" is also the start of "хараа", so a plain text
// search could land in the wrong word.
const QString kVars = QStringLiteral("Ула, уула, хара, хараа.");
// A line with # opens a pair and the next line is its partner, so this key holds two pairs: ула
// with уула, and хараа with хара.
const QString kKey = QStringLiteral("#ула\r\nуула\r\n#хараа\r\nхара\r\n");

class PairsTest : public ::testing::Test {
  protected:
    void build() { task_.Build(exerciseRecord(12, kTask, kVars, kKey, 0)); }
    QTextEdit* panel() const { return host_.instructionPanel(); }
    // The word `part` as a whole in the text (after a space or the start).
    int at(const QString& part) const {
        const QString text = panel()->toPlainText();
        // A hit with a letter on either side is part of a longer word, so the search goes on one
        // character further. Digits do not count as letters here. The result is -1 when the word
        // is not in the text.
        for (qsizetype i = text.indexOf(part); i >= 0; i = text.indexOf(part, i + 1))
            if ((i == 0 || !text[i - 1].isLetter()) &&
                (i + part.size() >= text.size() || !text[i + part.size()].isLetter()))
                return int(i);
        return -1;
    }
    // Only the first letter is passed. The tests still expect the full word in the list, so they
    // also cover the widening of a partial selection to the whole word.
    void select(const QString& part) { task_.selectRange(at(part), at(part) + 1); }
    QPoint pointAt(int position) const {
        QTextCursor cursor(panel()->document());
        cursor.setPosition(position);
        const QRect before = panel()->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect after = panel()->cursorRect(cursor);
        // Halfway between the caret positions before and after the character, so the point falls
        // on the character itself. Both positions must be on the same line.
        return QPoint((before.left() + after.left()) / 2, before.center().y());
    }
    void send(QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
        QWidget* viewport = panel()->viewport();
        QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        // A QTextEdit gets its mouse input through its viewport, so the event goes there and the
        // point is in viewport coordinates.
        QApplication::sendEvent(viewport, &event);
    }
    void drag(int from, int to) {
        send(QEvent::MouseButtonPress, pointAt(from), Qt::LeftButton);
        send(QEvent::MouseMove, pointAt(to), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, pointAt(to), Qt::NoButton);
    }
    QStringList listed() const {
        QStringList items;
        for (int i = 0; i < task_.pairList()->count(); ++i)
            items.append(task_.pairList()->item(i)->text());
        return items;
    }

    FakeHost host_;
    // The task is built with host_, so host_ must stay declared above it: members are constructed
    // in this order and destroyed in reverse.
    PairsTask task_{host_};
};

}  // namespace

TEST_F(PairsTest, BuildShowsTheTextWithThePairListBelow) {
    build();
    EXPECT_EQ(panel()->toPlainText(),
              "Урта ба богони эгшэгтэй үгэнүүдые хосоор холбохо.\n" + kVars);
    EXPECT_EQ(task_.selectableStart(), at("Ула"));
    const int top = 100 + panel()->height() + 10;
    ASSERT_NE(task_.pairList(), nullptr);
    // The list starts 10 pixels under the panel and always ends at y = 500, so a taller panel
    // makes it shorter.
    EXPECT_EQ(task_.pairList()->geometry(), QRect(70, top, 660, 500 - top));
    EXPECT_TRUE(task_.pairList()->isVisible());
}

TEST_F(PairsTest, TwoDragsMakeAPairListedInTheOrderMade) {
    build();
    // From the second letter to the third, so the drag itself covers less than the word.
    drag(at("уула") + 1, at("уула") + 2);
    EXPECT_EQ(listed(), QStringList({"        уула - "}));
    drag(at("Ула") + 1, at("Ула") + 2);
    EXPECT_EQ(listed(), QStringList({"        уула - Ула"}));
    EXPECT_FALSE(panel()->textCursor().hasSelection());
    // These positions lie before selectableStart(), so the drag must neither add a row nor open a
    // new pair.
    drag(at("богони") + 1, at("богони") + 3);  // in the instruction: nothing
    EXPECT_EQ(task_.pairs(), (QList<WordPair>{{"уула", "Ула", true}}));
}

TEST_F(PairsTest, TheKeyInEitherOrderGradesFive) {
    build();
    // The key has ула first and in small letters. The pupil picks уула first and then the
    // capitalised Ула, so neither order nor case may cost anything.
    select("уула");
    select("Ула");
    select("хараа");
    select("хара");
    EXPECT_EQ(task_.GetScore(), 5);
    ASSERT_EQ(host_.results.size(), 1);
    EXPECT_EQ(host_.results[0].pupil.plainText(), "уула - Ула\nхараа - хара");
    EXPECT_EQ(host_.results[0].key.plainText(), "ула - уула\nхараа - хара");
}

TEST_F(PairsTest, AnUnfinishedPairIsWrong) {
    build();
    select("уула");
    select("Ула");
    select("хараа");
    EXPECT_EQ(task_.GetScore(), 2);
    // One of the two pairs is right. The half pair is shown struck out with ? for its partner, and
    // the key pair it failed to make is listed as missing.
    EXPECT_EQ(host_.results[0].pupil.textsIn(RunStyle::StruckOut), QList<QString>({"хараа - ?"}));
    EXPECT_EQ(host_.results[0].pupil.textsIn(RunStyle::Missing), QList<QString>({"хараа - хара"}));
}

TEST_F(PairsTest, TheSamePairTwiceStaysOnce) {
    build();
    select("Ула");
    select("уула");
    // The same two words in reverse order count as the same pair, so the second row disappears
    // once it is complete.
    select("уула");
    select("Ула");
    EXPECT_EQ(listed(), QStringList({"        Ула - уула"}));
    EXPECT_EQ(task_.pairs().size(), 1);
}

TEST_F(PairsTest, DoubleClickRemovesAHalfFinishedPair) {
    build();
    select("Ула");
    select("уула");
    select("хара");
    // Row 1 is the half pair with хара. Removing it must also forget the waiting first word, or
    // the next pick would complete a pair that is no longer listed.
    task_.doubleClickItem(1);
    EXPECT_EQ(listed(), QStringList({"        Ула - уула"}));
    select("хараа");  // starts a new pair
    EXPECT_EQ(listed(), QStringList({"        Ула - уула", "        хараа - "}));
}

TEST_F(PairsTest, TheThirtyFirstPairIsRefusedWithAMessage) {
    QString text;
    for (int i = 0; i < 31; ++i)
        text += QStringLiteral("аа%1 бб%1 ").arg(i);
    task_.Build(exerciseRecord(12, kTask, text, kKey, 0));
    // Indexes 0 to 29 fill the 30 places, so the pair with index 30 is the one refused and the
    // last row stays аа29 - бб29.
    for (int i = 0; i < 31; ++i) {
        select(QStringLiteral("аа%1").arg(i));
        select(QStringLiteral("бб%1").arg(i));
    }
    EXPECT_EQ(task_.pairs().size(), 30);
    EXPECT_EQ(listed().size(), 30);
    EXPECT_EQ(listed().last(), "        аа29 - бб29");
    ASSERT_FALSE(host_.messages.isEmpty());
    EXPECT_TRUE(host_.messages.first().contains("30"));
}

TEST_F(PairsTest, HideShowAndRelease) {
    build();
    select("Ула");
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(task_.pairList()->isVisible());
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(task_.pairList()->isVisible());
    task_.Release();
    EXPECT_TRUE(task_.pairs().isEmpty());
    EXPECT_EQ(task_.pairList(), nullptr);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->currentCharFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(host_.canvasWidgets(), QList<QWidget*>({panel()}));
    // Release emptied the panel, so it needs text again before a drag can hit a character. The
    // drag then shows that the released task no longer reacts to the mouse.
    panel()->setPlainText(kVars);
    drag(1, 3);
    EXPECT_TRUE(task_.pairs().isEmpty());
}

TEST(PairsTaskFactory, TheCourseWindowGetsThisTypeFor12) {
    FakeHost host;
    EXPECT_NE(dynamic_cast<PairsTask*>(makeTask(12, host).get()), nullptr);
}
