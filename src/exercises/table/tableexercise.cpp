/*
 * Holds the table's labels and headers, works out the column sizes and checks the filled cells.
 * The constructor parses Vars once, and the other methods leave the object unchanged. grade walks
 * the cells row by row, finds the key entry of each through entryNumber and keyEntry, and writes
 * both panes in parallel, so that the same cell stands at the same place in each.
 */
#include "exercises/table/tableexercise.h"

#include <cmath>

#include "exercises/comparison.h"
#include "exercises/grading.h"
#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

const QString kEmptyCell = QStringLiteral("--");

// A missing row or a row that is too short gives an empty text, so the caller may pass fewer cells
// than the table has.
QString cellText(const QList<QStringList>& cells, int row, int column) {
    if (row < 0 || row >= cells.size()) return QString();
    const QStringList& line = cells[row];
    return column >= 0 && column < line.size() ? line[column] : QString();
}

}  // namespace

TableExercise::TableExercise(const QString& vars) {
    const QStringList lines = editorText(vars).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#'))) {
            QString label = line.mid(1);
            if (!label.startsWith(QLatin1Char(' '))) label.prepend(QLatin1Char(' '));
            // The leading space is counted too: "#noun" becomes " noun" with a length of 5, which
            // makes the label column 9 * 5 + 10 = 55 wide.
            longestLabel_ = std::max(longestLabel_, int(label.size()));
            rows_.append(label);
        } else if (line.startsWith(QLatin1Char('&'))) {
            headers_.append(line.mid(1));
        }
    }
}

int TableExercise::labelColumnWidth() const {
    return 9 * longestLabel_ + 10;
}

int TableExercise::headerColumnWidth(int gridWidth) const {
    if (headers_.isEmpty()) return 0;
    // With a grid of 660, a label column of 55 and three headers, each column gets (660 - 55 - 20)
    // / 3 = 195. The test above keeps an empty header list from dividing by zero.
    return (gridWidth - labelColumnWidth() - 20) / int(headers_.size());
}

QString TableExercise::centredHeader(const QString& header, int width) {
    // Rounded to the nearest integer, ties to even.
    const double textWidth = 8.5 * double(header.size());
    if (std::nearbyint(textWidth) >= width) return header;
    // Ten characters in a column of 195 count as 85 wide, so p is 110 / 5 = 22 and 22 / 2 + 1 = 12
    // spaces go in front.
    const int p = int(std::nearbyint((width - textWidth) / 5));
    return QString(p / 2 + 1, QLatin1Char(' ')) + header;
}

bool TableExercise::keyEntry(const QString& answear, int k, QString* entry) {
    // Only the character before the number matters: the entry's text right
    // after ")" may well start with a digit ("1)3;").
    const QString mark = QString::number(k) + QLatin1Char(')');
    // For k = 1 in "11)a;1)b;" the first hit follows a digit and is passed over; the next one, at
    // 5, gives "b".
    qsizetype at = answear.indexOf(mark);
    while (at > 0 && answear[at - 1].isDigit())
        at = answear.indexOf(mark, at + 1);
    if (at < 0) return false;
    const qsizetype from = at + mark.size();
    const qsizetype end = answear.indexOf(QLatin1Char(';'), from);
    *entry = answear.mid(from, end < 0 ? -1 : end - from);
    return true;
}

TableExercise::Result TableExercise::grade(const QList<QStringList>& cells, const QString& answear,
                                           int points) const {
    Result result;
    for (int r = 1; r <= rowCount(); ++r) {
        const QString number =
            (r > 1 ? QStringLiteral("\n") : QString()) + QString::number(r) + QStringLiteral(". ");
        result.pupil.append(number);
        result.key.append(number);
        for (int j = 1; j <= columnCount(); ++j) {
            QString value = cellText(cells, r - 1, j - 1);
            // Empty cells and empty key entries both become "--", so a cell left blank is right
            // where the key is blank.
            if (value.isEmpty()) value = kEmptyCell;
            QString entry;
            if (!keyEntry(answear, entryNumber(r, j), &entry)) {
                // Stops at the first cell without an entry, leaving both panes half filled, so the
                // caller must test keyMissing before showing them.
                result.keyMissing = true;
                result.grade = 1;
                return result;
            }
            if (entry.isEmpty()) entry = kEmptyCell;
            const bool right = SameWord(value, entry);
            if (!right) ++result.errors;
            result.pupil.append(value, right ? RunStyle::Normal : RunStyle::Wrong);
            result.key.append(entry);
            if (j < columnCount()) {
                result.pupil.append(QStringLiteral(", "));
                result.key.append(QStringLiteral(", "));
            }
        }
    }
    const RatioGrade ratio = gradeByRatio(points, result.errors);
    result.grade = ratio.grade;
    result.estimateFailed = ratio.estimateFailed;
    return result;
}

}  // namespace tavolin
