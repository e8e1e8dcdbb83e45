#pragma once

#include <QObject>
#include <QPointer>

#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/paneldrag.h"
#include "exercises/selection/selectiontext.h"

#include <QListWidget>

namespace tavolin {

// The text selection exercise on screen (exType 6): the instruction and the
// text in the panel, where the pupil selects words and phrases with the
// mouse; each selection snaps to whole words, is shown bold underlined blue
// while current and is listed below the text. A double click on a listed
// selection takes it back. The check wants exactly the key's selections.
class SelectionTask : public QObject, public BaseTask {
  public:
    explicit SelectionTask(TaskHost& host) : BaseTask(host) {}
    ~SelectionTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    QListWidget* selectionList() const { return list_; }
    const QList<WordInf>& selections() const { return selections_.selections(); }
    int currentSelection() const { return current_; }  // 0: none, else 1-based
    // Where the text to select in begins in the panel.
    int selectableStart() const { return selectableStart_; }

    // What the mouse handlers do, for the panel's selection [first, last]
    // (0-based, inclusive) and for a click on list item `index`.
    void selectRange(int first, int last);
    void clickItem(int index);
    void doubleClickItem(int index);

  private:
    void createList(int top);
    void showSelection(int number, bool current);

    ExerciseRecord record_;
    SelectionText selections_;
    QPointer<QListWidget> list_;
    PanelDrag drag_;
    int current_ = 0;
    int selectableStart_ = 0;
    bool built_ = false;
};

}  // namespace tavolin
