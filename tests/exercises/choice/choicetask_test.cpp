/*
 * Checks the choice exercise in-process, with a fake host in place of the program. A record is
 * built into a panel with marked places; a press on a place makes it current and opens a popup of
 * radio buttons, and the chosen option is stored for that place and repeated in the summary.
 * GetScore() then compares the choices with the key and hands the host a result. Build() has to
 * come before anything else, and an option counts for whichever place was clicked last.
 */
#include "exercises/choice/choicetask.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>

#include "exercises/fakehost.h"
#include "exercises/tasks.h"
#include "platform/picturebutton.h"

using namespace tavolin;
using testutil::exerciseRecord;
using testutil::FakeHost;

namespace {

// A bar opens a place and the star closes it with its number. The markers are not shown:
// "|ахатай*1" appears as "ахатай1", with the 1 raised, and the blank lines at the end are dropped.
const QString kTask = QStringLiteral(
    "Тэмдэглэгдэһэн үгэнүүдэй падеж шэлэхэ.\r\n&Би |ахатай*1 |хотоһоо*2 "
    "|машинаар*3 ерээб.\r\n\r\n");
const QString kVars = QStringLiteral("#зэбсэг падеж\r\n#хамта падеж\r\n#гараха падеж\r\n");
// Place number, then the option's letter, counted in the order of kVars: а is 1, б is 2, в is 3.
// Place 1 thus wants option 2, "хамта падеж".
const QString kKey = QStringLiteral("1 - б\r\n2 - в\r\n3 - а");

void sendPress(QWidget* widget, QPoint point) {
    QMouseEvent event(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once, without the event queue, so a test can check the effect on its
    // next line.
    QApplication::sendEvent(widget, &event);
}

// `buttons` is the state after the event: the left button for a press or a move, none for a
// release.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
    QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class ChoiceTest : public ::testing::Test {
  protected:
    void build(const QString& task = kTask) {
        task_.Build(exerciseRecord(5, task, kVars, kKey, 0));
    }
    QTextEdit* panel() const { return host_.instructionPanel(); }
    // The middle of the character at `position` of the panel, in viewport
    // coordinates.
    QPoint characterPoint(int position) const {
        // cursorRect() gives the caret before a character, so the middle lies between the carets
        // at `position` and `position + 1`. Both must be on the same text line, or the result
        // falls somewhere else.
        QTextCursor cursor(panel()->document());
        cursor.setPosition(position);
        const QRect left = panel()->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect right = panel()->cursorRect(cursor);
        return QPoint((left.x() + right.x()) / 2, left.center().y());
    }
    void pressOnCharacter(int position) {
        // A text edit gets its mouse events through its viewport, and characterPoint() is in
        // viewport coordinates too.
        sendPress(panel()->viewport(), characterPoint(position));
    }
    // `k` counts from 1 and must be an existing option, since optionButton() gives null beyond the
    // last one.
    void clickOption(int k) {
        QRadioButton* button = task_.optionButton(k);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    }
    int checkedOption() const {
        for (int k = 1; k <= task_.captions().size(); ++k)
            if (task_.optionButton(k)->isChecked()) return k;
        return 0;
    }
    QColor colourAt(int position) const {
        QTextCursor cursor(panel()->document());
        // charFormat() describes the character before the cursor, hence the step past the one
        // asked about.
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    }

    // Must stay declared before task_, which is built with a reference to it; members are
    // destroyed in reverse order, so the host outlives the task.
    FakeHost host_;
    ChoiceTask task_{host_};
};

}  // namespace

TEST_F(ChoiceTest, MakeTaskGivesTheChoiceForType5) {
    EXPECT_NE(dynamic_cast<ChoiceTask*>(makeTask(5, host_).get()), nullptr);
}

TEST_F(ChoiceTest, BuildShowsBluePlacesWithRaisedNumbersAndTheSummaryBelow) {
    build();
    EXPECT_EQ(panel()->toPlainText(),
              "Тэмдэглэгдэһэн үгэнүүдэй падеж шэлэхэ.\nБи ахатай1 хотоһоо2 машинаар3 ерээб.");
    const MarkedText& text = task_.markedText();
    ASSERT_EQ(text.placeCount(), 3);
    for (const MarkedPlace& place : text.places) {
        EXPECT_EQ(colourAt(place.start), QColor(0, 0, 240)) << place.text.toStdString();
        EXPECT_EQ(colourAt(place.start + place.length - 1), QColor(0, 0, 240));
        EXPECT_NE(colourAt(place.numberStart), QColor(0, 0, 240));
    }
    // Two back from the place skips the space and lands on the last letter of "Би", which is
    // ordinary text.
    EXPECT_EQ(colourAt(text.places[0].start - 2), QColor(Qt::black));
    ASSERT_NE(task_.summary(), nullptr);
    // Before the first choice each caption has a colon and a space; after it, captions without
    // places are shown bare.
    EXPECT_EQ(task_.summary()->toPlainText(), "зэбсэг падеж: \nхамта падеж: \nгараха падеж: ");
    // Three summary lines: 3 x 21 + 5 pixels; the panel takes the rest of 400.
    const int summaryHeight = 3 * 21 + 5;
    // With three options the summary is 68 high and starts at 452. The panel is 332 high from 110,
    // so it ends at 442 and leaves a gap of 10.
    EXPECT_EQ(task_.summary()->geometry(),
              QRect(70, 400 - summaryHeight + 120, 660, summaryHeight));
    EXPECT_EQ(panel()->geometry(), QRect(70, 110, 660, 400 - summaryHeight));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(task_.summary()->isVisible());
    EXPECT_FALSE(task_.popup()->isVisible());
    EXPECT_EQ(task_.choices().current(), 0);
}

TEST_F(ChoiceTest, PopupHasOneRadioButtonPerOptionAndItsSizeFollowsTheOptions) {
    build();
    PlacePopup* popup = task_.popup();
    ASSERT_EQ(task_.captions().size(), 3);
    EXPECT_EQ(task_.optionButton(2)->text(), "хамта падеж");
    // The width follows the longest caption: 12 characters at 9 pixels plus 20 make 128. Button k
    // starts at 23 * k - 18, that is at 5, 28 and 51.
    EXPECT_EQ(task_.optionButton(1)->geometry(), QRect(5, 5, 9 * 12 + 20, 20));
    EXPECT_EQ(task_.optionButton(3)->geometry().top(), 23 * 3 - 18);
    EXPECT_EQ(task_.optionButton(4), nullptr);
    EXPECT_EQ(popup->size(), QSize(9 * 12 + 20 + 10, 23 * 3 + 35));
    EXPECT_EQ(popup->okPicture()->geometry(),
              QRect(popup->width() / 2 - 10, popup->height() - 25, 20, 20));
}

TEST_F(ChoiceTest, ClickingBlackTextDoesNothingAndClickingAPlaceOpensThePopupAtThePointer) {
    build();
    const MarkedText& text = task_.markedText();
    pressOnCharacter(text.places[0].start - 2);
    // The raised number is not part of its place, so pressing it opens nothing either.
    pressOnCharacter(text.places[1].numberStart);
    EXPECT_FALSE(task_.popup()->isVisible());
    EXPECT_EQ(task_.choices().current(), 0);
    const QPoint point = characterPoint(text.places[1].start + 2);
    sendPress(panel()->viewport(), point);
    EXPECT_EQ(task_.choices().current(), 2);
    EXPECT_TRUE(task_.popup()->isVisible());
    EXPECT_EQ(task_.popup()->pos(), panel()->viewport()->mapTo(host_.canvas(), point));
    EXPECT_EQ(checkedOption(), 0);
}

TEST_F(ChoiceTest, TheMostOptionsStillFitOnTheScreen) {
    QString vars;
    // One option more than fits: the host gets one message and the surplus option is dropped.
    for (int k = 1; k <= ChoiceOptions::kCapacity + 1; ++k)
        vars += QStringLiteral("#o%1\r\n").arg(k);
    task_.Build(exerciseRecord(5, kTask, vars, kKey, 0));
    EXPECT_EQ(host_.messages.size(), 1);
    EXPECT_EQ(task_.captions().size(), ChoiceOptions::kCapacity);
    EXPECT_LE(task_.popup()->height(), 600);
    task_.clickPlace(1, QPoint(400, 300));
    EXPECT_TRUE(QRect(0, 0, 800, 600).contains(task_.popup()->geometry()));
}

TEST_F(ChoiceTest, PopupNearTheEdgesStaysFullyVisible) {
    build();
    const QSize size = task_.popup()->size();
    task_.clickPlace(1, QPoint(790, 595));
    // The popup is 138 x 104 here, so it is pushed back from (790, 595) to (662, 496).
    EXPECT_EQ(task_.popup()->geometry(),
              QRect(QPoint(800 - size.width(), 600 - size.height()), size));
    task_.clickPlace(1, QPoint(300, 200));
    EXPECT_EQ(task_.popup()->pos(), QPoint(300, 200));
}

TEST_F(ChoiceTest, ChoicesGoToTheCurrentPlaceAndTheSummaryFollows) {
    build();
    task_.clickPlace(1, QPoint(100, 100));
    clickOption(2);
    task_.clickPlace(3, QPoint(100, 100));
    // Place 3 has no choice yet, so the option picked for place 1 must not show as checked.
    EXPECT_EQ(checkedOption(), 0);
    clickOption(2);
    EXPECT_EQ(task_.summary()->toPlainText(), "зэбсэг падеж\nхамта падеж: 1, 3\nгараха падеж");
    // A new choice replaces the old one: 3 moves from the second summary line to the first.
    clickOption(1);
    EXPECT_EQ(task_.summary()->toPlainText(), "зэбсэг падеж: 3\nхамта падеж: 1\nгараха падеж");
    task_.clickPlace(1, QPoint(100, 100));
    EXPECT_EQ(checkedOption(), 2);
    EXPECT_EQ(task_.choices().option(3), 1);
}

TEST_F(ChoiceTest, OkPictureClosesThePopupAndDraggingMovesIt) {
    build();
    task_.clickPlace(2, QPoint(200, 200));
    PlacePopup* popup = task_.popup();
    const QPoint grab(popup->width() - 3, 2);
    sendMouse(popup, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    sendMouse(popup, QEvent::MouseMove, grab + QPoint(40, 30), Qt::LeftButton);
    // The popup has already moved, so this release maps to a point further on; the position must
    // still be the one reached by the move.
    sendMouse(popup, QEvent::MouseButtonRelease, grab + QPoint(40, 30), Qt::NoButton);
    EXPECT_EQ(popup->pos(), QPoint(240, 230));
    QTest::mouseClick(popup->okPicture(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ChoiceTest, GradeIsFiveForTheKeysChoicesAndTwoOtherwise) {
    build();
    const int key[] = {2, 3, 1};
    for (int n = 1; n <= 3; ++n) {
        task_.clickPlace(n, QPoint(100, 100));
        clickOption(key[n - 1]);
    }
    EXPECT_EQ(task_.GetScore(), 5);
    task_.clickPlace(2, QPoint(100, 100));
    // Place 2 changes from option 3 to option 1, so the second result strikes out "а" and adds the
    // missing "в".
    clickOption(1);
    EXPECT_EQ(task_.GetScore(), 2);
    // Each GetScore() call hands over one result, in the order of the calls.
    ASSERT_EQ(host_.results.size(), 2);
    EXPECT_EQ(host_.results[0].grade, 5);
    EXPECT_EQ(host_.results[0].pupil.plainText(), "1 - б\n2 - в\n3 - а\n");
    EXPECT_EQ(host_.results[1].key.plainText(), kKey);
    EXPECT_EQ(host_.results[1].pupil.textsIn(RunStyle::StruckOut), QList<QString>{"а"});
    EXPECT_EQ(host_.results[1].pupil.textsIn(RunStyle::Missing), QList<QString>{" в"});
}

TEST_F(ChoiceTest, HideAllHidesEverythingAndShowAllLeavesThePopupClosed) {
    build();
    task_.clickPlace(1, QPoint(100, 100));
    task_.HideAll();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(task_.summary()->isVisible());
    EXPECT_FALSE(task_.popup()->isVisible());
    task_.ShowAll();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(task_.summary()->isVisible());
    EXPECT_FALSE(task_.popup()->isVisible());
}

TEST_F(ChoiceTest, ReleaseLeavesThePanelNeutralAndDetachesTheClicks) {
    build();
    task_.clickPlace(1, QPoint(100, 100));
    clickOption(1);
    // Taken before Release(), which empties the panel and leaves no character to measure.
    const QPoint onPlace = characterPoint(task_.markedText().places[0].start + 1);
    task_.Release();
    EXPECT_EQ(task_.popup(), nullptr);
    EXPECT_EQ(task_.summary(), nullptr);
    EXPECT_EQ(task_.optionButton(1), nullptr);
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->currentCharFormat().foreground().color(), QColor(Qt::black));
    EXPECT_EQ(panel()->currentCharFormat().fontWeight(), QFont::Normal);
    EXPECT_TRUE(host_.canvasWidgets().contains(panel()));
    // Only the panel stays on the canvas; the popup and the summary are gone from it.
    EXPECT_EQ(host_.canvasWidgets().size(), 1);
    sendPress(panel()->viewport(), onPlace);  // must not reach the released task
    // The same task object can be built again, and it starts without the earlier choices.
    build();
    EXPECT_EQ(task_.choices().option(1), 0);
    EXPECT_EQ(task_.choices().current(), 0);
}

TEST_F(ChoiceTest, UnreadableFieldsSayDatabaseNotAccessable) {
    ExerciseRecord record = exerciseRecord(5, kTask, kVars, QString(), 0);
    record.unreadable = QStringList{QStringLiteral("Answear")};
    task_.Build(record);
    // One message is given and the build still goes on: the places are marked as usual.
    EXPECT_EQ(host_.messages, QStringList{QStringLiteral("Database not accessable")});
    EXPECT_EQ(task_.markedText().placeCount(), 3);
}
