/*
 * Collects the pupil's fragments into pairs and checks the finished list against the key. add
 * works as a two-step switch: one fragment opens a pair and the next closes it, so only the last
 * pair in the list can be unfinished. grade does not touch the stored list; it takes the pairs and
 * the key text as arguments and compares them in both directions, first the pupil's pairs against
 * the key, then the key's against the pupil's.
 */
#include "exercises/pairs/pairselection.h"

#include <QStringList>

#include "exercises/comparison.h"
#include "exercises/grading.h"
#include "exercises/instructionpanel.h"

namespace tavolin {

namespace {

// The order of the members does not matter. Words are compared with SameWord here, while add looks
// for duplicates by exact string equality.
bool matches(const WordPair& a, const WordPair& b) {
    return (SameWord(a.first, b.first) && SameWord(a.second, b.second)) ||
           (SameWord(a.first, b.second) && SameWord(a.second, b.first));
}

bool matchesAny(const WordPair& pair, const QList<WordPair>& others) {
    for (const WordPair& other : others)
        if (matches(pair, other)) return true;
    return false;
}

void addLine(PaneText& pane, const QString& text, RunStyle style = RunStyle::Normal) {
    // The break goes before each line but the first, so the pane does not end in an empty line,
    // and it is appended without the line's style.
    if (!pane.runs().isEmpty()) pane.append(QStringLiteral("\n"));
    pane.append(text, style);
}

}  // namespace

PairSelection::Added PairSelection::add(const QString& fragment) {
    if (pairs_.isEmpty() || pairs_.last().complete) {
        // The limit is checked only when a pair is opened, so the 30th pair can still be
        // completed.
        if (count() >= kCapacity) return Added::Full;
        pairs_.append(WordPair{fragment, QString(), false});
        return Added::Started;
    }
    WordPair& last = pairs_.last();
    // The loop stops short of the unfinished pair itself. If "кот - дом" stands and the pupil adds
    // "дом" and then "кот", the open pair is removed and one pair remains.
    for (qsizetype i = 0; i + 1 < pairs_.size(); ++i) {
        const WordPair& earlier = pairs_[i];
        if ((earlier.first == last.first && earlier.second == fragment) ||
            (earlier.first == fragment && earlier.second == last.first)) {
            pairs_.removeLast();
            return Added::Duplicate;
        }
    }
    last.second = fragment;
    last.complete = true;
    return Added::Completed;
}

void PairSelection::remove(int index) {
    if (index >= 0 && index < count()) pairs_.removeAt(index);
}

QList<WordPair> PairSelection::keyPairs(const QString& answear) {
    QList<WordPair> pairs;
    const QStringList lines = editorText(answear).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(QLatin1Char('#'))) continue;
        // A mark on the last line gives a pair with an empty second member.
        const QString second = i + 1 < lines.size() ? lines[i + 1] : QString();
        pairs.append(WordPair{lines[i].mid(1), second, true});
        // The second member's line is skipped, so a "#" in it does not start another pair.
        ++i;
    }
    return pairs;
}

QString PairSelection::pairLine(const WordPair& pair) {
    return pair.first + QStringLiteral(" - ") + pair.second;
}

PairSelection::Result PairSelection::grade(const QList<WordPair>& pairs, const QString& answear) {
    Result result;
    const QList<WordPair> key = keyPairs(answear);
    AllOrNothingGrade verdict;
    // A copy is checked, so the "?" put into an unfinished pair does not reach the caller's list.
    QList<WordPair> checked = pairs;
    for (WordPair& pair : checked) {
        if (!pair.complete) pair.second = QStringLiteral("?");
        const bool right = pair.complete && matchesAny(pair, key);
        if (!right) verdict.difference();
        addLine(result.pupil, pairLine(pair), right ? RunStyle::Normal : RunStyle::StruckOut);
    }
    for (const WordPair& keyPair : key) {
        // A key pair nobody matched is a difference of its own: an unfinished "кот" against the
        // key "кот - дом" gives "кот - ?" struck out and "кот - дом" as missing.
        if (!matchesAny(keyPair, checked)) {
            verdict.difference();
            addLine(result.pupil, pairLine(keyPair), RunStyle::Missing);
        }
        addLine(result.key, pairLine(keyPair));
    }
    result.grade = verdict.grade();
    return result;
}

}  // namespace tavolin
