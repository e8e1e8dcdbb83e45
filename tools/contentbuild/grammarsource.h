#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "sourcefile.h"

namespace tavolin::contentbuild {

// One node of a sub-part's topic tree: a section (depth 0) or a topic under
// it (depth 1). Nodes are numbered in file order; that number names the
// topic in page names, the exercise store and the pupil's results.
struct GrammarNode {
    QString title;
    int depth = 0;
    int topic = -1;  // index into GrammarSubPart::topics, -1 for a section
};

// A line of a theory page in the order written: "h" a heading, "p" a
// paragraph, "ex" an example line, "note" a Russian gloss.
struct PageLine {
    QString kind;
    QString text;
    int line = 0;
};

struct GrammarTopic {
    QString id;  // the name exercises use to refer to the topic
    QString title;
    QString statCaption;  // caption in the statistics list
    QString table;        // tables page name, "0" for none
    int node = 0;
    QList<PageLine> page;
    int line = 0;
};

// Exercise types by their exType number.
enum ExerciseType {
    kGaps = 2,
    kTable = 3,
    kMatching = 4,
    kChoice = 5,
    kSelection = 6,
    kClassified = 8,
    kTickList = 9,
    kPairs = 12,
    kPunctuation = 15,
    kFeatures = 16,
};

// One record of the exercise store; texts use CR LF between lines.
struct GrammarExercise {
    int num = 0;    // order within the topic (practice and control apart)
    int theme = 0;  // node number of the topic
    bool control = false;
    int type = 0;
    QString task;
    QString vars;
    QString answear;
    int score = 0;
    QString sourceFile;
    int line = 0;
};

struct GrammarSubPart {
    int number = 0;
    QString name;
    QList<GrammarNode> nodes;
    QList<GrammarTopic> topics;
    QList<GrammarExercise> exercises;
};

// An entry of the grammar dictionary. Look-ups find an entry by the first
// four characters of its anchor, so anchors must differ there.
struct GrammarTerm {
    QString anchor;
    QString name;
    QString definition;
    int line = 0;
};

// A grammar table page: rows of cells (the first row is the header) and
// links to theory pages by topic id.
struct GrammarTable {
    QString name;
    QString title;
    QList<QStringList> rows;
    QStringList notes;
    QStringList topicLinks;  // "subpart:topic id"
    int line = 0;
};

struct GrammarDictation {
    int subPart = 0;
    int number = 0;  // 1, 2, ... within the sub-part, in file order
    int kind = 1;
    QString title;
    QString task;
    QString star;
    QString answer;
    QString answer2;
    QString speech;  // what the recording says
    int length = 0;  // words of the answer
    QString sourceFile;
    int line = 0;
};

struct GrammarCourse {
    QList<GrammarSubPart> subParts;  // sub-parts 1..4 in order
    QList<GrammarTerm> terms;
    QList<GrammarTable> tables;
    QList<GrammarDictation> dictations;
};

// Names of the exercise types as the sources write them ("gaps", "table", ...).
int exerciseTypeByName(const QString& name);
QString exerciseTypeName(int type);

// Reads content/grammar below `sourceDir`: the sub-part files "1-*.txt" ..
// "4-*.txt", terms.txt, tables.txt and dictations.txt. Throws SourceError
// naming the faulty line, also for a record its exercise type cannot use.
// Without a grammar folder the course is empty.
GrammarCourse readGrammarCourse(const QString& sourceDir);

// Parts of the reader, for tests.
GrammarSubPart readSubPart(const QString& text, const QString& fileName, int number);
QList<GrammarTerm> readTerms(const QString& text, const QString& fileName);
QList<GrammarDictation> readDictations(const QString& text, const QString& fileName);

// Words of a text: runs of letters, digits and hyphens.
int countWords(const QString& text);

}  // namespace tavolin::contentbuild
