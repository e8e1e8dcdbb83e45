#pragma once

#include <QString>
#include <QVector>

namespace tavolin {

// One line of a game's table of best results: the pupil's login, the right
// answers of each stage and their total. An empty row holds no result yet.
struct ResultRow {
    QString login;
    QVector<int> stages;
    int total = 0;
    bool empty = true;
};

// The table of the 20 best results of a word game, kept in its "res.txt":
// 20 lines, best first, each "total#login#stage1#...#stageN#" in the course
// code page. A file that is missing, short or damaged is read as far as it
// goes; the rows it lacks are empty ("#########"), so the game always starts.
class ResultTable {
  public:
    static constexpr int kRows = 20;

    explicit ResultTable(int stageCount);

    int stageCount() const { return stageCount_; }
    const ResultRow& row(int index) const { return rows_[index]; }

    // Reads the lines of a table; returns false when a row had to be made
    // empty or added (the table is usable either way).
    bool parse(const QString& text);
    QString format() const;

    // Enters a result: it goes above the first row whose total is not larger
    // (so above an equal one); the last row drops out. Returns the row index,
    // or -1 when every row holds a larger total (nothing changes).
    int insert(const QString& login, const QVector<int>& stageResults);

    // The file in the course code page; writing goes through a file beside
    // it renamed into place, so a crash keeps the old table whole.
    bool load(const QString& fileName, QString* error = nullptr);
    bool save(const QString& fileName, QString* error = nullptr) const;

  private:
    ResultRow emptyRow() const;
    bool parseLine(const QString& line, ResultRow* row) const;

    int stageCount_;
    QVector<ResultRow> rows_;
};

}  // namespace tavolin
