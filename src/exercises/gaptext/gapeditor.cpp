/*
 * Applies single key presses to a copy of the exercise's text and gap table. Each edit first looks
 * for a gap at the caret and returns -1 if there is none; otherwise it changes the text and calls
 * shift when the length changed, so the offsets stay true.
 */
#include "exercises/gaptext/gapeditor.h"

namespace tavolin {

namespace {

// Constants are constexpr so that exercises built during static
// initialisation (tables of cases, sample content) see them set.
constexpr QLatin1StringView kWordGap("...");

}  // namespace

GapEditor::GapEditor(const GapText& exercise)
    : mode_(exercise.mode()), text_(exercise.text()), gaps_(exercise.gaps()) {}

int GapEditor::gapHolding(int offset) const {
    for (int g = 0; g < gaps_.size(); ++g) {
        if (gaps_[g].start <= offset && offset < gaps_[g].end) return g;
    }
    return -1;
}

// Unlike gapHolding, this accepts the end offset: a gap 2..5 is touched at 5 but does not hold it.
// A gap emptied by deletion holds nothing, yet can still be typed into. Where two gaps meet, the
// earlier one wins.
int GapEditor::gapTouching(int offset) const {
    for (int g = 0; g < gaps_.size(); ++g) {
        if (gaps_[g].start <= offset && offset <= gaps_[g].end) return g;
    }
    return -1;
}

// The gap's end and every later gap move by `by`.
void GapEditor::shift(int gap, int by) {
    gaps_[gap].end += by;
    for (int g = gap + 1; g < gaps_.size(); ++g) {
        gaps_[g].start += by;
        gaps_[g].end += by;
    }
}

int GapEditor::removeAndShift(int at, int gap) {
    text_.remove(at, 1);
    shift(gap, -1);
    return at;
}

int GapEditor::deleteForward(int caret) {
    const int gap = gapHolding(caret);
    return gap < 0 ? -1 : removeAndShift(caret, gap);
}

int GapEditor::backspace(int caret) {
    const int gap = gapHolding(caret - 1);
    return gap < 0 ? -1 : removeAndShift(caret - 1, gap);
}

// Looks back up to three characters, so the dots are found with the caret before, within or right
// after them.
qsizetype GapEditor::wordGapNear(int caret) const {
    for (int back = 0; back <= 3; ++back) {
        const int at = caret - back;
        if (at >= 0 && QStringView(text_).mid(at, 3) == kWordGap) return at;
    }
    return -1;
}

int GapEditor::type(int caret, QChar c) {
    const int gap = gapTouching(caret);
    if (gap < 0) return -1;
    const QChar star = QLatin1Char('*');
    if (mode_ == GapText::Mode::Letters) {
        // The star at the caret is preferred to the one before it. Swapping one character for
        // another keeps the length, so no shift is needed.
        for (int at : {caret, caret - 1}) {
            if (at >= 0 && at < text_.size() && text_[at] == star) {
                text_[at] = c;  // the letter takes the star's place
                return at + 1;
            }
        }
    } else if (const qsizetype at = wordGapNear(caret); at >= 0) {
        // The first letter replaces all three dots. In "a ... b" with the caret at 3, typing x
        // gives "a x b"; the gap 2..5 becomes 2..3 and the caret goes to 3.
        text_.replace(at, kWordGap.size(), c);
        shift(gap, 1 - int(kWordGap.size()));
        return int(at) + 1;
    }
    text_.insert(caret, c);
    shift(gap, 1);
    return caret + 1;
}

int GapEditor::space(int caret) const {
    if (gaps_.isEmpty()) return -1;
    for (const GapText::Gap& gap : gaps_) {
        if (gap.start > caret) return gap.start;
    }
    return gaps_.first().start;
}

}  // namespace tavolin
