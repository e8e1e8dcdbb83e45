#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "classmodel.h"

namespace tavolin::teacher {

// One exercise or control item of the course, as the grid's column.
struct GridColumn {
    bool control = false;
    int subPart = 0;
    int topic = 0;
    int number = 0;
    bool operator==(const GridColumn&) const = default;
};

// The grades of the session at a glance: a row per pupil (in the model's
// order), a column per exercise or control item anybody was graded on (in
// the order they first came), the pupil's latest grade in each cell and an
// average of the school marks (2 to 5) of the row. A control test's average
// is no column: the detailed list shows it. No widget: the window draws it.
class ClassGrid {
  public:
    static ClassGrid of(const ClassModel& model);

    int rowCount() const { return static_cast<int>(cells_.size()); }
    const QList<GridColumn>& columns() const { return columns_; }
    std::optional<int> grade(int row, int column) const;
    std::optional<double> average(int row) const;

    // "фонетикэ" over "тема 5, упр. 1" (or "контр. 1" for a control item).
    static QString columnTitle(const GridColumn& column);
    // The average as the school writes it: one decimal, "4,3".
    static QString averageText(double average);

  private:
    QList<GridColumn> columns_;
    QList<QList<std::optional<int>>> cells_;
};

}  // namespace tavolin::teacher
