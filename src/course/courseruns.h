#pragma once

#include <QList>
#include <QString>

#include "platform/tabledataset.h"

namespace tavolin {

struct RegisterChange;

// Field of the user register that holds a sub-part's results: "c" + s for
// control items, "e" + s for exercises.
QString resultFieldName(bool control, int subPart);

// Where a checked item's grade goes in the pupil's record.
struct ResultEntry {
    int subPart = 1;
    int topic = 0;
    bool control = false;
    int number = 1;  // the item's place in its list, from 1
    int grade = 2;
};

struct StoreOutcome {
    enum class Kind {
        Stored,   // written and committed
        NoPupil,  // nobody is signed in: the grade stays in the run only
        Waiting,  // another program holds the register locked: tried again at the
                  // next check and when the pupil leaves
        Failed,   // the register refused it; `error` says why
    };
    Kind kind = Kind::Failed;
    QString error;
    TableDataset::Failure failure = TableDataset::Failure::None;
    bool stored() const { return kind == Kind::Stored; }
};

// Merges the grade into the result field of the register's current record
// (the signed-in pupil) as the register holds it at that moment, in one
// write transaction, so that grades another program stored meanwhile stay.
// Grades held back earlier by a lock are stored first. Stored is returned
// only once the change has been committed; a failure leaves the record as
// it was.
StoreOutcome storeResult(TableDataset& usr, bool signedIn, const ResultEntry& entry);
// The same for any change of the signed-in pupil's record.
StoreOutcome storeChange(TableDataset& usr, bool signedIn, RegisterChange change);

// What the pupil is told when a grade was not stored.
QString notStoredMessage(const StoreOutcome& outcome);

// The grades of the current run of exercises or control items, by the item's
// 0-based place in the list. Items that could not be graded (a record of a
// type the program has no exercise for) have no grade and do not count.
class RunGrades {
  public:
    void clear() { grades_.clear(); }
    void set(int index, int grade);
    void unset(int index);
    // The grades of the items 0..last that have one, in order.
    QList<int> upTo(int last) const;

  private:
    QList<int> grades_;  // -1: no grade
};

// The message for a record whose exercise type the program does not have.
QString unknownTypeMessage(int exType);

}  // namespace tavolin
