#pragma once

#include <QHash>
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
size_t qHash(const GridColumn& column, size_t seed = 0);

// The grades of the lesson at a glance: a row per pupil (in the model's
// order), a column per exercise or control item anybody was graded on (in
// the order they first came), the pupil's latest grade in each cell and an
// average of the school marks (2 to 5) of the row. A control test's average
// is no column: the detailed list shows it. It grows a grade at a time, so a
// long lesson costs no more per grade than a short one. No widget: the
// window draws it.
class ClassGrid {
  public:
    static ClassGrid of(const ClassModel& model);

    // Where a grade went: its column, and whether that column is new (the
    // last one).
    struct Placed {
        int column = -1;
        bool newColumn = false;
    };
    void insertRow(int row);
    void removeRow(int row);
    // The grade of the pupil in `row`; nothing for a control test's average.
    std::optional<Placed> add(int row, const GradeEntry& entry);

    int rowCount() const { return static_cast<int>(cells_.size()); }
    const QList<GridColumn>& columns() const { return columns_; }
    std::optional<int> grade(int row, int column) const;
    std::optional<double> average(int row) const;

    // "фонетикэ" over "тема 5, упр. 1" (or "контр. 1" for a control item).
    static QString columnTitle(const GridColumn& column);
    // The average as the school writes it: one decimal, "4,3".
    static QString averageText(double average);

  private:
    struct Row {
        QHash<int, int> grades;  // by column
        int markSum = 0;
        int markCount = 0;
    };

    QList<GridColumn> columns_;
    QHash<GridColumn, int> columnIndex_;
    QList<Row> cells_;
};

}  // namespace tavolin::teacher
