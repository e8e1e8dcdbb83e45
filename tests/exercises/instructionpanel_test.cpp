/*
 * Checks the instruction panel as a real text widget: its text, character formats, geometry and
 * scroll bars. loadInstructionPanel fills the host's panel, places it and returns its height,
 * which must agree with InstructionText::panelHeight for the number of lines shown.
 * resetInstructionPanel brings the panel back to an empty, regular state.
 */
#include "exercises/instructionpanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "exercises/fakehost.h"

using namespace tavolin;
using testutil::FakeHost;

namespace {

// A cursor's charFormat describes the character before it, so the cursor is set one past the
// character asked for.
QTextCharFormat formatAt(QTextEdit* edit, int position) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Each test gets a new fixture object, so the panel never carries text or formats over from
// another test.
class InstructionPanelTest : public ::testing::Test {
  protected:
    QTextEdit* panel() const { return host_.instructionPanel(); }
    FakeHost host_;
};

TEST_F(InstructionPanelTest, AmpersandSplitsTheBoldInstructionFromTheRegularBody) {
    const int height = loadInstructionPanel(panel(), QStringLiteral("Уншагты&Би ошоноб"), {},
                                            PanelLayout{110, false, 0});
    EXPECT_EQ(panel()->toPlainText(), QStringLiteral("УншагтыБи ошоноб"));
    // The instruction is 7 letters long: index 6 is its last bold italic character and index 7 the
    // first of the regular body.
    EXPECT_EQ(formatAt(panel(), 0).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(panel(), 6).fontItalic());
    EXPECT_NE(formatAt(panel(), 7).fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(panel(), 7).fontItalic());
    EXPECT_EQ(formatAt(panel(), 7).foreground().color(), QColor(Qt::black));
    // One line gives 21 + 5 = 26. The last layout value is the height cap, and 0 leaves the height
    // uncapped.
    EXPECT_EQ(height, InstructionText::panelHeight(16, 1));
    EXPECT_EQ(panel()->geometry(), QRect(70, 110, 660, height));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->isReadOnly());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(InstructionPanelTest, NumbersAreRaisedAndSmallWithoutTheirStars) {
    InstructionStyle style;
    style.raiseNumbers = true;
    loadInstructionPanel(panel(), QStringLiteral("Сонгогты&Би*1 ошоноб*2 гэр*3"), style, {});
    EXPECT_EQ(panel()->toPlainText(), QStringLiteral("СонгогтыБи1 ошоноб2 гэр3"));
    // Positions of 1, 2 and 3 after the stars are gone: 8 + 2 letters put the first at 10, a space
    // and 6 letters put the next at 18, a space and 3 letters the last at 23.
    for (int digit : {10, 18, 23}) {
        const QTextCharFormat format = formatAt(panel(), digit);
        EXPECT_EQ(format.property(QTextFormat::FontPixelSize).toInt(), 9) << digit;
        EXPECT_GT(format.baselineOffset(), 0) << digit;
    }
    // Index 9 is the letter right before the first number; raising must not spill over onto it.
    EXPECT_EQ(formatAt(panel(), 9).baselineOffset(), 0);
}

TEST_F(InstructionPanelTest, TrailingBlankLinesAreNeitherShownNorCounted) {
    const int height =
        loadInstructionPanel(panel(), QStringLiteral("Нэгэ\r\nХоёр\r\nГурба\r\n\r\n\r\n"), {}, {});
    EXPECT_EQ(panel()->toPlainText(), QStringLiteral("Нэгэ\nХоёр\nГурба"));
    // Three lines make 3 * 21 + 5 = 68; counting the blank lines at the end would make the panel
    // too tall.
    EXPECT_EQ(height, InstructionText::panelHeight(16, 3));
}

TEST_F(InstructionPanelTest, TheLinesFitTheHeightWithoutAScrollBar) {
    for (const QString& task : {QStringLiteral("Нэгэ"), QStringLiteral("Нэгэ\r\nХоёр\r\nГурба")}) {
        loadInstructionPanel(panel(), task, {}, PanelLayout{100, true, 0});
        // Lets pending layout and scroll bar updates run, so that the checks see the settled
        // widget.
        QApplication::processEvents();
        EXPECT_FALSE(panel()->verticalScrollBar()->isVisible()) << task.toStdString();
        EXPECT_LE(panel()->document()->size().height(), panel()->viewport()->height());
    }
}

TEST_F(InstructionPanelTest, WrappedLinesMakeThePanelTallerAndTheCapLimitsIt) {
    QString longLine;
    // 40 words of 9 characters with the space give 360 characters and no line break, so any
    // further line comes from wrapping.
    for (int i = 0; i < 40; ++i)
        longLine += QStringLiteral("хилээмэн ");
    const int height = loadInstructionPanel(panel(), longLine, {}, {});
    // Lines are counted at the panel's width of 660. The exact number depends on the font, so the
    // test asks for at least 3 and derives the expected height from the count.
    const int lines = laidOutLines(panel(), 660);
    EXPECT_GE(lines, 3);
    EXPECT_EQ(height, InstructionText::panelHeight(16, lines));
    // Three lines already need 68, so a cap of 50 must decide the height.
    EXPECT_EQ(loadInstructionPanel(panel(), longLine, {}, PanelLayout{100, true, 50}), 50);
}

TEST_F(InstructionPanelTest, ResetLeavesItEmptyRegularAndWithoutScrollBars) {
    loadInstructionPanel(panel(), QStringLiteral("Уншагты"), {}, {});
    resetInstructionPanel(panel());
    EXPECT_TRUE(panel()->toPlainText().isEmpty());
    EXPECT_EQ(panel()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The current format is what newly inserted text would take on, so it has to be regular even
    // though the panel is empty.
    EXPECT_NE(panel()->currentCharFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(panel()->currentCharFormat().fontItalic());
    EXPECT_EQ(panel()->currentCharFormat().foreground().color(), QColor(Qt::black));
}

TEST(EditorText, EveryLineBreakBecomesOneNewline) {
    // A CR LF pair counts as one break, not two, while a lone CR or LF is a break of its own.
    EXPECT_EQ(editorText(QStringLiteral("а\r\nб\rв\nг")), QStringLiteral("а\nб\nв\nг"));
}

}  // namespace
