/*
 * Grades punctuation by walking the pupil's text and the key side by side, and holds the rules for
 * what the editor may change. Both texts are normalised first, then a Walker for each takes a line
 * break, spaces, a word and a group of marks per round. Words must agree before their groups are
 * compared; the errors of all groups together give the grade. The groups go to the panes with
 * their spaces, but are compared without them. keyPlaces makes the same walk over the key alone.
 */
#include "exercises/punctuation/punctuationtext.h"

#include "exercises/comparison.h"
#include "exercises/exerciserecord.h"
#include "exercises/grading.h"
#include "exercises/instruction.h"

namespace tavolin {

namespace {

constexpr int kMaxMarks = 10;
constexpr QChar kSpace = QLatin1Char(' ');

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isListedMark(QChar c) {
    static const QString marks = QStringLiteral(",.?!\" :-;\u201D");
    return marks.contains(c);
}

bool isWordPart(QChar c) {
    if (isCourseWordChar(c) || c == QLatin1Char('(') || c == QLatin1Char(')') ||
        c == QLatin1Char('-'))
        return true;
    return c.isLetterOrNumber();
}

// A "-" belongs to both sets, so the order of the walk decides: in "кот-пёс" word() takes it
// along, in "кот - пёс" word() stops at the space and group() takes " - ".
bool isMarkPart(QChar c) {
    return isListedMark(c) || (!isWordPart(c) && !isLineBreak(c));
}

// Errors of a group: 2 for every wrong mark where both have one, 1 for every
// mark one of them has beyond the other's.
int markErrors(const QString& pupil, const QString& key) {
    const qsizetype shorter = std::min(pupil.size(), key.size());
    const qsizetype longer = std::max(pupil.size(), key.size());
    qsizetype differ = 0;
    for (qsizetype i = 0; i < shorter; ++i) {
        if (pupil[i] != key[i]) ++differ;
    }
    // Marks are compared by position. "." against "," gives 1 + 1 - 0 = 2, ",-" against "," gives
    // 0 + 2 - 1 = 1, and "!" against "?!" gives 1 + 2 - 0 = 3, since the missing first mark shifts
    // the rest.
    return static_cast<int>(differ + longer - (shorter - differ));
}

// One of the two texts being walked, with the pane it is copied to.
class Walker {
  public:
    // The pane may be null, as in keyPlaces, where nothing is displayed.
    Walker(const QString& text, PaneText* pane) : text_(text), pane_(pane) {}

    bool atEnd() const { return at_ >= text_.size(); }

    // Takes at most one break per call, counting "\r\n" as one, and shows it as "\n" whichever
    // form the text uses.
    void lineBreak() {
        if (atEnd() || !isLineBreak(text_[at_])) return;
        const bool crlf = text_[at_] == QLatin1Char('\r') && at_ + 1 < text_.size() &&
                          text_[at_ + 1] == QLatin1Char('\n');
        at_ += crlf ? 2 : 1;
        show(QStringLiteral("\n"));
    }

    void skipSpaces() {
        while (!atEnd() && text_[at_] == kSpace)
            ++at_;
    }

    // Empty when the walk stands at a mark, a line break or the end.
    QString word() {
        const QString taken = takeWhile(isWordPart);
        show(taken);
        return taken;
    }

    // The group of marks, as it stands (spaces included).
    QString group() { return takeWhile(isMarkPart); }

    void show(const QString& text, RunStyle style = RunStyle::Normal) {
        if (pane_) pane_->append(text, style);
    }

    static QString marksOf(const QString& group) {
        QString marks = group;
        // Spaces go before the cut to the maximum, so spacing neither costs errors nor uses up
        // room: " - " and "- " both become "-".
        marks.remove(kSpace);
        return marks.left(kMaxMarks);
    }

  private:
    QString takeWhile(bool (*part)(QChar)) {
        const qsizetype from = at_;
        while (!atEnd() && part(text_[at_]))
            ++at_;
        return text_.mid(from, at_ - from);
    }

    // A copy, because the callers pass temporary strings.
    const QString text_;
    PaneText* pane_;
    qsizetype at_ = 0;
};

void lineBreaks(Walker& p, Walker& a) {
    p.lineBreak();
    a.lineBreak();
}

}  // namespace

PunctuationText::PunctuationText(const QString& vars, const QString& answear, int score)
    : text_(trimTrailingLines(vars)), key_(answear), points_(score) {}

PunctuationText PunctuationText::fromRecord(const ExerciseRecord& record) {
    return PunctuationText(record.Vars, record.Answear, record.Score);
}

QString PunctuationText::normalise(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == kSpace && out.endsWith(kSpace)) continue;
        out += c;
    }
    static const QString closers = QStringLiteral(",;!:?.");
    // Running from the end keeps the positions still to be visited valid after a removal. The loop
    // above has left at most one space before a mark, so one removal is enough: "кот , пёс"
    // becomes "кот, пёс".
    for (qsizetype i = out.size() - 2; i >= 0; --i) {
        if (out[i] == kSpace && closers.contains(out[i + 1])) out.remove(i, 1);
    }
    return out;
}

QString PunctuationText::spaceDashes(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] != QLatin1Char('-')) continue;
        const bool left = i > 0 && isCourseWordChar(out[i - 1]);
        const bool right = i + 1 < out.size() && isCourseWordChar(out[i + 1]);
        // In "кот- пёс" the dash would otherwise be read as part of the word; it becomes "кот -
        // пёс".
        if (left && !right) {
            out.insert(i, kSpace);
            // The insertion has moved the dash one further, so step over it.
            ++i;
        } else if (right && !left) {
            out.insert(i + 1, kSpace);
        }
    }
    return out;
}

QList<MarkPlace> PunctuationText::keyPlaces() const {
    QList<MarkPlace> places;
    Walker key(normalise(key_), nullptr);
    while (!key.atEnd()) {
        key.lineBreak();
        key.skipSpaces();
        key.lineBreak();
        const QString word = key.word();
        // A leading mark or a blank line gives a place with an empty word.
        places.append({word, Walker::marksOf(key.group())});
        key.lineBreak();
    }
    return places;
}

PunctuationResult PunctuationText::grade(const QString& pupilText) const {
    PunctuationResult result;
    Walker p(spaceDashes(normalise(pupilText)), &result.pupil);
    Walker a(normalise(key_), &result.key);
    QString lastPupilWord;
    // Every character is a line break, a word part or a mark, so each full round moves both
    // walkers on and the loop ends.
    while (!p.atEnd() && !a.atEnd()) {
        // Each side takes a break only if it has one, so a difference in line breaks alone is not
        // an error.
        lineBreaks(p, a);
        p.skipSpaces();
        a.skipSpaces();
        lineBreaks(p, a);
        const QString pupilWord = p.word();
        // If the pupil's side has no word here, the earlier one stays and names the place. An
        // empty key word is not compared.
        if (!pupilWord.isEmpty()) lastPupilWord = pupilWord;
        const QString keyWord = a.word();
        if (!keyWord.isEmpty() && !SameWord(keyWord, lastPupilWord)) {
            result.wordsDisagree = true;
            result.grade = 0;
            // The panes and the errors gathered so far stay in the result, so callers have to test
            // wordsDisagree before they use them.
            return result;
        }
        const QString keyGroup = a.group();
        const QString pupilGroup = p.group();
        a.show(keyGroup);
        CheckedPlace place{lastPupilWord, Walker::marksOf(pupilGroup), Walker::marksOf(keyGroup)};
        if (place.pupilMarks != place.keyMarks)
            place.errors = markErrors(place.pupilMarks, place.keyMarks);
        // The whole group is underlined, spaces included: where the key has ", " and the pupil
        // only " ", that space shows the missing comma.
        p.show(pupilGroup, place.right() ? RunStyle::Normal : RunStyle::WrongUnderlined);
        result.errors += place.errors;
        // Two words that are both followed directly by a line break or the end have nothing
        // between them to record.
        if (!pupilGroup.isEmpty() || !keyGroup.isEmpty()) result.places.append(place);
        lineBreaks(p, a);
    }
    const RatioGrade ratio = gradeByRatio(points_, result.errors);
    result.grade = ratio.grade;
    result.estimateFailed = ratio.estimateFailed;
    return result;
}

bool PunctuationText::isEditableMark(QChar c) {
    // The space is not in this list, so mayBackspace and mayDelete refuse it, while keepsChange
    // admits it separately.
    static const QString marks = QStringLiteral(",.!?-:;\"");
    return marks.contains(c);
}

bool PunctuationText::mayBackspace(const QString& text, int caret) {
    // The caret stands between characters: backspace looks at the one before it, so the end of the
    // text is allowed here but not in mayDelete.
    return caret > 0 && caret <= text.size() && isEditableMark(text[caret - 1]);
}

bool PunctuationText::mayDelete(const QString& text, int caret) {
    return caret >= 0 && caret < text.size() && isEditableMark(text[caret]);
}

bool PunctuationText::mayTypeSpace(const QString& text, int caret) {
    const bool wordBefore = caret > 0 && caret <= text.size() && isCourseWordChar(text[caret - 1]);
    const bool wordAfter = caret >= 0 && caret < text.size() && isCourseWordChar(text[caret]);
    // In "кот" a space is refused at caret 1 and allowed at 0 and 3, where one side has no letter.
    return !(wordBefore && wordAfter);
}

bool PunctuationText::keepsChange(const QString& text, int caret) {
    if (caret <= 0 || caret > text.size()) return false;
    const QChar before = text[caret - 1];
    return before == kSpace || isEditableMark(before);
}

}  // namespace tavolin
