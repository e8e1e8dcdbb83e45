/*
 * Turns a mouse selection into a numbered fragment, keeps the list of them and grades it. select
 * runs snap, which settles the fragment and its start, and then occurrence, which needs both to
 * tell equal fragments apart. grade works on "fragment*n" strings: each selection uses up the key
 * entry it matches, and the entries left over are the missed ones.
 */
#include "exercises/selection/selectiontext.h"

#include "exercises/comparison.h"
#include "exercises/grading.h"
#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

// "big house*2" gives "big house", so the occurrence number stays out of the panes; an entry
// without a star is returned whole.
QString untilStar(const QString& entry) {
    const qsizetype star = entry.indexOf(QLatin1Char('*'));
    return star < 0 ? entry : entry.left(star);
}

QString line(const QString& text, bool first) {
    return (first ? QString() : QStringLiteral("\n")) + QStringLiteral("-- ") + text;
}

}  // namespace

bool isSelectionWordChar(QChar c) {
    return isCourseWordChar(c) || c == QLatin1Char('-') || c == QChar(0x201C) || c == QChar(0x201D);
}

std::optional<WordInf> SelectionText::snap(const QString& text, int first, int last) {
    const int size = int(text.size());
    if (size == 0) return std::nullopt;
    // Clamping keeps both ends inside the text, so a position of -1 becomes 0.
    int s = std::clamp(first, 0, size - 1);
    int e = std::clamp(last, 0, size - 1);
    // The start first moves right off any separators, then left to the beginning of its word. In
    // "the big house" a selection from 3 to 5 starts on the space, moves to 4 and stays there.
    while (s < size - 1 && !isSelectionWordChar(text[s]))
        ++s;
    while (s > 0 && isSelectionWordChar(text[s - 1]))
        --s;
    // The end does the reverse, left off separators and then right to the end of the word: in the
    // same example it goes from 5 to 6, which gives "big".
    while (e > 0 && !isSelectionWordChar(text[e]))
        --e;
    while (e < size - 1 && isSelectionWordChar(text[e + 1]))
        ++e;
    // Drops one-character words and selections of separators alone, where the ends pass each
    // other: selecting just the space at 3 gives a start of 4 and an end of 2.
    if (e <= s) return std::nullopt;
    QString fragment = text.mid(s, e - s + 1);
    fragment.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (fragment.trimmed().isEmpty()) return std::nullopt;
    return WordInf{fragment, s, 0};
}

int SelectionText::occurrence(const QString& text, const QString& fragment, int start) {
    int number = 0;
    qsizetype from = 0;
    while (true) {
        // FindToken counts from 1 within the part searched, with 0 for not found, hence the - 1
        // when the position in the whole text is worked out.
        const int at = FindToken(fragment, text.mid(from), TokenSet::WordChars);
        if (at == 0) return 0;
        const qsizetype position = from + at - 1;
        // The search goes on in a copy of the rest of the text, whose start
        // counts as free; the character before it in the whole text decides.
        const bool free = position == 0 || !isCourseWordChar(text[position - 1]);
        if (free) ++number;
        // A hit at the start itself still gives 0 when it is glued to a letter or digit before it.
        if (position == start) return free ? number : 0;
        if (position > start) return 0;
        // Going on one character after the hit, not after its end, also finds overlapping
        // occurrences. For "cat" in "cat and cat" with start 8, the hit at 0 counts as 1 and the
        // one at 8 as 2.
        from = position + 1;
    }
}

std::optional<WordInf> SelectionText::select(const QString& text, int first, int last) {
    std::optional<WordInf> selection = snap(text, first, last);
    if (!selection) return std::nullopt;
    // A fragment across a line break holds a space where the text holds the
    // break, so it is not found and cannot be selected.
    selection->occurrence = occurrence(text, selection->text, selection->start);
    if (selection->occurrence == 0) return std::nullopt;
    return selection;
}

SelectionText::Added SelectionText::add(const WordInf& selection) {
    // Text, start and occurrence are all compared, so the same word elsewhere is a new selection.
    // Testing this before the capacity means that repeating an entry of a full list gives
    // Duplicate, not Full.
    if (selections_.contains(selection)) return Added::Duplicate;
    if (count() >= kCapacity) return Added::Full;
    selections_.append(selection);
    return Added::Added;
}

void SelectionText::remove(int index) {
    if (index >= 0 && index < count()) selections_.removeAt(index);
}

void SelectionText::clear() {
    selections_.clear();
}

QStringList SelectionText::keyEntries(const QString& answear) {
    QStringList entries;
    for (const QString& keyLine : editorText(answear).split(QLatin1Char('\n'))) {
        const qsizetype mark = keyLine.indexOf(QLatin1Char('#'));
        if (mark >= 0) entries.append(keyLine.mid(mark + 1));
    }
    return entries;
}

SelectionText::Result SelectionText::grade(const QList<WordInf>& selections,
                                           const QString& answear) {
    Result result;
    QStringList entries = keyEntries(answear);
    // The key pane is filled before the matching below starts to take entries out, so it shows the
    // whole key.
    for (qsizetype i = 0; i < entries.size(); ++i)
        result.key.append(line(untilStar(entries[i]), i == 0));
    AllOrNothingGrade verdict;
    bool first = true;
    for (const WordInf& selection : selections) {
        result.pupil.append(line(QString(), first));
        first = false;
        const QString chosen =
            selection.text + QLatin1Char('*') + QString::number(selection.occurrence);
        qsizetype match = -1;
        for (qsizetype i = 0; i < entries.size() && match < 0; ++i) {
            // A bare "cat" is compared as "cat*1", so it matches the first occurrence and not the
            // second.
            const QString entry = entries[i].contains(QLatin1Char('*'))
                                      ? entries[i]
                                      : entries[i] + QStringLiteral("*1");
            if (SameWord(entry, chosen)) match = i;
        }
        if (match >= 0) {
            // A used entry is taken out, so one entry cannot satisfy two selections.
            entries.removeAt(match);
            result.pupil.append(selection.text);
        } else {
            verdict.difference();
            result.pupil.append(selection.text, RunStyle::StruckOut);
        }
    }
    // With the key "cat*2" and the first "cat" selected, the pupil's pane shows "cat" twice:
    // struck out above and as missing here.
    for (const QString& missed : entries) {
        verdict.difference();
        result.pupil.append(line(untilStar(missed), first), RunStyle::Missing);
        first = false;
    }
    result.grade = verdict.grade();
    return result;
}

}  // namespace tavolin
