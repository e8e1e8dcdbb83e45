#pragma once

#include <QPointer>
#include <optional>

#include "exercises/basetask.h"
#include "exercises/exerciserecord.h"
#include "exercises/table/tableexercise.h"

#include <QTableWidget>

namespace tavolin {

// The table exercise on screen (exType 3): the instruction in the panel and
// below it a grid whose first row holds the column headers and whose first
// column holds the row labels, both fixed; the pupil fills the other cells.
// The check compares every cell with its numbered key entry and grades by
// the number of wrong cells against the points.
class TableTask : public BaseTask {
  public:
    explicit TableTask(TaskHost& host) : BaseTask(host) {}
    ~TableTask() override;

    void Build(const ExerciseRecord& record) override;
    void Release() override;
    int GetScore() override;
    void HideAll() override;
    void ShowAll() override;

    // The grid while an exercise is built (nullptr otherwise).
    QTableWidget* grid() const { return grid_; }

  private:
    void createGrid(int panelHeight);
    void fillGrid();
    QList<QStringList> cells() const;

    ExerciseRecord record_;
    std::optional<TableExercise> table_;
    QPointer<QTableWidget> grid_;
};

}  // namespace tavolin
