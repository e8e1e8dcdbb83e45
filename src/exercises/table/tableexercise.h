#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "exercises/resultpanes.h"

namespace tavolin {

// The table exercise without a screen: the row labels and column headers of
// the record's Vars, the sizes of the grid's columns, and the check of the
// filled cells against the numbered key entries "k)text;" of Answear.
class TableExercise {
  public:
    // Reads the "#" lines (row labels) and "&" lines (column headers) of
    // `vars`; every other line is ignored.
    explicit TableExercise(const QString& vars);

    // Row labels, each with exactly one leading space.
    const QStringList& rowLabels() const { return rows_; }
    const QStringList& headers() const { return headers_; }
    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return int(headers_.size()); }

    // Width of the label column: 9 pixels per character of the longest
    // label (at least 2) plus 10.
    int labelColumnWidth() const;
    // Width of each header column in a grid `gridWidth` pixels wide; 0 when
    // there are no header columns.
    int headerColumnWidth(int gridWidth) const;
    // The header as shown in a column `width` pixels wide: centred with
    // leading spaces when it is narrower than the column.
    static QString centredHeader(const QString& header, int width);

    // Number of the key entry of a cell, rows and columns counted from 1.
    int entryNumber(int row, int column) const { return column + (row - 1) * columnCount(); }
    // Puts the text of key entry `k)` up to the next ";" (or the end) into
    // `entry`; false when the key holds no such entry. "1)" is never found
    // inside "11)".
    static bool keyEntry(const QString& answear, int k, QString* entry);

    struct Result {
        PaneText pupil;
        PaneText key;
        int errors = 0;
        int grade = 2;
        bool estimateFailed = false;
        bool keyMissing = false;  // a cell has no key entry: grade 1, no dialog
    };
    // `cells` holds the pupil's text row by row (missing cells count empty).
    Result grade(const QList<QStringList>& cells, const QString& answear, int points) const;

  private:
    QStringList rows_;
    QStringList headers_;
    int longestLabel_ = 2;
};

}  // namespace tavolin
