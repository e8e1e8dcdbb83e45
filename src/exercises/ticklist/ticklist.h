#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "exercises/resultpanes.h"

namespace tavolin {

// The tick list exercise without a screen: the numbered statements of the
// Vars text ("N)statement#" each) and the check of the ticked numbers
// against the key ("1,3": ascending, joined by commas), compared whole.
class TickList {
  public:
    static constexpr int kCapacity = 30;

    // The statements, one for every "#" (at most kCapacity): the text
    // between the first ")" and the "#" that ends it, or the whole piece
    // when it has no ")".
    static QStringList statements(const QString& vars);

    // The pupil's answer: the ticked numbers (1-based, any order) ascending,
    // joined by ","; empty when nothing is ticked.
    static QString answer(QList<int> ticked);

    struct Result {
        PaneText pupil;
        PaneText key;
        int grade = 5;
    };
    // Grade 5 when the answer equals `answear` exactly, otherwise 2; the
    // pupil's answer goes to the left pane, the key to the right.
    static Result grade(const QList<int>& ticked, const QString& answear);
};

}  // namespace tavolin
