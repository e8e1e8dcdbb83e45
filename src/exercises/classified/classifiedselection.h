#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "exercises/resultpanes.h"
#include "exercises/selection/selectiontext.h"

namespace tavolin {

// A selection put into a category (numbered from 1; 0: not yet chosen).
struct ClassifiedWord {
    WordInf word;
    int category = 0;
    bool operator==(const ClassifiedWord&) const = default;
};

// A key entry: "fragment*n" and the category it belongs to.
struct ClassifiedKey {
    QString text;
    int category = 0;
    bool operator==(const ClassifiedKey&) const = default;
};

// Selecting words and sorting them into categories, without a screen: the
// category captions, the key and the all-or-nothing check, category by
// category.
class ClassifiedSelection {
  public:
    static constexpr int kCapacity = 30;  // selections, key entries, categories

    // The captions: every line of `vars` holding "#", from its second
    // character on.
    static QStringList categories(const QString& vars);
    // The letter that names category `number` in the key and the result:
    // а for 1, б for 2, ...
    static QChar categoryLetter(int number);
    // The key: a line holding "#" opens the category named by the letter
    // after it; every later line holding "&" is an entry of it (the text
    // after the first "&").
    static QList<ClassifiedKey> keyEntries(const QString& answear);

    struct Result {
        PaneText pupil;
        PaneText key;
        int grade = 5;
    };
    // For every category 1..categoryCount: each selection of it must match
    // an entry of the same category ("fragment*n", case-insensitively) and
    // every entry a selection. Selections without a category are left out.
    // With no categories at all a non-empty key gives grade 2.
    static Result grade(const QList<ClassifiedWord>& selections, int categoryCount,
                        const QString& answear);
};

}  // namespace tavolin
