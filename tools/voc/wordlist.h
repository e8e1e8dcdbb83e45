#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tavolin::voc {

// One entry of the vocabulary: a Buryat word or phrase, its Russian
// translation and an optional example of use.
struct VocEntry {
    QString word;
    QString translation;
    QString example;
};

// A line of the word list that could not be read, numbered from 1.
struct WordListProblem {
    int line = 0;
    QString text;
};

// The result of looking a word up: which entry, and how it was matched.
struct VocMatch {
    enum class Kind {
        Exact,         // the word as written
        IgnoringCase,  // the word with other capitals
        Prefix,        // the first entry that starts with the word
        Stem,          // the longest entry the word starts with (an inflected form)
        None,
    };
    Kind kind = Kind::None;
    int index = -1;
};

// The vocabulary's word list. The file is UTF-8 text, one entry a line:
// word TAB translation [TAB example]. Lines starting with '#' are comments;
// blank lines are skipped.
class WordList {
  public:
    WordList() = default;
    explicit WordList(std::vector<VocEntry> entries) : entries_(std::move(entries)) {}

    // Reads the text of a list. Lines that are not entries are left out and
    // reported in `problems`; the good lines are kept.
    static WordList parse(const QString& text, std::vector<WordListProblem>* problems = nullptr);
    // Reads a list file; nullopt with `error` when the file cannot be read.
    static std::optional<WordList> load(const QString& file, QString* error = nullptr,
                                        std::vector<WordListProblem>* problems = nullptr);

    const std::vector<VocEntry>& entries() const { return entries_; }
    int size() const { return int(entries_.size()); }
    const VocEntry& at(int index) const { return entries_.at(size_t(index)); }

    // The entry for `query` (blanks around it ignored): the exact word, else
    // the word in other capitals, else the first entry starting with it, else
    // the longest entry that the query starts with.
    VocMatch find(const QString& query) const;

    // The indexes of the entries whose word or translation contains `text`,
    // without regard to case, in list order; every entry for an empty text.
    std::vector<int> filter(const QString& text) const;

  private:
    std::vector<VocEntry> entries_;
};

}  // namespace tavolin::voc
