/*
 * Checks the text fields of exercise and dictation records and returns a message for the first
 * problem found, or an empty string when the record can be used. exerciseProblem and
 * dictationProblem are the entry points: each picks a check by the record's type or kind, and the
 * check compares the shown text, its markers and the key with one another. The checks share small
 * parsers for lines, numbered places and whole-word occurrences, so a position or count means the
 * same in each of them. No state is kept between calls, but inside a check the order matters,
 * since early tests make later indexing valid. punctuationErrors and defaultScore work out numbers
 * from the same fields, and defaultScore relies on the same markers.
 */
#include "grammarrecords.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace tavolin::contentbuild {

namespace {

// A line ends with both characters. A lone '\n' does not split a line in recordLines and does not
// become a blank in spaceWords; it stays inside the text.
const QString kCrLf = QStringLiteral("\r\n");

// Letters, digits, hyphen and typographic quotes: what a mouse selection
// snaps to in the selection types.
bool isSelectionChar(QChar c) {
    return isWordChar(c) || c == QLatin1Char('-') || c == QChar(0x201C) || c == QChar(0x201D);
}

// Turns an option letter into its 1-based place: U+0430 gives 1, U+0432 gives 3, U+044F gives 32.
// Capitals, digits and U+0451 fall outside the range and give 0, which callers treat as "no such
// option".
int letterNumber(QChar c) {
    const int n = c.unicode() - 0x0430 + 1;
    return (n >= 1 && n <= 32) ? n : 0;
}

// Lines that carry `mark`, with the mark first; a problem when a line holds
// the mark elsewhere or holds both marks of a type.
QString markedLineProblem(const QStringList& lines, const QString& marks) {
    for (const QString& line : lines) {
        int found = 0;
        for (QChar m : marks)
            found += line.count(m);
        // Lines without a mark are let through, empty ones included. Skipping them here also keeps
        // line.at(0) below from being reached with an empty line.
        if (found == 0) continue;
        if (found > 1 || !marks.contains(line.at(0))) {
            return QStringLiteral("the line '%1' must start with one of %2 and hold no other")
                .arg(line, marks);
        }
    }
    return {};
}

// Returns the text behind the mark for each line that begins with it. A line holding just the mark
// yields an empty caption, which still counts, so callers can use the size as the number of rows,
// options or questions.
QStringList captionsAfter(const QStringList& lines, QChar mark) {
    QStringList captions;
    for (const QString& line : lines) {
        if (line.startsWith(mark)) captions << line.mid(1);
    }
    return captions;
}

// A fragment the pupil selects: at least two characters, snapped ends.
QString fragmentProblem(const QString& fragment) {
    // Must come first: front() and back() below need a non-empty string.
    if (fragment.size() < 2)
        return QStringLiteral("the fragment '%1' is shorter than two characters").arg(fragment);
    if (!isSelectionChar(fragment.front()) || !isSelectionChar(fragment.back()))
        return QStringLiteral("the fragment '%1' must start and end with a letter").arg(fragment);
    if (fragment.contains(QLatin1Char('\r')) || fragment.contains(QLatin1Char('\n')))
        return QStringLiteral("the fragment '%1' spans a line break").arg(fragment);
    return {};
}

// The n-th free occurrence of `fragment` in `panel` must lie in the text the
// pupil can select (from `selectable` on).
QString occurrenceProblem(const QString& fragment, int n, const QString& panel, int selectable) {
    if (const QString p = fragmentProblem(fragment); !p.isEmpty()) return p;
    // Positions are in ascending order, so n counts from the start of the whole panel, the
    // instruction included. An occurrence in the instruction shifts the numbers of those in the
    // text.
    const QList<int> found = freeOccurrences(fragment, panel);
    // Keeps found[n - 1] below within the list; an n of 0, as a failed number conversion gives,
    // also ends here.
    if (n < 1 || n > found.size()) {
        return QStringLiteral("'%1' occurs %2 time(s) in the text, not %3")
            .arg(fragment)
            .arg(found.size())
            .arg(n);
    }
    if (found[n - 1] < selectable)
        return QStringLiteral("occurrence %1 of '%2' lies in the instruction").arg(n).arg(fragment);
    return {};
}

// "fragment*n" or "fragment" (occurrence 1).
std::pair<QString, int> splitOccurrence(const QString& entry, bool numberRequired, bool* ok) {
    // The last star is the separator, so "word*2" gives {"word", 2} and an earlier star would stay
    // in the fragment.
    const qsizetype star = entry.lastIndexOf(QLatin1Char('*'));
    *ok = true;
    if (star < 0) {
        *ok = !numberRequired;
        return {entry, 1};
    }
    const int n = entry.mid(star + 1).toInt(ok);
    return {entry.left(star), n};
}

// Checks the numbered places of a task against `limit` and hands their count back through
// `places`. The count is meaningful to the caller when the returned string is empty, because the
// missing '&' leaves it untouched.
QString placesProblem(const QString& task, int limit, int* places) {
    if (!task.contains(QLatin1Char('&')))
        return QStringLiteral("Task needs '&' between the instruction and the text");
    const QStringList found = markedPlaces(task);
    *places = static_cast<int>(found.size());
    if (found.isEmpty()) return QStringLiteral("the text has no place '|text*1'");
    if (found.size() > limit)
        return QStringLiteral("%1 places, at most %2").arg(found.size()).arg(limit);
    for (int i = 0; i < found.size(); ++i) {
        // markedPlaces gives an empty string for a number with no '|' before it, so that case is
        // caught here too. A '\n' means that the nearest '|' stands on an earlier line.
        if (found[i].trimmed().isEmpty() || found[i].contains(QLatin1Char('\n')))
            return QStringLiteral("place %1 has no text on its line").arg(i + 1);
    }
    // markedPlaces uses up one '|' for each place, so a surplus bar has no number of its own.
    if (task.count(QLatin1Char('|')) != found.size())
        return QStringLiteral("a '|' has no number '*N' after its place");
    static const QRegularExpression starDigit(QStringLiteral("\\*\\d"));
    // markedPlaces stops at the first missing number. With "*1" and "*3" it returns one place
    // while two stars are followed by a digit, and the difference reveals the gap.
    if (task.count(starDigit) != found.size())
        return QStringLiteral("place numbers must run 1, 2, 3 ... without a gap");
    return {};
}

// Checks a text with gaps against its full key in one of two ways. Letter gaps are compared
// position by position; word gaps are turned into a pattern that the key must match.
QString gapsProblem(const ExerciseFields& r) {
    if (r.task.contains(QLatin1Char('&')))
        return QStringLiteral("the instruction of a gap text shows '&' as it stands");
    const bool letters = r.vars.contains(QLatin1Char('*'));
    const bool words = r.vars.contains(QStringLiteral("..."));
    // Equal flags mean that both kinds of gap are present or neither is. Past this test exactly
    // one kind is in use, so the branch below needs no third case.
    if (letters == words)
        return QStringLiteral("Vars must hold either letter gaps '*' or word gaps '...'");
    int gaps = 0;
    if (letters) {
        gaps = static_cast<int>(r.vars.count(QLatin1Char('*')));
        // Equal lengths make the shared index below valid for both strings.
        if (r.vars.size() != r.answear.size())
            return QStringLiteral("each '*' must stand for one letter of the key");
        for (int i = 0; i < r.vars.size(); ++i) {
            const bool gap = r.vars[i] == QLatin1Char('*');
            // A gap must cover a letter, not a blank or a digit, and every other character must be
            // identical in both texts, case included.
            if ((gap && !isCourseLetter(r.answear[i])) || (!gap && r.vars[i] != r.answear[i]))
                return QStringLiteral("the key differs from the text at %1").arg(i + 1);
        }
    } else {
        // The check moves a blank before a mark behind it, so "word ." in
        // the text equals "word." in the key.
        static const QRegularExpression blankBeforeMark(
            QStringLiteral(" +(?=[,:?!]|\\.(?!\\.\\.))"));
        QString vars = r.vars;
        QString answear = r.answear;
        vars.remove(blankBeforeMark);
        answear.remove(blankBeforeMark);
        // Splitting gives one piece more than there are gaps: "a ... b" gives "a " and " b", so
        // one gap. The pattern then becomes the escaped pieces with [\w-]+ between them, anchored
        // at both ends.
        const QStringList pieces = vars.split(QStringLiteral("..."));
        gaps = static_cast<int>(pieces.size()) - 1;
        QString pattern = QStringLiteral("^");
        for (int i = 0; i < pieces.size(); ++i) {
            // One word may hold letters, digits, underscores and hyphens but no blank, so two
            // words in the place of one gap do not match.
            if (i > 0) pattern += QStringLiteral("[\\w-]+");
            pattern += QRegularExpression::escape(pieces[i]);
        }
        pattern += QLatin1Char('$');
        // Without the Unicode option \w would match ASCII characters alone and reject Cyrillic
        // words.
        if (!QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption)
                 .match(answear)
                 .hasMatch()) {
            return QStringLiteral("the key is not the text with one word in each '...'");
        }
    }
    if (gaps > 30) return QStringLiteral("%1 gaps, at most 30").arg(gaps);
    // Since a gap is worth at most one point here, the score cannot exceed the gap count found
    // above.
    if (r.score < 1 || r.score > gaps)
        return QStringLiteral("Score %1 must lie between 1 and the %2 gaps").arg(r.score).arg(gaps);
    return {};
}

// The key is a run of entries "N)word;" with one entry per cell. Each number from 1 to rows times
// columns is looked up on its own, so the entries may stand in any order as long as each number is
// first found at the start of its entry.
QString tableProblem(const ExerciseFields& r) {
    const QStringList lines = recordLines(r.vars);
    const int rows = static_cast<int>(captionsAfter(lines, QLatin1Char('#')).size());
    const int cols = static_cast<int>(captionsAfter(lines, QLatin1Char('&')).size());
    if (rows < 1 || cols < 1)
        return QStringLiteral("the table needs '#' row lines and '&' column lines");
    // Two '#' lines and three '&' lines give 6 cells, so the key needs entries 1) to 6).
    const int cells = rows * cols;
    for (int k = 1; k <= cells; ++k) {
        const QString head = QStringLiteral("%1)").arg(k);
        const qsizetype at = r.answear.indexOf(head);
        if (at < 0) return QStringLiteral("the key has no entry %1").arg(head);
        const QString before = r.answear.left(at).trimmed();
        // Guards against finding a number inside a longer one. In "11)x;1)y;" the search for "1)"
        // hits position 1, the text before it is "1", and the entry is refused. Trimming allows
        // line breaks between entries.
        if (!before.isEmpty() && !before.endsWith(QLatin1Char(';')))
            return QStringLiteral("'%1' is first found inside another entry").arg(head);
        const qsizetype end = r.answear.indexOf(QLatin1Char(';'), at);
        if (end < 0) return QStringLiteral("entry %1 does not end with ';'").arg(head);
        const QString entry = r.answear.mid(at + head.size(), end - at - head.size());
        if (entry != entry.trimmed() || entry.isEmpty())
            return QStringLiteral("entry %1 must be a word without blanks around it").arg(head);
    }
    // The loop has found each expected entry; the equal count of ';' rules out additional ones.
    if (r.answear.count(QLatin1Char(';')) != cells)
        return QStringLiteral("the key must have exactly %1 entries").arg(cells);
    if (r.score < 1 || r.score > cells)
        return QStringLiteral("Score %1 must lie between 1 and the %2 cells")
            .arg(r.score)
            .arg(cells);
    return {};
}

QString matchingProblem(const ExerciseFields& r) {
    if (!r.task.contains(QLatin1Char('&')))
        return QStringLiteral("Task needs '&' between the instruction and the explanation");
    const QStringList lines = recordLines(r.vars);
    if (QString p = markedLineProblem(lines, QStringLiteral("&#")); !p.isEmpty()) return p;
    if (lines.isEmpty() || (!lines[0].startsWith(QLatin1Char('&')) && !lines[0].startsWith('#')))
        return QStringLiteral("Vars must start with a question '&' or an option '#'");
    const int questions = static_cast<int>(captionsAfter(lines, QLatin1Char('&')).size());
    const int options = static_cast<int>(captionsAfter(lines, QLatin1Char('#')).size());
    if (questions < 1 || options < 1 || questions > 30 || options > 30)
        return QStringLiteral("1 to 30 questions and options are needed");
    // Line breaks in the key carry no meaning here and are dropped, so the entries may be spread
    // over several lines.
    QString key = r.answear;
    key.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (!key.endsWith(QLatin1Char(';'))) return QStringLiteral("every key entry must end with ';'");
    // An entry is a question number, a hyphen and single characters joined by commas, such as
    // "2-а,в". Blanks are not accepted anywhere in it.
    static const QRegularExpression entryForm(QStringLiteral("^(\\d+)-(\\S(?:,\\S)*)$"));
    QSet<int> seen;
    // The closing ';' is cut off first; otherwise the split would end with an empty entry that
    // fails the form. An empty entry in the middle still fails.
    for (const QString& entry : key.chopped(1).split(QLatin1Char(';'))) {
        const auto m = entryForm.match(entry);
        if (!m.hasMatch())
            return QStringLiteral("the key entry '%1' is not 'number-letters;'").arg(entry);
        const int q = m.captured(1).toInt();
        // A number too large for int converts to 0 and is refused by q < 1.
        if (q < 1 || q > questions || seen.contains(q))
            return QStringLiteral("the key entry '%1' names no question or a question twice")
                .arg(entry);
        seen.insert(q);
        int last = 0;
        for (const QString& letter : m.captured(2).split(QLatin1Char(','))) {
            const int n = letterNumber(letter.at(0));
            // Starting from last = 0, this one test refuses characters that are no option letter
            // (n is 0), repeated letters and descending ones. "а,в" gives 1 then 3 and passes with
            // three options; "в,а" fails at 1 <= 3.
            if (n <= last || n > options)
                return QStringLiteral("the letters of '%1' must be options in order").arg(entry);
            last = n;
        }
    }
    return {};
}

QString choiceProblem(const ExerciseFields& r) {
    int places = 0;
    if (QString p = placesProblem(r.task, 20, &places); !p.isEmpty()) return p;
    const QStringList lines = recordLines(r.vars);
    if (QString p = markedLineProblem(lines, QStringLiteral("#")); !p.isEmpty()) return p;
    const int options = static_cast<int>(captionsAfter(lines, QLatin1Char('#')).size());
    if (options < 1 || options > 10) return QStringLiteral("1 to 10 options '#' are needed");
    QStringList keys = recordLines(r.answear);
    // A null QString equals an empty one, so this drops blank lines such as the one after a
    // closing line break. What remains must be one line per place.
    keys.removeAll(QString());
    if (keys.size() != places)
        return QStringLiteral("%1 key lines for %2 places").arg(keys.size()).arg(places);
    for (int i = 0; i < places; ++i) {
        const QString head = QStringLiteral("%1 - ").arg(i + 1);
        // Line i must belong to place i + 1, so the key follows the order of the places. For place
        // 1 the head "1 - " has 4 characters and the line exactly 5, which makes back() the
        // letter.
        if (!keys[i].startsWith(head) || keys[i].size() != head.size() + 1)
            return QStringLiteral("key line '%1' is not '%2letter'").arg(keys[i], head);
        const QChar letter = keys[i].back();
        // A '-' is accepted in the letter's position. Otherwise the letter must number one of the
        // options; with four options that means U+0430 to U+0433.
        if (letter != QLatin1Char('-') &&
            (letterNumber(letter) < 1 || letterNumber(letter) > options))
            return QStringLiteral("key line '%1' names no option").arg(keys[i]);
    }
    return {};
}

// Types 6 and 12 append Vars to Task: Task must end its own last line.
QString appendedTextProblem(const ExerciseFields& r) {
    // recordLines and the pupil's view depend on this break: without it the first line of Vars
    // would run on from the last line of Task.
    if (!r.task.endsWith(kCrLf))
        return QStringLiteral("Task must end with a line break so that the text starts a line");
    if (r.vars.trimmed().isEmpty()) return QStringLiteral("Vars holds no text to select in");
    return {};
}

QString selectionProblem(const ExerciseFields& r) {
    if (QString p = appendedTextProblem(r); !p.isEmpty()) return p;
    const QString panel = panelText(r.task + r.vars);
    // panelText drops the first '&' in both calls, so the length of the cleaned Task is the index
    // where Vars begins in the panel. For the Task "Find:\r\n" that is 7, and an occurrence at 6
    // or lower counts as instruction.
    const int selectable = static_cast<int>(panelText(r.task).size());
    QSet<QString> seen;
    int entries = 0;
    for (const QString& line : recordLines(r.answear)) {
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        // Key lines without '#' are ignored, so they neither count as entries nor cause a problem.
        if (hash < 0) continue;
        bool ok = false;
        const auto [fragment, n] = splitOccurrence(line.mid(hash + 1), false, &ok);
        if (!ok) return QStringLiteral("the key entry '%1' has no number after '*'").arg(line);
        if (QString p = occurrenceProblem(fragment, n, panel, selectable); !p.isEmpty()) return p;
        // The identity ignores case but includes the occurrence number, so "word*1" and "Word*1"
        // clash while "word*1" and "word*2" do not. An entry without a number counts as "*1".
        const QString id = QStringLiteral("%1*%2").arg(fragment.toLower()).arg(n);
        if (seen.contains(id)) return QStringLiteral("the key lists '%1' twice").arg(id);
        seen.insert(id);
        ++entries;
    }
    if (entries < 1 || entries > 30) return QStringLiteral("1 to 30 key entries '#' are needed");
    return {};
}

QString classifiedProblem(const ExerciseFields& r) {
    // This index in Task doubles as the start of the selectable text in the panel. Once the '&' is
    // removed, the character behind it moves to exactly this position.
    const qsizetype amp = r.task.indexOf(QLatin1Char('&'));
    if (amp < 0) return QStringLiteral("Task needs '&' before the text to select in");
    const QString panel = panelText(r.task);
    const QStringList lines = recordLines(r.vars);
    if (QString p = markedLineProblem(lines, QStringLiteral("#")); !p.isEmpty()) return p;
    const int categories = static_cast<int>(captionsAfter(lines, QLatin1Char('#')).size());
    if (categories < 1 || categories > 30)
        return QStringLiteral("1 to 30 categories '#' are needed");
    // The key is read as a sequence: a '#' line sets the current category and the '&' lines after
    // it belong to that category. 0 means that none has been set yet.
    int category = 0;
    int entries = 0;
    QSet<QString> seen;
    for (const QString& line : recordLines(r.answear)) {
        if (line.contains(QLatin1Char('#'))) {
            // The size test must hold before line.at(1) is read below. Just that one character
            // decides the category.
            if (line.contains(QLatin1Char('&')) || !line.startsWith(QLatin1Char('#')) ||
                line.size() < 2)
                return QStringLiteral("the category line '%1' must be '#letter'").arg(line);
            category = letterNumber(line.at(1));
            if (category < 1 || category > categories)
                return QStringLiteral("'%1' names no category").arg(line);
        } else if (line.contains(QLatin1Char('&'))) {
            if (category == 0)
                return QStringLiteral("the key entry '%1' comes before any category").arg(line);
            bool ok = false;
            const auto [fragment, n] =
                splitOccurrence(line.mid(line.indexOf(QLatin1Char('&')) + 1), true, &ok);
            if (!ok) return QStringLiteral("the key entry '%1' needs '*' and a number").arg(line);
            if (QString p = occurrenceProblem(fragment, n, panel, static_cast<int>(amp));
                !p.isEmpty())
                return p;
            const QString id = QStringLiteral("%1*%2").arg(fragment.toLower()).arg(n);
            // The set is kept across categories, so the same occurrence cannot be filed under two
            // of them.
            if (seen.contains(id)) return QStringLiteral("the key lists '%1' twice").arg(id);
            seen.insert(id);
            ++entries;
        }
    }
    if (entries < 1 || entries > 30) return QStringLiteral("1 to 30 key entries '&' are needed");
    return {};
}

QString tickListProblem(const ExerciseFields& r) {
    // Each statement ends with one '#', so their number fixes how many rounds the loop below must
    // succeed.
    const int count = static_cast<int>(r.vars.count(QLatin1Char('#')));
    if (count < 1 || count > 30) return QStringLiteral("1 to 30 statements 'N)text#' are needed");
    static const QRegularExpression statement(QStringLiteral("^\\s*(\\d+)\\)([^#]*)#"));
    // Each round matches at the start of `rest` and cuts off what it matched. For "1)aa#2)bb#" the
    // count is 2, round 1 leaves "2)bb#" and round 2 leaves nothing.
    QString rest = r.vars;
    for (int k = 1; k <= count; ++k) {
        const auto m = statement.match(rest);
        // The number must equal the round, so statements run 1, 2, 3 in the order they are
        // written.
        if (!m.hasMatch() || m.captured(1).toInt() != k || m.captured(2).trimmed().isEmpty())
            return QStringLiteral("statement %1 is not written 'N)text#'").arg(k);
        rest = rest.mid(m.capturedEnd());
    }
    if (!rest.trimmed().isEmpty()) return QStringLiteral("text after the last '#' is not shown");
    static const QRegularExpression keyForm(QStringLiteral("^\\d+(,\\d+)*$"));
    if (!keyForm.match(r.answear).hasMatch())
        return QStringLiteral("the key must be numbers joined by ',' without blanks");
    int last = 0;
    for (const QString& n : r.answear.split(QLatin1Char(','))) {
        // With last starting at 0, this refuses 0, repeats and descending numbers in one
        // comparison. For three statements "1,3" passes and "3,1" fails at its second number.
        if (n.toInt() <= last || n.toInt() > count)
            return QStringLiteral("the key numbers must be statements in ascending order");
        last = n.toInt();
    }
    return {};
}

// The key lists pairs over two lines, the first with '#' and the second without. The loop
// therefore takes two lines per pair and allows blank lines between pairs.
QString pairsProblem(const ExerciseFields& r) {
    if (QString p = appendedTextProblem(r); !p.isEmpty()) return p;
    const QStringList lines = recordLines(r.answear);
    QSet<QString> seen;
    int pairs = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        // The bound is tested before lines[i + 1] is read, so a '#' line at the very end is
        // reported as an incomplete pair.
        if (!lines[i].startsWith(QLatin1Char('#')) || i + 1 >= lines.size() ||
            lines[i + 1].contains(QLatin1Char('#'))) {
            return QStringLiteral("the key pair at '%1' is not '#first' and a second line")
                .arg(lines[i]);
        }
        const QString first = lines[i].mid(1);
        const QString second = lines[i + 1];
        for (const QString& member : {first, second}) {
            if (QString p = fragmentProblem(member); !p.isEmpty()) return p;
            // pairs are compared without regard to case
            if (freeOccurrences(member.toLower(), r.vars.toLower()).isEmpty())
                return QStringLiteral("'%1' does not occur in the text").arg(member);
        }
        const QString id = QStringList{first.toLower(), second.toLower()}.join('|');
        // Pairs have no direction: "a" with "b" and "b" with "a" are the same pair, so both
        // spellings of the identity are looked up.
        const QString turned = QStringList{second.toLower(), first.toLower()}.join('|');
        if (seen.contains(id) || seen.contains(turned))
            return QStringLiteral("the pair '%1' is given twice").arg(id);
        seen.insert(id);
        ++pairs;
        // Steps over the second line of the pair, which would otherwise be read as the start of
        // the next one and refused for lacking '#'.
        ++i;
    }
    if (pairs < 1) return QStringLiteral("the key has no pair");
    return {};
}

QString punctuationProblem(const ExerciseFields& r) {
    if (r.task.contains(QLatin1Char('&')))
        return QStringLiteral("the instruction of a punctuation text shows '&' as it stands");
    static const QString allowed = QStringLiteral("()-,.?!\": \r\n");
    // The text and the key obey the same character rules. These matter for the comparison below,
    // where a character that is neither word nor mark makes punctuationErrors give up with -1.
    for (const QString& text : {r.vars, r.answear}) {
        for (QChar c : text) {
            if (!isWordChar(c) && !allowed.contains(c))
                return QStringLiteral("'%1' is neither a word character nor a mark").arg(c);
        }
        for (int i = 0; i < text.size(); ++i) {
            // The edge tests come before text[i - 1] and text[i + 1] are read. A hyphen at either
            // end of the text, or beside a blank, a bracket or a mark, is refused.
            if (text[i] == QLatin1Char('-') &&
                (i == 0 || i + 1 == text.size() || !isWordChar(text[i - 1]) ||
                 !isWordChar(text[i + 1])))
                return QStringLiteral("a '-' must join two letters");
        }
    }
    const int errors = punctuationErrors(r.vars, r.answear);
    // A negative result must be handled before the count is used: it says that the texts could not
    // be aligned, not how many marks are wrong.
    if (errors < 0) return QStringLiteral("the words of the text and the key differ");
    if (errors == 0) return QStringLiteral("the text already has the key's marks");
    if (r.score < 1) return QStringLiteral("Score must be at least 1");
    return {};
}

// The features are checked as groups opened by '#' with '&' lines below them, and the key lines
// then refer to features by number.
QString featuresProblem(const ExerciseFields& r) {
    int places = 0;
    if (QString p = placesProblem(r.task, 15, &places); !p.isEmpty()) return p;
    const QStringList lines = recordLines(r.vars);
    if (QString p = markedLineProblem(lines, QStringLiteral("#&")); !p.isEmpty()) return p;
    int groups = 0;
    int features = 0;
    int inGroup = 0;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#'))) {
            // A group is checked when the next one opens. The last group has no successor, so
            // inGroup is tested once more after the loop.
            if (groups > 0 && inGroup == 0) return QStringLiteral("a group has no feature");
            ++groups;
            inGroup = 0;
        } else if (line.startsWith(QLatin1Char('&'))) {
            if (groups == 0)
                return QStringLiteral("the feature '%1' comes before any group").arg(line);
            // The running total goes on across groups and is the upper bound for the numbers in
            // the key; inGroup restarts with each '#'.
            ++features;
            ++inGroup;
        }
    }
    if (groups < 1 || groups > 9 || features < 1 || features > 25 || inGroup == 0)
        return QStringLiteral("1 to 9 groups with 1 to 25 features are needed");
    QStringList keys = recordLines(r.answear);
    keys.removeAll(QString());
    if (keys.size() != places)
        return QStringLiteral("%1 key lines for %2 places").arg(keys.size()).arg(places);
    static const QRegularExpression number(QStringLiteral("\\d+"));
    for (const QString& key : keys) {
        if (!key.endsWith(QLatin1Char(';')) || key.count(QLatin1Char(';')) != 1)
            return QStringLiteral("key line '%1' must end with one ';'").arg(key);
        // Every run of digits in the key line is taken as a feature number, whatever separates the
        // runs. A number too large for int becomes 0 and is refused.
        for (auto it = number.globalMatch(key); it.hasNext();) {
            const int n = it.next().captured().toInt();
            if (n < 1 || n > features)
                return QStringLiteral("key line '%1' names no feature %2").arg(key).arg(n);
        }
    }
    return {};
}

bool isDictationMark(QChar c) {
    return QStringLiteral("!\",-.:;?").contains(c);
}

// Removes marks from both ends and leaves those inside: "-" stays in a hyphenated word. A word
// made of marks alone becomes empty. The star is no mark, so a gap at the edge of a word is kept.
QString edgesStripped(QString word) {
    while (!word.isEmpty() && isDictationMark(word.front()))
        word.remove(0, 1);
    while (!word.isEmpty() && isDictationMark(word.back()))
        word.chop(1);
    return word;
}

QStringList spaceWords(const QString& text) {
    QString flat = text;
    flat.replace(kCrLf, QStringLiteral(" "));
    // Empty parts are skipped, so repeated blanks and empty lines do not change the word count.
    return flat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Compares the texts by position, blanks and line breaks included: a gap must face a letter and
// any other character its equal. "к*т" fits "кот" but not "кот,".
QString letterGapsProblem(const QString& star, const QString& answer) {
    const int gaps = static_cast<int>(star.count(QLatin1Char('*')));
    if (gaps < 1 || gaps > 50) return QStringLiteral("the starting text needs 1 to 50 gaps '*'");
    if (star.size() != answer.size())
        return QStringLiteral("each '*' must stand for one letter of the answer");
    for (int i = 0; i < star.size(); ++i) {
        const bool gap = star[i] == QLatin1Char('*');
        if ((gap && !isCourseLetter(answer[i])) || (!gap && star[i] != answer[i]))
            return QStringLiteral("the answer differs from the starting text at %1").arg(i + 1);
    }
    return {};
}

// Lets the two texts differ in marks at the edges of words and in nothing else. Words are paired
// by index, so a dash between blanks is a word of its own with an empty core and must exist in
// both texts.
QString punctuatedProblem(const QString& star, const QString& answer) {
    const QStringList s = spaceWords(star);
    const QStringList a = spaceWords(answer);
    if (s.size() != a.size())
        return QStringLiteral("the starting text and the answer have different numbers of words");
    bool differs = false;
    for (int i = 0; i < s.size(); ++i) {
        if (edgesStripped(s[i]) != edgesStripped(a[i]))
            return QStringLiteral("word %1 differs beyond its marks").arg(i + 1);
        // The cores are equal at this point, so a difference between the full words can come from
        // their marks alone.
        differs = differs || s[i] != a[i];
    }
    if (!differs) return QStringLiteral("the starting text already has the answer's marks");
    return {};
}

// One word of a starting text against the answer's word, edge marks
// removed: equal, except that a "*" stands for one letter.
bool gapsFit(const QString& starWord, const QString& answerWord) {
    if (starWord.size() != answerWord.size()) return false;
    for (int i = 0; i < starWord.size(); ++i) {
        const bool gap = starWord[i] == QLatin1Char('*');
        if ((gap && !isCourseLetter(answerWord[i])) || (!gap && starWord[i] != answerWord[i]))
            return false;
    }
    return true;
}

// The starting word with its gaps filled from the answer's word, its own
// edge marks kept.
QString gapsFilled(const QString& starWord, const QString& answerCore) {
    const QString core = edgesStripped(starWord);
    // A word of marks has no gap to fill. The return also protects the loop below, which relies on
    // finding a character that is not a mark before the word ends.
    if (core.isEmpty()) return starWord;
    qsizetype lead = 0;
    while (isDictationMark(starWord[lead]))
        ++lead;
    // Joins the leading marks, the answer's core and the trailing marks. "\"к*т" with the core
    // "кот" becomes "\"кот". This depends on gapsFit having confirmed that both cores have the
    // same length.
    return starWord.left(lead) + answerCore + starWord.mid(lead + core.size());
}

// Kinds 10 to 12: letter gaps and missing marks in one text. The checks pair
// the words at blanks, so the pupil must get from the starting text to the
// answer by filling gaps and adding marks only.
QString gappedPunctuatedProblem(const QString& star, const QString& answer) {
    // Gaps are required here, and further down at least one mark must differ as well, so a text
    // with just one of the two tasks is refused.
    const int gaps = static_cast<int>(star.count(QLatin1Char('*')));
    if (gaps < 1 || gaps > 50) return QStringLiteral("the starting text needs 1 to 50 gaps '*'");
    if (answer.contains(QLatin1Char('*'))) return QStringLiteral("the answer holds a '*'");
    const QStringList s = spaceWords(star);
    const QStringList a = spaceWords(answer);
    if (s.size() != a.size())
        return QStringLiteral("the starting text and the answer have different numbers of words");
    bool marksDiffer = false;
    for (int i = 0; i < s.size(); ++i) {
        const QString answerCore = edgesStripped(a[i]);
        if (!gapsFit(edgesStripped(s[i]), answerCore))
            return QStringLiteral("word %1 differs beyond its gaps and marks").arg(i + 1);
        // The gaps are filled before comparing, so that a gap alone does not pass for a missing
        // mark. "к*т" against "кот" shows no difference, while against "кот," the filled "кот"
        // lacks the comma.
        marksDiffer = marksDiffer || gapsFilled(s[i], answerCore) != a[i];
    }
    if (!marksDiffer) return QStringLiteral("the starting text already has the answer's marks");
    return {};
}

// Kinds 8 and 12: a selection marks the sentence that runs from the "." behind
// its number to the next "."; the number is read back to a blank or the start
// of the text, and a span of 9 characters or less, or one with three blanks
// in a row, marks nothing.
QString numberedSentencesProblem(const QString& text) {
    qsizetype at = 0;
    int k = 0;
    for (;;) {
        // Skips any white space, but the test below still wants a plain blank right before the
        // number. A sentence that starts straight after a line break is therefore refused.
        while (at < text.size() && text[at].isSpace())
            ++at;
        if (at >= text.size()) break;
        // k rises by one per sentence, so the numbers must run without a gap from 1. Any text left
        // behind a closing "." must begin with the next number, which is how a stray "." inside a
        // sentence shows up.
        const QString head = QStringLiteral("%1.").arg(++k);
        if (!text.mid(at).startsWith(head) || (at > 0 && text[at - 1] != QLatin1Char(' ')))
            return QStringLiteral("sentence %1 must begin with '%2' after a blank")
                .arg(k)
                .arg(head);
        // Index of the "." behind the number, not of the first letter; the length test below
        // measures from here.
        const qsizetype start = at + head.size() - 1;
        const qsizetype end = text.indexOf(QLatin1Char('.'), start + 1);
        if (end < 0) return QStringLiteral("sentence %1 does not end with '.'").arg(k);
        const QString span = text.mid(start + 1, end - start - 1);
        if (span.contains(QLatin1Char('!')) || span.contains(QLatin1Char('?')))
            return QStringLiteral("sentence %1 must end with '.', not '!' or '?'").arg(k);
        // In "1. Abcdefgh." the dots are at 1 and 11, a distance of 10, which passes. With one
        // letter fewer the distance is 9 and the sentence is refused.
        if (end - start <= 9) return QStringLiteral("sentence %1 is too short to be marked").arg(k);
        if (span.contains(QStringLiteral("   ")))
            return QStringLiteral("sentence %1 holds three blanks in a row").arg(k);
        at = end + 1;
    }
    if (k == 0) return QStringLiteral("the sentences must be numbered '1. ', '2. ' ...");
    return {};
}

// Items of answer2, each ended by "," or ".".
QString markedItemsProblem(const QString& answer2, const QString& answer, bool sentences) {
    if (answer2.isEmpty() || (!answer2.endsWith(QLatin1Char(',')) && !answer2.endsWith('.')))
        return QStringLiteral("the marked items must each end with ',' or '.'");
    static const QRegularExpression sentenceNumber(QStringLiteral("(?:^|\\s)(\\d+)\\."));
    int sentenceCount = 0;
    // Advancing the iterator in the loop header just counts the matches. The result is the highest
    // sentence number an item may name.
    for (auto it = sentenceNumber.globalMatch(answer); it.hasNext(); it.next())
        ++sentenceCount;
    // The last terminator is cut off so that it leaves no empty item behind. "1,3." becomes the
    // items "1" and "3"; two terminators in a row still give an empty item, which is refused
    // below.
    const QStringList items = answer2.chopped(1).split(QRegularExpression(QStringLiteral("[,.]")));
    if (sentences && items.size() > 20) return QStringLiteral("at most 20 sentences can be marked");
    for (const QString& item : items) {
        if (item.isEmpty()) return QStringLiteral("an empty marked item");
        if (sentences) {
            if (item.toInt() < 1 || item.toInt() > sentenceCount)
                return QStringLiteral("sentence %1 is not numbered in the text").arg(item);
        } else if (freeOccurrences(item, answer).isEmpty()) {
            // Words must occur in the answer with the same case and not as part of a longer word.
            return QStringLiteral("the marked word '%1' is not in the text").arg(item);
        }
    }
    return {};
}

}  // namespace

// Accepts the Cyrillic range from А to я, which leaves out Ё and ё, so these are added by hand, as
// are Ү, Һ and Ө in both cases.
bool isCourseLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451 || u == 0x04AE ||
           u == 0x04AF || u == 0x04BA || u == 0x04BB || u == 0x04E8 || u == 0x04E9;
}

// Decides where words end throughout the checks. Hyphens, quotes and Latin letters are not word
// characters, so a match beside one of them counts as free.
bool isWordChar(QChar c) {
    return isCourseLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Finds the token where no word character touches it on either side. For "кот" in "кот, котик" it
// returns {0}: the match at 5 is followed by a letter. Matching is case-sensitive, and the
// positions come in ascending order.
QList<int> freeOccurrences(const QString& token, const QString& text) {
    QList<int> found;
    // An empty token would match at every position of the text.
    if (token.isEmpty()) return found;
    for (qsizetype at = text.indexOf(token); at >= 0; at = text.indexOf(token, at + 1)) {
        const qsizetype end = at + token.size();
        const bool freeBefore = at == 0 || !isWordChar(text[at - 1]);
        const bool freeAfter = end >= text.size() || !isWordChar(text[end]);
        if (freeBefore && freeAfter) found.append(static_cast<int>(at));
    }
    return found;
}

QString panelText(const QString& task) {
    QString text = task;
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    // One '&' at most is taken out, so later ones stay in the text and keep counting in positions.
    if (amp >= 0) text.remove(amp, 1);
    return text;
}

QStringList recordLines(const QString& text) {
    // A closing line break yields a last empty line, and an empty text yields one empty line, so
    // callers can rely on at least one element.
    return text.split(kCrLf);
}

// Collects the texts between '|' and "*N" for N = 1, 2, 3 until a number is missing, taking both
// markers out of a working copy as it goes. The result at index i belongs to place i + 1.
QStringList markedPlaces(const QString& task) {
    QStringList places;
    QString text = task;
    for (int n = 1;; ++n) {
        const QString mark = QStringLiteral("*%1").arg(n);
        const qsizetype at = text.indexOf(mark);
        if (at < 0) break;
        // Just the star goes; the digit stays. In "|dog*1" the star is at 4 and the bar at 0, so
        // the place is the 3 characters "dog" and the copy becomes "dog1".
        text.remove(at, 1);
        const qsizetype bar = text.lastIndexOf(QLatin1Char('|'), at);
        if (bar < 0) {
            // An empty entry keeps the list in step with the numbers and lets placesProblem report
            // the place.
            places.append(QString());
            continue;
        }
        places.append(text.mid(bar + 1, at - bar - 1));
        // Removing the used bar keeps a later number from claiming it again.
        text.remove(bar, 1);
    }
    return places;
}

namespace {

// Brackets and hyphens count as part of a word here, which isWordChar does not allow. A '-' is
// also a group mark: which one it becomes depends on whether it is reached while reading a word or
// after a blank.
bool isPunctWordChar(QChar c) {
    return isWordChar(c) || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('-');
}

bool isGroupMark(QChar c) {
    return QStringLiteral(",.?!\" :-").contains(c) || c == QChar(0x201D);
}

QString normalised(QString text) {
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    static const QRegularExpression beforeMark(QStringLiteral(" (?=[,;!:?.])"));
    // Runs of blanks are reduced first, because the next pattern removes a single blank. "word  ,"
    // becomes "word ," and then "word,"; in the other order one blank would remain.
    text.replace(spaces, QStringLiteral(" "));
    text.remove(beforeMark);
    return text;
}

// Sets a dash that touches a word on one side apart with a blank, so that punctuationErrors reads
// it as a mark and not as the end of a word. A hyphen between two word characters, or a dash
// between blanks, is left as it is.
QString dashesSpaced(QString text) {
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('-')) continue;
        const bool left = i > 0 && isWordChar(text[i - 1]);
        const bool right = i + 1 < text.size() && isWordChar(text[i + 1]);
        if (left && !right) {
            text.insert(i, QLatin1Char(' '));
            // The inserted blank pushed the dash one place on; this steps onto it so that the loop
            // goes on behind it.
            ++i;
        } else if (right && !left) {
            text.insert(i + 1, QLatin1Char(' '));
        }
    }
    return text;
}

// Takes one "\r\n" off the front, or a single '\r' or '\n'. Further breaks are left for the next
// call.
void dropLineBreak(QString& text) {
    if (text.startsWith(QLatin1Char('\r')) || text.startsWith(QLatin1Char('\n'))) {
        text.remove(0, 1);
        if (text.startsWith(QLatin1Char('\n'))) text.remove(0, 1);
    }
}

// Cuts the longest leading run that passes the test off `text` and returns it. The argument is
// consumed, which is how punctuationErrors moves forward; the result may be empty.
QString takeWhile(QString& text, bool (*test)(QChar)) {
    int n = 0;
    while (n < text.size() && test(text[n]))
        ++n;
    const QString taken = text.left(n);
    text.remove(0, n);
    return taken;
}

}  // namespace

// Walks both texts in step, reading one word and then the marks behind it from each. It returns
// the weighted number of mark errors, or -1 when the words do not line up or a character cannot be
// read.
int punctuationErrors(const QString& pupil, const QString& key) {
    QString p = dashesSpaced(normalised(pupil));
    QString a = normalised(key);
    int errors = 0;
    QString lastWord;
    while (!p.isEmpty() && !a.isEmpty()) {
        const qsizetype before = p.size() + a.size();
        dropLineBreak(p);
        dropLineBreak(a);
        while (p.startsWith(QLatin1Char(' ')))
            p.remove(0, 1);
        while (a.startsWith(QLatin1Char(' ')))
            a.remove(0, 1);
        dropLineBreak(p);
        dropLineBreak(a);
        const QString pw = takeWhile(p, isPunctWordChar);
        // The last pupil word is kept when this round finds none, so a key word is compared with
        // the most recent word the pupil wrote.
        if (!pw.isEmpty()) lastWord = pw;
        const QString aw = takeWhile(a, isPunctWordChar);
        if (!aw.isEmpty() && aw.toLower() != lastWord.toLower()) return -1;
        // Blanks are dropped from the run, so the spacing between marks does not count as an
        // error, and at most 10 marks are compared.
        QString am = takeWhile(a, isGroupMark).remove(QLatin1Char(' ')).left(10);
        QString pm = takeWhile(p, isGroupMark).remove(QLatin1Char(' ')).left(10);
        if (am != pm) {
            const qsizetype shorter = std::min(am.size(), pm.size());
            int agree = 0;
            int differ = 0;
            for (int i = 0; i < shorter; ++i)
                (am[i] == pm[i] ? agree : differ)++;
            // Adds differing positions and the longer length, less the agreeing positions. A
            // missing "," costs 0 + 1 - 0 = 1, "," in place of "." costs 1 + 1 - 0 = 2, and ","
            // against ",\"" costs 0 + 2 - 1 = 1. It cannot go negative, since agreements never
            // exceed the longer length.
            errors += differ + static_cast<int>(std::max(am.size(), pm.size())) - agree;
        }
        dropLineBreak(p);
        dropLineBreak(a);
        // A round that removes nothing would repeat forever. A ";" does this: it is in neither
        // character set.
        if (p.size() + a.size() == before) return -1;  // a character that is neither word nor mark
    }
    return errors;
}

// Suggests a score from the record's own fields. Types that fall to the default get 0, and their
// checks do not read the score.
int defaultScore(const ExerciseFields& r) {
    switch (r.type) {
        case 2: {
            // Matches a whole word around its gap, so a word with two letter gaps counts once. The
            // result therefore never exceeds the gap count that gapsProblem allows as the maximum.
            static const QRegularExpression gapped(
                QStringLiteral("[\\w*-]*(?:\\*|\\.\\.\\.)[\\w*-]*"),
                QRegularExpression::UseUnicodePropertiesOption);
            int words = 0;
            for (auto it = gapped.globalMatch(r.vars); it.hasNext(); it.next())
                ++words;
            return words;
        }
        case 3: {
            const QStringList lines = recordLines(r.vars);
            // Rows times columns, the highest score that tableProblem accepts.
            return static_cast<int>(captionsAfter(lines, QLatin1Char('#')).size() *
                                    captionsAfter(lines, QLatin1Char('&')).size());
        }
        case 15:
            // Turns the -1 for texts that do not line up into 0, so that no negative score comes
            // out.
            return std::max(0, punctuationErrors(r.vars, r.answear));
        default:
            return 0;
    }
}

// Rejects an empty Task for every type before choosing the check. A type without a case here is
// reported as a problem, so a new type needs its own case.
QString exerciseProblem(const ExerciseFields& record) {
    if (record.task.trimmed().isEmpty()) return QStringLiteral("Task is empty");
    switch (record.type) {
        case 2:
            return gapsProblem(record);
        case 3:
            return tableProblem(record);
        case 4:
            return matchingProblem(record);
        case 5:
            return choiceProblem(record);
        case 6:
            return selectionProblem(record);
        case 8:
            return classifiedProblem(record);
        case 9:
            return tickListProblem(record);
        case 12:
            return pairsProblem(record);
        case 15:
            return punctuationProblem(record);
        case 16:
            return featuresProblem(record);
        default:
            return QStringLiteral("exType %1 has no exercise class").arg(record.type);
    }
}

QString dictationProblem(const DictationFields& r) {
    if (r.answer.trimmed().isEmpty()) return QStringLiteral("the answer is empty");
    static const QList<int> marking = {4, 8, 9, 11, 12};
    // Marked items are refused for kinds that do not use them. The kinds in this list need them:
    // markedItemsProblem reports an empty answer2.
    if (!r.answer2.isEmpty() && !marking.contains(r.kind))
        return QStringLiteral("dictation kind %1 checks no marked items").arg(r.kind);
    switch (r.kind) {
        case 1:
            return r.star.isEmpty() ? QString()
                                    : QStringLiteral("free writing starts from an empty text");
        case 2:
            if (!r.star.isEmpty()) return QStringLiteral("free writing starts from an empty text");
            // The check pairs clauses ended by these marks; words after the
            // last one would count into the length but never be checked.
            if (!QStringLiteral("!,.?").contains(r.answer.trimmed().back()))
                return QStringLiteral("the answer must end with '!', ',', '.' or '?'");
            return {};
        case 3:
        case 5:
            return letterGapsProblem(r.star, r.answer);
        case 4:
            // The text is checked before the marked items, since these are looked up in the
            // answer.
            if (QString p = letterGapsProblem(r.star, r.answer); !p.isEmpty()) return p;
            return markedItemsProblem(r.answer2, r.answer, false);
        case 6:
            // The text is read-only: the word check compares it with the answer.
            return r.star == r.answer
                       ? QString()
                       : QStringLiteral(
                             "the pupil cannot change the text: star must be the answer");
        case 7:
            return punctuatedProblem(r.star, r.answer);
        case 8:
        case 9:
            if (QString p = punctuatedProblem(r.star, r.answer); !p.isEmpty()) return p;
            if (r.kind == 8) {
                // The numbering is checked in the starting text, where the pupil selects; the
                // marked items are then checked against the numbers in the answer. Kind 9 skips
                // this because its items are words.
                if (QString p = numberedSentencesProblem(r.star); !p.isEmpty()) return p;
            }
            return markedItemsProblem(r.answer2, r.answer, r.kind == 8);
        case 10:
            return gappedPunctuatedProblem(r.star, r.answer);
        case 11:
        case 12:
            if (QString p = gappedPunctuatedProblem(r.star, r.answer); !p.isEmpty()) return p;
            if (r.kind == 12) {
                if (QString p = numberedSentencesProblem(r.star); !p.isEmpty()) return p;
            }
            // The last argument makes kind 12 read its items as sentence numbers and kind 11 as
            // words.
            return markedItemsProblem(r.answer2, r.answer, r.kind == 12);
        default:
            return QStringLiteral("dictation kind %1 is not one of 1 to 12").arg(r.kind);
    }
}

}  // namespace tavolin::contentbuild
