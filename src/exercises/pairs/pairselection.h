#pragma once

#include <QList>
#include <QString>

#include "exercises/resultpanes.h"

namespace tavolin {

// Two words or phrases the pupil joined; `second` is empty while the pair
// waits for its second member.
struct WordPair {
    QString first;
    QString second;
    bool complete = false;
    bool operator==(const WordPair&) const = default;
};

// Forming pairs of fragments, without a screen: each fragment either starts
// a new pair or completes the last one; the check accepts a pair in either
// order and wants exactly the key's pairs.
class PairSelection {
  public:
    static constexpr int kCapacity = 30;

    enum class Added { Started, Completed, Duplicate, Full };
    // A fragment completing a pair that already stands (in either order,
    // exactly) is taken back together with its first member: Duplicate.
    Added add(const QString& fragment);
    void remove(int index);
    void clear() { pairs_.clear(); }
    const QList<WordPair>& pairs() const { return pairs_; }
    int count() const { return int(pairs_.size()); }

    // The key: a line holding "#" gives the first member (from its second
    // character on), the next line the second.
    static QList<WordPair> keyPairs(const QString& answear);
    // "first - second", as listed and as shown in the result.
    static QString pairLine(const WordPair& pair);

    struct Result {
        PaneText pupil;
        PaneText key;
        int grade = 5;
    };
    // An unfinished pair is checked with "?" as its second member.
    static Result grade(const QList<WordPair>& pairs, const QString& answear);

  private:
    QList<WordPair> pairs_;
};

}  // namespace tavolin
