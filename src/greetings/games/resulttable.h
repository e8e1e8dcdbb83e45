#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace tavolin {

// One line of a game's table of best results as it reads: the total, the
// pupil's login and the right answers of each stage, each the text up to its
// "#". A row whose total is not a whole number (a blank row, "#########")
// holds no result: it sorts below every result.
struct ResultRow {
    QString totalText;
    QString login;
    QStringList stageTexts;
    QVector<int> stages;  // stageTexts as numbers; 0 where one is not a number
    int total = 0;
    bool empty = true;
    QString line;  // the line as read, written back unchanged; empty for a new row
};

// The table of the 20 best results of a word game, kept in its "res.txt":
// 20 lines, best first, each "total#login#stage1#...#stageN#" in the course
// code page. Every line is kept as it reads, even when its stage counts do
// not add up to its total; lines the file lacks are blank rows.
class ResultTable {
  public:
    static constexpr int kRows = 20;

    explicit ResultTable(int stageCount);

    int stageCount() const { return stageCount_; }
    const ResultRow& row(int index) const { return rows_[index]; }

    // Reads the lines of a table; returns false when it is not 20 lines of
    // whole fields (the table is usable either way).
    bool parse(const QString& text);
    QString format() const;
    // format() in the course code page; a letter of a login the page lacks
    // is stored as "?", as in every table of the course.
    QByteArray bytes() const;

    // Enters a result. The rows that hold no result move below the others
    // first; the result then goes above the first row whose total is not
    // larger (so above an equal one) or which holds no result, and the last
    // row drops out. Returns the row index, or -1 when every row holds a larger total
    // (nothing changes).
    int insert(const QString& login, const QVector<int>& stageResults);

    // The file in the course code page; a missing file is a table of blank
    // rows. False, with `error` saying why, when the file cannot be read.
    bool load(const QString& fileName, QString* error = nullptr);

  private:
    ResultRow blankRow() const;
    ResultRow parseLine(const QString& line, bool* whole) const;

    int stageCount_;
    QVector<ResultRow> rows_;
};

}  // namespace tavolin
