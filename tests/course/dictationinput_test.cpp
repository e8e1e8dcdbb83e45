// The writing area's rules while a dictation is written, on a QTextEdit
// driven by key and mouse events.

#include "course/dictationinput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "course/dictationrecord.h"

namespace tavolin {
namespace {

// Drives DictationInput on a real QTextEdit with made-up key and mouse events, then reads back the
// text, the character colours and the recorded gap and sentence lists. start() comes first, with a
// dictation kind and a text in which "*" stands for a gap; caretAt() or select() places the
// cursor, and type(), key() or releaseMouse() then acts on whatever caret or selection it finds.
// The tests call gapTimerTick() themselves and events are delivered synchronously, so nothing
// waits for the event loop. Positions are document offsets, which match the indexes into text().
class DictationInputTest : public ::testing::Test {
  protected:
    void start(int kind, const QString& star) { input.start(kind, star); }

    QString text() const { return edit.toPlainText(); }

    void caretAt(int position) {
        QTextCursor cursor(edit.document());
        cursor.setPosition(position);
        edit.setTextCursor(cursor);
    }

    void select(int from, int to) {
        QTextCursor cursor(edit.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    }

    // Characters as the course keyboard delivers them: the text, no key code.
    void type(const QString& characters) {
        // One event per character, so a string of two letters passes through the input rules
        // twice, the second time with the caret and gaps the first letter left behind.
        for (QChar c : characters) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&edit, &press);
        }
    }

    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Space and Tab carry their text as a real key press does. An ordinary QTextEdit would
        // insert that text, so a rule that let the key through would show up in text().
        const QString keyText = code == Qt::Key_Space ? QStringLiteral(" ")
                                : code == Qt::Key_Tab ? QStringLiteral("\t")
                                                      : QString();
        QKeyEvent press(QEvent::KeyPress, code, modifiers, keyText);
        QApplication::sendEvent(&edit, &press);
    }

    void releaseMouse() {
        // A QTextEdit gets its mouse events through the viewport, so the release is sent there. No
        // press precedes it, because a press would move the caret and drop the selection that
        // select() has just made.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &release);
    }

    // QTextCursor::charFormat() describes the character before the cursor, so the character at
    // index 5 is read with the cursor at 6.
    QTextCharFormat formatAt(int position) const {
        QTextCursor cursor(edit.document());
        cursor.setPosition(position + 1);
        // The format before the cursor, unless it stands at a block start.
        if (cursor.atBlockStart()) {
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        }
        return cursor.charFormat();
    }

    bool hasColour(int position, QRgb colour) const {
        const QTextCharFormat format = formatAt(position);
        // Text with no colour of its own has a NoBrush foreground, whose color() still reads as
        // black. Testing the style first keeps unset text from matching any colour.
        return format.foreground().style() != Qt::NoBrush &&
               format.foreground().color().rgb() == colour;
    }
    bool isBlue(int position) const { return hasColour(position, kDictationBlue); }
    bool isRed(int position) const { return hasColour(position, kDictationRed); }
    bool isUnderlined(int position) const { return formatAt(position).fontUnderline(); }
    // Both signs are needed: a "*" within a marked word is underlined but keeps its blue, so it
    // does not count as marked here.
    bool isMarked(int position) const { return isRed(position) && isUnderlined(position); }

    QString selectedText() const { return edit.textCursor().selectedText(); }

    QTextEdit edit;
    // Declared after edit because it holds a pointer to it: members are built in this order and
    // destroyed in reverse, so edit exists for as long as input does.
    DictationInput input{&edit};
};

// ---- Gaps: letters only into them ---------------------------------------------

TEST_F(DictationInputTest, GapsAreBlueAndRecorded) {
    start(3, QStringLiteral("Манай *айхан *дэр"));
    // "Манай " fills 0 to 5, which puts the first "*" at 6; "айхан " fills 7 to 12, which puts the
    // second at 13.
    EXPECT_EQ(input.gapPositions(), (QList<int>{6, 13}));
    EXPECT_TRUE(isBlue(6));
    EXPECT_TRUE(isBlue(13));
    EXPECT_FALSE(isBlue(0));
    EXPECT_TRUE(input.gapTimer()->isActive());
}

TEST_F(DictationInputTest, ALetterOutsideAGapIsRefused) {
    start(3, QStringLiteral("Манай нютаг *айхан."));
    const QString before = text();
    // The start of the text, the middle of the first word and the middle of the second; the only
    // gap is at 12. A Cyrillic and a Latin letter are tried at each, so the refusal does not
    // depend on the alphabet.
    for (int position : {0, 3, 8}) {
        caretAt(position);
        type(QStringLiteral("һx"));
        EXPECT_EQ(text(), before) << "caret at " << position;
    }
}

TEST_F(DictationInputTest, BackspaceAndDeleteOverBlackDoNothing) {
    start(4, QStringLiteral("Бидэ *онин ном"));
    const QString before = text();
    // At 3 Backspace would take the "д" at index 2 and Delete the "э" at index 3, both black.
    caretAt(3);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), before);
    key(Qt::Key_Delete);
    EXPECT_EQ(text(), before);
    // A selection is a separate case: Backspace would remove all of "Бидэ" at once, whatever
    // stands before the caret.
    select(0, 4);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), before);
}

TEST_F(DictationInputTest, TypingIntoAGapStaysBlueAndShiftsTheLaterGaps) {
    start(3, QStringLiteral("a * b * c"));
    ASSERT_EQ(input.gapPositions(), (QList<int>{2, 6}));
    caretAt(3);  // just behind the first gap: the timer selects it
    input.gapTimerTick();
    EXPECT_EQ(selectedText(), QStringLiteral("*"));
    type(QStringLiteral("үһ"));
    // The first letter replaces the selected "*" and the second goes in behind it, so the text
    // grows by one character, not two.
    EXPECT_EQ(text(), QStringLiteral("a үһ b * c"));
    EXPECT_TRUE(isBlue(2));
    EXPECT_TRUE(isBlue(3));
    EXPECT_FALSE(isBlue(5));
    // The later gap moves by the net growth: replacing the "*" adds nothing, the second letter
    // adds one, so 6 becomes 7 while the first gap stays at 2.
    EXPECT_EQ(input.gapPositions(), (QList<int>{2, 7}));

    // What was typed can be taken back, and the later gap moves back with it.
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("a ү b * c"));
    EXPECT_EQ(input.gapPositions(), (QList<int>{2, 6}));
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("a  b * c"));
    // No blue character is left at 2, yet the gap keeps its entry there with no width. The later
    // "*" has followed the two deletions from 7 to 5.
    EXPECT_EQ(input.gapPositions(), (QList<int>{2, 5}));

    // The emptied gap still takes letters: the caret stands on its position.
    type(QStringLiteral("ө"));
    EXPECT_EQ(text(), QStringLiteral("a ө b * c"));
    EXPECT_TRUE(isBlue(2));
    EXPECT_EQ(input.gapPositions(), (QList<int>{2, 6}));
}

TEST_F(DictationInputTest, DeleteRemovesTheBlueCharacterAtTheCaret) {
    start(3, QStringLiteral("ab*cd"));
    // Delete acts on the character behind the caret, which at 2 is the "*" at index 2. One place
    // to the left it would meet the black "b" and do nothing.
    caretAt(2);
    key(Qt::Key_Delete);
    EXPECT_EQ(text(), QStringLiteral("abcd"));
}

TEST_F(DictationInputTest, SpaceJumpsBehindTheNextGapAndWrapsAround) {
    start(3, QStringLiteral("ab * cd * ef"));
    const QString before = text();
    caretAt(0);
    key(Qt::Key_Space);
    // The gap is at 3, so the caret lands at 4, just behind it. The next tick then selects 3 to 4,
    // ready for a letter to replace the "*".
    EXPECT_EQ(edit.textCursor().position(), 4);
    input.gapTimerTick();
    EXPECT_EQ(edit.textCursor().selectionStart(), 3);
    key(Qt::Key_Space);
    EXPECT_EQ(edit.textCursor().position(), 9);
    input.gapTimerTick();
    // The second gap, at 8, is the last one, so the search goes round to the first and the caret
    // is at 4 again.
    key(Qt::Key_Space);
    EXPECT_EQ(edit.textCursor().position(), 4);
    EXPECT_EQ(text(), before);  // a space is never typed
}

TEST_F(DictationInputTest, ALetterTypedRightAfterSpaceFillsTheGapItJumpedTo) {
    start(3, QStringLiteral("ab* cd*"));
    caretAt(0);
    // No tick of the gap timer between the keys, as with a fast typist.
    key(Qt::Key_Space);
    // Space has put the caret at 3, behind the "*" at 2. The letter must still replace that "*"
    // rather than follow it, which is why both gaps are at 2 and 6 at the end, as at the start.
    type(QStringLiteral("ү"));
    key(Qt::Key_Space);
    type(QStringLiteral("һ"));
    EXPECT_EQ(text(), QStringLiteral("abү cdһ"));
    EXPECT_TRUE(isBlue(2));
    EXPECT_TRUE(isBlue(6));
    EXPECT_EQ(input.gapPositions(), (QList<int>{2, 6}));
}

TEST_F(DictationInputTest, CtrlSpaceIsLeftToTheSoundPlayer) {
    start(3, QStringLiteral("ab * cd"));
    caretAt(0);
    // Without the modifier this key would jump to 4, behind the gap at 3, so an unmoved caret
    // shows that the jump did not happen.
    key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(edit.textCursor().position(), 0);
    EXPECT_EQ(text(), QStringLiteral("ab * cd"));
}

TEST_F(DictationInputTest, TheGapTimerSelectsTheGapAtOrBeforeTheCaret) {
    start(3, QStringLiteral("ab*cd"));
    // The gap covers 2 to 3. A caret on either edge of it leads to the same selection, while a
    // caret at 0 has no gap at or before it and is left alone.
    for (int caret : {2, 3}) {
        caretAt(caret);
        input.gapTimerTick();
        EXPECT_EQ(edit.textCursor().selectionStart(), 2) << "caret at " << caret;
        EXPECT_EQ(selectedText(), QStringLiteral("*"));
    }
    caretAt(0);
    input.gapTimerTick();
    EXPECT_FALSE(edit.textCursor().hasSelection());
}

TEST_F(DictationInputTest, OtherKeysNeverChangeTheText) {
    start(3, QStringLiteral("ab*cd"));
    // Behind the gap at 2 a letter would be taken, so what is refused here is refused for the key
    // and not for the place.
    caretAt(3);
    for (int code : {Qt::Key_Return, Qt::Key_Tab})
        key(code);
    key(Qt::Key_V, Qt::ControlModifier);
    type(QStringLiteral("1#"));  // neither a letter nor a punctuation mark
    EXPECT_EQ(text(), QStringLiteral("ab*cd"));
}

struct PunctuationCase {
    int kind;
    // An offset into "Аха дүү *рэбэ": 3 is behind "Аха", 7 is behind "дүү", and 8 is at the "*".
    int caret;
    bool accepted;
};

// A fixture of its own, since GetParam() needs a parameter that tests declared with TEST_F do not
// supply. The helpers still come from the base.
class DictationPunctuationTest : public DictationInputTest,
                                 public ::testing::WithParamInterface<PunctuationCase> {};

TEST_P(DictationPunctuationTest, APunctuationMarkOutsideAGapIsTakenFromKindSeven) {
    const PunctuationCase c = GetParam();
    start(c.kind, QStringLiteral("Аха дүү *рэбэ"));
    caretAt(c.caret);
    type(QStringLiteral(","));
    if (c.accepted) {
        // The mark takes the offset the caret had: in kind 7 with the caret at 3 the comma is at 3
        // and the space that was there moves to 4.
        EXPECT_EQ(text().at(c.caret), QLatin1Char(','));
        EXPECT_TRUE(isBlue(c.caret));
    } else {
        EXPECT_EQ(text(), QStringLiteral("Аха дүү *рэбэ"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DictationPunctuationTest,
    ::testing::Values(PunctuationCase{3, 3, false}, PunctuationCase{4, 3, false},
                      PunctuationCase{5, 7, false}, PunctuationCase{7, 3, true},
                      PunctuationCase{8, 3, true}, PunctuationCase{9, 7, true},
                      PunctuationCase{10, 3, true}, PunctuationCase{12, 3, true},
                      // Into a gap every gap kind takes it.
                      PunctuationCase{3, 8, true}));

TEST_F(DictationInputTest, ACommaTypedBetweenWordsInKindSevenShiftsNothingElse) {
    start(7, QStringLiteral("Сэсэгүүд улаан шара."));
    // "Сэсэгүүд " fills 0 to 8 and "улаан" 9 to 13, so 14 is between the word and its space. The
    // comma must be blue there without colouring the "н" before it.
    caretAt(14);
    type(QStringLiteral(","));
    EXPECT_EQ(text(), QStringLiteral("Сэсэгүүд улаан, шара."));
    EXPECT_TRUE(isBlue(14));
    EXPECT_FALSE(isBlue(13));
    // The blue comma can be taken back; the black text cannot.
    key(Qt::Key_Backspace);
    // The first Backspace has removed the comma, so this one meets the black "н" at 13 and must
    // change nothing.
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("Сэсэгүүд улаан шара."));
}

// ---- Free writing ------------------------------------------------------------------

TEST_F(DictationInputTest, TabInsertsTenSpacesInFreeWriting) {
    for (int kind : {1, 2}) {
        start(kind, QString());
        // On the second pass this also shows that start() clears what the first pass wrote.
        EXPECT_TRUE(text().isEmpty());
        type(QStringLiteral("аб"));
        key(Qt::Key_Tab);
        type(QStringLiteral("в"));
        EXPECT_EQ(text(), QStringLiteral("аб") + QString(10, QLatin1Char(' ')) + "в");
        // Two letters, ten spaces and one letter make 13 characters, so the caret has followed the
        // inserted spaces.
        EXPECT_EQ(edit.textCursor().position(), 13);
        EXPECT_FALSE(isBlue(0));
    }
}

TEST_F(DictationInputTest, KindSixIsReadOnly) {
    start(6, QStringLiteral("Һара гараба."));
    EXPECT_TRUE(edit.isReadOnly());
    // Words can be marked with the mouse although the text cannot be edited: the two sets of rules
    // are bound separately.
    EXPECT_TRUE(input.wordMarkingBound());
    EXPECT_FALSE(input.keysBound());
    // The same area is used for the next dictation, so starting a kind that is written into has to
    // lift the read-only state again.
    start(3, QStringLiteral("*ара"));
    EXPECT_FALSE(edit.isReadOnly());
}

// ---- Marking words ----------------------------------------------------------------

TEST_F(DictationInputTest, MarkingWidensToWholeWordsAndToggles) {
    start(9, QStringLiteral("Үдэр халуун һүни хүйтэн."));
    select(7, 9);  // "лу" inside "халуун"
    releaseMouse();
    // "халуун " up to and including the space behind it.
    for (int i = 5; i <= 11; ++i)
        EXPECT_TRUE(isMarked(i)) << i;
    EXPECT_FALSE(isRed(4));
    EXPECT_FALSE(isRed(12));
    EXPECT_FALSE(edit.textCursor().hasSelection());
    // The caret goes back to where the selection began, 7, and not to the start of the widened
    // word, 5.
    EXPECT_EQ(edit.textCursor().position(), 7);

    // A different letter of the same word is selected this time. The mark still comes off as a
    // whole, because the widened word decides and not the selected characters.
    select(6, 7);
    releaseMouse();
    for (int i = 5; i <= 11; ++i) {
        EXPECT_FALSE(isRed(i)) << i;
        EXPECT_FALSE(isUnderlined(i)) << i;
    }
}

TEST_F(DictationInputTest, AMarkedWordEndsAtAFullStopAndKeepsItsGapBlue) {
    start(4, QStringLiteral("Бидэ *онин. Ном"));
    select(6, 8);
    releaseMouse();
    for (int i = 6; i <= 10; ++i)  // "онин."
        EXPECT_TRUE(isMarked(i)) << i;
    EXPECT_TRUE(isBlue(5));  // the "*" stays a gap, underlined with its word
    EXPECT_TRUE(isUnderlined(5));
    // The full stop at 10 closes the word and is marked with it. The space at 11 is left out,
    // unlike a space that directly follows a word.
    EXPECT_FALSE(isRed(11));
    EXPECT_FALSE(isRed(4));
}

TEST_F(DictationInputTest, LettersTypedIntoAGapAreBlueAgainWhenTheMarkIsTakenAway) {
    start(4, QStringLiteral("Бидэ *онин ном"));
    // Selects the "*" the way the gap timer does, so that the typed letter takes its place at 5.
    select(5, 6);
    type(QStringLiteral("һ"));
    select(6, 8);
    releaseMouse();
    // A typed letter turns red with its word, where an untouched "*" would have stayed blue.
    EXPECT_TRUE(isMarked(5));
    select(6, 8);
    releaseMouse();
    // The red has replaced the letter's colour, so taking the mark away must bring back blue for
    // the written letter and plain text for the "о" beside it.
    EXPECT_TRUE(isBlue(5));
    EXPECT_FALSE(isUnderlined(5));
    EXPECT_FALSE(isBlue(6));
}

TEST_F(DictationInputTest, ASelectedGapAloneOrAVeryLongSpanMarksNothing) {
    const QString longWord(60, QChar(u'а'));
    start(4, QStringLiteral("Бидэ *онин ") + longWord);
    // The gap timer leaves a gap selected in just this form, so a mouse release must not treat
    // such a selection as a word to mark.
    select(5, 6);
    releaseMouse();
    EXPECT_FALSE(isUnderlined(5));
    // The first 11 characters come before the long word, so 20 to 25 lies inside it. Widening
    // gives a span of 60 letters, which is refused although the selection itself is short.
    select(20, 25);
    releaseMouse();
    EXPECT_FALSE(isRed(20));
}

TEST_F(DictationInputTest, KindsWithoutWordMarkingIgnoreTheMouse) {
    for (int kind : {1, 3, 5, 7, 10}) {
        start(kind, QStringLiteral("Үдэр халуун һүни"));
        // A kind that begins with an empty area gets its words typed in, so that select(6, 8) has
        // letters to cover.
        if (edit.toPlainText().isEmpty()) type(QStringLiteral("Үдэр халуун"));
        select(6, 8);
        releaseMouse();
        EXPECT_FALSE(isRed(6)) << "kind " << kind;
    }
}

// ---- Marking sentences ---------------------------------------------------------------

const QString kSentences =
    QStringLiteral("1. Баяр наашаа ерэ. 2. Бидэ гэртээ ябабабди. 3. Эжы би ерээб.");

TEST_F(DictationInputTest, MarkingSentenceThreeAndUnmarkingItLeavesNothingMarked) {
    start(8, kSentences);
    const int eji = static_cast<int>(kSentences.indexOf(QStringLiteral("Эжы")));
    // Two inner letters are enough: the mark spreads to the whole sentence and its full stop, but
    // not to the number in front.
    select(eji + 1, eji + 3);
    releaseMouse();
    EXPECT_EQ(input.markedSentences(), QList<int>{3});
    EXPECT_TRUE(isMarked(eji));
    EXPECT_TRUE(isMarked(static_cast<int>(kSentences.size()) - 1));  // its full stop
    EXPECT_FALSE(isRed(eji - 2));                                    // the number's "."

    // This is the "и" of "би", another word of the same sentence. Selecting anywhere in a marked
    // sentence takes its mark away.
    select(eji + 5, eji + 6);
    releaseMouse();
    EXPECT_TRUE(input.markedSentences().isEmpty());
    EXPECT_FALSE(isRed(eji));
    EXPECT_FALSE(isUnderlined(eji));
}

TEST_F(DictationInputTest, SentencesAreListedInTheOrderMarked) {
    start(12, kSentences);
    for (const char* word : {"Эжы", "Баяр", "Бидэ"}) {
        const int at = static_cast<int>(kSentences.indexOf(QString::fromUtf8(word)));
        select(at + 1, at + 2);
        releaseMouse();
    }
    // The numbers are kept in the order of marking and not sorted, so code that reads the list
    // must not expect ascending values.
    EXPECT_EQ(input.markedSentences(), (QList<int>{3, 1, 2}));
    const int bidee = static_cast<int>(kSentences.indexOf(QStringLiteral("Бидэ")));
    select(bidee + 1, bidee + 2);
    releaseMouse();
    // Unmarking takes out that sentence's entry alone and leaves the others in their order.
    EXPECT_EQ(input.markedSentences(), (QList<int>{3, 1}));
}

TEST_F(DictationInputTest, SelectionsThatFindNoSentenceMarkNothing) {
    start(8, QStringLiteral("1. Ой. 2. Баяр наашаа ерэ.   3. Эжы   би ерээб."));
    const QString t = text();
    // At the very start; a sentence of fewer than ten characters; three
    // spaces in a row.
    for (int at : {0, static_cast<int>(t.indexOf(QStringLiteral("Ой"))),
                   static_cast<int>(t.indexOf(QStringLiteral("Эжы")))}) {
        select(at, at + 2);
        releaseMouse();
        EXPECT_TRUE(input.markedSentences().isEmpty()) << "selection at " << at;
    }
    // This sentence has 16 characters and single spaces between its words, so it is found. The
    // refusals above are therefore due to the places selected and not to the text as a whole.
    const int bayar = static_cast<int>(t.indexOf(QStringLiteral("Баяр")));
    select(bayar + 1, bayar + 2);
    releaseMouse();
    EXPECT_EQ(input.markedSentences(), QList<int>{2});
}

TEST_F(DictationInputTest, ATwentyFirstSentenceIsRefusedAndTheEarlierMarksStay) {
    QString star;
    for (int n = 1; n <= 21; ++n)
        star += QStringLiteral("%1. Бидэ гэртээ ябанабди. ").arg(n);
    start(8, star);
    QSignalSpy refused(&input, &DictationInput::sentenceRefused);
    QList<int> positions;
    // Each search starts four characters on, the length of "Бидэ", so the same word is not found
    // twice; indexOf() returning -1 ends the loop.
    for (int from = 0; (from = static_cast<int>(star.indexOf(QStringLiteral("Бидэ"), from))) >= 0;
         from += 4)
        positions << from;
    ASSERT_EQ(positions.size(), 21);
    QList<int> expected;
    for (int n = 1; n <= 21; ++n) {
        select(positions[n - 1] + 1, positions[n - 1] + 2);
        releaseMouse();
        if (n <= 20) expected << n;
    }
    EXPECT_EQ(input.markedSentences(), expected);
    // The refusal is announced by a signal, and the list stays at twenty entries.
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_FALSE(isRed(positions[20]));
    EXPECT_TRUE(isMarked(positions[19]));
    EXPECT_TRUE(isMarked(positions[0]));

    // Taking one mark away makes room again.
    select(positions[4] + 1, positions[4] + 2);
    releaseMouse();
    select(positions[20] + 1, positions[20] + 2);
    releaseMouse();
    expected.removeOne(5);
    // Sentence 21 joins at the end and does not fill the place of 5, giving 1 to 4, 6 to 20, then
    // 21.
    expected << 21;
    EXPECT_EQ(input.markedSentences(), expected);
}

// ---- Starting again ------------------------------------------------------------------------

TEST_F(DictationInputTest, StartingAgainForgetsTheEarlierGapsMarksAndRules) {
    // This text has gaps and a sentence that can be marked, so anything kept from it would show in
    // the checks after the next start().
    start(12, QStringLiteral("1. Аха дүү *рэбэ ба ерэнэ. 2. *"));
    const int aha = 3;
    select(aha + 1, aha + 2);
    releaseMouse();
    ASSERT_EQ(input.markedSentences(), QList<int>{1});
    start(3, QStringLiteral("a * b"));
    EXPECT_TRUE(input.markedSentences().isEmpty());
    EXPECT_EQ(input.gapPositions(), QList<int>{2});
    select(0, 1);
    // Kind 3 does not mark words or sentences, so this release would colour the "a" only if the
    // rules of kind 12 were still bound.
    releaseMouse();
    EXPECT_FALSE(isRed(0));
    start(1, QString());
    EXPECT_TRUE(input.gapPositions().isEmpty());
    EXPECT_FALSE(input.gapTimer()->isActive());
}

TEST_F(DictationInputTest, UnbindingLeavesTheAreaToOrdinaryTyping) {
    start(3, QStringLiteral("ab*cd"));
    input.unbind();
    EXPECT_FALSE(input.gapTimer()->isActive());
    caretAt(0);
    // While kind 3 is bound a letter at 0 is refused, as it is outside the gap at 2; now it goes
    // in like any other.
    type(QStringLiteral("x"));
    EXPECT_EQ(text(), QStringLiteral("xab*cd"));
}

TEST_F(DictationInputTest, NoMoreGapsAreRecordedThanTheAreaHolds) {
    start(3, QString(DictationInput::kMaxGaps + 3, QLatin1Char('*')));
    // The three extra stars are not recorded, and start() still works with the first kMaxGaps.
    EXPECT_EQ(input.gapCount(), DictationInput::kMaxGaps);
    // Counts the stars of a text without starting it: one after "a" and two after "b" give 3.
    EXPECT_EQ(DictationInput::gapCountOf(QStringLiteral("a*b**")), 3);
}

}  // namespace
}  // namespace tavolin
