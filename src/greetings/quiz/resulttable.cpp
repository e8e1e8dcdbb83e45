/*
 * Turns stored text into a ranked score table and back into bytes. Reading splits the file into
 * lines and parses each into a row or sets it aside as text; a new result is then ranked by sum,
 * and writing joins both groups again. File order is taken as it stands, so ranking relies on rows
 * already being stored highest sum first.
 */
#include "greetings/quiz/resulttable.h"

#include <QFile>

#include "greetings/courselines.h"
#include "platform/coursefile.h"
#include "platform/textcodec.h"

namespace tavolin::greetings {

QString ResultLine::text() const {
    QString name = login;
    name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("%1/%2#%3").arg(name).arg(stage2).arg(stage3);
}

std::optional<ResultLine> parseResultLine(const QString& line) {
    const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return std::nullopt;
    // Searching from the slash skips a "#" in the login: "a#b/30#150" gives "a#b", 30 and 150.
    const qsizetype hash = line.indexOf(QLatin1Char('#'), slash + 1);
    if (hash < 0) return std::nullopt;
    bool ok2 = false, ok3 = false;
    ResultLine result;
    result.login = line.left(slash);
    result.stage2 = line.mid(slash + 1, hash - slash - 1).toInt(&ok2);
    result.stage3 = line.mid(hash + 1).toInt(&ok3);
    if (!ok2 || !ok3) return std::nullopt;
    return result;
}

ResultTable ResultTable::fromLines(const QStringList& lines) {
    ResultTable table;
    for (const QString& line : lines) {
        if (auto row = parseResultLine(line)) {
            table.rows_.append(*row);
        } else if (!line.trimmed().isEmpty()) {
            // Blank lines are dropped here, so they vanish at the next write.
            table.unreadable_.append(line);
        }
    }
    return table;
}

int ResultTable::enter(const ResultLine& line) {
    if (rows_.isEmpty()) {
        rows_.append(line);
        return -1;
    }
    int marked = -1;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        // With sums 180, 150, 150, a new 150 goes in at row 1, ahead of its equals.
        if (rows_[i].sum() <= line.sum()) {
            if (!rows_.contains(line)) rows_.insert(i, line);
            marked = static_cast<int>(i);
            break;
        }
    }
    while (rows_.size() > kMaxRows)
        rows_.removeLast();
    // A file may hold more than ten rows, so the marked one may just have been cut off.
    return marked < kMaxRows ? marked : -1;
}

QStringList ResultTable::lines() const {
    QStringList out;
    for (const ResultLine& row : rows_)
        out.append(row.text());
    // These lines don't count towards kMaxRows.
    out.append(unreadable_);
    return out;
}

std::optional<ResultTable> readResultFile(const QString& file, QString* error) {
    if (!QFile::exists(file)) return ResultTable();
    const auto bytes = coursefile::read(file, coursefile::kTextLimit, error);
    if (!bytes) return std::nullopt;
    return ResultTable::fromLines(splitCourseLines(*bytes));
}

QByteArray resultFileBytes(const ResultTable& table) {
    QByteArray bytes;
    for (const QString& line : table.lines())
        bytes += text::encodeReplacing(line) + "\r\n";
    return bytes;
}

}  // namespace tavolin::greetings
