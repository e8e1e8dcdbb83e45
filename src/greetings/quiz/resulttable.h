#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavolin::greetings {

// One line of a quiz's result table "res.sav": login "/" best stage-2 score
// "#" best stage-3 score ("dorzho/30#150").
struct ResultLine {
    QString login;
    int stage2 = 0;
    int stage3 = 0;

    // In 64 bits: the scores of a damaged line may add up past int.
    qint64 sum() const { return static_cast<qint64>(stage2) + stage3; }
    // The line as stored. Line breaks in the login become blanks, so that a
    // login can never split the line.
    QString text() const;
    bool operator==(const ResultLine& other) const = default;
};

// Splits at the last "/" (a login may hold "/" or "#" itself) and then at
// the "#" after it; nullopt when either is missing or a score is not a
// whole number.
std::optional<ResultLine> parseResultLine(const QString& line);

// The ten best visits of a quiz, highest sum first. Lines that cannot be
// read are kept as they stand, after the results, so a damaged line is
// never lost when the table is written back.
class ResultTable {
  public:
    static constexpr int kMaxRows = 10;

    static ResultTable fromLines(const QStringList& lines);

    // Enters a visit's best scores. In an empty table the line is added and
    // no row is marked. Otherwise the first row whose sum is not greater
    // marks the place: the line goes in there unless an identical line is
    // stored already, and that row is the marked one. A result below every
    // stored sum is not added. Returns the marked row, or -1 for none.
    int enter(const ResultLine& line);

    const QList<ResultLine>& rows() const { return rows_; }
    const QStringList& unreadableLines() const { return unreadable_; }
    // The lines to store: the rows, then the unreadable lines.
    QStringList lines() const;

  private:
    QList<ResultLine> rows_;
    QStringList unreadable_;
};

// The result table of a quiz folder's "res.sav" (absolute file names).
// A missing file is an empty table; nullopt when the file cannot be read.
std::optional<ResultTable> readResultFile(const QString& file, QString* error = nullptr);

// The table as the file stores it, one line each ending "\r\n". A letter of
// a login the course code page lacks is stored as "?", as in every table of
// the course.
QByteArray resultFileBytes(const ResultTable& table);

}  // namespace tavolin::greetings
