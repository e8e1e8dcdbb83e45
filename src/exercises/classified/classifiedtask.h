#pragma once

#include <QButtonGroup>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QRadioButton>

#include "exercises/basetask.h"
#include "exercises/classified/classifiedselection.h"
#include "exercises/exerciserecord.h"
#include "exercises/paneldrag.h"
#include "exercises/selection/selectiontext.h"

namespace tavolin {

// The classified selection exercise on screen (exType 8): as in the text
// selection exercise the pupil selects words and phrases in the panel;
// each selection is then put into a category with the column of category
// buttons beside the list. The check compares category by category.
class ClassifiedTask : public QObject, public BaseTask {
  public:
    explicit ClassifiedTask(TaskHost& host) : BaseTask(host) {}
    ~ClassifiedTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    QListWidget* selectionList() const { return list_; }
    QList<QRadioButton*> categoryButtons() const;
    const QList<ClassifiedWord>& selections() const { return selections_; }
    int currentSelection() const { return current_; }  // 0: none, else 1-based
    // Where the text to select in begins in the panel: the line the "&"
    // stood on.
    int selectableStart() const { return selectableStart_; }

    // What the mouse does: the panel's selection [first, last] (0-based,
    // inclusive), category button `category` (from 1) pressed, list item
    // `index` clicked or double-clicked.
    void selectRange(int first, int last);
    void chooseCategory(int category);
    void clickItem(int index);
    void doubleClickItem(int index);

  private:
    void createList(int top);
    void createButtons(int top, const QStringList& captions);
    void showSelection(int number, bool current);
    void showCategory();

    ExerciseRecord record_;
    QList<ClassifiedWord> selections_;
    QPointer<QListWidget> list_;
    QList<QPointer<QRadioButton>> buttons_;
    QPointer<QButtonGroup> group_;
    PanelDrag drag_;
    int current_ = 0;
    int selectableStart_ = 0;
    bool built_ = false;
};

}  // namespace tavolin
