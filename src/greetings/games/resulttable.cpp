#include "greetings/games/resulttable.h"

#include <QFile>

#include "platform/coursefile.h"
#include "platform/safewrite.h"
#include "platform/textcodec.h"

namespace tavolin {
namespace {

// A login is one field of the line: its separators may not stand in it.
QString fieldText(QString text) {
    text.replace(QLatin1Char('#'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

ResultTable::ResultTable(int stageCount) : stageCount_(stageCount) {
    rows_.fill(emptyRow(), kRows);
}

ResultRow ResultTable::emptyRow() const {
    ResultRow row;
    row.stages.fill(0, stageCount_);
    return row;
}

bool ResultTable::parseLine(const QString& line, ResultRow* row) const {
    *row = emptyRow();
    const QStringList fields = line.split(QLatin1Char('#'));
    // Every field is followed by "#", so a whole line splits into one more part.
    if (fields.size() < stageCount_ + 3) return false;
    if (fields[0].trimmed().isEmpty()) return true;  // an empty row, written as such
    bool ok = false;
    const int total = fields[0].trimmed().toInt(&ok);
    if (!ok || total < 0) return false;
    row->login = fields[1];
    qint64 sum = 0;  // stage counts of a damaged line may add up past int
    for (int stage = 0; stage < stageCount_; ++stage) {
        const int right = fields[2 + stage].trimmed().toInt(&ok);
        if (!ok || right < 0) return false;
        row->stages[stage] = right;
        sum += right;
    }
    if (sum != total) return false;
    row->total = total;
    row->empty = false;
    return true;
}

bool ResultTable::parse(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    bool whole = lines.size() == kRows;
    for (int i = 0; i < kRows; ++i) {
        if (i >= lines.size()) {
            rows_[i] = emptyRow();
            continue;
        }
        if (!parseLine(lines[i], &rows_[i])) {
            rows_[i] = emptyRow();
            whole = false;
        }
    }
    return whole;
}

QString ResultTable::format() const {
    QString text;
    for (const ResultRow& row : rows_) {
        if (row.empty) {
            text += QString(stageCount_ + 2, QLatin1Char('#'));
        } else {
            text += QString::number(row.total) + QLatin1Char('#') + fieldText(row.login) +
                    QLatin1Char('#');
            for (int right : row.stages)
                text += QString::number(right) + QLatin1Char('#');
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

int ResultTable::insert(const QString& login, const QVector<int>& stageResults) {
    ResultRow entry = emptyRow();
    entry.login = login;
    for (int stage = 0; stage < stageCount_ && stage < stageResults.size(); ++stage) {
        entry.stages[stage] = stageResults[stage];
        entry.total += stageResults[stage];
    }
    entry.empty = false;
    for (int i = 0; i < kRows; ++i) {
        if (rows_[i].empty || rows_[i].total <= entry.total) {
            rows_.insert(i, entry);
            rows_.removeLast();
            return i;
        }
    }
    return -1;
}

bool ResultTable::load(const QString& fileName, QString* error) {
    const auto bytes = coursefile::read(fileName, coursefile::kTextLimit, error);
    if (!bytes) {
        parse(QString());
        return false;
    }
    return parse(text::decode(*bytes));
}

bool ResultTable::save(const QString& fileName, QString* error) const {
    const auto bytes = text::encode(format(), error);
    if (!bytes) return false;
    return writeFileSafely(fileName, *bytes, error);
}

}  // namespace tavolin
