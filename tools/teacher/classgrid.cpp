/*
 * Keeps a table of the latest grades, one row per pupil and one column per graded item, with a
 * running sum and count of school marks in each row. of() replays a model's grades through add(),
 * so a grid built at once and one grown grade by grade get their columns by the same rule.
 * columns_ and columnIndex_ grow together in add(), and the rows must be inserted and removed in
 * step with the model's list.
 */
#include "classgrid.h"

#include <QHashFunctions>
#include <QLocale>

#include "classroom/reports.h"

namespace tavolin::teacher {
namespace {

bool schoolMark(int grade) {
    return grade >= 2 && grade <= 5;
}

}  // namespace

size_t qHash(const GridColumn& column, size_t seed) {
    return qHashMulti(seed, column.control, column.subPart, column.topic, column.number);
}

ClassGrid ClassGrid::of(const ClassModel& model) {
    ClassGrid grid;
    for (int row = 0; row < model.pupils().size(); ++row) {
        grid.insertRow(row);
        for (const GradeEntry& entry : model.pupils()[row].grades)
            grid.add(row, entry);
    }
    return grid;
}

// The row index must lie between 0 and the current row count; rows at or after it move down by
// one.
void ClassGrid::insertRow(int row) {
    cells_.insert(row, Row{});
}

void ClassGrid::removeRow(int row) {
    if (row >= 0 && row < cells_.size()) cells_.removeAt(row);
}

std::optional<ClassGrid::Placed> ClassGrid::add(int row, const GradeEntry& entry) {
    if (entry.kind == GradeEntry::Kind::ControlAverage || row < 0 || row >= cells_.size())
        return std::nullopt;
    const GridColumn column{entry.kind == GradeEntry::Kind::ControlItem, entry.subPart, entry.topic,
                            entry.number};
    Placed placed;
    // The -1 marks an item nobody was graded on yet; it then gets the next free index, so existing
    // columns never move.
    placed.column = columnIndex_.value(column, -1);
    if (placed.column < 0) {
        placed.column = static_cast<int>(columns_.size());
        placed.newColumn = true;
        columns_.append(column);
        columnIndex_.insert(column, placed.column);
    }
    // The old mark leaves the totals before the new one enters. A 3 replaced by a 5 takes markSum
    // from 3 to 0 to 5 and markCount stays 1.
    Row& cells = cells_[row];
    // A later grade replaces an earlier one.
    if (const auto earlier = cells.grades.constFind(placed.column);
        earlier != cells.grades.constEnd() && schoolMark(*earlier)) {
        cells.markSum -= *earlier;
        --cells.markCount;
    }
    cells.grades.insert(placed.column, entry.grade);
    if (schoolMark(entry.grade)) {
        cells.markSum += entry.grade;
        ++cells.markCount;
    }
    return placed;
}

std::optional<int> ClassGrid::grade(int row, int column) const {
    if (row < 0 || row >= cells_.size()) return {};
    const auto cell = cells_[row].grades.constFind(column);
    if (cell == cells_[row].grades.constEnd()) return {};
    return *cell;
}

std::optional<double> ClassGrid::average(int row) const {
    // A row whose grades all lie outside 2 to 5 has no average, which also avoids dividing by
    // zero.
    if (row < 0 || row >= cells_.size() || cells_[row].markCount == 0) return {};
    return static_cast<double>(cells_[row].markSum) / cells_[row].markCount;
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
