/*
 * Runs a feature-ticking exercise on a fake host, from the marked text to the grade. Pressing on a
 * marked place makes it current and opens one popup that the places share; its boxes are loaded
 * with that place's ticks, and clicking them changes the stored ticks. GetScore compares these
 * with the key, one key line for each place, and passes the panes to the host. Build has to run
 * before the other steps, and Release takes down what it made while leaving the host's panel
 * usable.
 */
#include "exercises/features/featurestask.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

#include "exercises/fakehost.h"
#include "exercises/tasks.h"
#include "platform/picturebutton.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;

namespace {

// A place runs from | to *, and the number after the * stays visible as ordinary text: |гэртэ*1 is
// shown as гэртэ1, while the place itself is just the word.
const QString kTask = QStringLiteral(
    "Тэмдэглэгдэһэн үгэнүүдэй падеж ба тоо харуулха.\r\n&Би |гэртэ*1 |номые*2 "
    "уншанаб. |Нүхэдтэ*3 бэшэг бэшэнэб.");
const QString kVars =
    QStringLiteral("#Падеж\r\n&оршон\r\n&зааха\r\n#Тоо\r\n&гансаа тоо\r\n&олоной тоо\r\n");
const QString kKey = QStringLiteral("1,3;\r\n2,3;\r\n1,4;");

class FeaturesTest : public ::testing::Test {
  protected:
    void build() { task_.Build(exerciseRecord(16, kTask, kVars, kKey, 0)); }
    QTextEdit* panel() const { return host_.instructionPanel(); }
    // Aims at the middle of the character, so that a press on the first or last letter of a place
    // cannot fall on its neighbour.
    QPoint characterPoint(int position) const {
        QTextCursor cursor(panel()->document());
        cursor.setPosition(position);
        const QRect left = panel()->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect right = panel()->cursorRect(cursor);
        return QPoint((left.x() + right.x()) / 2, left.center().y());
    }
    // Sends a press without a release, because the press alone has to open the popup.
    void pressOnCharacter(int position) {
        QWidget* viewport = panel()->viewport();
        const QPoint point = characterPoint(position);
        QMouseEvent event(QEvent::MouseButtonPress, point, viewport->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // Clicks close to the left edge, where a check box draws its square, so the hit does not
    // depend on the caption's length. A click toggles, so a second one takes the tick away.
    // Callers open the popup first.
    void clickTick(int feature) {
        QTest::mouseClick(task_.tickBox(feature), Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    }
    // Reads the boxes on screen, not the stored ticks. Comparing the two shows whether the shared
    // boxes were reloaded when the place changed.
    QList<int> shownTicks() const {
        QList<int> ticks;
        for (int f = 1; f <= task_.features().featureCount(); ++f)
            if (task_.tickBox(f)->isChecked()) ticks.append(f);
        return ticks;
    }

    FakeHost host_;
    FeaturesTask task_{host_};
};

}  // namespace

TEST_F(FeaturesTest, MakeTaskGivesTheFeaturesForType16) {
    EXPECT_NE(dynamic_cast<FeaturesTask*>(makeTask(16, host_).get()), nullptr);
}

TEST_F(FeaturesTest, BuildShowsThePlacesAndSizesThePanelToItsLines) {
    build();
    EXPECT_EQ(panel()->toPlainText(),
              "Тэмдэглэгдэһэн үгэнүүдэй падеж ба тоо харуулха.\nБи гэртэ1 номые2 уншанаб. "
              "Нүхэдтэ3 бэшэг бэшэнэб.");
    // Two lines of 21 and 5 spare give a height of 47. A width of 660 from x = 70 leaves 70 free
    // on the right of the 800 wide canvas.
    EXPECT_EQ(panel()->geometry(), QRect(70, 100, 660, 2 * 21 + 5));
    EXPECT_TRUE(panel()->isVisible());
    ASSERT_EQ(task_.markedText().placeCount(), 3);
    EXPECT_EQ(task_.markedText().places[2].text, "Нүхэдтэ");
    EXPECT_EQ(task_.ticks().current(), 1);
    EXPECT_FALSE(task_.popup()->isVisible());
}

TEST_F(FeaturesTest, TickBoxesStandUnderTheirGroupsInFeatureOrder) {
    build();
    QLabel* padezh = task_.groupLabel(1);
    QLabel* too = task_.groupLabel(2);
    ASSERT_NE(too, nullptr);
    EXPECT_EQ(task_.groupLabel(3), nullptr);
    EXPECT_EQ(padezh->text(), "Падеж");
    EXPECT_EQ(padezh->geometry().topLeft(), QPoint(10, 5));
    QCheckBox* first = task_.tickBox(1);
    EXPECT_EQ(first->text(), "оршон");
    // QRect::bottom is the last row inside the rectangle, so bottom + 1 means that the box touches
    // the label without a gap.
    EXPECT_EQ(first->geometry().top(), padezh->geometry().bottom() + 1);
    EXPECT_EQ(first->geometry().left(), 10);
    // The width is estimated at 9 for each character plus 20 for the square: 65 for the five
    // letters of оршон.
    EXPECT_EQ(first->width(), 9 * 5 + 20);
    EXPECT_EQ(task_.tickBox(2)->geometry().top(), first->geometry().bottom() + 1);
    // A group is closed by a gap of 2 before the next label; the same gap follows the last group.
    EXPECT_EQ(too->geometry().top(), task_.tickBox(2)->geometry().bottom() + 1 + 2);
    EXPECT_EQ(task_.tickBox(3)->geometry().top(), too->geometry().bottom() + 1);
    const int contentBottom = task_.tickBox(4)->geometry().bottom() + 1 + 2;
    PlacePopup* popup = task_.popup();
    // The widest box is 110, and a margin of 10 on both sides makes 130.
    EXPECT_EQ(popup->width(), 9 * 10 + 20 + 20);  // "олоной тоо" is the widest
    EXPECT_GT(popup->okPicture()->geometry().top(), contentBottom - 1);
    EXPECT_EQ(popup->okPicture()->geometry().bottom() + 1, popup->height() - 5);
    EXPECT_EQ(popup->okPicture()->geometry().left(), popup->width() / 2 - 10);
}

TEST_F(FeaturesTest, ClickingAPlaceOpensThePopupWithThatPlacesOwnTicks) {
    build();
    const MarkedText& text = task_.markedText();
    // Two characters before номые is the 1 behind гэртэ. The number is not part of the place, so
    // pressing on it opens nothing.
    pressOnCharacter(text.places[1].start - 2);  // black text
    EXPECT_FALSE(task_.popup()->isVisible());
    pressOnCharacter(text.places[0].start);
    EXPECT_TRUE(task_.popup()->isVisible());
    clickTick(1);
    clickTick(3);
    // Any letter of a place will do, here the fourth. Place 3 has no ticks yet, so the boxes set
    // for place 1 must be cleared on screen but kept in store.
    pressOnCharacter(text.places[2].start + 3);
    EXPECT_EQ(task_.ticks().current(), 3);
    EXPECT_TRUE(shownTicks().isEmpty());
    clickTick(4);
    pressOnCharacter(text.places[0].start + 1);
    EXPECT_EQ(shownTicks(), (QList<int>{1, 3}));
    clickTick(3);  // untick
    EXPECT_FALSE(task_.ticks().ticked(1, 3));
    EXPECT_TRUE(task_.ticks().ticked(3, 4));
}

TEST_F(FeaturesTest, PopupNearTheEdgesStaysFullyVisible) {
    build();
    const QSize size = task_.popup()->size();
    // The point is the canvas's last pixel. The popup is moved left and up until its right and
    // bottom edges meet the canvas's own, and its size is kept.
    task_.clickPlace(2, QPoint(799, 599));
    EXPECT_EQ(task_.popup()->geometry(),
              QRect(QPoint(800 - size.width(), 600 - size.height()), size));
}

TEST_F(FeaturesTest, GradeIsFiveForTheKeysTicksAndTwoOtherwise) {
    build();
    // The same numbers as in kKey, written as lists; the two must be changed together.
    const QList<QList<int>> key{{1, 3}, {2, 3}, {1, 4}};
    for (int n = 1; n <= 3; ++n) {
        task_.clickPlace(n, QPoint(100, 100));
        for (int f : key[n - 1])
            clickTick(f);
    }
    EXPECT_EQ(task_.GetScore(), 5);
    task_.clickPlace(2, QPoint(100, 100));
    // Place 2 goes from 2 and 3 to 3 and 4, so it has one feature too few and one too many.
    clickTick(2);  // takes "зааха" away
    clickTick(4);  // adds "олоной тоо"
    EXPECT_EQ(task_.GetScore(), 2);
    ASSERT_EQ(host_.results.size(), 2);
    EXPECT_TRUE(host_.results[0].pupil.textsIn(RunStyle::StruckOut).isEmpty());
    EXPECT_TRUE(host_.results[0].pupil.plainText().startsWith("гэртэ\nПадеж\n        оршон\n"));
    EXPECT_EQ(host_.results[1].pupil.textsIn(RunStyle::StruckOut), QList<QString>{"олоной тоо"});
    // Runs are joined with a bar, so this match also proves that the caption and the missing
    // feature below it form a single green run.
    EXPECT_TRUE(host_.results[1]
                    .pupil.textsIn(RunStyle::Missing)
                    .join("|")
                    .contains("Падеж\n        зааха\n"));
}

TEST_F(FeaturesTest, OkPictureClosesThePopup) {
    build();
    task_.clickPlace(1, QPoint(100, 100));
    QTest::mouseClick(task_.popup()->okPicture(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(task_.popup()->isVisible());
}

TEST_F(FeaturesTest, HideAllHidesPanelAndPopupAndShowAllLeavesThePopupClosed) {
    build();
    task_.clickPlace(1, QPoint(100, 100));
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(task_.popup()->isVisible());
    // ShowAll restores the panel only. The popup was open before HideAll, yet it must wait for the
    // next press on a place.
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_FALSE(task_.popup()->isVisible());
}

TEST_F(FeaturesTest, ReleaseFreesThePopupAndLeavesThePanelNeutral) {
    build();
    task_.clickPlace(1, QPoint(100, 100));
    clickTick(2);
    task_.Release();
    EXPECT_EQ(task_.popup(), nullptr);
    EXPECT_EQ(task_.tickBox(1), nullptr);
    EXPECT_EQ(task_.groupLabel(1), nullptr);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->currentCharFormat().foreground().color(), QColor(Qt::black));
    // The panel is the one widget left, so the popup has to be destroyed within Release, not at
    // some later turn of the event loop.
    EXPECT_EQ(host_.canvasWidgets().size(), 1);
    build();
    // The tick set on feature 2 before Release must not come back when the same exercise is built
    // again.
    EXPECT_FALSE(task_.ticks().ticked(1, 2));
}

TEST_F(FeaturesTest, UnreadableFieldsSayDatabaseNotAccessable) {
    ExerciseRecord record = exerciseRecord(16, kTask, QString(), kKey, 0);
    record.unreadable = QStringList{QStringLiteral("Vars")};
    task_.Build(record);
    EXPECT_EQ(host_.messages, QStringList{QStringLiteral("Database not accessable")});
    EXPECT_EQ(task_.features().featureCount(), 0);
    // Without features there is nothing to tick, and the key's numbers are all above the count of
    // 0 and drop out. Both sides are empty for every place, which counts as equal and gives 5.
    EXPECT_EQ(task_.GetScore(), 5);
}
