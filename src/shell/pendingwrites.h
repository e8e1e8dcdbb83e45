#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/tabledataset.h"

namespace tavolin {

// A change of one field of a pupil's record in the user register: `apply`
// turns what the field holds now into what it should hold (a grade merged
// into the results, a dictation added to the list).
struct RegisterChange {
    QString login;  // whose record it belongs to
    QString field;
    std::function<QString(const QString&)> apply;
};

// The register's changes that another program's lock, or a register server
// that did not answer, held back. Each is
// tried again, in order, before the next change of that pupil is stored and
// when the pupil leaves; none is dropped without the pupil being told.
class PendingWrites {
  public:
    enum class Result {
        Stored,   // written and committed
        Waiting,  // the register was locked or its server away: the change waits
        Failed,   // refused for good (read-only, damaged, ...): not kept
    };

    // Stores `change` into the register's current record after the changes
    // that wait for it. The dataset's lastError()/lastFailure() say why a
    // result other than Stored came about.
    Result store(TableDataset& usr, const RegisterChange& change);
    // Tries the waiting changes of the pupil on the current record again, in
    // order; whatever fails now, a lock or not, keeps waiting (the pupil is
    // told when leaving). True when none of theirs is left waiting.
    bool retry(TableDataset& usr);
    int waiting() const { return static_cast<int>(waiting_.size()); }
    void clear() { waiting_.clear(); }

  private:
    static bool apply(TableDataset& usr, const RegisterChange& change);

    QList<RegisterChange> waiting_;
};

// The one queue of the running program.
PendingWrites& pendingWrites();

// Tries the held-back changes again when the pupil leaves; the message for
// what is still not stored, empty when everything is.
QString retryBeforeLeaving(TableDataset& usr);

// What the pupil is told about the register's trouble, in the course's
// words and without a file path.
QString registerTroubleText(TableDataset::Failure failure);

}  // namespace tavolin
