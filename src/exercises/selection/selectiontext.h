#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "exercises/resultpanes.h"

namespace tavolin {

// The characters a selection snaps to: the course's letters and digits, the
// hyphen and the quotation marks “ ”.
bool isSelectionWordChar(QChar c);

// One selection: the fragment, where it starts in the panel text (0-based)
// and which free-standing occurrence of the fragment it is (from 1).
struct WordInf {
    QString text;
    int start = 0;
    int occurrence = 0;
    bool operator==(const WordInf&) const = default;
};

// Selecting words and phrases in a text, without a screen: snapping a
// selection to whole words, numbering its occurrence, the list of
// selections and the all-or-nothing check against the key.
class SelectionText {
  public:
    static constexpr int kCapacity = 30;

    // The selection [first, last] (0-based, inclusive) snapped to whole
    // words of `text`: a fragment of at least two characters, its line
    // breaks turned into spaces, or nothing.
    static std::optional<WordInf> snap(const QString& text, int first, int last);
    // The number of the free-standing occurrence of `fragment` that starts at
    // `start` (occurrences glued to a letter or digit do not count); 0 when
    // none starts there.
    static int occurrence(const QString& text, const QString& fragment, int start);
    // snap() and occurrence() together: the selection as it is listed.
    static std::optional<WordInf> select(const QString& text, int first, int last);

    enum class Added { Added, Duplicate, Full };
    Added add(const WordInf& selection);
    // Removes the selection at `index`; the last one becomes current.
    void remove(int index);
    void clear();
    const QList<WordInf>& selections() const { return selections_; }
    int count() const { return int(selections_.size()); }

    // The key entries: every line of `answear` holding "#", after the first
    // "#".
    static QStringList keyEntries(const QString& answear);

    struct Result {
        PaneText pupil;
        PaneText key;
        int grade = 5;
    };
    // Every selection must match a key entry ("fragment*n", a bare fragment
    // meaning occurrence 1, case-insensitively) and every entry a selection.
    static Result grade(const QList<WordInf>& selections, const QString& answear);

  private:
    QList<WordInf> selections_;
};

}  // namespace tavolin
