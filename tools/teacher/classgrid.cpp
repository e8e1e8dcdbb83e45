/*
 * Turns the pupils' grade lists into a rectangular table that is built afresh by of() and then
 * only read. Columns are discovered while walking the pupils in model order and each pupil's
 * grades in turn, so a new grade can shift the columns after it.
 */
#include "classgrid.h"

#include <QLocale>

#include "classroom/reports.h"

namespace tavolin::teacher {
namespace {

bool schoolMark(int grade) {
    return grade >= 2 && grade <= 5;
}

}  // namespace

ClassGrid ClassGrid::of(const ClassModel& model) {
    ClassGrid grid;
    for (const Pupil& pupil : model.pupils()) {
        // Starts with one empty cell for each column known so far.
        QList<std::optional<int>> row(grid.columns_.size());
        for (const GradeEntry& entry : pupil.grades) {
            if (entry.kind == GradeEntry::Kind::ControlAverage) continue;
            const GridColumn column{entry.kind == GradeEntry::Kind::ControlItem, entry.subPart,
                                    entry.topic, entry.number};
            qsizetype at = grid.columns_.indexOf(column);
            if (at < 0) {
                grid.columns_ << column;
                // Finished rows and the current one grow together, so each row stays as long as
                // columns_. If pupil 1 has only item A and pupil 2 only item B, the rows become
                // [4, empty] and [empty, 5].
                for (auto& earlier : grid.cells_)
                    earlier.append(std::nullopt);
                row.append(std::nullopt);
                at = grid.columns_.size() - 1;
            }
            row[at] = entry.grade;  // a later grade replaces an earlier one
        }
        grid.cells_ << row;
    }
    return grid;
}

// Empty both for a cell without a grade and for a position outside the table.
std::optional<int> ClassGrid::grade(int row, int column) const {
    if (row < 0 || row >= cells_.size() || column < 0 || column >= cells_[row].size()) return {};
    return cells_[row][column];
}

std::optional<double> ClassGrid::average(int row) const {
    if (row < 0 || row >= cells_.size()) return {};
    int sum = 0;
    int count = 0;
    for (const auto& cell : cells_[row]) {
        // Grades outside 2 to 5 count neither in the sum nor in the divisor: 5, 4, 4 and 0 give 13
        // / 3, shown as "4,3".
        if (!cell || !schoolMark(*cell)) continue;
        sum += *cell;
        ++count;
    }
    if (count == 0) return {};
    return static_cast<double>(sum) / count;
}

QString ClassGrid::columnTitle(const GridColumn& column) {
    return classroom::subPartReportName(column.subPart) + QLatin1Char('\n') +
           QStringLiteral("тема %1, %2 %3")
               .arg(column.topic)
               .arg(column.control ? QStringLiteral("контр.") : QStringLiteral("упр."))
               .arg(column.number);
}

QString ClassGrid::averageText(double average) {
    return QLocale(QLocale::Russian).toString(average, 'f', 1);
}

}  // namespace tavolin::teacher
