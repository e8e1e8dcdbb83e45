/*
 * Checks how raw task text becomes the instruction text a panel can show. LoadInstruction trims
 * trailing line breaks, takes out the first ampersand, which ends the bold part, and takes the
 * stars off numbered marks. It returns the final text with a bold length, a line count and spans
 * for the raised numbers, all measured after these removals. The last test covers the height
 * computed from a line count.
 */
#include "exercises/instruction.h"

#include <gtest/gtest.h>

using namespace tavolin;

TEST(TrimTrailingLines, DropsEmptyLinesAndTheFinalBreakOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"abc\r\n", "abc"},
        {"abc\r\n\r\n\r\n", "abc"},
        {"a\r\nb\r\n\r\n", "a\r\nb"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},  // an empty line inside stays
        {"abc  \r\n", "abc  "},        // spaces are text
        {"abc\n\n", "abc"},
        {"\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trimTrailingLines(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(LoadInstruction, SplitsAtTheFirstAmpersand) {
    // The first flag turns on splitting at the ampersand, the second the raising of numbers. Only
    // the first ampersand is a separator, so the later one stays as text.
    const InstructionText t = LoadInstruction(
        QStringLiteral("Үгэнүүдые олохо.&Би һургуулида & ошоноб.\r\n\r\n"), {true, false});
    EXPECT_EQ(t.text, QStringLiteral("Үгэнүүдые олохо.Би һургуулида & ошоноб."));
    // 9 letters, a space, 5 letters and the full stop make 16; the removed ampersand is not
    // counted.
    EXPECT_EQ(t.boldLength, 16);
    EXPECT_EQ(t.lineCount, 1);
}

TEST(LoadInstruction, WithoutAmpersandOrSplittingEverythingIsBold) {
    const QString task = QStringLiteral("Сэг табиха.\r\nА & Б");
    const InstructionText noSplit = LoadInstruction(task, {false, false});
    EXPECT_EQ(noSplit.text, task);
    EXPECT_EQ(noSplit.boldLength, task.size());
    EXPECT_EQ(noSplit.lineCount, 2);

    const InstructionText noMark = LoadInstruction(QStringLiteral("Сэг табиха."), {true, false});
    EXPECT_EQ(noMark.boldLength, noMark.text.size());
}

TEST(LoadInstruction, RaisesNumberedMarksInOrderUntilOneIsMissing) {
    // Marks are looked for as *1, *2, *3 and so on. With *3 absent the search ends, and *4 keeps
    // its star.
    const InstructionText t =
        LoadInstruction(QStringLiteral("Һонгохо:&гэр*1 ном*2 мори*4"), {true, true});
    EXPECT_EQ(t.text, QStringLiteral("Һонгохо:гэр1 ном2 мори*4"));
    EXPECT_EQ(t.boldLength, 8);
    ASSERT_EQ(t.raised.size(), 2);
    EXPECT_EQ(t.text.mid(t.raised[0].start, t.raised[0].length), QStringLiteral("1"));
    // The bold part takes 0 to 7 and the three letters 8 to 10, so the first number is at 11 in
    // the text without stars.
    EXPECT_EQ(t.raised[0].start, 11);
    EXPECT_EQ(t.text.mid(t.raised[1].start, t.raised[1].length), QStringLiteral("2"));
}

TEST(LoadInstruction, MarkOneIsNotTakenOutOfMarkTwelve) {
    QString task = QStringLiteral("&");
    // With *12 ahead of *1, a plain search for "*1" would stop inside *12 and leave a stray 2
    // behind.
    for (int n = 12; n >= 1; --n)
        task += QStringLiteral("ү*%1 ").arg(n);  // *12 comes first
    const InstructionText t = LoadInstruction(task, {true, true});
    ASSERT_EQ(t.raised.size(), 12);
    EXPECT_FALSE(t.text.contains(QLatin1Char('*')));
    for (int n = 1; n <= 12; ++n) {
        // Spans are ordered by number, not by position: raised[0] belongs to the number 1, which
        // stands last in this text.
        const InstructionText::Span s = t.raised[n - 1];
        EXPECT_EQ(t.text.mid(s.start, s.length), QString::number(n));
    }
    // Every raised number stands right after the letter it belongs to.
    for (const InstructionText::Span& s : t.raised)
        EXPECT_EQ(t.text[s.start - 1], QChar(u'ү'));
}

TEST(LoadInstruction, StarsBeforeTheAmpersandShortenTheBoldPart) {
    const InstructionText t = LoadInstruction(QStringLiteral("а*1 б&в"), {true, true});
    EXPECT_EQ(t.text, QStringLiteral("а1 бв"));
    // The part before the ampersand has 5 characters with its star and 4 without it.
    EXPECT_EQ(t.boldLength, 4);
}

TEST(InstructionPanel, HeightFollowsTheLineRuleAndCap) {
    // A font height of 16 gives 21 per line, plus 5 for the whole panel. Ten lines would need 215,
    // so the cap of 150 applies; two lines need 47 and stay below it.
    EXPECT_EQ(InstructionText::panelHeight(16, 1), 21 + 5);
    EXPECT_EQ(InstructionText::panelHeight(16, 3), 63 + 5);
    EXPECT_EQ(InstructionText::panelHeight(-16, 3), 68);  // heights come negative from fonts
    EXPECT_EQ(InstructionText::panelHeight(16, 10, 150), 150);
    EXPECT_EQ(InstructionText::panelHeight(16, 2, 150), 47);
    EXPECT_EQ(InstructionText::panelHeight(16, 0), 5);
}
