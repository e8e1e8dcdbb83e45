/*
 * Checks how a tab-separated word list is read and how words are then found in it. The first half
 * feeds text to parse() and files to load(), and looks at the entries kept, the problems reported
 * and their line numbers. The second half asks one small fixed list for matches: find() picks a
 * single entry and says how it matched, while filter() returns the indexes of all rows containing
 * the text. Results are indexes into the list, so the order of the entries matters.
 */
#include "wordlist.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "support/testfiles.h"

namespace tavolin::voc {
namespace {

TEST(WordListParse, ReadsEntriesAndSkipsCommentsAndBlankLines) {
    // Mixes both line endings, a byte order mark and a last line without an end. The mark must be
    // dropped before the comment sign is looked for, or the first line would count as a bad entry.
    const QString text = QStringLiteral(
        "\xFEFF# a comment\r\n"
        "\r\n"
        "морин\tлошадь\tМорин түргэн гүйнэ.\r\n"
        "   \n"
        "  # an indented comment\n"
        "һургуули\tшкола\n"
        "Өглөө\tутро\t\n"
        " гэр бүлэ \t семья ");
    std::vector<WordListProblem> problems;
    const WordList words = WordList::parse(text, &problems);
    // Comments and blank lines, indented or made of spaces only, are skipped silently rather than
    // reported.
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(words.size(), 4);
    EXPECT_EQ(words.at(0).word, QStringLiteral("морин"));
    EXPECT_EQ(words.at(0).translation, QStringLiteral("лошадь"));
    EXPECT_EQ(words.at(0).example, QStringLiteral("Морин түргэн гүйнэ."));
    EXPECT_EQ(words.at(1).word, QStringLiteral("һургуули"));
    EXPECT_TRUE(words.at(1).example.isEmpty());
    EXPECT_EQ(words.at(2).word, QStringLiteral("Өглөө"));
    // A third field that is present but empty is the same as none.
    EXPECT_TRUE(words.at(2).example.isEmpty());
    // Fields are trimmed at both ends; the space inside a word stays.
    EXPECT_EQ(words.at(3).word, QStringLiteral("гэр бүлэ"));
    EXPECT_EQ(words.at(3).translation, QStringLiteral("семья"));
}

struct BadLineCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* line;
    // Only a part of the message, so its wording can grow around it.
    const char* problemPart;
};

// GoogleTest finds this by argument type. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadLineCase& c, std::ostream* out) {
    *out << c.name;
}

class WordListBadLine : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(WordListBadLine, IsReportedWithItsLineNumberAndTheRestIsKept) {
    // The bad line is always number 4: a comment, an entry and a blank line come before it. The
    // skipped lines must therefore be counted too.
    const QString text = QStringLiteral("# list\nном\tкнига\n\n") +
                         QString::fromUtf8(GetParam().line) + QStringLiteral("\nүхэр\tкорова\n");
    std::vector<WordListProblem> problems;
    const WordList words = WordList::parse(text, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 4);
    EXPECT_TRUE(problems[0].text.contains(QLatin1String(GetParam().problemPart)))
        << problems[0].text.toStdString();
    // "үхэр" after the bad line is kept, so one mistake does not end the reading.
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words.at(1).word, QStringLiteral("үхэр"));
}

// Emptiness is judged after trimming: " \tлошадь" has an empty word, and "морин\t \tпример" an
// empty translation although it has three fields.
INSTANTIATE_TEST_SUITE_P(
    Lines, WordListBadLine,
    ::testing::Values(BadLineCase{"noTab", "морин лошадь", "no tab"},
                      BadLineCase{"emptyWord", " \tлошадь", "word is empty"},
                      BadLineCase{"emptyTranslation", "морин\t \tпример", "translation is empty"},
                      BadLineCase{"tooManyFields", "морин\tлошадь\tпример\tещё",
                                  "more than three"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WordListLoad, MissingFileIsAnError) {
    testutil::TempFolder folder;
    QString error;
    // The result is empty and the error names the file, so a user can see which path was tried.
    EXPECT_FALSE(WordList::load(folder.path() + QStringLiteral("/none.txt"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none.txt"))) << error.toStdString();
}

TEST(WordListLoad, ReadsUtf8) {
    testutil::TempFolder folder;
    const QString file =
        folder.write(QStringLiteral("words.txt"), QStringLiteral("юһэн\tдевять\n").toUtf8());
    // Both the error and the problem list may be left out.
    const auto words = WordList::load(file);
    ASSERT_TRUE(words);
    ASSERT_EQ(words->size(), 1);
    EXPECT_EQ(words->at(0).word, QStringLiteral("юһэн"));
}

// The sample list shipped with the course reads cleanly and spells the
// Buryat letters as letters, not as the code-page stand-ins.
TEST(WordListSample, ReadsWithoutProblems) {
    std::vector<WordListProblem> problems;
    QString error;
    const auto words = WordList::load(QStringLiteral(TAVOLIN_SAMPLE_WORDS), &error, &problems);
    ASSERT_TRUE(words) << error.toStdString();
    // ADD_FAILURE does not stop the test, so one run lists all the bad lines.
    for (const auto& problem : problems) {
        ADD_FAILURE() << "line " << problem.line << ": " << problem.text.toStdString();
    }
    // A lower bound only, so the list can grow. It also keeps the loop below from passing on an
    // empty list.
    EXPECT_GE(words->size(), 60);
    QSet<QString> seen;
    for (const VocEntry& entry : words->entries()) {
        // Compares exactly: two words that differ only in case count as different entries, which
        // find() can tell apart.
        EXPECT_FALSE(seen.contains(entry.word)) << "twice: " << entry.word.toStdString();
        seen.insert(entry.word);
        for (QChar standIn : QStringLiteral("їћєЇЋЄ")) {
            EXPECT_FALSE(entry.word.contains(standIn)) << entry.word.toStdString();
        }
    }
    EXPECT_EQ(words->find(QStringLiteral("морин")).kind, VocMatch::Kind::Exact);
    EXPECT_EQ(words->find(QStringLiteral("һургуули")).kind, VocMatch::Kind::Exact);
}

// --- looking a word up ----------------------------------------------------

WordList lookUpList() {
    // The cases below refer to these positions, 0 to 7, so new entries belong at the end. The list
    // holds deliberate traps: "гэр" begins "гэр бүлэ", "Аба" and "аба" differ only in case, and
    // "а" begins many words.
    return WordList({{QStringLiteral("гэр"), QStringLiteral("дом, юрта"), {}},
                     {QStringLiteral("гэр бүлэ"), QStringLiteral("семья"), {}},
                     {QStringLiteral("Үхэр"), QStringLiteral("корова"), {}},
                     {QStringLiteral("һургуули"), QStringLiteral("школа"), {}},
                     {QStringLiteral("морин"), QStringLiteral("лошадь"), {}},
                     {QStringLiteral("Аба"), QStringLiteral("отец (в обращении)"), {}},
                     {QStringLiteral("аба"), QStringLiteral("папа"), {}},
                     {QStringLiteral("а"), QStringLiteral("а (союз)"), {}}});
}

struct FindCase {
    const char* query;
    VocMatch::Kind kind;
    // Position in lookUpList(), or -1 when nothing matches.
    int index;
};

void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.query;
}

class WordListFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(WordListFind, PicksTheEntry) {
    // The list is a temporary and gone after this line, so only the kind and the index of the
    // match are used.
    const VocMatch match = lookUpList().find(QString::fromUtf8(GetParam().query));
    EXPECT_EQ(match.kind, GetParam().kind) << GetParam().query;
    EXPECT_EQ(match.index, GetParam().index) << GetParam().query;
}

using K = VocMatch::Kind;
// The kinds are tried from strict to loose. "аба" is exactly entry 6, but "АБА" fits 5 and 6 when
// case is ignored and the first one wins. "гэр бүлэдэ" begins with both "гэр" and "гэр бүлэ", and
// the longer word is taken. "ашаан" begins with "а", yet finds nothing: a single letter is too
// short for a stem. Spaces are trimmed, and a double space inside counts as one.
INSTANTIATE_TEST_SUITE_P(
    Queries, WordListFind,
    ::testing::Values(FindCase{"гэр", K::Exact, 0}, FindCase{"  гэр\n", K::Exact, 0},
                      FindCase{"гэр  бүлэ", K::Exact, 1}, FindCase{"аба", K::Exact, 6},
                      FindCase{"Аба", K::Exact, 5}, FindCase{"Гэр", K::IgnoringCase, 0},
                      FindCase{"үхэр", K::IgnoringCase, 2}, FindCase{"ҮХЭР", K::IgnoringCase, 2},
                      FindCase{"АБА", K::IgnoringCase, 5}, FindCase{"һург", K::Prefix, 3},
                      FindCase{"ҺУРГ", K::Prefix, 3}, FindCase{"гэр б", K::Prefix, 1},
                      FindCase{"мор", K::Prefix, 4}, FindCase{"моринууд", K::Stem, 4},
                      FindCase{"гэрһээ", K::Stem, 0}, FindCase{"гэр бүлэдэ", K::Stem, 1},
                      FindCase{"Үхэрнүүд", K::Stem, 2}, FindCase{"ном", K::None, -1},
                      FindCase{"ашаан", K::None, -1}, FindCase{"", K::None, -1},
                      FindCase{"   ", K::None, -1}));

TEST(WordListFilter, MatchesWordOrTranslationIgnoringCase) {
    const WordList words = lookUpList();
    EXPECT_EQ(words.filter(QStringLiteral("ГЭР")), (std::vector<int>{0, 1}));
    // Found through the translation "школа"; the word itself does not contain it.
    EXPECT_EQ(words.filter(QStringLiteral("ШКОЛ")), (std::vector<int>{3}));
    EXPECT_EQ(words.filter(QStringLiteral("үх")), (std::vector<int>{2}));
    EXPECT_TRUE(words.filter(QStringLiteral("ном")).empty());
    // A blank filter is trimmed to nothing and keeps all eight rows. Taken literally, the space
    // would match only rows 0, 1, 5 and 7.
    EXPECT_EQ(words.filter(QStringLiteral(" ")).size(), size_t(words.size()));
}

}  // namespace
}  // namespace tavolin::voc
