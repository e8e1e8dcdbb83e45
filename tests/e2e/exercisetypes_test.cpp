// Six exercise types of the grammar course driven through the real program:
// the table, text selection, classified selection, pair selection, matching
// and tick list exercises of the phonetics sub-part, each solved right and
// wrong with the mouse and the keyboard. The grade the program stores in the
// pupil's e1 field of the user register is what counts.
//
// Each case runs the program twice: a first run opens the exercise and dumps
// its widgets, and the places the second run clicks are taken from that
// layout (words of the exercise text from where the instruction panel
// stands, statements and items from their own geometry).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <functional>
#include <ostream>
#include <utility>

#include "e2e/coursescreens.h"
#include "e2e/scriptedrun.h"

using namespace tavolin::e2e;

namespace {

// The topics of the phonetics tree, rows 17 pixels apart once the first
// section is expanded: its topics 1-3, then the second section, whose first
// topic is node 5.
const char* kLettersTopic = "dclick 220 116\nwaitfor ItemList\n";
const char* kSoundsTopic = "dclick 220 133\nwaitfor ItemList\n";
const char* kSyllableTopic = "dclick 220 150\nwaitfor ItemList\n";
const char* kLongVowelsTopic = "dclick 200 167\nidle\ndclick 220 184\nwaitfor ItemList\n";

// The pupil every case registers.
const QString kLogin = QStringLiteral("dulma");

// Registers a pupil, signs in and opens the phonetics topic tree with its
// first section expanded.
QString openPhoneticsTree() {
    return registerAndSignIn(kLogin, QStringLiteral("pw-7")) + openPhonetics() +
           QStringLiteral("%1\nidle\n").arg(kFirstSection);
}

// Exercise n of the open topic's list (items 20 pixels apart).
QString openExercise(int n) {
    return QStringLiteral("dclick 300 %1\nwaitfor CheckButton\nidle\n").arg(385 + 20 * (n - 1));
}

QString click(int x, int y) {
    return QStringLiteral("click %1 %2\n").arg(x).arg(y);
}

QString clickCentre(const QJsonObject& widget) {
    return click(widget["x"].toInt() + widget["width"].toInt() / 2,
                 widget["y"].toInt() + widget["height"].toInt() / 2);
}

// The first widget of a class whose text is exactly `text`.
QJsonObject widgetWithText(const QJsonArray& widgets, const QString& className,
                           const QString& text) {
    for (const QJsonValue& w : widgets) {
        if (w["class"].toString() == className && w["text"].toString() == text) return w.toObject();
    }
    return {};
}

// A word of the exercise text on the panel's second line, by the pixels a
// drag over it presses and releases at, counted from the panel's left edge.
// Drags stop short of the word's ends: the program snaps a selection to
// whole words.
struct Word {
    int press;
    int release;
};
constexpr int kTextLine = 30;  // the second line of the panel, from its top

QString dragOver(const QJsonArray& layout, Word word) {
    const QJsonObject panel = ScriptedRun::find(layout, "RichEdit1");
    const int y = panel["y"].toInt() + kTextLine;
    const int from = panel["x"].toInt() + word.press;
    const int to = panel["x"].toInt() + word.release;
    return QStringLiteral("press %1 %3\nmove %2 %3\nrelease %2 %3\nidle\n")
        .arg(from)
        .arg(to)
        .arg(y);
}

// "Һара гаража, һүни гэрэлтэй болоо. Бидэ һонин ном уншаабди. Аха һайн
// морин унана."
const Word kHara{6, 28};
const Word kHuni{108, 130};
const Word kGereltei{148, 200};
const Word kHonin{312, 342};
const Word kHain{509, 530};

// "Аха, гэр, ном, үхэр, морин, эжы, дүү, улаан."
const Word kAkha{5, 22};
const Word kGer{42, 56};
const Word kNom{74, 90};
const Word kUkher{111, 130};
const Word kMorin{154, 188};
const Word kEzhy{209, 227};
const Word kDuu{247, 262};
const Word kUlaan{282, 315};

// "Ула, уула, хара, хараа."
const Word kUla{6, 22};
const Word kUula{42, 70};
const Word kKhara{88, 112};
const Word kKharaa{133, 165};

using Solver = std::function<QString(const QJsonArray&)>;

Solver selectWords(const QList<Word>& words) {
    return [words](const QJsonArray& layout) {
        QString script;
        for (const Word& word : words)
            script += dragOver(layout, word);
        return script;
    };
}

// Each word selected and then put into the category of that caption.
Solver classifyWords(const QList<std::pair<Word, QString>>& words) {
    return [words](const QJsonArray& layout) {
        QString script;
        for (const auto& [word, caption] : words) {
            script += dragOver(layout, word);
            const QJsonObject button = widgetWithText(layout, "QRadioButton", caption);
            // The round mark at the button's left end.
            script +=
                click(button["x"].toInt() + 8, button["y"].toInt() + button["height"].toInt() / 2);
        }
        return script;
    };
}

// A click on the text of each numbered statement ticks its box.
Solver tickStatements(const QList<int>& numbers) {
    return [numbers](const QJsonArray& layout) {
        QString script;
        for (int n : numbers) {
            const QString prefix = QStringLiteral("%1. ").arg(n);
            for (const QJsonValue& w : layout) {
                if (w["class"].toString() == "QTextEdit" &&
                    w["text"].toString().startsWith(prefix)) {
                    script += clickCentre(w.toObject());
                    break;
                }
            }
        }
        return script;
    };
}

// For each question, a press on it and then on the option chosen for it.
Solver matchItems(const QList<std::pair<QString, QString>>& choices) {
    return [choices](const QJsonArray& layout) {
        QString script;
        for (const auto& [question, option] : choices) {
            script += clickCentre(widgetWithText(layout, "QTextEdit", question));
            script += clickCentre(widgetWithText(layout, "QTextEdit", option));
        }
        return script;
    };
}

// The grid of the table exercise: a 30-pixel header row over rows of 30; a
// label column 64 wide and two value columns of 288.
constexpr int kCellHeight = 30;
constexpr int kLabelWidth = 64;
constexpr int kColumnWidth = 288;

QString clickCell(const QJsonObject& grid, int row, int column) {
    return click(grid["x"].toInt() + kLabelWidth + kColumnWidth * (column - 1) + kColumnWidth / 2,
                 grid["y"].toInt() + kCellHeight * row + kCellHeight / 2);
}

// Types each row's two cells. A click on a cell that is not the current one
// opens its editor at once, so the script starts at the first row's second
// cell and comes back to the first (current when the grid opens).
Solver fillTable(const QList<QStringList>& rows) {
    return [rows](const QJsonArray& layout) {
        const QJsonObject grid = ScriptedRun::find(layout, "TableGrid");
        QString script;
        for (int r = 1; r <= rows.size(); ++r) {
            for (int c : r == 1 ? QList<int>{2, 1} : QList<int>{1, 2}) {
                script += clickCell(grid, r, c) + QStringLiteral("idle\n");
                script += QStringLiteral("type %1\n").arg(rows[r - 1][c - 1]);
            }
        }
        return script;
    };
}

struct ExerciseCase {
    const char* name;
    const char* topicRows;  // what opens the topic on the tree
    int topic;              // its node in the tree, as the register names it
    int exercise;           // its place in the topic's exercise list
    Solver solve;
    const char* pupilShows;  // a piece of the pupil's pane in the result
    int grade;
};

void PrintTo(const ExerciseCase& c, std::ostream* out) {
    *out << c.name;
}

class ExerciseTypesE2E : public ::testing::TestWithParam<ExerciseCase> {};

TEST_P(ExerciseTypesE2E, StoresTheGradeOfTheCheckedExercise) {
    const ExerciseCase& c = GetParam();
    const QString opening =
        openPhoneticsTree() + QString::fromUtf8(c.topicRows) + openExercise(c.exercise);

    ScriptedRun probe;
    ASSERT_EQ(probe.run(opening + QStringLiteral("dump layout.json\nquit\n")), 0)
        << probe.errorOutput().toStdString();
    const QJsonArray layout = probe.dump("layout.json");
    ASSERT_FALSE(ScriptedRun::find(layout, "RichEdit1").isEmpty()) << "the exercise did not open";

    ScriptedRun run;
    const QString script = opening + c.solve(layout) + QStringLiteral("idle\n") + checkExercise() +
                           QStringLiteral("dump result.json\n") + closeResult() +
                           QStringLiteral("quit\n");
    ASSERT_EQ(run.run(script), 0) << run.errorOutput().toStdString();

    const QString pupil =
        ScriptedRun::find(run.dump("result.json"), "TntRichEdit1")["text"].toString();
    EXPECT_TRUE(pupil.contains(QString::fromUtf8(c.pupilShows)))
        << "the pupil's pane shows " << pupil.toStdString();
    EXPECT_EQ(run.registerField(kLogin, "e1"),
              QStringLiteral("t%1^/%2;%3^").arg(c.topic).arg(c.exercise).arg(c.grade));
}

const QString kVowelFirst = QString::fromUtf8("Эгшэгөөр эхилдэг");
const QString kConsonantFirst = QString::fromUtf8("Хашалганаар эхилдэг");

INSTANTIATE_TEST_SUITE_P(
    PhoneticsExercises, ExerciseTypesE2E,
    ::testing::Values(
        // Topic 2, exercise 2: vowels and consonants of гэр, аха, морин;
        // six cells, graded by (6 - wrong) / 6.
        ExerciseCase{"TableRight", kSoundsTopic, 2, 2,
                     fillTable({{"1", "2"}, {"2", "1"}, {"2", "3"}}), "1. 1, 2\n2. 2, 1\n3. 2, 3",
                     5},
        ExerciseCase{"TableOneCellWrong", kSoundsTopic, 2, 2,
                     fillTable({{"1", "2"}, {"2", "1"}, {"2", "2"}}), "3. 2, 2", 4},
        ExerciseCase{"TableThreeCellsWrong", kSoundsTopic, 2, 2,
                     fillTable({{"2", "1"}, {"2", "1"}, {"2", "2"}}), "1. 2, 1", 3},
        ExerciseCase{"TableFourCellsWrong", kSoundsTopic, 2, 2,
                     fillTable({{"2", "1"}, {"1", "2"}, {"2", "3"}}), "2. 1, 2", 2},
        // Topic 1, exercise 4: the words with һ.
        ExerciseCase{"SelectionRight", kLettersTopic, 1, 4,
                     selectWords({kHara, kHuni, kHonin, kHain}),
                     "-- Һара\n-- һүни\n-- һонин\n-- һайн", 5},
        ExerciseCase{"SelectionWithAWordTooMany", kLettersTopic, 1, 4,
                     selectWords({kHara, kHuni, kGereltei, kHonin, kHain}), "-- гэрэлтэй", 2},
        ExerciseCase{"SelectionMissingAWord", kLettersTopic, 1, 4,
                     selectWords({kHara, kHuni, kHain}), "-- Һара\n-- һүни\n-- һайн", 2},
        // Topic 2, exercise 1: words by their first sound.
        ExerciseCase{"ClassifiedRight", kSoundsTopic, 2, 1,
                     classifyWords({{kAkha, kVowelFirst},
                                    {kGer, kConsonantFirst},
                                    {kNom, kConsonantFirst},
                                    {kUkher, kVowelFirst},
                                    {kMorin, kConsonantFirst},
                                    {kEzhy, kVowelFirst},
                                    {kDuu, kConsonantFirst},
                                    {kUlaan, kVowelFirst}}),
                     "а:\n   Аха\n   үхэр\n   эжы\n   улаан\nб:\n   гэр\n   ном\n   морин\n   дүү",
                     5},
        ExerciseCase{"ClassifiedOneWordInTheWrongCategory", kSoundsTopic, 2, 1,
                     classifyWords({{kAkha, kVowelFirst},
                                    {kGer, kVowelFirst},
                                    {kNom, kConsonantFirst},
                                    {kUkher, kVowelFirst},
                                    {kMorin, kConsonantFirst},
                                    {kEzhy, kVowelFirst},
                                    {kDuu, kConsonantFirst},
                                    {kUlaan, kVowelFirst}}),
                     "гэр", 2},
        // Topic 5, exercise 1: short and long vowels in pairs.
        ExerciseCase{"PairsRight", kLongVowelsTopic, 5, 1,
                     selectWords({kUla, kUula, kKhara, kKharaa}), "Ула - уула\nхара - хараа", 5},
        ExerciseCase{"PairsCrossed", kLongVowelsTopic, 5, 1,
                     selectWords({kUla, kKhara, kUula, kKharaa}), "Ула - хара\nуула - хараа", 2},
        // Topic 3, exercise 1: words and their number of syllables.
        ExerciseCase{"MatchingRight", kSyllableTopic, 3, 1,
                     matchItems({{"гэр", "Нэгэ үе"},
                                 {"аха", "Хоёр үе"},
                                 {"һургуули", "Гурбан үе"},
                                 {"ном", "Нэгэ үе"},
                                 {"морин", "Хоёр үе"}}),
                     "1-а;\n2-б;\n3-в;\n4-а;\n5-б;", 5},
        ExerciseCase{"MatchingOneWrong", kSyllableTopic, 3, 1,
                     matchItems({{"гэр", "Нэгэ үе"},
                                 {"аха", "Хоёр үе"},
                                 {"һургуули", "Хоёр үе"},
                                 {"ном", "Нэгэ үе"},
                                 {"морин", "Хоёр үе"}}),
                     "3-б", 2},
        // Topic 1, exercise 3: the true statements are 1 and 3.
        ExerciseCase{"TickListRight", kLettersTopic, 1, 3, tickStatements({1, 3}), "1,3", 5},
        ExerciseCase{"TickListWrongStatement", kLettersTopic, 1, 3, tickStatements({1, 2}), "1,2",
                     2},
        ExerciseCase{"TickListOneTooFew", kLettersTopic, 1, 3, tickStatements({3}), "3", 2}),
    [](const ::testing::TestParamInfo<ExerciseCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
