#pragma once

#include <QWidget>

#include "platform/vocablink.h"
#include "wordlist.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace tavolin::voc {

// The vocabulary window "Толи": a search field over the list of entries, and
// the chosen entry's word, translation and example beside them.
class VocWindow : public QWidget {
    Q_OBJECT
  public:
    explicit VocWindow(QWidget* parent = nullptr);

    void setWordList(WordList words);
    // A line under the entry about the word list itself (a file that could
    // not be read, lines left out); empty hides it.
    void setNotice(const QString& text);

    // Carries out a request of the course: show a word's entry, or just come up.
    void handle(const VocabularyMessage& message);
    // Shows the entry of `word` (see WordList::find); when there is none the
    // search field holds the word and the entry says it is missing.
    void lookUp(const QString& word);
    // Shows the window on top of the others, restored when it was minimised.
    void bringToFront();

  signals:
    void entryShown(const QString& word, const QString& translation);
    void entryMissing(const QString& word);

  private:
    void applyFilter(const QString& text);
    void showEntry(int index);
    void showMissing(const QString& word);
    int rowOf(int index) const;

    WordList words_;
    QLineEdit* search_;
    QListWidget* list_;
    QLabel* word_;
    QLabel* translation_;
    QLabel* example_;
    QLabel* notice_;
};

}  // namespace tavolin::voc
