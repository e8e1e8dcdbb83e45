#pragma once

#include <QListWidget>
#include <QObject>
#include <QPointer>

#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/pairs/pairselection.h"
#include "exercises/paneldrag.h"

namespace tavolin {

// The pair selection exercise on screen (exType 12): the pupil selects the
// first and then the second member of each pair in the text; the pairs are
// listed below it and a double click on one takes it back. The check
// accepts a pair in either order.
class PairsTask : public QObject, public BaseTask {
  public:
    explicit PairsTask(TaskHost& host) : BaseTask(host) {}
    ~PairsTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    QListWidget* pairList() const { return list_; }
    const QList<WordPair>& pairs() const { return pairs_.pairs(); }
    int selectableStart() const { return selectableStart_; }

    // What the mouse does: the panel's selection [first, last] (0-based,
    // inclusive) and a double click on list item `index`.
    void selectRange(int first, int last);
    void doubleClickItem(int index);

  private:
    void createList(int top);

    ExerciseRecord record_;
    PairSelection pairs_;
    QPointer<QListWidget> list_;
    PanelDrag drag_;
    int selectableStart_ = 0;
    bool built_ = false;
};

}  // namespace tavolin
