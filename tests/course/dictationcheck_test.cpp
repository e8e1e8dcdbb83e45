// The checks of the twelve dictation kinds, run on a writing area built the
// way the pupil leaves it: plain text, blue gaps and typed marks, red
// underlined marked words. Each case gives the counts and grades and what
// the rebuilt area colours.

#include "course/dictationcheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

using tavolin::DictationOutcome;
using tavolin::DictationRecord;
using tavolin::PaneText;
using tavolin::RunStyle;
using tavolin::TextRun;
using testing::ElementsAreArray;

namespace {

// Markup of a writing area: {x} blue (a gap or what was typed into it),
// [x] red and underlined (marked), <x> blue and underlined (a gap inside a
// marked word); the rest is plain black text. "\n" starts a paragraph.
void writeMarkup(QTextDocument& document, const QString& markup) {
    // The brackets switch the format and are not inserted, so "М{а}най" leaves the five letters
    // "Манай" with a blue "а". Brackets do not nest: whichever one closes, the text goes back to
    // plain. A gap inside a marked word is therefore written as neighbours, "[г]<э>[р]".
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    QTextCharFormat current = plain;
    // Both properties are set outright, so a blue gap carries an explicit "not underlined" that
    // tells it from a gap inside a marked word.
    const auto styled = [](QRgb colour, bool underline) {
        QTextCharFormat format;
        format.setForeground(QColor(colour));
        format.setFontUnderline(underline);
        return format;
    };
    for (QChar c : markup) {
        if (c == u'{')
            current = styled(tavolin::kDictationBlue, false);
        else if (c == u'[')
            current = styled(tavolin::kDictationRed, true);
        else if (c == u'<')
            current = styled(tavolin::kDictationBlue, true);
        else if (c == u'}' || c == u']' || c == u'>')
            current = plain;
        else
            cursor.insertText(QString(c), current);
    }
}

// Looks up the fragment that covers `position`, counted from the start of the document. Text
// without a brush counts as black, and so does a position that no fragment covers, such as a
// paragraph break.
QRgb colourAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position < fragment.position() || position >= fragment.position() + fragment.length())
            continue;
        const QBrush brush = fragment.charFormat().foreground();
        return brush.style() == Qt::NoBrush ? qRgb(0, 0, 0) : brush.color().rgb();
    }
    return qRgb(0, 0, 0);
}

bool underlinedAt(const QTextDocument& document, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // A cursor reports the format of the character before it, so it is set one past the character
    // asked about. The const_cast is needed because QTextCursor takes a non-const document; the
    // cursor is just moved and read here.
    cursor.setPosition(position + 1);
    return cursor.charFormat().fontUnderline();
}

// Divides the rebuilt area, so the helpers below find the two halves by searching for it.
const QString kHeading = QStringLiteral("Зүб харюу:");

// The rebuilt area's two halves: the pupil's text and the correct text.
struct Halves {
    // One past the last character of the pupil's text; the blank line begins here.
    int pupilEnd = 0;
    int answerStart = 0;
};

// Works on an area that checkDictation has rebuilt, as the heading must be present. The plain text
// has one character for each document position, so its indexes serve as positions. For the pupil
// text "Манай гэр томо, гоё." (20 characters) and an indent of 71, pupilEnd is 20, the heading
// starts at 20 + 2 + 71 = 93, and answerStart is 93 + 10 + 2 = 105.
Halves halvesOf(const QTextDocument& document) {
    const QString text = document.toPlainText();
    const int heading = int(text.indexOf(kHeading));
    // Searches backwards from the heading, so a blank line within the pupil's own text is not
    // taken for the one before the heading.
    const int lineStart = int(text.lastIndexOf(QStringLiteral("\n\n"), heading));
    return {lineStart, heading + int(kHeading.size()) + 2};
}

// The runs of `colour` in [from, to), each as its text; spaces and line
// breaks coloured alike are kept inside a run.
QStringList runsIn(const QTextDocument& document, QRgb colour, int from, int to) {
    const QString text = document.toPlainText();
    QStringList runs;
    QString current;
    // A character of another colour ends the run. Two wrong words with a black space between them
    // give two entries, while a clause coloured as a whole gives one, "Би гэртээ ошооб".
    for (int i = from; i < to && i < text.size(); ++i) {
        if (colourAt(document, i) == colour) {
            current += text[i];
        } else if (!current.isEmpty()) {
            runs.append(current);
            current.clear();
        }
    }
    // A run that reaches the end of the range has no following character to close it.
    if (!current.isEmpty()) runs.append(current);
    return runs;
}

// Stops at the blank line before the heading, so the colour of the heading cannot slip into the
// runs.
QStringList pupilRuns(const QTextDocument& document, QRgb colour) {
    return runsIn(document, colour, 0, halvesOf(document).pupilEnd);
}

QStringList answerRuns(const QTextDocument& document, QRgb colour) {
    return runsIn(document, colour, halvesOf(document).answerStart,
                  int(document.toPlainText().size()));
}

DictationRecord record(int type, const QString& answer, int length = 8,
                       const QString& answer2 = {}) {
    // Theme 1 and sound 1 are neutral defaults. Some pairs change the rules, namely theme 3 sound
    // 10 for kind 3 and theme 4 sound 2 for kind 9, and those cases set them through at().
    DictationRecord r;
    r.theme = 1;
    r.sound = 1;
    r.type = type;
    r.answer = answer;
    r.answer2 = answer2;
    r.length = length;
    return r;
}

// Takes the record by value and returns the changed copy, so it can wrap a call of record() inside
// a table row.
DictationRecord at(DictationRecord r, int theme, int sound) {
    r.theme = theme;
    r.sound = sound;
    return r;
}

// ---------------------------------------------------------------------------
// Errors, grade and colouring of every kind.

struct ErrorCase {
    const char* name;
    DictationRecord record;
    QString written;
    int errors;
    int grade;
    // Runs expected red in the pupil's half, in text order: the pieces found wrong.
    QStringList pupilRed;
    // The right forms of the wrong or missing pieces, green in the answer.
    QStringList answerGreen;
    // Punctuation marks of the answer that the pupil left out or got wrong; they are red there,
    // not green.
    QStringList answerRed = {};
    int wordCount = -1;  // checked only where it is not -1
};

// Seven words in three clauses, cut at the comma and the full stops: "Манай гэр томо", "гоё" and
// "Би гэртээ ерээб". Kind 1 is checked clause by clause and kind 2 word by word within a clause,
// so both use it.
const QString kSentences = QStringLiteral("Манай гэр томо, гоё. Би гэртээ ерээб.");
// Has a single mark, at the end, so the fifteen words form one clause. Written without a fault, it
// shows the effect of length alone: fifteen of thirty words give grade 2, fifteen of twenty give
// grade 5.
const QString kFifteenWords = QStringLiteral(
    "Манай гэр томо гоё би гэртээ ерээб ши гэртээ ерээш тэрэ гэртээ ерээ бидэ ерээбди.");

// Kinds 3, 5 and 6 compare words by place. In "Kind3FullStopCuts" the typed full stop separates
// "А" from "Б", so nothing is wrong. In theme 3 sound 10 it does not: "А.Б" stands against "А" and
// "ерээ." against "Б", which makes two errors. An open gap, written "*", makes its word wrong, so
// "М*най", "гар" and "г*ртээ" count three.
std::vector<ErrorCase> errorCases() {
    // In the punctuation cases a wrong or missing mark weighs half an error, and the sum is
    // rounded down. One missing comma gives 0, nine give 4. Two misplaced commas are two wrong
    // marks and two missing ones, four halves, so 2 errors; kind 9 in theme 4 sound 2 doubles that
    // to 4, while kind 7 there stays at 2.
    return {
        {"Kind1TextEqualToAnswer", record(1, kSentences), kSentences, 0, 5, {}, {}},
        {"Kind1SpacingAndLineBreaksAreNormalised",
         record(1, kSentences),
         QStringLiteral("  Манай  гэр томо ,гоё.\nБи гэртээ   ерээб  "),
         0,
         5,
         {},
         {}},
        {"Kind1WrongClause",
         record(1, kSentences),
         QStringLiteral("Манай гэр томо, гоё. Би гэртээ ошооб."),
         1,
         5,
         {QStringLiteral("Би гэртээ ошооб")},
         {QStringLiteral("Би гэртээ ерээб")}},
        {"Kind1ClauseCutShortTouchesALetter",
         record(1, kSentences),
         QStringLiteral("Манай гэр том, гоё. Би гэртээ ерээб."),
         1,
         5,
         {QStringLiteral("Манай гэр том")},
         {QStringLiteral("Манай гэр томо")}},
        {"Kind1MissingClauses",
         record(1, kSentences),
         QStringLiteral("Манай гэр томо."),
         2,
         4,
         {},
         {QStringLiteral("гоё"), QStringLiteral("Би гэртээ ерээб")}},
        {"Kind1ClauseAlsoStartingALongerWord",
         record(1, QStringLiteral("Манай гоёхон гэр, гоё.")),
         QStringLiteral("Манай гоёхон гэр, гоё."),
         0,
         5,
         {},
         {}},
        // Errors are found only in what was written: an empty page is a 2
        // whatever it counts.
        {"Kind1EmptyText",
         record(1, kSentences),
         QString(),
         3,
         2,
         {},
         {QStringLiteral("Манай гэр томо"), QStringLiteral("гоё"),
          QStringLiteral("Би гэртээ ерээб")}},

        {"Kind2TextEqualToAnswer", record(2, kSentences, 8), kSentences, 0, 5, {}, {}, {}, 7},
        {"Kind2EmptyText", record(2, kSentences, 8), QString(), 0, 2, {}, {}, {}, 0},
        {"Kind2OnlyMarks", record(2, kSentences, 8), QStringLiteral(" , . "), 0, 2, {}, {}, {}, 0},
        {"Kind2WordCutShort",
         record(2, kSentences, 8),
         QStringLiteral("Манай гэр томо, гоё. Би гэртэ ерээб."),
         1,
         5,
         {QStringLiteral("гэртэ")},
         {},
         {},
         7},
        {"Kind2WordInTheWrongClause",
         record(2, kSentences, 8),
         QStringLiteral("Манай гэр, томо гоё."),
         1,
         5,
         {QStringLiteral("томо")},
         {},
         {},
         4},
        {"Kind2TextAfterTheLastMarkIsNotCounted",
         record(2, kSentences, 8),
         QStringLiteral("Манай гэр томо, гоё. Би гэртэ"),
         0,
         5,
         {},
         {},
         {},
         4},
        {"Kind2FifteenWordsOfThirty",
         record(2, kFifteenWords, 30),
         kFifteenWords,
         0,
         2,
         {},
         {},
         {},
         15},
        {"Kind2FifteenWordsOfTwenty",
         record(2, kFifteenWords, 20),
         kFifteenWords,
         0,
         5,
         {},
         {},
         {},
         15},
        {"Kind2ManyWrongWords",
         record(2, kSentences, 8),
         QStringLiteral("Манайн гэрнүүд томохон, гоёхон. Бэ гэр ерээ."),
         7,
         2,
         {QStringLiteral("Манайн"), QStringLiteral("гэрнүүд"), QStringLiteral("томохон"),
          QStringLiteral("гоёхон"), QStringLiteral("Бэ"), QStringLiteral("гэр"),
          QStringLiteral("ерээ")},
         {},
         {},
         7},

        {"Kind3GapsFilledRight",
         record(3, kSentences),
         QStringLiteral("М{а}най г{э}р томо, гоё. Би г{э}ртээ ерээб."),
         0,
         5,
         {},
         {}},
        {"Kind3WrongLetter",
         record(3, kSentences),
         QStringLiteral("М{а}най г{а}р томо, гоё. Би г{э}ртээ ерээб."),
         1,
         5,
         {QStringLiteral("гар")},
         {QStringLiteral("гэр")}},
        {"Kind5GapLeftOpen",
         record(5, kSentences),
         QStringLiteral("М{*}най г{а}р томо, гоё. Би г{*}ртээ ерээб."),
         3,
         4,
         {QStringLiteral("М*най"), QStringLiteral("гар"), QStringLiteral("г*ртээ")},
         {QStringLiteral("Манай"), QStringLiteral("гэр"), QStringLiteral("гэртээ")}},
        {"Kind3FullStopCuts",
         record(3, QStringLiteral("А Б ерээ.")),
         QStringLiteral("А{.}Б ерээ."),
         0,
         5,
         {},
         {}},
        {"Kind3FullStopDoesNotCutInTheme3Sound10",
         at(record(3, QStringLiteral("А Б ерээ.")), 3, 10),
         QStringLiteral("А{.}Б ерээ."),
         2,
         4,
         {QStringLiteral("А.Б"), QStringLiteral("ерээ.")},
         {QStringLiteral("А"), QStringLiteral("Б")}},
        {"Kind6ColoursTheWords",
         record(6, kSentences),
         QStringLiteral("Манай гэр томо, гоё. Би гэртэй ерээб."),
         1,
         5,
         {QStringLiteral("гэртэй")},
         {QStringLiteral("гэртээ")}},

        {"Kind7CommaTypedRight",
         record(7, QStringLiteral("Би ерээб, ши ерээш.")),
         QStringLiteral("Би ерээб{,} ши ерээш."),
         0,
         5,
         {},
         {}},
        {"Kind7OneCommaMissingIsHalfAnError",
         record(7, QStringLiteral("Би ерээб, ши ерээш.")),
         QStringLiteral("Би ерээб ши ерээш."),
         0,
         5,
         {},
         {},
         {QStringLiteral(",")}},
        {"Kind7CommaMisplaced",
         record(7, QStringLiteral("Би ерээб, ши ерээш.")),
         QStringLiteral("Би{,} ерээб ши ерээш."),
         1,
         5,
         {QStringLiteral(",")},
         {},
         {QStringLiteral(",")}},
        {"Kind7WrongMarks",
         record(7, QStringLiteral("Би ерээб, ши ерээш, тэрэ ерээгүй.")),
         QStringLiteral("Би ерээб{;} ши ерээш{:} тэрэ ерээгүй."),
         1,
         5,
         {QStringLiteral(";"), QStringLiteral(":")},
         {},
         {QStringLiteral(","), QStringLiteral(",")}},
        {"Kind7ManyMarksMissing",
         record(7, QStringLiteral("Би, ши, тэрэ, бидэ, тэдэ, та, эжы, аба, ахай, эгэшэ.")),
         QStringLiteral("Би ши тэрэ бидэ тэдэ та эжы аба ахай эгэшэ."),
         4,
         3,
         {},
         {},
         QStringList(9, QStringLiteral(","))},

        {"Kind10WrongGapLetterAndRightComma",
         record(10, QStringLiteral("Манай гэр томо, гоё.")),
         QStringLiteral("М{а}най г{а}р томо{,} гоё."),
         1,
         5,
         {QStringLiteral("гар")},
         {QStringLiteral("гэр")}},
        {"Kind10WrongWordAndMissingComma",
         record(10, QStringLiteral("Манай гэр томо, гоё.")),
         QStringLiteral("М{а}най г{а}р томо гоё."),
         1,
         5,
         {QStringLiteral("гар")},
         {QStringLiteral("гэр")},
         {QStringLiteral(",")}},
        {"Kind10TrailingMarkIsNotColouredWithTheWord",
         record(10, QStringLiteral("Манай гэр томо, гоё.")),
         QStringLiteral("М{а}най гэр т{а}мо{,} гоё."),
         1,
         5,
         {QStringLiteral("тамо")},
         {QStringLiteral("томо")}},
        {"Kind11ThreeWrongWords",
         record(11, QStringLiteral("Манай гэр томо, гоё.")),
         QStringLiteral("М{ы}най г{а}р т{а}мо{,} гоё."),
         3,
         4,
         {QStringLiteral("Мынай"), QStringLiteral("гар"), QStringLiteral("тамо")},
         {QStringLiteral("Манай"), QStringLiteral("гэр"), QStringLiteral("томо")}},

        {"Kind9TwoMisplacedCommas",
         record(9, QStringLiteral("Би ерээб, ши ерээш, тэрэ ерээ.")),
         QStringLiteral("Би{,} ерээб ши{,} ерээш тэрэ ерээ."),
         2,
         4,
         {QStringLiteral(","), QStringLiteral(",")},
         {},
         {QStringLiteral(","), QStringLiteral(",")}},
        {"Kind9DoubledInTheme4Sound2",
         at(record(9, QStringLiteral("Би ерээб, ши ерээш, тэрэ ерээ.")), 4, 2),
         QStringLiteral("Би{,} ерээб ши{,} ерээш тэрэ ерээ."),
         4,
         3,
         {QStringLiteral(","), QStringLiteral(",")},
         {},
         {QStringLiteral(","), QStringLiteral(",")}},
        {"Kind7NotDoubledInTheme4Sound2",
         at(record(7, QStringLiteral("Би ерээб, ши ерээш, тэрэ ерээ.")), 4, 2),
         QStringLiteral("Би{,} ерээб ши{,} ерээш тэрэ ерээ."),
         2,
         4,
         {QStringLiteral(","), QStringLiteral(",")},
         {},
         {QStringLiteral(","), QStringLiteral(",")}},
    };
}

class KindCheck : public testing::TestWithParam<ErrorCase> {};

// The table marks no words or sentences, so red in the pupil's half can come from the check alone
// and the list of marked sentences is empty. The rebuilt document is read after checkDictation,
// which replaces the written text in place.
TEST_P(KindCheck, CountsGradesAndColours) {
    const ErrorCase& c = GetParam();
    QTextDocument document;
    writeMarkup(document, c.written);
    const DictationOutcome outcome = tavolin::checkDictation(document, c.record, {});
    EXPECT_EQ(outcome.errors, c.errors);
    EXPECT_EQ(outcome.grade, c.grade);
    // The count is stated for the kind 2 cases, where the number of words written bears on the
    // grade.
    if (c.wordCount >= 0) {
        EXPECT_EQ(outcome.wordCount, c.wordCount);
    }
    EXPECT_THAT(pupilRuns(document, tavolin::kDictationRed), ElementsAreArray(c.pupilRed));
    EXPECT_THAT(answerRuns(document, tavolin::kDictationGreen), ElementsAreArray(c.answerGreen));
    EXPECT_THAT(answerRuns(document, tavolin::kDictationRed), ElementsAreArray(c.answerRed));
}

INSTANTIATE_TEST_SUITE_P(Dictation, KindCheck, testing::ValuesIn(errorCases()),
                         [](const testing::TestParamInfo<ErrorCase>& param) {
                             return std::string(param.param.name);
                         });

// ---------------------------------------------------------------------------
// Marked words and sentences against answer2.

struct ItemCase {
    const char* name;
    DictationRecord record;
    QString written;
    // Numbers of the marked sentences for kinds 8 and 12, in the order of marking; they may
    // repeat. The word kinds 4, 9 and 11 take their items from the formats in the text and leave
    // this empty.
    QList<int> sentences;
    // Expected items that the pupil did not mark.
    int missed;
    // Marks on something not expected. It stays 0 for kind 4, which strikes the extra item out
    // without counting it.
    int falseMarks;
    // The number of expected items, not of marked ones; it is 0 when answer2 is empty.
    int itemCount;
    int itemsGrade;
    QStringList pupilItems;
    // The part of pupilItems that matches no expected item.
    QStringList struckOut;
    QStringList expectedItems;
    // The part of expectedItems that was not marked, as many as `missed` says.
    QStringList wrong;
};

// Shared by the kind 4 cases, which put gaps and marks into it; the marking may run across a gap
// letter.
const QString kGaps = QStringLiteral("Манай гэр томо, гоё.");
const QString kCommas = QStringLiteral("Би ерээб, ши ерээш.");
// The leading numbers are what answer2 refers to: "2, 3." expects the second and third sentence.
const QString kNumbered = QStringLiteral("1. Манай гэр томо. 2. Би ерээб. 3. Ши ерээш.");

// The word cases pin down where an item begins and ends. "[г]<э>[р ]" is the one item "гэр", its
// trailing blank dropped. "[Б]{и}" is "Би", as a gap letter typed after marking belongs to its
// word, but in "[ерээб ]{ш}и" the blank ends the item before the gap. In "[ерээш.]" the full stop
// is left off.
std::vector<ItemCase> itemCases() {
    // answer2 is split at commas, with or without a blank after them, and its final full stop is
    // optional. "гэр томо." has no comma and is one phrase. Sentence numbers are put in order and
    // counted once: {3, 2} lists 2 and 3, and {2, 2} lists 2. With nothing expected, no mark at
    // all gives grade 5 and one false mark gives 4.
    return {
        {"Kind4OneOfTwoMarked",
         record(4, kGaps, 4, QStringLiteral("гэр, томо.")),
         QStringLiteral("М{а}най [г]<э>[р ]томо, гоё."),
         {},
         1,
         0,
         2,
         2,
         {QStringLiteral("гэр")},
         {},
         {QStringLiteral("гэр"), QStringLiteral("томо")},
         {QStringLiteral("томо")}},
        {"Kind4BothMarked",
         record(4, kGaps, 4, QStringLiteral("гэр, томо.")),
         QStringLiteral("М{а}най [г]<э>[р] [томо], гоё."),
         {},
         0,
         0,
         2,
         5,
         {QStringLiteral("гэр"), QStringLiteral("томо")},
         {},
         {QStringLiteral("гэр"), QStringLiteral("томо")},
         {}},
        {"Kind4ExtraMarkIsStruckOutButNotCounted",
         record(4, kGaps, 4, QStringLiteral("гэр, томо.")),
         QStringLiteral("[М]<а>[най] [г]<э>[р] [томо], гоё."),
         {},
         0,
         0,
         2,
         5,
         {QStringLiteral("Манай"), QStringLiteral("гэр"), QStringLiteral("томо")},
         {QStringLiteral("Манай")},
         {QStringLiteral("гэр"), QStringLiteral("томо")},
         {}},
        {"Kind4ListWrittenWithoutSpaces",
         record(4, kGaps, 4, QStringLiteral("гэр,томо.")),
         QStringLiteral("М{а}най [г]<э>[р] [томо], гоё."),
         {},
         0,
         0,
         2,
         5,
         {QStringLiteral("гэр"), QStringLiteral("томо")},
         {},
         {QStringLiteral("гэр"), QStringLiteral("томо")},
         {}},
        {"Kind4NeighbouringMarksMakeOnePhrase",
         record(4, kGaps, 4, QStringLiteral("гэр томо.")),
         QStringLiteral("М{а}най [г]<э>[р томо], гоё."),
         {},
         0,
         0,
         1,
         5,
         {QStringLiteral("гэр томо")},
         {},
         {QStringLiteral("гэр томо")},
         {}},
        {"Kind4MarkStartingAtAGap",
         record(4, kGaps, 4, QStringLiteral("Манай.")),
         QStringLiteral("<М>[анай ]гэр томо, гоё."),
         {},
         0,
         0,
         1,
         5,
         {QStringLiteral("Манай")},
         {},
         {QStringLiteral("Манай")},
         {}},
        {"Kind9MarksBeforeTypedMarks",
         record(9, kCommas, 4, QStringLiteral("ерээб, ерээш.")),
         QStringLiteral("Би [ерээб]{,} ши [ерээш.]"),
         {},
         0,
         0,
         2,
         5,
         {QStringLiteral("ерээб"), QStringLiteral("ерээш")},
         {},
         {QStringLiteral("ерээб"), QStringLiteral("ерээш")},
         {}},
        {"Kind9FalseMarkCostsTwenty",
         record(9, kCommas, 4, QStringLiteral("ерээб, ерээш.")),
         QStringLiteral("[Би] [ерээб]{,} ши ерээш."),
         {},
         1,
         1,
         2,
         2,
         {QStringLiteral("Би"), QStringLiteral("ерээб")},
         {QStringLiteral("Би")},
         {QStringLiteral("ерээб"), QStringLiteral("ерээш")},
         {QStringLiteral("ерээш")}},
        {"Kind11GapLettersTypedAfterMarking",
         record(11, QStringLiteral("Би ерээб, ши ерээш."), 4, QStringLiteral("Би, ерээб.")),
         QStringLiteral("[Б]{и} [ерээб ]{ш}и ерээш."),
         {},
         0,
         0,
         2,
         5,
         {QStringLiteral("Би"), QStringLiteral("ерээб")},
         {},
         {QStringLiteral("Би"), QStringLiteral("ерээб")},
         {}},
        {"Kind8SentencesInAnyOrder",
         record(8, kNumbered, 8, QStringLiteral("2, 3.")),
         QStringLiteral("1. Манай гэр томо. [2. Би ерээб.] [3. Ши ерээш.]"),
         {3, 2},
         0,
         0,
         2,
         5,
         {QStringLiteral("2"), QStringLiteral("3")},
         {},
         {QStringLiteral("2"), QStringLiteral("3")},
         {}},
        {"Kind12WrongSentence",
         record(12, kNumbered, 8, QStringLiteral("2, 3.")),
         QStringLiteral("[1. Манай гэр томо.] 2. Би ерээб. [3. Ши ерээш.]"),
         {3, 1},
         1,
         1,
         2,
         2,
         {QStringLiteral("1"), QStringLiteral("3")},
         {QStringLiteral("1")},
         {QStringLiteral("2"), QStringLiteral("3")},
         {QStringLiteral("2")}},
        {"Kind12SentenceListedTwiceCountsOnce",
         record(12, kNumbered, 8, QStringLiteral("2.")),
         QStringLiteral("1. Манай гэр томо. [2. Би ерээб.] 3. Ши ерээш."),
         {2, 2},
         0,
         0,
         1,
         5,
         {QStringLiteral("2")},
         {},
         {QStringLiteral("2")},
         {}},
        {"Kind12NothingToMarkNothingMarked",
         record(12, kNumbered, 8, QString()),
         kNumbered,
         {},
         0,
         0,
         0,
         5,
         {},
         {},
         {},
         {}},
        {"Kind12NothingToMarkOneMarked",
         record(12, kNumbered, 8, QString()),
         QStringLiteral("[1. Манай гэр томо.] 2. Би ерээб. 3. Ши ерээш."),
         {1},
         0,
         1,
         0,
         4,
         {QStringLiteral("1")},
         {QStringLiteral("1")},
         {},
         {}},
        {"Kind8ListWithoutFinalMark",
         record(8, kNumbered, 8, QStringLiteral("1, 3")),
         QStringLiteral("[1. Манай гэр томо.] 2. Би ерээб. [3. Ши ерээш.]"),
         {1, 3},
         0,
         0,
         2,
         5,
         {QStringLiteral("1"), QStringLiteral("3")},
         {},
         {QStringLiteral("1"), QStringLiteral("3")},
         {}},
    };
}

QStringList linesOf(const PaneText& pane) {
    const QString text = pane.plainText();
    // Splitting an empty string would give one empty line, which would not match a case that
    // expects no items.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// A styled run may carry blanks or line breaks from between the items, and these are not what the
// cases compare.
QStringList trimmedTexts(const QList<QString>& texts) {
    QStringList out;
    for (const QString& t : texts)
        out.append(t.trimmed());
    return out;
}

class ItemCheck : public testing::TestWithParam<ItemCase> {};

// Covers the kinds with an item list: 4, 8, 9, 11 and 12. Their outcome asks for the detailed
// display and not for the message. Errors and the first grade are left to KindCheck.
TEST_P(ItemCheck, ListsAndGradeByItems) {
    const ItemCase& c = GetParam();
    QTextDocument document;
    writeMarkup(document, c.written);
    const DictationOutcome outcome = tavolin::checkDictation(document, c.record, c.sentences);
    EXPECT_TRUE(outcome.detailed);
    EXPECT_FALSE(outcome.showsMessage);
    EXPECT_EQ(outcome.missed, c.missed);
    EXPECT_EQ(outcome.falseMarks, c.falseMarks);
    EXPECT_EQ(outcome.itemCount, c.itemCount);
    EXPECT_EQ(outcome.itemsGrade, c.itemsGrade);
    EXPECT_THAT(linesOf(outcome.pupilItems), ElementsAreArray(c.pupilItems));
    // The style shows which listed items were judged wrong: struck out in the pupil's list, Wrong
    // in the expected one.
    EXPECT_THAT(trimmedTexts(outcome.pupilItems.textsIn(RunStyle::StruckOut)),
                ElementsAreArray(c.struckOut));
    EXPECT_THAT(linesOf(outcome.expectedItems), ElementsAreArray(c.expectedItems));
    EXPECT_THAT(trimmedTexts(outcome.expectedItems.textsIn(RunStyle::Wrong)),
                ElementsAreArray(c.wrong));
}

INSTANTIATE_TEST_SUITE_P(Dictation, ItemCheck, testing::ValuesIn(itemCases()),
                         [](const testing::TestParamInfo<ItemCase>& param) {
                             return std::string(param.param.name);
                         });

// 12 of 17 sentences marked: P = 70.6, above 70, which a rounded-down
// percentage (70) would miss.
TEST(DictationItems, PercentageIsNotRoundedDown) {
    QStringList numbers;
    QString text;
    for (int n = 1; n <= 17; ++n) {
        numbers.append(QString::number(n));
        text += QString::number(n) + QStringLiteral(". Би ерээб. ");
    }
    // Seventeen sentences of two words make the length 34, and answer2 becomes "1, 2, ..., 17.",
    // so every sentence is expected.
    const DictationRecord r = record(8, text, 34, numbers.join(QStringLiteral(", ")) + u'.');
    QTextDocument document;
    // The text carries no marks at all; the twelve marked sentences are known from the list of
    // numbers passed to the check.
    writeMarkup(document, text);
    QList<int> marked;
    for (int n = 1; n <= 12; ++n)
        marked.append(n);
    const DictationOutcome outcome = tavolin::checkDictation(document, r, marked);
    EXPECT_EQ(outcome.itemCount, 17);
    // 17 expected less 12 marked leaves 5 missed, and none of the marks is false, so the share
    // alone decides the grade.
    EXPECT_EQ(outcome.missed, 5);
    EXPECT_EQ(outcome.itemsGrade, 4);
}

// ---------------------------------------------------------------------------
// The rebuilt writing area.

TEST(DictationRebuild, Kind1ShowsTheNormalisedTextThenTheAnswer) {
    QTextDocument document;
    // Three things are put right at once: the leading blank goes, " ," becomes ", ", and the
    // missing full stop is added. The answer below the heading is the record's text unchanged.
    writeMarkup(document, QStringLiteral(" Манай гэр томо ,гоё"));
    tavolin::checkDictation(document, record(1, kSentences), {});
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Манай гэр томо, гоё.\n\n") +
                                          QString(71, u' ') + kHeading + QStringLiteral("\n\n") +
                                          kSentences);
}

// Differs from kind 1 in the indent, 73 blanks against 71. The exact text matters because halvesOf
// searches for the same blank line and heading.
TEST(DictationRebuild, OtherKindsIndentTheHeadingBy73) {
    QTextDocument document;
    writeMarkup(document, QStringLiteral("Би ерээб{,} ши ерээш."));
    tavolin::checkDictation(document, record(7, kCommas), {});
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Би ерээб, ши ерээш.\n\n") +
                                          QString(73, u' ') + kHeading + QStringLiteral("\n\n") +
                                          kCommas);
}

TEST(DictationRebuild, TypedCommaStaysBlueAndMarksStayUnderlined) {
    QTextDocument document;
    // The comma is typed in the right place, so the check has no reason to turn it red.
    writeMarkup(document, QStringLiteral("Би [ерээб]{,} ши ерээш."));
    tavolin::checkDictation(document, record(9, kCommas, 4, QStringLiteral("ерээб.")), {});
    const QString text = document.toPlainText();
    // The pupil's half comes first, so the first match is the pupil's comma; the same holds for
    // the word looked up below. The answer contains both again.
    const int comma = int(text.indexOf(u','));
    EXPECT_EQ(colourAt(document, comma), tavolin::kDictationBlue);
    const int marked = int(text.indexOf(QStringLiteral("ерээб")));
    EXPECT_EQ(colourAt(document, marked), tavolin::kDictationRed);
    EXPECT_TRUE(underlinedAt(document, marked));
    // The answer is inserted with a format of its own; were the pupil's formats carried over, its
    // first letter could come out underlined or coloured.
    const int answer = halvesOf(document).answerStart;
    EXPECT_FALSE(underlinedAt(document, answer));
    EXPECT_EQ(colourAt(document, answer), qRgb(0, 0, 0));
}

// Line breaks must survive the cutting into words, and "\r\n" in the record has to count as one
// break, like "\n" in the written text.
TEST(DictationRebuild, LinesOfTheTextStayParagraphs) {
    QTextDocument document;
    writeMarkup(document, QStringLiteral("Манай г{а}р.\nБи ерээб."));
    const DictationOutcome outcome =
        tavolin::checkDictation(document, record(3, QStringLiteral("Манай гэр.\r\nБи ерээб.")), {});
    EXPECT_EQ(outcome.errors, 1);
    // Two lines of the pupil, a blank one, the heading, another blank one and two lines of the
    // answer make 7. A "\r\n" taken as two breaks would give 8.
    EXPECT_EQ(document.blockCount(), 7);
    EXPECT_THAT(pupilRuns(document, tavolin::kDictationRed),
                ElementsAreArray({QStringLiteral("гар")}));
    EXPECT_THAT(answerRuns(document, tavolin::kDictationGreen),
                ElementsAreArray({QStringLiteral("гэр")}));
}

// Kinds run from 1 to 12. For 13 the area is not rebuilt, so there is no heading to search for,
// and neither way of showing a result is asked for.
TEST(DictationRebuild, UnknownKindLeavesTheTextAlone) {
    QTextDocument document;
    writeMarkup(document, QStringLiteral("Би ерээб."));
    const DictationOutcome outcome = tavolin::checkDictation(document, record(13, kCommas), {});
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Би ерээб."));
    EXPECT_FALSE(outcome.showsMessage);
    EXPECT_FALSE(outcome.detailed);
}

// ---------------------------------------------------------------------------
// How the result is shown.

TEST(DictationResult, KindsDecideBetweenMessageDialogAndColouringOnly) {
    // No kind asks for both the message and the detailed dialog. Kind 6 asks for neither: its
    // result is the colouring of the area.
    const struct {
        int kind;
        bool message;
        bool detailed;
    } kinds[] = {{1, true, false}, {2, true, false},  {3, true, false},  {4, false, true},
                 {5, true, false}, {6, false, false}, {7, true, false},  {8, false, true},
                 {9, false, true}, {10, true, false}, {11, false, true}, {12, false, true}};
    for (const auto& k : kinds) {
        // Adds the kind to a failure message, since the rows share the same two checks.
        SCOPED_TRACE(k.kind);
        // A fresh document for each kind, because the check rewrites the one it is given.
        QTextDocument document;
        writeMarkup(document, kCommas);
        const DictationOutcome outcome =
            tavolin::checkDictation(document, record(k.kind, kCommas), {});
        EXPECT_EQ(outcome.showsMessage, k.message);
        EXPECT_EQ(outcome.detailed, k.detailed);
    }
}

// The number of words is the record's length, 27 here, not the outcome's wordCount, which is left
// unset. The blanks are part of the expected text, as they place the two lines under each other.
TEST(DictationResult, MessageNamesWordsErrorsAndGrade) {
    DictationOutcome outcome;
    outcome.errors = 4;
    outcome.grade = 3;
    EXPECT_EQ(tavolin::dictationResultMessage(record(1, kSentences, 27), outcome),
              QString(22, u' ') + QStringLiteral("Үгэ: 27") + QString(6, u' ') +
                  QStringLiteral("Алдуу: 4\n") + QString(30, u' ') + QStringLiteral("Сэгнэлтэ: 3"));
}

TEST(DictationResult, MessageAfterARealCheck) {
    QTextDocument document;
    writeMarkup(document, QStringLiteral("Манай гэр томо."));
    // The length is 7 although the pupil wrote three words, and the message must show 7. Two of
    // the three clauses are missing, which gives 2 errors and grade 4.
    const DictationRecord r = record(1, kSentences, 7);
    const DictationOutcome outcome = tavolin::checkDictation(document, r, {});
    const QString message = tavolin::dictationResultMessage(r, outcome);
    EXPECT_TRUE(message.contains(QStringLiteral("Үгэ: 7      Алдуу: 2\n")));
    EXPECT_TRUE(message.endsWith(QStringLiteral("Сэгнэлтэ: 4")));
}

// The grade for errors comes first and the grade for marked items second, so swapping them would
// show "2 / 4".
TEST(DictationResult, VerdictShowsBothGrades) {
    DictationOutcome outcome;
    outcome.grade = 4;
    outcome.itemsGrade = 2;
    EXPECT_EQ(tavolin::dictationVerdictText(outcome), QStringLiteral("Сэгнэлтэ: 4 / 2"));
}

TEST(DictationGrade, ByErrors) {
    // Indexed by the number of errors: 0 and 1 give 5, 2 and 3 give 4, 4 and 5 give 3, and from 6
    // on it stays at 2. This is the grade by errors alone; for an empty page checkDictation itself
    // gives 2, even where no errors are counted.
    const int grades[] = {5, 5, 4, 4, 3, 3, 2, 2, 2};
    for (int errors = 0; errors < 9; ++errors)
        EXPECT_EQ(tavolin::dictationGradeByErrors(errors), grades[errors]) << errors;
}

// ---------------------------------------------------------------------------
// Characters.

TEST(DictationCharacters, Letters) {
    // Takes the ends of the Latin and Cyrillic ranges in both cases, then the letters that lie
    // outside the run from А to я and are easily lost by a range check: Ё and the Buryat Ү, Һ and
    // Ө.
    const QString letters = QStringLiteral(
        "AZaz"
        "АЯаяЁё"
        "ҮүҺһӨө");
    for (QChar c : letters)
        EXPECT_TRUE(tavolin::isDictationLetter(c)) << QString(c).toStdString();
    // Digits, blanks, marks, the Ukrainian ї є (no byte of their own in the
    // course code page), і (0xB3), Ў (0xA1) and accented Latin letters are
    // not letters.
    const QString others = QStringLiteral(
        "09 ,.-\n"
        "їєіЎé");
    for (QChar c : others)
        EXPECT_FALSE(tavolin::isDictationLetter(c)) << QString(c).toStdString();
}

TEST(DictationCharacters, PunctuationMarks) {
    // These are the characters that can end a word or clause or be typed as a mark.
    for (QChar c : QStringLiteral("!\",-.:;?"))
        EXPECT_TRUE(tavolin::isDictationPunctuation(c)) << QString(c).toStdString();
    // "*" is not a mark, so an open gap stays inside its word and "М*най" is compared as one.
    // Brackets, the apostrophe and the line break are not marks either.
    for (QChar c : QStringLiteral("a ()'\n*"))
        EXPECT_FALSE(tavolin::isDictationPunctuation(c)) << QString(c).toStdString();
}

}  // namespace
