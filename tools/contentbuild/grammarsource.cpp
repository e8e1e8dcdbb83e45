/*
 * Turns the plain-text grammar sources into one checked GrammarCourse. readGrammarCourse loads the
 * sub-part files and the term, table and dictation files; parseBlocks splits a text into blocks,
 * and the readers copy the fields of these into records. Order within a sub-part file carries
 * meaning: a topic needs an earlier section, an exercise an earlier topic, and positions become
 * node and exercise numbers. Cross references are checked last, once the lists are complete. The
 * first fault found throws SourceError and ends the reading, so a caller gets a whole course or
 * none.
 */
#include "grammarsource.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "grammarrecords.h"

namespace tavolin::contentbuild {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct TypeName {
    int type;
    const char* name;
};

// No entry has the number 0, which leaves 0 free as the answer of exerciseTypeByName for an
// unknown word. A new type needs a row here before a source can name it.
constexpr TypeName kTypeNames[] = {
    {kGaps, "gaps"},         {kTable, "table"},         {kMatching, "matching"},
    {kChoice, "choice"},     {kSelection, "selection"}, {kClassified, "classified"},
    {kTickList, "ticklist"}, {kPairs, "pairs"},         {kPunctuation, "punctuation"},
    {kFeatures, "features"},
};

QString readUtf8(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw SourceError(file, 0, QStringLiteral("cannot be read"));
    return QString::fromUtf8(in.readAll());
}

// The values of every field named `key`, one line each, joined by CR LF.
QString joinedLines(const SourceBlock& block, const QString& key) {
    // Fields keep their file order. The break stands between lines and not after the last one, so
    // 'a' and 'b' give a CR LF b; with no such field the result is empty.
    QStringList lines;
    for (const SourceField& f : block.fields) {
        if (f.key == key) lines << f.value;
    }
    return lines.join(kCrLf);
}

// Stops at a key that is not in `known`, so a misspelt key is reported with its own line instead
// of being silently left out. An empty list means that the block may carry no fields.
void checkKeys(const SourceBlock& block, const QString& file, const QStringList& known) {
    for (const SourceField& f : block.fields) {
        if (!known.contains(f.key)) {
            throw SourceError(file, f.line,
                              QStringLiteral("unknown key '%1' for a %2").arg(f.key, block.head));
        }
    }
}

// Reads a key that may occur once at most; a second occurrence throws with its own line. The
// fallback applies when the key is absent, while a key written with an empty value yields that
// empty value.
QString single(const SourceBlock& block, const QString& file, const QString& key,
               const QString& fallback = {}) {
    QString found;
    bool seen = false;
    for (const SourceField& f : block.fields) {
        if (f.key != key) continue;
        if (seen) throw SourceError(file, f.line, QStringLiteral("'%1' is given twice").arg(key));
        seen = true;
        found = f.value;
    }
    return seen ? found : fallback;
}

// Goes through single, so a repeated key throws here too. A missing key and an empty value both
// give the fallback; otherwise the entire value must read as an int, so '5 points' is refused.
int number(const SourceBlock& block, const QString& file, const QString& key, int fallback) {
    const QString text = single(block, file, key);
    if (text.isEmpty()) return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) throw SourceError(file, block.line, QStringLiteral("'%1' is not a number").arg(key));
    return value;
}

GrammarTopic readTopic(const SourceBlock& block, const QString& file) {
    checkKeys(block, file, {"id", "table", "stat", "h", "p", "ex", "note"});
    GrammarTopic topic;
    topic.title = block.argument;
    topic.id = single(block, file, QStringLiteral("id"));
    if (topic.id.isEmpty())
        throw SourceError(file, block.line, QStringLiteral("a topic needs an 'id'"));
    // "0" means that no table belongs to the topic, and checkReferences skips it. The length limit
    // matches the one readTables puts on table names.
    topic.table = single(block, file, QStringLiteral("table"), QStringLiteral("0"));
    if (topic.table.size() > 3)
        throw SourceError(file, block.line,
                          QStringLiteral("a table name has at most 3 characters"));
    topic.statCaption = single(block, file, QStringLiteral("stat"), topic.title);
    topic.line = block.line;
    // One pass over the fields keeps the four kinds of line interleaved as written; collecting
    // them key by key would lose that order. The line number stays with each so that a bad term
    // link can be reported exactly.
    for (const SourceField& f : block.fields) {
        if (f.key == "h" || f.key == "p" || f.key == "ex" || f.key == "note")
            topic.page.append(PageLine{f.key, f.value, f.line});
    }
    if (topic.page.isEmpty())
        throw SourceError(file, block.line, QStringLiteral("a topic needs its theory ('p' lines)"));
    return topic;
}

// The caller has already resolved the 'topic' key to the node number in `theme`; the key is listed
// below just so that checkKeys accepts it.
GrammarExercise readExercise(const SourceBlock& block, const QString& file, int theme) {
    checkKeys(block, file, {"topic", "task", "vars", "key", "score"});
    GrammarExercise ex;
    ex.control = block.head == QLatin1String("control");
    ex.type = exerciseTypeByName(block.argument);
    if (ex.type == 0) {
        throw SourceError(file, block.line,
                          QStringLiteral("unknown exercise type '%1'").arg(block.argument));
    }
    ex.theme = theme;
    ex.task = joinedLines(block, QStringLiteral("task"));
    // The selection types append Vars to Task, so Task ends its last line.
    if ((ex.type == kSelection || ex.type == kPairs) && !ex.task.endsWith(kCrLf)) ex.task += kCrLf;
    ex.vars = joinedLines(block, QStringLiteral("vars"));
    ex.answear = joinedLines(block, QStringLiteral("key"));
    // The default score is worked out from the record itself, so a first copy with score 0 is
    // built for defaultScore. The check that follows gets a second copy with the final score,
    // whether written or derived.
    const ExerciseFields fields{ex.type, ex.task, ex.vars, ex.answear, 0};
    ex.score = number(block, file, QStringLiteral("score"), defaultScore(fields));
    const QString problem =
        exerciseProblem(ExerciseFields{ex.type, ex.task, ex.vars, ex.answear, ex.score});
    if (!problem.isEmpty()) throw SourceError(file, block.line, problem);
    ex.sourceFile = file;
    ex.line = block.line;
    return ex;
}

// Counts separately for each pair of topic node and control flag. Practice, control, practice
// under one topic become 1, 1, 2: a missing counter starts at 0 and is raised before use.
void numberExercises(GrammarSubPart& part) {
    QHash<QString, int> next;
    for (GrammarExercise& ex : part.exercises)
        ex.num = ++next[QStringLiteral("%1/%2").arg(ex.theme).arg(ex.control)];
}

}  // namespace

int exerciseTypeByName(const QString& name) {
    for (const TypeName& t : kTypeNames) {
        if (name == QLatin1String(t.name)) return t.type;
    }
    return 0;
}

// A number without a table row comes back as its digits, so the result is never empty.
QString exerciseTypeName(int type) {
    for (const TypeName& t : kTypeNames) {
        if (t.type == type) return QString::fromLatin1(t.name);
    }
    return QString::number(type);
}

int countWords(const QString& text) {
    // Without the Unicode option \w would match just ASCII characters, and Cyrillic words would
    // not be counted. The hyphen in the set keeps a compound together, so 'a-b c' counts 2.
    static const QRegularExpression word(QStringLiteral("[\\w-]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    int n = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

// Works in one pass, so a topic has to stand above the exercises that use it. Later exercises may
// still return to an earlier topic by its id.
GrammarSubPart readSubPart(const QString& text, const QString& fileName, int number) {
    GrammarSubPart part;
    part.number = number;
    QHash<QString, int> topicNodes;
    QSet<QString> ids;
    for (const SourceBlock& block : parseBlocks(text, fileName)) {
        if (block.head == QLatin1String("subpart")) {
            checkKeys(block, fileName, {});
            part.name = block.argument;
        } else if (block.head == QLatin1String("section")) {
            checkKeys(block, fileName, {});
            part.nodes.append(GrammarNode{block.argument, 0, -1});
        } else if (block.head == QLatin1String("topic")) {
            if (part.nodes.isEmpty())
                throw SourceError(fileName, block.line, QStringLiteral("a topic needs a section"));
            GrammarTopic topic = readTopic(block, fileName);
            if (ids.contains(topic.id))
                throw SourceError(fileName, block.line,
                                  QStringLiteral("the topic id '%1' is used twice").arg(topic.id));
            ids.insert(topic.id);
            // Both sizes are read before the appends, so they are the indexes the new entries will
            // get. For a section followed by two topics the nodes are 0, 1, 2 and the topics sit
            // at 0 and 1. Appending the topic before its node would make the stored topic index
            // one too high.
            topic.node = static_cast<int>(part.nodes.size());
            topicNodes.insert(topic.id, topic.node);
            part.nodes.append(GrammarNode{topic.title, 1, static_cast<int>(part.topics.size())});
            part.topics.append(topic);
        } else if (block.head == QLatin1String("exercise") ||
                   block.head == QLatin1String("control")) {
            // An exercise without 'topic' belongs to the topic last read. Before the first topic
            // the id falls back to empty, which no topic can have because readTopic refuses it, so
            // the look-up below ends in an error.
            const QString id = single(block, fileName, QStringLiteral("topic"),
                                      part.topics.isEmpty() ? QString() : part.topics.last().id);
            if (!topicNodes.contains(id))
                throw SourceError(fileName, block.line,
                                  QStringLiteral("the exercise names no known topic '%1'").arg(id));
            part.exercises.append(readExercise(block, fileName, topicNodes.value(id)));
        } else {
            throw SourceError(fileName, block.line,
                              QStringLiteral("unknown entry '%1'").arg(block.head));
        }
    }
    if (part.nodes.size() > 128)
        throw SourceError(fileName, 0, QStringLiteral("more than 128 tree nodes"));
    numberExercises(part);
    return part;
}

QList<GrammarTerm> readTerms(const QString& text, const QString& fileName) {
    QList<GrammarTerm> terms;
    QHash<QString, QString> prefixes;
    // At least four characters are required, so left(4) below yields a full prefix. 'noun' and
    // 'nouns' both pass this form and then clash on 'noun'.
    static const QRegularExpression anchorForm(QStringLiteral("^[a-z][a-z0-9]{3,}$"));
    for (const SourceBlock& block : parseBlocks(text, fileName)) {
        if (block.head != QLatin1String("term"))
            throw SourceError(fileName, block.line, QStringLiteral("expected 'term ANCHOR'"));
        checkKeys(block, fileName, {"name", "def"});
        GrammarTerm term{block.argument, single(block, fileName, "name"),
                         single(block, fileName, "def"), block.line};
        if (!anchorForm.match(term.anchor).hasMatch())
            throw SourceError(fileName, block.line,
                              QStringLiteral("an anchor is 4 or more small Latin letters"));
        if (term.name.isEmpty() || term.definition.isEmpty())
            throw SourceError(fileName, block.line, QStringLiteral("a term needs name and def"));
        // A look-up compares only the first four characters of the anchor.
        const QString prefix = term.anchor.left(4);
        if (prefixes.contains(prefix)) {
            throw SourceError(fileName, block.line,
                              QStringLiteral("'%1' starts like '%2'; anchors must differ in "
                                             "their first four letters")
                                  .arg(term.anchor, prefixes.value(prefix)));
        }
        prefixes.insert(prefix, term.anchor);
        terms.append(term);
    }
    return terms;
}

QList<GrammarDictation> readDictations(const QString& text, const QString& fileName) {
    QList<GrammarDictation> list;
    // One counter per sub-part: blocks for sub-parts 1, 2, 1 get the numbers 1, 1, 2. The writer
    // names the recordings by these numbers, so reordering blocks within a sub-part renames them.
    QHash<int, int> next;
    for (const SourceBlock& block : parseBlocks(text, fileName)) {
        if (block.head != QLatin1String("dictation"))
            throw SourceError(fileName, block.line, QStringLiteral("expected 'dictation SUBPART'"));
        checkKeys(block, fileName, {"kind", "title", "task", "star", "answer", "marks", "say"});
        GrammarDictation d;
        bool ok = false;
        d.subPart = block.argument.toInt(&ok);
        if (!ok || d.subPart < 1 || d.subPart > 4)
            throw SourceError(fileName, block.line, QStringLiteral("the sub-part is 1 to 4"));
        d.number = ++next[d.subPart];
        d.kind = number(block, fileName, QStringLiteral("kind"), 1);
        d.title = single(block, fileName, QStringLiteral("title"));
        d.task = single(block, fileName, QStringLiteral("task"));
        d.star = joinedLines(block, QStringLiteral("star"));
        d.answer = joinedLines(block, QStringLiteral("answer"));
        d.answer2 = single(block, fileName, QStringLiteral("marks"));
        // Without 'say' the recording speaks the answer itself. Its line breaks become spaces, so
        // the speech text is one line.
        d.speech = single(block, fileName, QStringLiteral("say"), d.answer);
        d.speech.replace(kCrLf, QStringLiteral(" "));
        d.length = countWords(d.answer);
        d.sourceFile = fileName;
        d.line = block.line;
        const QString problem = dictationProblem({d.kind, d.star, d.answer, d.answer2});
        if (!problem.isEmpty()) throw SourceError(fileName, block.line, problem);
        if (d.number > 20)
            throw SourceError(fileName, block.line, QStringLiteral("at most 20 per sub-part"));
        list.append(d);
    }
    return list;
}

namespace {

QList<GrammarTable> readTables(const QString& text, const QString& fileName) {
    QList<GrammarTable> tables;
    for (const SourceBlock& block : parseBlocks(text, fileName)) {
        if (block.head != QLatin1String("table"))
            throw SourceError(fileName, block.line, QStringLiteral("expected 'table NAME'"));
        checkKeys(block, fileName, {"title", "row", "note", "link"});
        GrammarTable table;
        table.name = block.argument;
        table.title = single(block, fileName, QStringLiteral("title"));
        table.line = block.line;
        for (const SourceField& f : block.fields) {
            if (f.key == "row") {
                // Splitting keeps empty cells, so 'a | b || c' gives four cells with the third
                // empty; spaces around a cell are dropped. Rows are not brought to a common
                // length.
                QStringList cells = f.value.split(QLatin1Char('|'));
                for (QString& cell : cells)
                    cell = cell.trimmed();
                table.rows.append(cells);
            } else if (f.key == "note") {
                table.notes.append(f.value);
            } else if (f.key == "link") {
                table.topicLinks.append(f.value);
            }
        }
        // "0" is refused because a topic uses that value for having no table and so could not
        // refer to this one.
        if (table.name.size() > 3 || table.name == QLatin1String("0"))
            throw SourceError(fileName, block.line,
                              QStringLiteral("a table name is 1-3 characters"));
        tables.append(table);
    }
    return tables;
}

// Cross references: theory links to terms, topics to tables, tables to topics.
void checkReferences(const GrammarCourse& course, const QString& grammarDir) {
    QSet<QString> anchors;
    for (const GrammarTerm& t : course.terms)
        anchors.insert(t.anchor);
    QSet<QString> tableNames;
    for (const GrammarTable& t : course.tables)
        tableNames.insert(t.name);
    // Filled during the walk over the topics and read by the loop over the tables, which therefore
    // has to come second. An entry looks like '2:cases'.
    QSet<QString> topicRefs;
    // Captures the anchor from the opening brackets up to a bar or closing bracket: '[[noun]]' and
    // '[[noun|names]]' both give 'noun'.
    static const QRegularExpression link(QStringLiteral("\\[\\[([^|\\]]+)"));
    for (const GrammarSubPart& part : course.subParts) {
        // A topic records its line but not its file, so the message shows the name pattern of the
        // sub-part.
        const QString file = QStringLiteral("grammar/%1-*.txt").arg(part.number);
        for (const GrammarTopic& topic : part.topics) {
            topicRefs.insert(QStringLiteral("%1:%2").arg(part.number).arg(topic.id));
            if (topic.table != QLatin1String("0") && !tableNames.contains(topic.table))
                throw SourceError(file, topic.line,
                                  QStringLiteral("no table '%1' in tables.txt").arg(topic.table));
            for (const PageLine& line : topic.page) {
                for (auto it = link.globalMatch(line.text); it.hasNext();) {
                    const QString anchor = it.next().captured(1);
                    if (!anchors.contains(anchor))
                        throw SourceError(file, line.line,
                                          QStringLiteral("no term '%1' in terms.txt").arg(anchor));
                }
            }
        }
    }
    for (const GrammarTable& table : course.tables) {
        for (const QString& ref : table.topicLinks) {
            if (!topicRefs.contains(ref))
                throw SourceError(grammarDir + "/tables.txt", table.line,
                                  QStringLiteral("no topic '%1' (write SUBPART:id)").arg(ref));
        }
    }
    // A course without tables is accepted; once there are some, the page of table 1 is where the
    // others are listed.
    if (!course.tables.isEmpty() && !tableNames.contains(QStringLiteral("1")))
        throw SourceError(grammarDir + "/tables.txt", 0,
                          QStringLiteral("table 1 opens the tables and must exist"));
}

}  // namespace

GrammarCourse readGrammarCourse(const QString& sourceDir) {
    GrammarCourse course;
    const QDir dir(QDir(sourceDir).filePath(QStringLiteral("grammar")));
    if (!dir.exists()) return course;
    const QString shown = QStringLiteral("grammar");
    for (int s = 1; s <= 4; ++s) {
        const QStringList files =
            dir.entryList({QStringLiteral("%1-*.txt").arg(s)}, QDir::Files, QDir::Name);
        // A sub-part without a file is left out, so the position in subParts need not be number -
        // 1; code that wants a certain sub-part must go by its `number`.
        if (files.isEmpty()) continue;
        course.subParts.append(
            readSubPart(readUtf8(dir.filePath(files[0])), shown + "/" + files[0], s));
    }
    // A missing file counts as empty text, which keeps these three files optional.
    const auto optional = [&](const QString& name) {
        return dir.exists(name) ? readUtf8(dir.filePath(name)) : QString();
    };
    course.terms = readTerms(optional("terms.txt"), shown + "/terms.txt");
    course.tables = readTables(optional("tables.txt"), shown + "/tables.txt");
    course.dictations = readDictations(optional("dictations.txt"), shown + "/dictations.txt");
    checkReferences(course, shown);
    return course;
}

}  // namespace tavolin::contentbuild
