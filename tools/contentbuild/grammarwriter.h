#pragma once

#include <QList>
#include <QString>

#include "contentbuilder.h"
#include "grammarsource.h"

namespace tavolin::contentbuild {

// Writes the grammar course into a program folder: topic trees, tables
// indexes and statistics lists (code page 1251), theory and tables pages,
// the grammar dictionary, the exercise store data/ex, the dictation store
// data/dict with its lists and recordings. The stores are made afresh.
class GrammarWriter {
  public:
    GrammarWriter(GrammarCourse course, QString outDir, bool useSpeechEngine);

    // Throws BuildError when a file cannot be written.
    QList<BuiltFile> write();

    // The tree text of a sub-part: one node a line, a tab per level.
    static QString treeText(const GrammarSubPart& part);
    static QString tablesIndexText(const GrammarSubPart& part);
    static QString statisticsText(const GrammarSubPart& part);
    static QString dictationListText(const QList<GrammarDictation>& dictations, int subPart);
    // Theory markup: "[[anchor]]" or "[[anchor|text]]" becomes a link to the
    // term's entry in the grammar dictionary.
    QString theoryPage(const GrammarSubPart& part, const GrammarTopic& topic) const;
    QString tablePage(const GrammarTable& table) const;
    QString dictionaryPage() const;

  private:
    BuiltFile writeText(const QString& path, const QString& text, const QString& what);
    void writeTrees(QList<BuiltFile>& built);
    void writePages(QList<BuiltFile>& built);
    BuiltFile writeExerciseStore();
    BuiltFile writeDictationStore();
    void writeDictations(QList<BuiltFile>& built);
    QString outFile(const QString& path) const;
    QString linked(const QString& text) const;
    QString topicAddress(const QString& reference, QString* title) const;

    GrammarCourse course_;
    QString outDir_;
    bool useSpeechEngine_;
};

// Reads content/grammar and writes it; nothing when the folder is absent.
// Throws SourceError for a faulty source before anything is written.
QList<BuiltFile> buildGrammarCourse(const BuildOptions& options);

}  // namespace tavolin::contentbuild
