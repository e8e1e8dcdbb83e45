#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "exercises/resultpanes.h"

namespace tavolin {

// The items of a matching exercise's Vars text: a line holding "&" starts a
// question, a line holding "#" an option; an item's text is that line from
// its second character on plus the lines that follow it up to the next
// item, without empty lines at its end. At most kCapacity of each.
struct MatchingItems {
    static constexpr int kCapacity = 30;
    QStringList questions;
    QStringList options;

    static MatchingItems parse(const QString& vars);
};

// The pupil's matching without a screen: which options belong to which
// question, the current question, the bracket labels, and the check against
// the key ("1-а,в;2-б;", entries possibly on separate lines).
class Matching {
  public:
    // Option j (1-based) is named by the j-th small Cyrillic letter: а, б, в ...
    static QChar letter(int option);

    // Starts afresh; question 1 (if any) is current.
    void reset(int questions, int options);
    int questionCount() const { return int(chosen_.size()); }
    int optionCount() const { return options_; }
    int current() const { return current_; }  // 0: none

    void pick(int question);
    // Chooses option j for the current question, or takes it back if it was
    // chosen; returns whether it is chosen now. Nothing happens without a
    // current question.
    bool toggle(int option);
    bool chosen(int question, int option) const;
    // The letters of the options chosen for `question`, in option order.
    QString letters(int question) const;
    // What is shown under the question: "(а, в)", or empty.
    QString label(int question) const;

    struct Result {
        PaneText pupil;
        PaneText key;
        int grade = 5;
    };
    // Every question's letters must equal its key entry's: a letter the key
    // lacks is marked wrong, a key letter the pupil missed is added as
    // ",letter" in green, an entry absent from the key is wrong as a whole
    // and a key entry the pupil left out is added in green on its own line.
    Result grade(const QString& answear) const;

    // The key's entries, one a line: `answear` cut after every ";".
    static QStringList keyLines(const QString& answear);

  private:
    QList<QList<bool>> chosen_;
    int options_ = 0;
    int current_ = 0;
};

}  // namespace tavolin
