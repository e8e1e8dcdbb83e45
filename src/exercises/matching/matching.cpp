/*
 * Turns a matching exercise's Vars text into question and option lists, keeps the pupil's choices
 * as a table of flags and checks them against the key. reset sizes the table, pick moves the
 * current question, and toggle flips a flag in that question's row. letters reads a row back as
 * Cyrillic letters, which both label and grade build on. grade cuts the key into entries, looks
 * each question up by number and writes the differences into the panes. Callers count questions
 * and options from 1, while the table counts from 0.
 */
#include "exercises/matching/matching.h"

#include "exercises/comparison.h"
#include "exercises/grading.h"
#include "exercises/instruction.h"

namespace tavolin {

namespace {

// Small ё (U+0451) and the capitals lie outside this range, so entryLetters skips them just as it
// skips digits, dashes and commas.
bool isOptionLetter(QChar c) {
    return c >= QChar(0x0430) && c <= QChar(0x044F);  // а..я
}

// The letters of the entry that starts at `from` (0-based), up to its ";".
QString entryLetters(const QString& text, qsizetype from) {
    QString letters;
    for (qsizetype i = from; i < text.size() && text[i] != QLatin1Char(';'); ++i)
        if (isOptionLetter(text[i])) letters += text[i];
    return letters;
}

// The entry of `question` in `text` (from its number to its ";"), found as a
// free-standing number; -1 when absent.
qsizetype findEntry(int question, const QString& text) {
    // The result of FindToken is lowered by one to give a 0-based position, so its 0 for an absent
    // number becomes -1.
    return FindToken(QString::number(question), text, TokenSet::Digits) - 1;
}

QString entryText(const QString& text, qsizetype from) {
    // An entry that has no closing ";" runs to the end of the text.
    const qsizetype end = text.indexOf(QLatin1Char(';'), from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from + 1);
}

}  // namespace

MatchingItems MatchingItems::parse(const QString& vars) {
    QString text = vars;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    MatchingItems items;
    QStringList* list = nullptr;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // A line holding both marks counts as a question.
        const bool question = line.contains(QLatin1Char('&'));
        if (question || line.contains(QLatin1Char('#'))) {
            list = question ? &items.questions : &items.options;
            // Once a list is full, clearing the pointer also drops the lines that continue the
            // refused item, which would otherwise be added to the last accepted one.
            if (list->size() >= kCapacity) {
                list = nullptr;
                continue;
            }
            list->append(line.mid(1));
        } else if (list) {
            // Lines before the first item are ignored because no list is open yet. An open list
            // has just received an item, so last() is valid.
            list->last() += QLatin1Char('\n') + line;
        }
    }
    for (QString& item : items.questions)
        item = trimTrailingLines(item);
    for (QString& item : items.options)
        item = trimTrailingLines(item);
    return items;
}

QChar Matching::letter(int option) {
    // Option 3 gives U+0432, "в". With the 30 options that parse allows, the last letter is "э",
    // still inside the range isOptionLetter accepts.
    return QChar(0x0430 + option - 1);
}

void Matching::reset(int questions, int options) {
    options_ = options;
    chosen_ = QList<QList<bool>>(questions, QList<bool>(options, false));
    current_ = questions > 0 ? 1 : 0;
}

void Matching::pick(int question) {
    if (question >= 1 && question <= questionCount()) current_ = question;
}

bool Matching::toggle(int option) {
    // The false returned here is the same value as for an option just taken back, so it does not
    // tell a refused call from a cleared choice.
    if (current_ == 0 || option < 1 || option > options_) return false;
    bool& flag = chosen_[current_ - 1][option - 1];
    flag = !flag;
    return flag;
}

bool Matching::chosen(int question, int option) const {
    if (question < 1 || question > questionCount() || option < 1 || option > options_) return false;
    return chosen_[question - 1][option - 1];
}

QString Matching::letters(int question) const {
    QString result;
    for (int j = 1; j <= options_; ++j)
        if (chosen(question, j)) result += letter(j);
    return result;
}

QString Matching::label(int question) const {
    const QString chosenLetters = letters(question);
    if (chosenLetters.isEmpty()) return QString();
    QStringList parts;
    for (QChar c : chosenLetters)
        parts.append(QString(c));
    return QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

QStringList Matching::keyLines(const QString& answear) {
    QStringList lines;
    qsizetype from = 0;
    while (from < answear.size()) {
        qsizetype end = answear.indexOf(QLatin1Char(';'), from);
        // A last entry without ";" ends at the last character. In "1-а;2-б" the first piece ends
        // at 3, the second runs from 4 to 6, and the loop stops at 7.
        if (end < 0) end = answear.size() - 1;
        const QString piece = answear.mid(from, end - from + 1).trimmed();
        if (!piece.isEmpty()) lines.append(piece);
        from = end + 1;
    }
    return lines;
}

Matching::Result Matching::grade(const QString& answear) const {
    Result result;
    AllOrNothingGrade grade;
    const QStringList lines = keyLines(answear);
    // Lookups run on the trimmed entries, one a line, so spaces around entries in the original key
    // play no part.
    const QString key = lines.join(QLatin1Char('\n'));
    for (const QString& line : lines)
        result.key.append(line + QLatin1Char('\n'));

    QStringList missingEntries;
    for (int n = 1; n <= questionCount(); ++n) {
        const QString given = letters(n);
        const qsizetype at = findEntry(n, key);
        // A question without an answer counts as a difference only if the key has an entry for it.
        // That entry is kept back and shown after the answered questions.
        if (given.isEmpty()) {
            if (at >= 0) {
                missingEntries.append(entryText(key, at));
                grade.difference();
            }
            continue;
        }
        const QString number = QString::number(n) + QLatin1Char('-');
        if (at < 0) {
            QStringList parts;
            for (QChar c : given)
                parts.append(QString(c));
            result.pupil.append(number + parts.join(QLatin1Char(',')) + QLatin1Char(';'),
                                RunStyle::StruckOut);
            result.pupil.append(QStringLiteral("\n"));
            grade.difference();
            continue;
        }
        // With "1-а,в;" in the key and а and б chosen, the pane gets "1-а,б,в;" with б struck out
        // and в marked missing, which makes two differences.
        const QString wanted = entryLetters(key, at);
        result.pupil.append(number);
        for (qsizetype i = 0; i < given.size(); ++i) {
            if (i > 0) result.pupil.append(QStringLiteral(","));
            const bool right = wanted.contains(given[i]);
            if (!right) grade.difference();
            result.pupil.append(QString(given[i]), right ? RunStyle::Normal : RunStyle::StruckOut);
        }
        for (QChar c : wanted) {
            if (given.contains(c)) continue;
            grade.difference();
            result.pupil.append(QStringLiteral(","));
            result.pupil.append(QString(c), RunStyle::Missing);
        }
        result.pupil.append(QStringLiteral(";\n"));
    }
    for (const QString& entry : missingEntries)
        result.pupil.append(entry + QLatin1Char('\n'), RunStyle::Missing);
    result.grade = grade.grade();
    return result;
}

}  // namespace tavolin
