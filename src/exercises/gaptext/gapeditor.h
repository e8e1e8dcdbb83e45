#pragma once

#include <QList>
#include <QString>

#include "exercises/gaptext/gaptext.h"

namespace tavolin {

// The gap-text answer editor without its widget: the text and the gap table
// (start inclusive, end exclusive, in text order) under the editing rules.
// Nothing outside the gaps can change; every edit keeps the later gaps'
// offsets in step. A screen applies an allowed edit to its widget (or sets
// the widget's text from text()) and puts the caret at the returned offset.
class GapEditor {
  public:
    explicit GapEditor(const GapText& exercise);

    const QString& text() const { return text_; }
    const QList<GapText::Gap>& gaps() const { return gaps_; }
    // The caret the editor starts with: the first gap, or 0.
    int firstCaret() const { return gaps_.isEmpty() ? 0 : gaps_.first().start; }

    // Each edit returns the caret after it, or -1 when the key is refused
    // (the text and gaps are then unchanged).
    int deleteForward(int caret);  // Delete: the character at the caret
    int backspace(int caret);      // Backspace: the character before it
    int type(int caret, QChar c);  // any character other than a space
    // Space inserts nothing: the caret goes to the next gap that begins after
    // it, from the last gap back to the first. -1 when there is no gap.
    int space(int caret) const;

    GapResult grade(const GapText& exercise) const { return exercise.gradeText(text_, gaps_); }

  private:
    int gapHolding(int offset) const;   // start <= offset < end
    int gapTouching(int offset) const;  // start <= offset <= end
    void shift(int gap, int by);
    int removeAndShift(int at, int gap);
    qsizetype wordGapNear(int caret) const;

    GapText::Mode mode_;
    QString text_;
    QList<GapText::Gap> gaps_;
};

}  // namespace tavolin
