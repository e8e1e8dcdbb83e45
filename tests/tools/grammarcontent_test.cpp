/*
 * Builds the grammar course once into a temporary folder and checks the written files as a reader
 * of the course would, then tries the record checks and the source reader on small hand-made
 * inputs. The course tests tie together through the node number: a line's position in a sub-part's
 * tree file, counted from 0 with sections included, names its theory page, its table line and the
 * theme of its exercises. Exercise records read from the SQLite store are judged twice, by format
 * checks kept here and by the builder's exerciseProblem, so a mistake in one judge can show
 * against the other. The parameterized suites after that feed exerciseProblem and dictationProblem
 * good records beside faulty ones, where an empty string means no fault.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <map>

#include "audio.h"
#include "grammarrecords.h"
#include "grammarsource.h"
#include "grammarwriter.h"
#include "platform/textcodec.h"
#include "support/testfiles.h"

namespace tavolin::contentbuild {
namespace {

using testutil::TempFolder;

// Line end the tests expect in course files and in multi-line record fields; the parsers below
// split on this pair, so a bare line feed would leave two lines joined.
const QString kCrLf = QStringLiteral("\r\n");

// A file that cannot be opened gives the same empty array as an empty file, so callers that need
// the file test for emptiness or for a minimum number of lines.
QByteArray readBytes(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString readCourseText(const QString& file) {
    return text::decode(readBytes(file));
}

// A node of a tree file as the course window reads it.
struct TreeLine {
    // Number of leading tabs or blanks, each counting as one level; 0 is a top-level section.
    int depth = 0;
    QString title;
};

// Turns each non-empty line into a node, in file order, so that the list index is the node number
// used elsewhere. "А", then a tab and "Б" gives {0, "А"} and {1, "Б"}. A line of nothing but tabs
// still becomes a node, with an empty title.
QList<TreeLine> parseTree(const QString& text) {
    QList<TreeLine> nodes;
    for (const QString& line : text.split(kCrLf, Qt::SkipEmptyParts)) {
        int depth = 0;
        // The size test comes first so that a line made only of tabs or blanks stops at its end
        // instead of being indexed past it.
        while (depth < line.size() && (line[depth] == '\t' || line[depth] == ' '))
            ++depth;
        nodes.append({depth, line.mid(depth)});
    }
    return nodes;
}

// A node is a leaf when the next one is not deeper. For depths 0, 1, 0, 1 the leaves are nodes 1
// and 3; the last node has no successor and so counts as a leaf whatever its depth. The tests
// treat leaves as topics and the other nodes as sections.
bool isLeaf(const QList<TreeLine>& nodes, int i) {
    return i + 1 >= nodes.size() || nodes[i + 1].depth <= nodes[i].depth;
}

// The grammar course built once into a throw-away program folder.
class GrammarCourseFiles : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the tests share one build and must only
    // read from the folder; a test that changed a file would affect those after it.
    static void SetUpTestSuite() {
        out_ = new TempFolder;
        built_ = new QList<BuiltFile>(buildGrammarCourse(
            BuildOptions{QStringLiteral(TAVOLIN_CONTENT_DIR), out_->path(), false}));
    }
    static void TearDownTestSuite() {
        delete built_;
        delete out_;
    }
    static QString file(const QString& relative) { return out_->path() + "/" + relative; }
    // Reads the file again at each call and returns an independent list; a missing tree file shows
    // up as a list without nodes.
    static QList<TreeLine> tree(int s) {
        return parseTree(readCourseText(file(QStringLiteral("data/tree_%1.sav").arg(s))));
    }

    // Held by pointer so that the folder is made and destroyed by the suite's set-up and
    // tear-down, not during static initialisation, when no test is running yet.
    static TempFolder* out_;
    static QList<BuiltFile>* built_;
};

TempFolder* GrammarCourseFiles::out_ = nullptr;
QList<BuiltFile>* GrammarCourseFiles::built_ = nullptr;

// Works on the raw bytes first and on the decoded text afterwards, because a wrong encoding can
// only be told from the bytes.
TEST_F(GrammarCourseFiles, TreesAreCodePage1251WithBuryatLetters) {
    bool buryatLetters = false;
    for (int s = 1; s <= 4; ++s) {
        const QByteArray bytes = readBytes(file(QStringLiteral("data/tree_%1.sav").arg(s)));
        ASSERT_FALSE(bytes.isEmpty()) << "sub-part " << s;
        // UTF-8 Cyrillic would show as 0xD0/0xD1 lead bytes followed by 0x80..0xBF.
        EXPECT_FALSE(
            QString::fromLatin1(bytes).contains(QRegularExpression("[\\xD0\\xD1][\\x80-\\xBF]")))
            << "sub-part " << s << " looks like UTF-8";
        const QString text = text::decode(bytes);
        // Encoding the decoded text must give back the same bytes, so no character was lost or
        // replaced on the way. If encode has no result, the empty array stands in for it and
        // cannot equal the bytes, which were found non-empty above.
        EXPECT_EQ(text::encode(text).value_or(QByteArray()), bytes);
        // Gathered over the four trees: one of the letters ү, ө or һ in a single tree is enough,
        // whereas the test for Russian letters below applies to each tree.
        buryatLetters = buryatLetters || text.contains(QChar(0x04AF)) ||
                        text.contains(QChar(0x04E9)) || text.contains(QChar(0x04BB));
        EXPECT_TRUE(text.contains(QRegularExpression("[А-Яа-я]")));
    }
    EXPECT_TRUE(buryatLetters) << "no tree names a topic with ү, һ or ө";
}

TEST_F(GrammarCourseFiles, TreesHoldEightToFifteenTopicsUnderSections) {
    for (int s = 1; s <= 4; ++s) {
        const QList<TreeLine> nodes = tree(s);
        // Must stop the test here, since nodes[0] is read next.
        ASSERT_FALSE(nodes.isEmpty());
        EXPECT_EQ(nodes[0].depth, 0) << "the tree starts with a section";
        EXPECT_LE(nodes.size(), 128);
        int topics = 0;
        for (int i = 0; i < nodes.size(); ++i) {
            EXPECT_FALSE(nodes[i].title.trimmed().isEmpty());
            if (i > 0) {
                // Going down, depth may grow by one level at a time; going back up may skip
                // levels. Depths 0, 1, 2, 0 pass, and 0, 2 fails at node 1.
                EXPECT_LE(nodes[i].depth, nodes[i - 1].depth + 1) << "a level skipped at " << i;
            }
            if (isLeaf(nodes, i)) {
                // A leaf at depth 0 is a section followed by another section or by the end of the
                // file, that is, one without topics.
                EXPECT_GE(nodes[i].depth, 1) << "section '" << nodes[i].title.toStdString()
                                             << "' of sub-part " << s << " has no topics";
                ++topics;
            }
        }
        EXPECT_GE(topics, 8) << "sub-part " << s;
        EXPECT_LE(topics, 15) << "sub-part " << s;
    }
}

// Pages are named node number, underscore, sub-part, so 3_1.htm belongs to node 3 of sub-part 1.
// The check runs both ways: leaves must have a page and sections must not, which also exposes
// numbering that has slipped by one.
TEST_F(GrammarCourseFiles, EveryTopicHasItsTheoryPage) {
    for (int s = 1; s <= 4; ++s) {
        const QList<TreeLine> nodes = tree(s);
        for (int i = 0; i < nodes.size(); ++i) {
            const QString page = file(QStringLiteral("data/theory/%1_%2.htm").arg(i).arg(s));
            if (!isLeaf(nodes, i)) {
                EXPECT_FALSE(QFile::exists(page))
                    << "a section has a theory page: " << page.toStdString();
                continue;
            }
            const QString html = readCourseText(page);
            ASSERT_FALSE(html.isEmpty()) << page.toStdString();
            // The title is escaped before the search because the page holds it as HTML; an "&" in
            // the tree appears as "&amp;" there.
            EXPECT_TRUE(html.contains(nodes[i].title.toHtmlEscaped())) << page.toStdString();
            EXPECT_TRUE(html.contains("charset=windows-1251"));
            // The count is case-sensitive, so paragraphs are found only when their tag is written
            // in capitals.
            EXPECT_GE(html.count("<P"), 2) << "too little theory in " << page.toStdString();
        }
    }
}

TEST_F(GrammarCourseFiles, TablesIndexHasALinePerNodeNamingExistingPages) {
    EXPECT_TRUE(QFile::exists(file("data/tables/1.htm")));
    for (int s = 1; s <= 4; ++s) {
        const QList<TreeLine> nodes = tree(s);
        // Split without dropping empty parts, because line i belongs to node i and a dropped blank
        // line would shift the rest. A line end after the last line yields one extra empty part,
        // which is why the size may exceed the node count.
        const QStringList lines =
            readCourseText(file(QStringLiteral("data/tree_t_%1.sav").arg(s))).split(kCrLf);
        ASSERT_GE(lines.size(), nodes.size());
        for (int i = 0; i < nodes.size(); ++i) {
            // The table's name is taken from the first three characters at most, and "0" stands
            // for no table. A line "12" therefore points to data/tables/12.htm.
            const QString name = lines[i].left(3);
            if (!isLeaf(nodes, i)) {
                // Sections must say "0"; a topic may say "0" or name a page that exists.
                EXPECT_EQ(name, "0") << "section line " << i;
            }
            if (name != "0") {
                EXPECT_TRUE(QFile::exists(file("data/tables/" + name + ".htm")))
                    << "sub-part " << s << " node " << i << " names table " << name.toStdString();
            }
        }
    }
}

// A line has the form "3/Г": the node number, a slash, then the topic's name. The number has to
// point at a leaf, since statistics are listed by topic and not by section.
TEST_F(GrammarCourseFiles, StatisticsListsNameTopicsOfTheTree) {
    for (int s = 1; s <= 4; ++s) {
        const QList<TreeLine> nodes = tree(s);
        const QStringList lines = readCourseText(file(QStringLiteral("data/ST/tree%1.sav").arg(s)))
                                      .split(kCrLf, Qt::SkipEmptyParts);
        EXPECT_GE(lines.size(), 8);
        for (const QString& line : lines) {
            bool ok = false;
            const int node = line.section('/', 0, 0).toInt(&ok);
            ASSERT_TRUE(ok) << line.toStdString();
            ASSERT_LT(node, nodes.size());
            EXPECT_TRUE(isLeaf(nodes, node)) << line.toStdString();
            // Takes everything after the first slash, so a name that itself contains a slash is
            // kept whole.
            EXPECT_FALSE(line.section('/', 1).isEmpty());
        }
    }
}

// A dictionary link is looked up by the first four characters of its anchor
// in gramtoli.htm; the entry found must be the linked term's own.
TEST_F(GrammarCourseFiles, DictionaryLinksFindTheirOwnTerm) {
    // Collects the theory and table pages, takes out each gramtoli.htm link and repeats the lookup
    // by shortened anchor on the dictionary's lines. The dictionary is kept as lines because the
    // definition is expected on the line right after the term.
    const QStringList dictionary = readCourseText(file("data/gramtoli/gramtoli.htm")).split(kCrLf);
    EXPECT_TRUE(QFile::exists(file("data/gramtoli/bur.css")));
    QStringList pages;
    for (const QString& folder : {QStringLiteral("theory"), QStringLiteral("tables")}) {
        for (const QString& name : QDir(file("data/" + folder)).entryList({"*.htm"}))
            pages << file("data/" + folder + "/" + name);
    }
    int links = 0;
    int terms = 0;
    // Counts lines that hold an anchor, not anchors, so two terms on one line would count once.
    for (const QString& line : dictionary)
        terms += line.contains("NAME=\"") ? 1 : 0;
    EXPECT_GE(terms, 18);
    static const QRegularExpression href("href=\"([^\"]*gramtoli\\.htm#[^\"]*)\"");
    for (const QString& page : pages) {
        for (auto it = href.globalMatch(readCourseText(page)); it.hasNext();) {
            const QString address = it.next().captured(1);
            // "gramtoli.htm#" is 13 characters long, so this leaves what follows the hash sign,
            // whatever folder path comes before the file name.
            const QString anchor = address.mid(address.indexOf("gramtoli.htm") + 13);
            // NAME=" takes six characters, so ten keep the first four of the anchor: "person" is
            // searched as NAME="pers. An anchor of three letters or fewer keeps its closing quote
            // in the key and so matches only a name of the same length.
            const QString key = QStringLiteral("NAME=\"%1\"").arg(anchor).left(10);
            int at = 0;
            while (at < dictionary.size() && !dictionary[at].contains(key))
                ++at;
            // Covers two failures at once: no line matched, which leaves at equal to the size, and
            // a match on the last line, which would have no definition line after it.
            ASSERT_LT(at + 1, dictionary.size()) << "no term for " << address.toStdString();
            const QString& entry = dictionary[at];
            // The first line found by the short key must carry the full anchor too. With "person"
            // and "persona" both present, the link to the later one would stop at the earlier.
            EXPECT_TRUE(entry.contains(QStringLiteral("NAME=\"%1\"").arg(anchor)))
                << anchor.toStdString() << " finds another term first: " << entry.toStdString();
            // The term's text begins after the two characters that close the opening tag; the
            // closing tag must come later than that, so at least one character stands between
            // them.
            const qsizetype start = entry.indexOf("\">") + 2;
            EXPECT_GT(entry.indexOf("</A>"), start) << "no term text in " << entry.toStdString();
            const QString definition = dictionary[at + 1];
            EXPECT_TRUE(definition.startsWith("<P>") && definition.contains("</P>"))
                << "definition line of " << anchor.toStdString();
            ++links;
        }
    }
    // Guards against an empty success: if no page had links, the loop above would have nothing to
    // check.
    EXPECT_GE(links, 20);
}

// Small checks of each record format, written apart from the builder's own.
using FormatCheck = std::function<QString(const QString&, const QString&, const QString&, int)>;

// QString::count also counts overlapping hits, so "...." contains "..." twice. A full stop after a
// word gap needs a blank before it, as in "Би ... .", to count as one gap.
int countOf(const QString& text, const QString& what) {
    return static_cast<int>(text.count(what));
}

// The lines come back with their mark still in front, so callers that need the text strip the
// first character themselves.
QStringList linesStarting(const QString& text, QChar mark) {
    QStringList found;
    for (const QString& line : text.split(kCrLf)) {
        if (line.startsWith(mark)) found << line;
    }
    return found;
}

// Counts up while *1, *2 and so on are found and stops at the first number missing. "|гэр*1
// |ном*2" gives 2, but "|гэр*1 |ном*3" gives 1, which then disagrees with its two bars.
int placeCount(const QString& task) {
    int n = 0;
    while (task.contains(QStringLiteral("*%1").arg(n + 1)))
        ++n;
    return n;
}

// The map is built on the first call and shared afterwards. Each check gets Task, Vars, Answear
// and Score in that order and returns an empty string for a good record or a short reason. The
// lambdas spell out their return type because they mix string literals with QString.
const std::map<int, FormatCheck>& formatChecks() {
    static const std::map<int, FormatCheck> checks = {
        {2,
         [](const QString&, const QString& vars, const QString& key, int score) -> QString {
             // Each "*" hides one letter and each "..." one word. The score may not exceed the
             // number of gaps.
             const int letters = countOf(vars, "*");
             const int words = countOf(vars, "...");
             // True when both kinds are absent or both are present; a record must use exactly one.
             if ((letters == 0) == (words == 0)) return "one kind of gap";
             if (key.contains('*') || key.contains("...")) return "the key still has gaps";
             // With one letter per star the two texts are equally long: "Г*р, ах*." and "Гэр,
             // аха." both have 9 characters, while "Г*, аха." has 8 and is refused. Word gaps vary
             // in length, so they are left out of this test.
             if (letters && key.size() != vars.size())
                 return "letter gaps: key and text differ in length";
             return score >= 1 && score <= letters + words ? QString() : "score";
         }},
        {3,
         [](const QString&, const QString& vars, const QString& key, int score) -> QString {
             // The table has one cell for each pairing of a "#" line with an "&" line. Two "#"
             // lines and one "&" line make 2 cells, so the key must be like "1)гэр;2)ном;" and the
             // score 2.
             const int cells = static_cast<int>(linesStarting(vars, '#').size() *
                                                linesStarting(vars, '&').size());
             static const QRegularExpression entry("(\\d+)\\)[^;)]+;");
             int k = 0;
             for (auto it = entry.globalMatch(key); it.hasNext();) {
                 // k goes up with each entry, so the numbers must run 1, 2, 3 without gaps.
                 // "11)гэр;1)ном;" fails at once, since 11 is not 1.
                 if (it.next().captured(1).toInt() != ++k) return "entries out of order";
             }
             return k == cells && cells > 0 && score == cells ? QString() : "entries != cells";
         }},
        {4,
         [](const QString&, const QString& vars, const QString& key, int) -> QString {
             const int questions = static_cast<int>(linesStarting(vars, '&').size());
             const int options = static_cast<int>(linesStarting(vars, '#').size());
             // One entry is a question number, a dash and one or more option letters, as in
             // "1-а,б;". The closing semicolon belongs to the entry, so "1-а" alone is not
             // matched.
             static const QRegularExpression entry("(\\d+)-([а-я](?:,[а-я])*);");
             int entries = 0;
             for (auto it = entry.globalMatch(key); it.hasNext(); ++entries) {
                 const auto m = it.next();
                 if (m.captured(1).toInt() > questions) return "question out of range";
                 // U+0430 is "а", so the difference is the option's index from 0: "б" gives 1,
                 // which is valid with two options and out of range with one.
                 for (const QString& l : m.captured(2).split(','))
                     if (l[0].unicode() - 0x0430 >= options) return "option out of range";
             }
             // The expression skips text it cannot match, so the semicolons are counted as well: a
             // malformed piece that ends in ";" adds a semicolon but no entry, and the numbers
             // differ.
             return entries == key.count(';') && entries > 0 ? QString() : "malformed entries";
         }},
        {5,
         [](const QString& task, const QString& vars, const QString& key, int) -> QString {
             const int places = placeCount(task);
             // Each numbered place needs its own bar, so "|гэр*1 |ном*2" balances at 2 and 2,
             // whereas dropping the first bar gives 2 and 1.
             if (places == 0 || countOf(task, "|") != places) return "places and bars unbalanced";
             const QStringList lines = key.split(kCrLf, Qt::SkipEmptyParts);
             if (lines.size() != places) return "key lines != places";
             const int options = static_cast<int>(linesStarting(vars, '#').size());
             for (int i = 0; i < places; ++i) {
                 // Key line i must open with its own number, as "1 - а" and "2 - б", so the order
                 // of the lines is checked together with their form.
                 if (!lines[i].startsWith(QStringLiteral("%1 - ").arg(i + 1)))
                     return "key line form";
                 // The last character is the option letter; a line ending in "-" names no option
                 // and skips the range test.
                 if (lines[i].back() != '-' && lines[i].back().unicode() - 0x0430 >= options)
                     return "option out of range";
             }
             return {};
         }},
        {6,
         [](const QString& task, const QString& vars, const QString& key, int) -> QString {
             if (!task.endsWith(kCrLf)) return "Task must end its line";
             for (const QString& line : linesStarting(key, '#')) {
                 // "#ном*2" is cut to "ном": the mark and the occurrence number go, and only the
                 // presence of the fragment is tested here. Cases about which occurrence is meant
                 // are put to exerciseProblem further down.
                 const QString fragment = line.mid(1).section('*', 0, 0);
                 if (!vars.contains(fragment)) return "fragment not in the text: " + fragment;
             }
             return linesStarting(key, '#').isEmpty() ? "no key" : QString();
         }},
        {8,
         [](const QString& task, const QString& vars, const QString& key, int) -> QString {
             const int categories = static_cast<int>(linesStarting(vars, '#').size());
             // The text to sort follows the first "&" of Task. Without an "&" indexOf gives -1 and
             // the whole Task is searched, but the last line of this check then reports the
             // record.
             const QString text = task.mid(task.indexOf('&') + 1);
             for (const QString& line : key.split(kCrLf)) {
                 // A "#" line in the key names a category by letter, "а" being the first "#" line
                 // of Vars; the "&" lines after it hold the entries, each a fragment, a star and a
                 // number, as in "&гэр*1".
                 if (line.startsWith('#') && line[1].unicode() - 0x0430 >= categories)
                     return "category out of range";
                 if (line.startsWith('&') &&
                     (!line.contains('*') || !text.contains(line.mid(1).section('*', 0, 0))))
                     return "entry not in the text: " + line;
             }
             return task.contains('&') ? QString() : "no text";
         }},
        {9,
         [](const QString&, const QString& vars, const QString& key, int) -> QString {
             const int statements = countOf(vars, "#");
             // Only digits separated by single commas pass, so "1,3" is accepted and "1, 2" is not
             // because of the blank.
             static const QRegularExpression form("^\\d+(,\\d+)*$");
             if (!form.match(key).hasMatch()) return "key form";
             for (const QString& n : key.split(','))
                 if (n.toInt() < 1 || n.toInt() > statements) return "statement out of range";
             return {};
         }},
        {12,
         [](const QString& task, const QString& vars, const QString& key, int) -> QString {
             // Empty parts are kept on purpose: a line end after the last pair adds an empty third
             // line and makes the count odd. With an even count lines[i + 1] below exists for each
             // i.
             const QStringList lines = key.split(kCrLf);
             if (lines.size() % 2 != 0 || !task.endsWith(kCrLf)) return "pairs are two lines each";
             for (int i = 0; i < lines.size(); i += 2) {
                 if (!lines[i].startsWith('#') || lines[i + 1].startsWith('#')) return "pair form";
                 // Both sides are put in lower case, so a pair member still matches where the text
                 // has it with a capital at the start of a sentence.
                 if (!vars.toLower().contains(lines[i].mid(1).toLower()) ||
                     !vars.toLower().contains(lines[i + 1].toLower()))
                     return "member not in the text";
             }
             return {};
         }},
        {15,
         [](const QString&, const QString& vars, const QString& key, int score) -> QString {
             // Marks that may differ between text and key. A semicolon is not among them, so it
             // stays in the word comparison and makes "Аха дүү" differ from "Аха; дүү".
             static const QRegularExpression marks("[,.?!\":]");
             QString plainVars = vars;
             QString plainKey = key;
             plainVars.remove(marks);
             plainKey.remove(marks);
             // Once the marks are gone and runs of blanks are reduced to one, both texts must be
             // the same words: "Аха дүү ерэбэ" and "Аха, дүү ерэбэ." agree. The originals are kept
             // for the test below that they differ at all.
             if (plainVars.simplified() != plainKey.simplified())
                 return "the words of text and key differ";
             return score >= 1 && vars != key ? QString() : "nothing to punctuate";
         }},
        {16,
         [](const QString& task, const QString& vars, const QString& key, int) -> QString {
             const int places = placeCount(task);
             // Features are numbered across the "&" lines of Vars as a whole, with no regard to
             // the "#" groups they stand under.
             const int features = static_cast<int>(linesStarting(vars, '&').size());
             const QStringList lines = key.split(kCrLf, Qt::SkipEmptyParts);
             if (places == 0 || lines.size() != places || countOf(task, "|") != places)
                 return "key lines != places";
             static const QRegularExpression number("\\d+");
             for (const QString& line : lines) {
                 if (!line.endsWith(';')) return "key line must end with ';'";
                 // Looks at each number in the line, so a place may list several features. "2;" is
                 // refused when Vars has a single "&" line.
                 for (auto it = number.globalMatch(line); it.hasNext();)
                     if (it.next().captured().toInt() > features) return "feature out of range";
             }
             return {};
         }},
    };
    return checks;
}

struct StoredExercise {
    // The record is filled by position in readExerciseStore, so the order of these fields must
    // stay in step with the braces there. subPart comes from the table's number, not from a
    // column.
    int subPart, num, theme, control, type, score;
    QString task, vars, answear;
};

// Uses EXPECT and not ASSERT because the fatal macros need a function that returns void. If the
// store cannot be read, the failure is recorded and the caller gets a list with few or no records.
QList<StoredExercise> readExerciseStore(const QString& storeFile) {
    QList<StoredExercise> records;
    {
        // The database handle and its queries live in this inner block so that they are gone
        // before removeDatabase; Qt warns about a connection still in use otherwise.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "grammar-test-ex");
        db.setDatabaseName(storeFile);
        EXPECT_TRUE(db.open());
        for (int s = 1; s <= 4; ++s) {
            QSqlQuery query(db);
            // There is no ORDER BY, so records arrive in the order SQLite reads the table, and the
            // numbering test below compares Num in that order.
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT Num, theme, control, exType, Task, Vars, "
                                                  "Answear, Score FROM ex%1")
                                       .arg(s)));
            while (query.next()) {
                // Score is column 7 of the query but is placed before the three texts, following
                // the field order of StoredExercise.
                records.append({s, query.value(0).toInt(), query.value(1).toInt(),
                                query.value(2).toInt(), query.value(3).toInt(),
                                query.value(7).toInt(), query.value(4).toString(),
                                query.value(5).toString(), query.value(6).toString()});
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("grammar-test-ex");
    return records;
}

TEST_F(GrammarCourseFiles, EveryExerciseRecordParsesByItsTypesFormat) {
    const QList<StoredExercise> records = readExerciseStore(file("data/ex"));
    ASSERT_GE(records.size(), 60);
    for (const StoredExercise& r : records) {
        const auto check = formatChecks().find(r.type);
        // Stops the test for an unknown type, since check is dereferenced right after.
        ASSERT_NE(check, formatChecks().end()) << "exType " << r.type << " has no class";
        const QString where = QStringLiteral("ex%1 theme %2 Num %3 type %4")
                                  .arg(r.subPart)
                                  .arg(r.theme)
                                  .arg(r.num)
                                  .arg(r.type);
        EXPECT_EQ(check->second(r.task, r.vars, r.answear, r.score), QString())
            << where.toStdString();
        // Second judgement of the same record, by the builder's own function; both must find
        // nothing.
        EXPECT_EQ(exerciseProblem({r.type, r.task, r.vars, r.answear, r.score}), QString())
            << where.toStdString();
        // Reports a Task that has line feeds but not one CR LF pair.
        EXPECT_FALSE(r.task.contains('\n') && !r.task.contains(kCrLf))
            << "bare LF in " << where.toStdString();
    }
}

TEST_F(GrammarCourseFiles, ExercisesBelongToTopicsAndAreNumberedInOrder) {
    // Exercises are grouped by sub-part, theme and control, because Num starts again at 1 in each
    // such group.
    std::map<std::tuple<int, int, int>, QList<int>> nums;
    for (const StoredExercise& r : readExerciseStore(file("data/ex"))) {
        const QList<TreeLine> nodes = tree(r.subPart);
        // Keeps the theme inside the tree before isLeaf indexes the list with it.
        ASSERT_LT(r.theme, nodes.size());
        EXPECT_TRUE(isLeaf(nodes, r.theme)) << "ex" << r.subPart << " theme " << r.theme;
        EXPECT_TRUE(r.control == 0 || r.control == 255);
        nums[{r.subPart, r.theme, r.control}].append(r.num);
    }
    int controlTopics = 0;
    for (const auto& [key, list] : nums) {
        for (int i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i], i + 1);
        // Each key occurs once in the map, so this counts topics that have a group with control
        // 255, not the exercises in it.
        controlTopics += std::get<2>(key) == 255 ? 1 : 0;
    }
    EXPECT_GE(controlTopics, 4) << "control tests for several topics";
}

// Two exercises at least of every type that fits the sub-part.
TEST_F(GrammarCourseFiles, EachSubPartHasTwoExercisesOfItsTypes) {
    // Type 15 is expected in sub-part 4 only, and type 16 everywhere but in sub-part 2.
    const std::map<int, QList<int>> expected = {
        {1, {2, 3, 4, 5, 6, 8, 9, 12, 16}},
        {2, {2, 3, 4, 5, 6, 8, 9, 12}},
        {3, {2, 3, 4, 5, 6, 8, 9, 12, 16}},
        {4, {2, 3, 4, 5, 6, 8, 9, 12, 15, 16}},
    };
    std::map<std::pair<int, int>, int> counts;
    for (const StoredExercise& r : readExerciseStore(file("data/ex")))
        ++counts[{r.subPart, r.type}];
    for (const auto& [s, types] : expected) {
        // Indexing the map yields 0 for a type that never occurred, so a missing type fails like a
        // rare one. The extra parentheses keep the comma inside the braces from splitting the
        // macro's arguments.
        for (int type : types)
            EXPECT_GE((counts[{s, type}]), 2) << "sub-part " << s << " type " << type;
    }
}

// Latin and Cyrillic letters such as "a" and "а" look alike, so a mix-up cannot be seen by eye.
// The range U+0400 to U+04FF includes ү, ө and һ. Tags do not trigger it, since ">" or "<" stands
// between them and the text.
TEST_F(GrammarCourseFiles, NoLatinLetterInsideACyrillicWord) {
    static const QRegularExpression glued(
        "[\\x{0400}-\\x{04FF}][A-Za-z]|[A-Za-z][\\x{0400}-\\x{04FF}]");
    for (const StoredExercise& r : readExerciseStore(file("data/ex"))) {
        for (const QString& text : {r.task, r.vars, r.answear})
            EXPECT_FALSE(glued.match(text).hasMatch()) << text.toStdString();
    }
    for (const QString& name : QDir(file("data/theory")).entryList({"*.htm"})) {
        const QString html = readCourseText(file("data/theory/" + name));
        EXPECT_FALSE(glued.match(html).hasMatch())
            << name.toStdString() << ": " << glued.match(html).captured().toStdString();
    }
}

// Compares three sources for each sub-part: the list in sound/dict, the rows of the dict table
// whose theme is the sub-part's number, and the mp3 files. The rows are sorted by sound, so row i
// must belong to list line i.
TEST_F(GrammarCourseFiles, DictationListsMatchTheStoreAndTheirRecordings) {
    std::map<int, QList<QStringList>> store;
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "grammar-test-dict");
        db.setDatabaseName(file("data/dict"));
        ASSERT_TRUE(db.open());
        // A QSqlQuery constructed with the statement text runs it straight away, so no exec call
        // follows.
        QSqlQuery query(
            "SELECT theme, sound, type, star, answer, answer2, length FROM dict "
            "ORDER BY theme, sound",
            db);
        while (query.next()) {
            // Leaves theme out, so in the rows used below index 0 is sound, 1 type, 2 star, 3
            // answer, 4 answer2 and 5 length.
            store[query.value(0).toInt()].append(
                {query.value(1).toString(), query.value(2).toString(), query.value(3).toString(),
                 query.value(4).toString(), query.value(5).toString(), query.value(6).toString()});
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("grammar-test-dict");
    QSet<QString> kinds;
    for (int s = 1; s <= 4; ++s) {
        const QStringList lines = readCourseText(file(QStringLiteral("sound/dict/%1.txt").arg(s)))
                                      .split(kCrLf, Qt::SkipEmptyParts);
        // Equal sizes are required before store[s][i] is indexed; a sub-part without rows gives an
        // empty list here and stops the test.
        ASSERT_EQ(lines.size(), store[s].size()) << "sub-part " << s;
        ASSERT_GE(lines.size(), 2);
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList& d = store[s][i];
            // Pads to two digits: i = 0 gives "01" and i = 9 gives "10". For sub-part 1 the first
            // line then starts with "1_01" and its recording is 1_01.mp3.
            const QString number = QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0'));
            EXPECT_EQ(d[0].toInt(), i + 1) << "sound numbers follow the list";
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("%1_%2").arg(s).arg(number)));
            // "1_01. " is already six characters, so a line shorter than that can hold only the
            // bare number and is excused from the dot and blank.
            if (lines[i].size() >= 6) {
                EXPECT_TRUE(lines[i].mid(2).startsWith(number + ". ")) << lines[i].toStdString();
            }
            QString error;
            const auto info =
                probeAudio(file(QStringLiteral("sound/dict/%1_%2.mp3").arg(s).arg(number)), &error);
            ASSERT_TRUE(info.has_value()) << error.toStdString();
            EXPECT_GT(info->seconds(), 0.5);
            EXPECT_EQ(dictationProblem({d[1].toInt(), d[2], d[3], d[4]}), QString());
            // The length column must equal the number of words in the answer as countWords sees
            // it.
            EXPECT_EQ(d[5].toInt(), countWords(d[3]));
            kinds.insert(d[1]);
        }
    }
    EXPECT_GE(kinds.size(), 4) << "dictations of several kinds";
    // The sample course shows every kind of dictation the tab can run.
    for (int kind = 1; kind <= 12; ++kind)
        EXPECT_TRUE(kinds.contains(QString::number(kind))) << "kind " << kind;
}

// The builder's own format checks, shown on records with one fault each.
struct RecordCase {
    const char* name;
    // The fields in order are type, task, vars, key and score, the same order in which stored
    // records are handed to exerciseProblem.
    ExerciseFields record;
    bool fine;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in place
// of a dump of the struct's bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordFormats : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordFormats, FaultsAreFound) {
    const RecordCase& c = GetParam();
    const QString problem = exerciseProblem(c.record);
    // Only whether a problem is reported is compared, not its wording, so messages can change
    // without touching the cases.
    EXPECT_EQ(problem.isEmpty(), c.fine) << c.name << ": " << problem.toStdString();
}

// Instruction ending in CR LF, the form that types 6 and 12 require of Task.
const QString T = QStringLiteral("Даабари.\r\n");

// Faulty records mostly differ from a good one of the same type in a single point. In the
// selection group "#ном*2" is fine for "ном ба ном.", which has the word twice, but not for "ном
// ба гэр."; "#ном" is not accepted inside "номууд", so whole words count. Keep one fault to a
// record, or a case may pass for the wrong reason.
INSTANTIATE_TEST_SUITE_P(
    Types, RecordFormats,
    ::testing::Values(
        RecordCase{"letter gaps", {2, "Т", "Г*р, ах*.", "Гэр, аха.", 2}, true},
        RecordCase{"a gap that hides two letters", {2, "Т", "Г*, аха.", "Гэр, аха.", 1}, false},
        RecordCase{"both kinds of gap", {2, "Т", "Г*р ...", "Гэр ном", 2}, false},
        RecordCase{"word gaps, blank before the stop", {2, "Т", "Би ... .", "Би ном.", 1}, true},
        RecordCase{"score above the gaps", {2, "Т", "Г*р", "Гэр", 3}, false},
        RecordCase{"table", {3, "Т", "#а\r\n#б\r\n&к", "1)гэр;2)ном;", 2}, true},
        RecordCase{"table entry missing", {3, "Т", "#а\r\n#б\r\n&к", "1)гэр;", 2}, false},
        RecordCase{"table 1) found inside 11)", {3, "Т", "#а\r\n&к", "11)гэр;1)ном;", 1}, false},
        RecordCase{"matching", {4, "Т&", "&q1\r\n&q2\r\n#o1\r\n#o2", "1-а,б;2-б;", 0}, true},
        RecordCase{"matching letter beyond options", {4, "Т&", "&q1\r\n#o1", "1-б;", 0}, false},
        RecordCase{"matching entry without ;", {4, "Т&", "&q1\r\n#o1", "1-а", 0}, false},
        RecordCase{"choice", {5, "Т&|гэр*1 |ном*2", "#а\r\n#б", "1 - а\r\n2 - б", 0}, true},
        RecordCase{
            "choice place without bar", {5, "Т&гэр*1 |ном*2", "#а", "1 - а\r\n2 - а", 0}, false},
        RecordCase{"choice numbering gap", {5, "Т&|гэр*1 |ном*3", "#а", "1 - а", 0}, false},
        RecordCase{"choice key lines short", {5, "Т&|гэр*1 |ном*2", "#а", "1 - а", 0}, false},
        RecordCase{"selection", {6, T, "Гэр ба ном.", "#Гэр\r\n#ном", 0}, true},
        RecordCase{"selection second occurrence", {6, T, "ном ба ном.", "#ном*2", 0}, true},
        RecordCase{"selection occurrence beyond text", {6, T, "ном ба гэр.", "#ном*2", 0}, false},
        RecordCase{"selection inside a longer word", {6, T, "номууд", "#ном", 0}, false},
        RecordCase{
            "selection word of the instruction", {6, "Бэшэ ном.\r\n", "ном", "#ном", 0}, false},
        RecordCase{"classified",
                   {8, "Т\r\n&гэр ном", "#А\r\n#Б", "#а\r\n&гэр*1\r\n#б\r\n&ном*1", 0},
                   true},
        RecordCase{"classified without number", {8, "Т\r\n&гэр", "#А", "#а\r\n&гэр", 0}, false},
        RecordCase{"classified category beyond", {8, "Т\r\n&гэр", "#А", "#б\r\n&гэр*1", 0}, false},
        RecordCase{"tick list", {9, "Т", "1)а#\r\n2)б#\r\n3)в#", "1,3", 0}, true},
        RecordCase{"tick list key with blank", {9, "Т", "1)а#\r\n2)б#", "1, 2", 0}, false},
        RecordCase{"tick list numbering", {9, "Т", "1)а#\r\n3)б#", "1", 0}, false},
        RecordCase{"pairs", {12, T, "Томо гэр", "#Томо\r\nгэр", 0}, true},
        RecordCase{"pair member missing", {12, T, "Томо гэр", "#Томо\r\nном", 0}, false},
        RecordCase{"pair without second line", {12, T, "Томо гэр", "#Томо", 0}, false},
        RecordCase{"punctuation", {15, "Т", "Аха дүү ерэбэ", "Аха, дүү ерэбэ.", 2}, true},
        RecordCase{
            "punctuation words differ", {15, "Т", "Аха дүү ерэбэ", "Аха, эгэшэ ерэбэ.", 2}, false},
        RecordCase{"punctuation semicolon", {15, "Т", "Аха дүү", "Аха; дүү", 1}, false},
        RecordCase{"punctuation nothing to do", {15, "Т", "Аха, дүү.", "Аха, дүү.", 1}, false},
        RecordCase{"features", {16, "Т&|гэр*1", "#Г\r\n&а\r\n&б", "2;", 0}, true},
        RecordCase{"features unknown feature", {16, "Т&|гэр*1", "#Г\r\n&а", "2;", 0}, false},
        RecordCase{"features key without ;", {16, "Т&|гэр*1", "#Г\r\n&а", "1", 0}, false},
        RecordCase{
            "features feature before group", {16, "Т&|гэр*1", "&а\r\n#Г\r\n&б", "1;", 0}, false},
        RecordCase{"no class for exType 7", {7, "Т", "", "", 0}, false}));

// Pins down how marks are counted against the key: a missing or an extra mark costs 1, a mark
// replaced by another costs 2, and a blank before a mark costs nothing.
TEST(PunctuationErrors, CountsMissingWrongAndExtraMarks) {
    EXPECT_EQ(punctuationErrors("Аха, дүү.", "Аха, дүү."), 0);
    EXPECT_EQ(punctuationErrors("Аха дүү.", "Аха, дүү."), 1);    // missing
    EXPECT_EQ(punctuationErrors("Аха. дүү.", "Аха, дүү."), 2);   // wrong mark
    EXPECT_EQ(punctuationErrors("Аха,. дүү.", "Аха, дүү."), 1);  // one extra
    EXPECT_EQ(punctuationErrors("Аха , дүү.", "Аха, дүү."), 0);  // blank before comma
    // Different words give -1, not a count, so a caller has to test for it before using the result
    // as a number of errors.
    EXPECT_EQ(punctuationErrors("Аха дүү", "Аха эжы"), -1);
}

// The fields are kind, shown text, answer and a second answer. Each refused record has a close
// accepted one or breaks one rule, and only the emptiness of the result is compared.
TEST(DictationFormats, FaultsAreFound) {
    EXPECT_EQ(dictationProblem({3, "Г*р.", "Гэр.", ""}), QString());
    // The star would have to hide two letters, "эр", where it may stand for one.
    EXPECT_NE(dictationProblem({3, "Г*.", "Гэр.", ""}), QString());
    EXPECT_EQ(dictationProblem({7, "Аха дүү ерэбэ", "Аха, дүү ерэбэ.", ""}), QString());
    EXPECT_NE(dictationProblem({7, "Аха эгэшэ ерэбэ", "Аха, дүү ерэбэ.", ""}), QString());
    // The second answer "1." names a sentence by its number, and the text has sentences 1 and 2.
    // In the next check "2." is refused because the text ends after sentence 1.
    EXPECT_EQ(dictationProblem({8, "1. Баяр наашаа ерэ. 2. Би ерээб.",
                                "1. Баяр, наашаа ерэ. 2. Би ерээб.", "1."}),
              QString());
    EXPECT_NE(dictationProblem({8, "1. Баяр наашаа ерэ.", "1. Баяр, наашаа ерэ.", "2."}),
              QString());
    // The marked word "ном." does not occur in the answer "Гэр.".
    EXPECT_NE(dictationProblem({4, "Г*р.", "Гэр.", "ном."}), QString());
    EXPECT_NE(dictationProblem({1, "Гэр", "Гэр.", ""}), QString());
}

// The kinds that combine gaps, marks and marking, and free writing checked
// word by word, each shown fine and with one fault.
struct DictationCase {
    const char* name;
    DictationFields record;
    bool fine;
};

void PrintTo(const DictationCase& c, std::ostream* os) {
    *os << c.name;
}

class DictationKinds : public ::testing::TestWithParam<DictationCase> {};

TEST_P(DictationKinds, FaultsAreFound) {
    const DictationCase& c = GetParam();
    const QString problem = dictationProblem(c.record);
    EXPECT_EQ(problem.isEmpty(), c.fine) << c.name << ": " << problem.toStdString();
}

// Text and answer for the kind 12 cases: two stars hide one letter each, "*робо" for "оробо" and
// "*үйнэ" for "гүйнэ", and one comma is missing after the first of them. There are two numbered
// sentences, so "1." is a valid mark and "3." is not.
const QString S3 = QStringLiteral("1. Бороо *робо бидэ ябабабди. 2. Манай нохой *үйнэ.");
const QString A3 = QStringLiteral("1. Бороо оробо, бидэ ябабабди. 2. Манай нохой гүйнэ.");

// Kind 10 needs both a letter gap and a missing mark: "Зун *алуун үбэл хүйтэн." has a star for "х"
// and lacks the comma, while the records with only one of the two are refused. Kinds 8 and 12
// refer to sentences by number, so several cases upset the numbering or the sentence ends. The
// last case goes one past the highest kind, 12.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DictationKinds,
    ::testing::Values(
        DictationCase{"free writing by clauses", {2, "", "Намар ерэбэ. Модод шарлаба.", ""}, true},
        DictationCase{"free writing ends without a mark", {2, "", "Намар ерэбэ. Модод", ""}, false},
        DictationCase{"free writing with marks to check", {2, "", "Намар ерэбэ.", "Намар."}, false},
        DictationCase{"letter gaps, kind 5", {5, "Ул*ан.", "Улаан.", ""}, true},
        DictationCase{"marking in a fixed text", {6, "Нохой гүйнэ.", "Нохой гүйнэ.", ""}, true},
        DictationCase{
            "fixed text other than the answer", {6, "Нохой гүйнэ.", "Нохой, гүйнэ.", ""}, false},
        DictationCase{"gaps and marks",
                      {10, "Зун *алуун үбэл хүйтэн.", "Зун халуун, үбэл хүйтэн.", ""},
                      true},
        DictationCase{"gap at the end of a word before a mark",
                      {10, "Хүбүү* басагад ерэбэ.", "Хүбүүд, басагад ерэбэ.", ""},
                      true},
        DictationCase{"gaps but no mark missing", {10, "Зун *алуун.", "Зун халуун.", ""}, false},
        DictationCase{"marks but no gap", {10, "Зун халуун үбэл.", "Зун халуун, үбэл.", ""}, false},
        DictationCase{
            "a gap for two letters", {10, "Зун *уун үбэл.", "Зун халуун, үбэл.", ""}, false},
        DictationCase{
            "a gap for a mark", {10, "Зун халуун* үбэл.", "Зун халуун, үбэл.", ""}, false},
        DictationCase{"a word changed", {10, "Зун *алуун үбэл.", "Зун халуун, үдэр.", ""}, false},
        DictationCase{"gaps, marks and a marked word",
                      {11, "Зун *алуун үбэл хүйтэн.", "Зун халуун, үбэл хүйтэн.", "халуун,хүйтэн."},
                      true},
        DictationCase{"a marked word not in the text",
                      {11, "Зун *алуун үбэл хүйтэн.", "Зун халуун, үбэл хүйтэн.", "бага."},
                      false},
        DictationCase{"marked sentences with gaps", {12, S3, A3, "1."}, true},
        DictationCase{"a marked sentence beyond the text", {12, S3, A3, "3."}, false},
        DictationCase{"sentences not numbered",
                      {12, "Бороо *робо бидэ ябабабди.", "Бороо оробо, бидэ ябабабди.", "1."},
                      false},
        DictationCase{"a sentence too short to be marked",
                      {12, "1. Бороо *робо бидэ ябабабди. 2. Би *р.",
                       "1. Бороо оробо, бидэ ябабабди. 2. Би ор.", "1."},
                      false},
        DictationCase{"a sentence ended by '!' runs into the next number",
                      {12, "1. Баяр *аашаа ерэ! 2. Манай нохой гүйнэ.",
                       "1. Баяр, наашаа ерэ! 2. Манай нохой гүйнэ.", "1."},
                      false},
        DictationCase{"three blanks inside a sentence",
                      {8, "1. Баяр наашаа   ерэ. 2. Манай нохой гүйнэ.",
                       "1. Баяр, наашаа   ерэ. 2. Манай нохой гүйнэ.", "1."},
                      false},
        DictationCase{"numbers out of order",
                      {8, "1. Баяр наашаа ерэ. 3. Манай нохой гүйнэ.",
                       "1. Баяр, наашаа ерэ. 3. Манай нохой гүйнэ.", "1."},
                      false},
        DictationCase{"marks for a kind that checks none", {3, "Г*р.", "Гэр.", "Гэр."}, false},
        DictationCase{"no kind 13", {13, "", "Гэр.", ""}, false}));

TEST(GrammarSources, AFaultyExerciseNamesItsLine) {
    const QString text = QStringLiteral(
        "subpart Х\n\nsection С\n\ntopic Т\n    id t\n    p Онол.\n\n"
        "exercise ticklist\n    task Даабари.&\n    vars 1)а#\n    key 2\n");
    try {
        // Expected to throw, because the key ticks statement 2 while Vars holds only one; reaching
        // FAIL means the fault went unnoticed.
        readSubPart(text, "3-x.txt", 3);
        FAIL() << "a key naming statement 2 of 1 was accepted";
    } catch (const SourceError& e) {
        EXPECT_EQ(e.file(), "3-x.txt");
        EXPECT_EQ(e.line(), 9);
    }
}

// "person" and "persona" share "pers", so a lookup by four characters could not tell them apart;
// the reader must refuse the pair before any page is written.
TEST(GrammarSources, AnchorsMustDifferInTheirFirstFourLetters) {
    const QString text = QStringLiteral(
        "term person\n    name Нюур\n    def Н.\n\nterm persona\n    name Х\n    def Х.\n");
    EXPECT_THROW(readTerms(text, "terms.txt"), SourceError);
}

// The nodes are numbered А 0, Б 1, В 2, Г 3, so exercises that name topic id g get theme 3. The
// two share a topic and are numbered 1 and 2 in source order.
TEST(GrammarSources, ExercisesTakeTheNodeNumberOfTheirTopic) {
    const QString text = QStringLiteral(
        "subpart Х\nsection А\ntopic Б\n    id b\n    p x\nsection В\ntopic Г\n    id g\n"
        "    p y\nexercise ticklist\n    topic g\n    task Т&\n    vars 1)а#\n    key 1\n"
        "exercise ticklist\n    topic g\n    task Т&\n    vars 1)а#\n    key 1\n");
    const GrammarSubPart part = readSubPart(text, "x.txt", 1);
    ASSERT_EQ(part.exercises.size(), 2);
    EXPECT_EQ(part.exercises[0].theme, 3);
    EXPECT_EQ(part.exercises[1].num, 2);
    // Depth is written as leading tabs, the form parseTree reads back; the statistics list below
    // leaves out the sections but keeps the node numbers, hence 1 and 3.
    EXPECT_EQ(GrammarWriter::treeText(part), "А\r\n\tБ\r\nВ\r\n\tГ\r\n");
    EXPECT_EQ(GrammarWriter::statisticsText(part), "1/Б\r\n3/Г\r\n");
}

}  // namespace
}  // namespace tavolin::contentbuild
