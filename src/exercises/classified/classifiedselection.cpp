/*
 * Reads the captions and the key of an exercise and grades the pupil's selections against that
 * key, one category at a time. The entries from keyEntries are used up as grade goes: a match
 * removes its entry, so whatever is left of a category after its selections is what the pupil
 * missed. Both result panes are written in the same pass, and a selection or entry without a
 * partner is reported to the verdict as a difference.
 */
#include "exercises/classified/classifiedselection.h"

#include "exercises/comparison.h"
#include "exercises/grading.h"
#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

constexpr char16_t kFirstLetter = u'а';
constexpr char16_t kLastLetter = u'я';

// Drops the occurrence number for display: "дом*2" becomes "дом", and an entry without a star is
// returned whole.
QString untilStar(const QString& entry) {
    const qsizetype star = entry.indexOf(QLatin1Char('*'));
    return star < 0 ? entry : entry.left(star);
}

// Appends `text` as a new line of `pane` (the first line has no break).
void addLine(PaneText& pane, bool& empty, const QString& text, RunStyle style = RunStyle::Normal) {
    if (!empty) pane.append(QStringLiteral("\n"));
    pane.append(text, style);
    empty = false;
}

}  // namespace

QStringList ClassifiedSelection::categories(const QString& vars) {
    QStringList captions;
    for (const QString& line : editorText(vars).split(QLatin1Char('\n')))
        if (line.contains(QLatin1Char('#'))) captions.append(line.mid(1));
    return captions;
}

// Counts along the code points, where ё is not between е and ж: 6 gives е and 7 gives ж.
QChar ClassifiedSelection::categoryLetter(int number) {
    return QChar(char16_t(kFirstLetter + number - 1));
}

// The lines "#б" and "&дом*1" give the entry "дом*1" in category 2. Entries before the first "#"
// get category 0.
QList<ClassifiedKey> ClassifiedSelection::keyEntries(const QString& answear) {
    QList<ClassifiedKey> entries;
    int category = 0;
    for (const QString& line : editorText(answear).split(QLatin1Char('\n'))) {
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            // A "#" at the end of a line yields a null character, which fails the range test below
            // and gives category 0.
            const QChar letter = hash + 1 < line.size() ? line[hash + 1] : QChar();
            // A letter outside а..я names no category the check reports.
            category = letter >= QChar(kFirstLetter) && letter <= QChar(kLastLetter)
                           ? letter.unicode() - kFirstLetter + 1
                           : 0;
        }
        // Tested after the "#", so an entry on the heading's own line already belongs to the new
        // category.
        const qsizetype amp = line.indexOf(QLatin1Char('&'));
        if (amp >= 0) entries.append({line.mid(amp + 1), category});
    }
    return entries;
}

ClassifiedSelection::Result ClassifiedSelection::grade(const QList<ClassifiedWord>& selections,
                                                       int categoryCount, const QString& answear) {
    Result result;
    QList<ClassifiedKey> entries = keyEntries(answear);
    AllOrNothingGrade verdict;
    bool pupilEmpty = true;
    bool keyEmpty = true;
    for (int c = 1; c <= categoryCount; ++c) {
        const QString heading = QString(categoryLetter(c)) + QLatin1Char(':');
        addLine(result.pupil, pupilEmpty, heading);
        addLine(result.key, keyEmpty, heading);
        for (const ClassifiedWord& selection : selections) {
            if (selection.category != c) continue;
            // The occurrence is part of the comparison: the second "дом" in the text does not
            // satisfy the entry "дом*1".
            const QString chosen =
                selection.word.text + QLatin1Char('*') + QString::number(selection.word.occurrence);
            qsizetype match = -1;
            for (qsizetype i = 0; i < entries.size() && match < 0; ++i)
                if (entries[i].category == c && SameWord(entries[i].text, chosen)) match = i;
            // The indent is appended apart from the word, so that a wrong word is struck out
            // without its indent.
            addLine(result.pupil, pupilEmpty, QStringLiteral("   "));
            if (match >= 0) {
                result.pupil.append(selection.word.text);
                addLine(result.key, keyEmpty,
                        QStringLiteral("    ") + untilStar(entries[match].text));
                // Removed only after its text was copied to the key pane; an entry can thus
                // satisfy just one selection.
                entries.removeAt(match);
            } else {
                verdict.difference();
                result.pupil.append(selection.word.text, RunStyle::StruckOut);
            }
        }
        // The index moves on only past entries of other categories, because removeAt shifts the
        // next entry into place i.
        for (qsizetype i = 0; i < entries.size();) {
            if (entries[i].category != c) {
                ++i;
                continue;
            }
            verdict.difference();
            const QString missed = QStringLiteral("   ") + untilStar(entries[i].text);
            addLine(result.pupil, pupilEmpty, missed, RunStyle::Missing);
            addLine(result.key, keyEmpty, missed);
            entries.removeAt(i);
        }
    }
    // Without categories (Vars unreadable or empty) nothing could be
    // classified: a key that expects something is not met.
    if (categoryCount == 0 && !entries.isEmpty()) verdict.difference();
    result.grade = verdict.grade();
    return result;
}

}  // namespace tavolin
