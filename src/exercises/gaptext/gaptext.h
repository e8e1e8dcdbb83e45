#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "exercises/resultpanes.h"

namespace tavolin {

struct ExerciseRecord;

// A checked word of the pupil's text: offsets into that text (start
// inclusive, end exclusive) and whether it equals the key's word.
struct CheckedWord {
    int start = 0;
    int end = 0;
    bool right = false;
};

struct GapResult {
    int grade = 2;
    int errors = 0;
    bool estimateFailed = false;  // no points: "Error in calculate estimate"
    PaneText pupil;               // left pane: the pupil's text, wrong words red
    PaneText key;                 // right pane: the key
    QList<CheckedWord> words;     // the pupil's words in text order
    QList<bool> gapRight;         // one per gap
};

// The gap-text exercise (type 2): a text in which every "*" is a gap for one
// letter, or every "..." a gap for a word. The check compares the completed
// text with the key word by word and grades by the ratio of wrong words to
// the points.
//
// Spaces around the words never make an answer wrong: each answer is trimmed
// and its inner runs of spaces collapsed, and spaces at the end of the
// pupil's text simply end the comparison.
class GapText {
  public:
    enum class Mode { Letters, Words };
    struct Gap {
        int start = 0;  // offsets into text(), start inclusive, end exclusive
        int end = 0;
        QString key;  // what the key has in its place; empty when the key does not fit
    };

    // `vars` and `answear` as the record holds them; `score` the points.
    GapText(const QString& vars, const QString& answear, int score);
    static GapText fromRecord(const ExerciseRecord& record);

    // False when the text mixes "*" and "...": the type refuses it with
    // "Неизвестный тип упражнения".
    bool isValid() const { return valid_; }
    Mode mode() const { return mode_; }
    const QString& text() const { return text_; }  // shown text, gaps marked
    const QString& key() const { return key_; }    // complete text
    const QList<Gap>& gaps() const { return gaps_; }
    // Whether the key is the text with each gap replaced by something, so
    // that every gap has its key.
    bool keyFits() const { return keyFits_; }
    int points() const { return points_; }

    // The text with the gaps filled by `answers` in order. An empty answer
    // (or a missing one) leaves the gap's mark in place, as a gap nobody
    // typed into. `filled`, when given, receives the answers' ranges.
    QString fill(const QStringList& answers, QList<Gap>* filled = nullptr) const;

    GapResult grade(const QStringList& answers) const;
    // For an editor that holds the completed text itself; `gapRanges` (its
    // gap table) gives the per-gap marks and may be empty.
    GapResult gradeText(const QString& pupilText, const QList<Gap>& gapRanges = {}) const;

    // Word characters of this type: digits and every character from U+00E0
    // on (all Cyrillic letters, the dashes, quotation marks, ellipsis, №).
    static bool isWordChar(QChar c);
    // Moves a space that stands before , : ? ! or a lone . behind the mark.
    static QString normalise(const QString& text);

  private:
    void findGaps();
    void findKeys();
    QString marker() const;

    QString text_;
    QString key_;
    int points_ = 0;
    Mode mode_ = Mode::Words;
    bool valid_ = true;
    bool keyFits_ = false;
    QList<Gap> gaps_;
};

}  // namespace tavolin
