/*
 * Turns tab-separated text into vocabulary entries and searches them. load reads a file and hands
 * its text to parse, which keeps the good lines and reports the others. An entry's index is its
 * position among the kept entries, not its line number, and both find and filter answer with such
 * indexes. Searches scan the whole list in order, so file order decides between equal matches.
 */
#include "wordlist.h"

#include <QFile>
#include <QStringList>

namespace tavolin::voc {
namespace {

// Entries shorter than this are not taken as the stem of a longer word: a
// one-letter entry would match nearly everything.
constexpr int kShortestStem = 2;

// Appends without clearing, so problems from several lists can gather in one vector; a null
// pointer drops them.
void report(std::vector<WordListProblem>* problems, int line, const QString& text) {
    if (problems) problems->push_back({line, text});
}

// The entry of one line, or nullopt with the reason in `problem`.
std::optional<VocEntry> parseLine(const QString& line, QString* problem) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 2) {
        *problem = QStringLiteral("no tab between the word and its translation");
        return std::nullopt;
    }
    // A trailing tab counts as a field: "a, tab, b, tab" passes with an empty example, but one
    // more tab after a filled example makes four fields and the line is refused.
    if (fields.size() > 3) {
        *problem = QStringLiteral("more than three fields (word, translation, example)");
        return std::nullopt;
    }
    VocEntry entry{fields[0].trimmed(), fields[1].trimmed(),
                   fields.size() > 2 ? fields[2].trimmed() : QString()};
    if (entry.word.isEmpty()) {
        *problem = QStringLiteral("the word is empty");
        return std::nullopt;
    }
    if (entry.translation.isEmpty()) {
        *problem = QStringLiteral("the translation is empty");
        return std::nullopt;
    }
    return entry;
}

}  // namespace

WordList WordList::parse(const QString& text, std::vector<WordListProblem>* problems) {
    QString body = text;
    // trimmed() does not remove a byte order mark, so it would stay on the first word or hide a
    // '#' that opens the text.
    if (body.startsWith(QChar(0xFEFF))) body.remove(0, 1);
    std::vector<VocEntry> entries;
    const QStringList lines = body.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        QString problem;
        // The untrimmed line is parsed on purpose: trimming would drop a leading tab, and a line
        // with an empty word could then pass with its translation taken as the word.
        if (auto entry = parseLine(line, &problem)) {
            entries.push_back(std::move(*entry));
        } else {
            // Blank and comment lines count too, so the number matches the line in the file.
            report(problems, int(i + 1), problem);
        }
    }
    return WordList(std::move(entries));
}

std::optional<WordList> WordList::load(const QString& file, QString* error,
                                       std::vector<WordListProblem>* problems) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot read %1: %2").arg(file, in.errorString());
        return std::nullopt;
    }
    return parse(QString::fromUtf8(in.readAll()), problems);
}

// Each pass covers the whole list before a looser one starts, so an exact match near the end beats
// a prefix match near the start.
VocMatch WordList::find(const QString& query) const {
    const QString wanted = query.simplified();
    if (wanted.isEmpty()) return {};
    const int count = size();
    for (int i = 0; i < count; ++i) {
        if (at(i).word == wanted) return {VocMatch::Kind::Exact, i};
    }
    for (int i = 0; i < count; ++i) {
        if (at(i).word.compare(wanted, Qt::CaseInsensitive) == 0) {
            return {VocMatch::Kind::IgnoringCase, i};
        }
    }
    for (int i = 0; i < count; ++i) {
        if (at(i).word.startsWith(wanted, Qt::CaseInsensitive)) return {VocMatch::Kind::Prefix, i};
    }
    // Here the roles turn round: the query must start with the entry. For "abcd", the entries "ab"
    // and "abc" both fit and "abc" wins; "a" is too short to be tried. On equal length the earlier
    // entry stays, and with no fit the result keeps Kind::None and index -1.
    VocMatch stem;
    for (int i = 0; i < count; ++i) {
        const QString& word = at(i).word;
        if (word.size() < kShortestStem || !wanted.startsWith(word, Qt::CaseInsensitive)) continue;
        if (stem.index < 0 || word.size() > at(stem.index).word.size()) {
            stem = {VocMatch::Kind::Stem, i};
        }
    }
    return stem;
}

// Unlike find, this matches anywhere in the word and also searches the translation, but not the
// example.
std::vector<int> WordList::filter(const QString& text) const {
    const QString wanted = text.simplified();
    std::vector<int> indexes;
    for (int i = 0; i < size(); ++i) {
        if (wanted.isEmpty() || at(i).word.contains(wanted, Qt::CaseInsensitive) ||
            at(i).translation.contains(wanted, Qt::CaseInsensitive)) {
            indexes.push_back(i);
        }
    }
    return indexes;
}

}  // namespace tavolin::voc
