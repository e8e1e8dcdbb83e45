/*
 * Keeps a game's best results as exactly kRows rows, converting between the file's text and
 * numbers that can be compared. load decodes the file and hands it to parse, insert places a new
 * result, and format and bytes turn the rows back into file content. Rows that were read carry
 * their original line, which is written back in place of the separate fields.
 */
#include "greetings/games/resulttable.h"

#include <QFile>
#include <algorithm>

#include "platform/coursefile.h"
#include "platform/textcodec.h"

namespace tavolin {
namespace {

// A login is one field of the line: its separators may not stand in it.
QString fieldText(QString text) {
    // Without this a login such as a#b would push the stage results one field along when the row
    // is read again.
    text.replace(QLatin1Char('#'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Spaces around the number are allowed; empty text, other characters or a value too large for int
// set ok to false.
int wholeNumber(const QString& text, bool* ok) {
    return text.trimmed().toInt(ok);
}

}  // namespace

ResultTable::ResultTable(int stageCount) : stageCount_(stageCount) {
    rows_.fill(blankRow(), kRows);
}

ResultRow ResultTable::blankRow() const {
    ResultRow row;
    row.stages.fill(0, stageCount_);
    for (int s = 0; s < stageCount_; ++s)
        row.stageTexts.append(QString());
    return row;
}

// As the course has always read a row: the text before the first "#" is the
// total, the next fields in turn the login and the stages.
ResultRow ResultTable::parseLine(const QString& line, bool* whole) const {
    ResultRow row = blankRow();
    row.line = line;
    // With three stages, 12#name#4#5#3# splits into six parts, the last one empty, which is
    // stageCount_ + 3.
    const QStringList fields = line.split(QLatin1Char('#'));
    // Every field is followed by "#", so a whole line splits into one more part.
    if (fields.size() < stageCount_ + 3) *whole = false;
    // value gives an empty string for a field the line lacks, so a short line needs no check of
    // its own.
    row.totalText = fields.value(0);
    row.login = fields.value(1);
    for (int s = 0; s < stageCount_; ++s) {
        row.stageTexts[s] = fields.value(2 + s);
        bool ok = false;
        const int right = wholeNumber(row.stageTexts[s], &ok);
        row.stages[s] = ok ? right : 0;
    }
    bool ok = false;
    row.total = wholeNumber(row.totalText, &ok);
    row.empty = !ok;
    if (!ok) row.total = 0;
    return row;
}

bool ResultTable::parse(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    bool whole = lines.size() == kRows;
    // Lines after the twentieth are dropped and missing ones become blank rows. parseLine can only
    // turn whole to false, so one short line marks the whole table.
    for (int i = 0; i < kRows; ++i)
        rows_[i] = i < lines.size() ? parseLine(lines[i], &whole) : blankRow();
    return whole;
}

QString ResultTable::format() const {
    QString text;
    for (const ResultRow& row : rows_) {
        if (!row.line.isNull()) {
            text += row.line;
        } else {
            // For new and blank rows, whose line was never set: a blank row with seven stages
            // gives nine # signs.
            text += row.totalText + QLatin1Char('#') + row.login + QLatin1Char('#');
            for (const QString& right : row.stageTexts)
                text += right + QLatin1Char('#');
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QByteArray ResultTable::bytes() const {
    return text::encodeReplacing(format());
}

int ResultTable::insert(const QString& login, const QVector<int>& stageResults) {
    ResultRow entry = blankRow();
    entry.login = fieldText(login);
    // Results beyond the stage count are ignored; stages without a result keep an empty text and
    // add nothing to the total.
    for (int stage = 0; stage < stageCount_ && stage < stageResults.size(); ++stage) {
        entry.stages[stage] = stageResults[stage];
        entry.stageTexts[stage] = QString::number(stageResults[stage]);
        entry.total += stageResults[stage];
    }
    entry.totalText = QString::number(entry.total);
    entry.empty = false;
    // Rows without a result sort below every result, wherever they were read.
    std::stable_partition(rows_.begin(), rows_.end(),
                          [](const ResultRow& row) { return !row.empty; });
    for (int i = 0; i < kRows; ++i) {
        // With totals 9, 7, 5, a new 7 takes index 1 and the older 7 moves down. Removing the last
        // row afterwards keeps the count at kRows.
        if (rows_[i].empty || rows_[i].total <= entry.total) {
            rows_.insert(i, entry);
            rows_.removeLast();
            return i;
        }
    }
    return -1;
}

bool ResultTable::load(const QString& fileName, QString* error) {
    if (!QFile::exists(fileName)) {
        // Parsing empty text makes every row blank, so no rows of an earlier load remain.
        parse(QString());
        return true;
    }
    const auto bytes = coursefile::read(fileName, coursefile::kTextLimit, error);
    if (!bytes) {
        parse(QString());
        return false;
    }
    // The result of parse is not passed on: a table with short or missing lines still counts as
    // loaded.
    parse(text::decode(*bytes));
    return true;
}

}  // namespace tavolin
