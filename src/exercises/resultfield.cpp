/*
 * Keeps exercise grades and dictation numbers packed in plain text fields. A grade record looks
 * like "t3^/1;5/2;4^": topic 3, exercise 1 with grade 5, exercise 2 with grade 4. Dictation
 * numbers are a plain list such as "3;7;". The methods hold no state: store and add return the
 * changed field, which the caller has to keep, and the readers skip pieces they cannot parse.
 */
#include "exercises/resultfield.h"

#include <QStringList>

namespace tavolin {

namespace {

constexpr QChar kClose = QLatin1Char('^');

QString recordHead(int topic) {
    return QStringLiteral("t%1^").arg(topic);
}

// The grammar only ever puts "t" right before a topic number, so the first
// "t<topic>^" is that topic's record ("t1^" never matches inside "t11^").
qsizetype findRecord(const QString& field, int topic) {
    return field.indexOf(recordHead(topic));
}

bool readNumber(const QString& text, qsizetype& at, int* value) {
    // The position moves past the sign and digits even on failure, which covers no digits, a lone
    // "-" and a number too large for int.
    const qsizetype from = at;
    if (at < text.size() && text[at] == QLatin1Char('-')) ++at;
    while (at < text.size() && text[at].isDigit())
        ++at;
    bool ok = false;
    *value = text.mid(from, at - from).toInt(&ok);
    return ok;
}

void readEntries(const QString& entries, int topic, QList<StoredGrade>& out) {
    for (const QString& entry : entries.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const qsizetype semicolon = entry.indexOf(QLatin1Char(';'));
        // Exactly one character must follow the semicolon: "2;4" is read, "2;" and "2;45" are
        // skipped.
        if (semicolon < 0 || semicolon + 2 != entry.size()) continue;
        bool ok = false;
        const int exercise = entry.left(semicolon).toInt(&ok);
        const QChar digit = entry[semicolon + 1];
        if (ok && digit.isDigit()) out.append({topic, exercise, digit.digitValue()});
    }
}

}  // namespace

QString ResultField::store(const QString& field, int topic, int exercise, int grade) {
    // A grade has room for one digit; anything else leaves the field as it was.
    if (grade < 0 || grade > 9) return field;
    const QString digit = QString::number(grade);
    const qsizetype record = findRecord(field, topic);
    // A new topic gets a whole record: topic 3, exercise 1, grade 5 in an empty field gives
    // "t3^/1;5^".
    if (record < 0)
        return field + recordHead(topic) + QStringLiteral("/%1;").arg(exercise) + digit + kClose;

    const qsizetype entriesStart = record + recordHead(topic).size();
    // The search starts after the head, whose own "^" would otherwise be taken for the closing
    // one.
    qsizetype close = field.indexOf(kClose, entriesStart);
    QString out = field;
    if (close < 0) {  // a record cut short: close it
        out += kClose;
        close = out.size() - 1;
    }
    // The slash and the semicolon make the number match as a whole, so "/1;" is not found in
    // "/11;".
    const QString entry = QStringLiteral("/%1;").arg(exercise);
    const qsizetype at = out.indexOf(entry, entriesStart);
    // A match after the closing "^" belongs to a later topic. There must also be a character
    // between the semicolon and the "^", or the grade would overwrite the "^".
    if (at >= 0 && at + entry.size() < close) {
        out[at + entry.size()] = digit[0];
        return out;
    }
    out.insert(close, entry + digit);
    return out;
}

QList<StoredGrade> ResultField::read(const QString& field) {
    QList<StoredGrade> grades;
    qsizetype at = field.indexOf(QLatin1Char('t'));
    while (at >= 0) {
        qsizetype pos = at + 1;
        int topic = 0;
        if (readNumber(field, pos, &topic) && pos < field.size() && field[pos] == kClose) {
            const qsizetype close = field.indexOf(kClose, pos + 1);
            // A record without its closing "^" runs to the end of the field.
            const qsizetype end = close < 0 ? field.size() : close;
            readEntries(field.mid(pos + 1, end - pos - 1), topic, grades);
            pos = end;
        }
        // After a failed head, pos is already past this "t", so the search moves forward in either
        // case.
        at = field.indexOf(QLatin1Char('t'), pos);
    }
    return grades;
}

bool ResultField::hasTopic(const QString& field, int topic) {
    return findRecord(field, topic) >= 0;
}

QString DictationField::add(const QString& field, int number) {
    // A number already listed is not added again; read does not see a last one without its ";",
    // which is handled below.
    if (read(field).contains(number)) return field;
    // A last number that lost its ";" gets it back, so that it does not run
    // together with the new one.
    const QString last = field.section(QLatin1Char(';'), -1);
    if (!last.isEmpty()) {
        bool ok = false;
        // With "3;7", adding 7 gives "3;7;" and adding 8 gives "3;7;8;".
        if (last.trimmed().toInt(&ok) == number && ok) return field + QLatin1Char(';');
        return field + QLatin1Char(';') + QString::number(number) + QLatin1Char(';');
    }
    return field + QString::number(number) + QLatin1Char(';');
}

QList<int> DictationField::read(const QString& field) {
    QList<int> numbers;
    // Only numbers ended by ";" count.
    QStringList pieces = field.split(QLatin1Char(';'));
    // The piece after the last ";" is empty or unfinished. Splitting an empty field still gives
    // one piece, so there is one to remove.
    pieces.removeLast();
    for (const QString& piece : pieces) {
        bool ok = false;
        const int number = piece.trimmed().toInt(&ok);
        if (ok) numbers.append(number);
    }
    return numbers;
}

}  // namespace tavolin
